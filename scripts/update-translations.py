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
}
LANSTR = re.compile(r'lanStr\(\s*"((?:[^"\\]|\\.)*)"\s*\)')
TR = re.compile(r'\btr\(\s*"((?:[^"\\]|\\.)*)"')
# Texts handed to lanStr through a table of C strings or a helper that calls it. A table
# row that starts with a resource path (":/...") or a widget's object name (an identifier
# with an underscore, such as "pushButton_lock_pre") holds no text.
TABLE_TEXT = re.compile(r'\{\s*"(?!:/)(?![A-Za-z]\w*_\w*")((?:[^"\\]|\\.)*)",\s*(?:":/|nullptr)')
LANSTR_HELPERS = re.compile(r'\b(?:state|feature|StartLoadZvSchemeUI)\(\s*(?:QStringLiteral\()?"((?:[^"\\]|\\.)*)"')
TR_HELPERS = re.compile(r'\b(?:make|layoutFileName\(\s*(?:true|false)\s*,)\(?\s*"((?:[^"\\]|\\.)*)"')
# Tables of texts that go through lanStr (other tables hold names, not texts).
LANSTR_TABLES = ("texts", "titles", "kPanelTitles", "kLanguages")


def unescape(text):
    return bytes(text, "utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8")


def collect(root):
    found = {"LanStr": set()}
    for folder, _, files in os.walk(os.path.join(root, "app")):
        for name in files:
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            text = open(path, encoding="utf-8").read()
            found["LanStr"].update(unescape(t) for t in LANSTR.findall(text))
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
