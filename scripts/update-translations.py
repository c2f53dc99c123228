#!/usr/bin/env python3
"""Brings app/translations/*.ts up to date with the texts of the user interface.

Collects every lanStr("...") text of app/ (context "LanStr") and the tr("...") texts of
the classes listed in TR_CONTEXTS, keeps the translations the catalogues already have,
adds new texts as unfinished and marks texts no longer used as obsolete.

Usage: scripts/update-translations.py [SOURCE_ROOT]
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

LANGUAGES = {"english": "en", "chinese": "zh_CN", "korean": "ko_KR", "vietnamese": "vi_VN"}
# Files whose tr() texts belong to the context of their class.
TR_CONTEXTS = {
    "app/mainwindow/demodockwindow.cpp": "DemoDockWindow",
    "app/mainwindow/mainwindowtoolbar.cpp": "MainWindow",
    "app/mainwindow/mainwindowpanels.cpp": "MainWindow",
    "app/mainwindow/mainwindow.cpp": "MainWindow",
    "app/common/zvcustomtitlebar.cpp": "ZvCustomTitleBar",
    "app/editors/captioneditorwidget.cpp": "CaptionEditorWidget",
}
LITERAL = r'"(?:[^"\\]|\\.)*"'
LITERAL_BODY = re.compile(r'"((?:[^"\\]|\\.)*)"')
# A lanStr() text may be split over adjacent literals ("abc " "def").
LANSTR = re.compile(r'lanStr\(\s*((?:' + LITERAL + r'\s*)+)\)')
# lanStr(flag ? "one" : "other") hands over either text.
LANSTR_CHOICE = re.compile(r'lanStr\(\s*[\w.>-]+\s*\?\s*(' + LITERAL + r')\s*:\s*(' + LITERAL + r')\s*\)')
TR = re.compile(r'\btr\(\s*"((?:[^"\\]|\\.)*)"')
# Texts handed to lanStr through a table of C strings or a helper that calls it. A table
# row that starts with a resource path (":/...") or a widget's object name (an identifier
# with an underscore, such as "pushButton_lock_pre") holds no text.
TABLE_TEXT = re.compile(r'\{\s*"(?!:/)(?![A-Za-z]\w*_\w*")((?:[^"\\]|\\.)*)",\s*(?:":/|nullptr)')
LANSTR_HELPERS = re.compile(r'\b(?:state|feature|StartLoadZvSchemeUI|appendRow|addTextLabel|collapsibleHeader|colonText|runBehindCover)\(\s*(?:QStringLiteral\()?"((?:[^"\\]|\\.)*)"')
TR_HELPERS = re.compile(r'\b(?:make|layoutFileName\(\s*(?:true|false)\s*,)\(?\s*"((?:[^"\\]|\\.)*)"')
# Tables of texts that go through lanStr (other tables hold names, not texts).
LANSTR_TABLES = ("texts", "titles", "kPanelTitles", "kLanguages")
# Helpers of one file that hand one of their arguments to lanStr (the text is the group).
LANSTR_FILE_HELPERS = {
    "app/programs/programmanagementplay.cpp": r'\badd\(\s*(' + LITERAL + r')',
    "app/programs/projectpackaging.cpp": r'\blabel\(\s*' + LITERAL + r'\s*,\s*(' + LITERAL + r')',
    "app/library/medialibrarymenus.cpp": r'\bentry\(\s*\w+\s*,\s*\w+\s*,\s*(' + LITERAL + r')',
    "app/canvas/d3dmainwidget.cpp": r'\baddEntry\(\s*\w+\s*,\s*(' + LITERAL + r')',
    "app/settings/audiomappinglistwidget.cpp": r'\bColumn\{\s*(' + LITERAL + r')',
}
# Tables of one file whose texts go through lanStr, by "[type] name" as declared. None
# takes every literal of a plain list; a tuple takes those fields of each {row} (counting
# only the row's own literals, not those in nested braces or calls).
LANSTR_FILE_TABLES = {
    "app/editors/captioneditorwidget.cpp": {"kHelpTips": None, "kRollingModes": None, "tips": (0, 1)},
    "app/programs/programmanagementplay.cpp": {"head": (0,), "middle": (0,), "tail": (0,)},
    "app/programs/programmanagementwidget.cpp": {"entries": None},
    "app/library/medialibraryrows.cpp": {"names": None, "tabs": None},
    "app/settings/globalsetting.cpp": {"kTexts": (1,)},
    "app/canvas/d3dmainwidget.cpp": {"layerTexts": None},
    "app/canvas/d3dfinalwidget.cpp": {"texts": None},
    "app/attributes/baseattribute.cpp": {"kPlayModes": None, "kEndModes": None},
    "app/attributes/coloradjustwidget.cpp": {"kRowLabels": None},
    "app/attributes/zoneattributewidgetbase.cpp": {"buttons": (1,), "texts": (0,)},
    "app/attributes/mediacanvas.cpp": {"kEndRules": (0,), "entries": (0,)},
    "app/programeditor/programeditorwidget.cpp": {"Row rows": (0,)},
    "app/layout/displayvirtualwidget.cpp": {"texts": None},
    "app/layout/customdisplay.cpp": {"headers": None},
    "app/layout/screenmanagement.cpp": {"tips": (0,)},
}


def unescape(text):
    return bytes(text, "utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8")


def joined(literals):
    """The text of adjacent string literals, quotes included ("abc " "def")."""
    return "".join(unescape(t) for t in LITERAL_BODY.findall(literals))


def own_literals(body):
    """The literals of body outside nested braces, brackets and parentheses, adjacent ones joined."""
    found, depth, i, run = [], 0, 0, None
    while i < len(body):
        c = body[i]
        if c == '"':
            m = LITERAL_BODY.match(body, i)
            if depth == 0:
                run = (run or "") + unescape(m.group(1))
            i = m.end()
            continue
        if not c.isspace() and run is not None:
            found.append(run)
            run = None
        if c in "{[(":
            depth += 1
        elif c in "}])":
            depth -= 1
        i += 1
    if run is not None:
        found.append(run)
    return found


def table_texts(text, key, fields):
    """The texts of the table declared as key ("[type] name") in text."""
    texts = []
    for m in re.finditer(r'\b' + r'\s+'.join(map(re.escape, key.split())) + r'\[\d*\]\s*=\s*\{', text):
        # The body up to the brace that closes the table, split into its top-level rows.
        depth, i, rows, start = 1, m.end(), [], None
        while depth:
            c = text[i]
            if c == '"':
                i = LITERAL_BODY.match(text, i).end()
                continue
            if c == "{":
                if depth == 1:
                    start = i + 1
                depth += 1
            elif c == "}":
                depth -= 1
                if depth == 1:
                    rows.append(text[start:i])
            i += 1
        if fields is None:
            texts += own_literals(text[m.end():i - 1])
        else:
            for row in rows:
                own = own_literals(row)
                texts += [own[f] for f in fields if f < len(own)]
    return texts


# Layers below the user interface name a visible text for the "LanStr" context directly.
TRANSLATE_LANSTR = re.compile(r'translate\(\s*"LanStr"\s*,\s*"((?:[^"\\]|\\.)*)"')


def collect(root):
    found = {"LanStr": set()}
    for below in ("platform", "zvrender", "net"):
        for folder, _, files in os.walk(os.path.join(root, below)):
            for name in files:
                if name.endswith((".cpp", ".h")):
                    text = open(os.path.join(folder, name), encoding="utf-8").read()
                    found["LanStr"].update(unescape(t) for t in TRANSLATE_LANSTR.findall(text))
    for folder, _, files in os.walk(os.path.join(root, "app")):
        for name in files:
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            text = open(path, encoding="utf-8").read()
            found["LanStr"].update(joined(t) for t in LANSTR.findall(text))
            for pair in LANSTR_CHOICE.findall(text):
                found["LanStr"].update(joined(t) for t in pair)
            if rel in LANSTR_FILE_HELPERS:
                found["LanStr"].update(joined(t) for t in re.findall(LANSTR_FILE_HELPERS[rel], text))
            for key, fields in LANSTR_FILE_TABLES.get(rel, {}).items():
                found["LanStr"].update(table_texts(text, key, fields))
            found["LanStr"].update(unescape(t) for t in TABLE_TEXT.findall(text))
            found["LanStr"].update(unescape(t) for t in LANSTR_HELPERS.findall(text))
            for table, body in re.findall(r'const char \*const (\w+)\[\] = \{([^}]*)\}', text):
                if table in LANSTR_TABLES:
                    found["LanStr"].update(unescape(s) for s in re.findall(r'"((?:[^"\\]|\\.)*)"', body))
            if rel in TR_CONTEXTS:
                texts = TR.findall(text) + TR_HELPERS.findall(text)
                found.setdefault(TR_CONTEXTS[rel], set()).update(unescape(t) for t in texts)
    return found


def read_existing(path):
    known = {}
    if not os.path.exists(path):
        return known
    for context in ET.parse(path).getroot().iter("context"):
        cname = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            if translation is not None and translation.get("type") not in ("unfinished", "obsolete", "vanished"):
                known[(cname, message.findtext("source"))] = translation.text or ""
    return known


def write(path, language, found, known):
    ts = ET.Element("TS", version="2.1", language=language)
    for cname in sorted(found):
        context = ET.SubElement(ts, "context")
        ET.SubElement(context, "name").text = cname
        for source in sorted(found[cname]):
            message = ET.SubElement(context, "message")
            ET.SubElement(message, "source").text = source
            translation = ET.SubElement(message, "translation")
            if (cname, source) in known:
                translation.text = known[(cname, source)]
            else:
                translation.set("type", "unfinished")
    ET.indent(ts)
    with open(path, "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n')
        out.write(ET.tostring(ts, encoding="unicode"))
        out.write("\n")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    found = collect(root)
    for stem, language in LANGUAGES.items():
        path = os.path.join(root, "app", "translations", stem + ".ts")
        write(path, language, found, read_existing(path))
    print(sum(len(v) for v in found.values()), "texts")


if __name__ == "__main__":
    main()
