#!/usr/bin/env python3
"""Fails when a source file includes a header of a higher layer.

Layers, lowest first (a folder may include its own layer and every layer below):
  0 platform                      stand-ins for Windows interfaces
  1 zvrender/foundation           settings, log, data folders, hooks, helpers
  2 zvrender/gpu, media, imaging  OpenGL layer, our FFmpeg player, picture and text files
  3 zvrender/element              the element model, factory and dispatcher
  4 zvrender/playback             players that feed elements
  5 zvrender/elements             the element kinds
  6 zvrender/scene                canvases, scenes, zones, displays
  7 zvrender/project              projects, programs, the media library
  8 net                           the command channel
  9 app and the companion programs (daemon/, transcoder/, ndicast/, officedispatcher/: these include only
    the foundation and platform, the libraries they link)

The three render folders of layer 2 do not include each other except gpu, which both
media and imaging may use.

Inside app, lowest first (a folder includes its own rank only where SIDEWAYS allows):
  0 app/common                     values, texts, styles and small widgets every panel uses
  1 app/canvas                     the drawing widgets and their loading cover
  2 app/webview                    web pages' windows (app/webengine, the plug-in, above it)
  3 app/attributes, editors, layout, lock, output, settings, webengine
  4 app/library                    the media library and its add dialogs
  5 app/programeditor, project     the program editor; the project commands
  6 app/programs                   program management
  7 app/mainwindow                 the main window that puts the panels together
  8 app/shell                      the program

Usage: check-layers.py [SOURCE_ROOT]
"""
import os
import re
import sys

RANKS = {
    "platform": 0,
    "zvrender/foundation": 1,
    "zvrender/gpu": 2,
    "zvrender/media": 2,
    "zvrender/imaging": 2,
    "zvrender/element": 3,
    "zvrender/playback": 4,
    "zvrender/elements": 5,
    "zvrender/scene": 6,
    "zvrender/project": 7,
    "net": 8,
    "app": 9,
}
# The folders of app, ranked among themselves.
APP_RANKS = {
    "app/common": 0,
    "app/canvas": 1,
    "app/webview": 2,
    "app/attributes": 3,
    "app/editors": 3,
    "app/layout": 3,
    "app/lock": 3,
    "app/output": 3,
    "app/settings": 3,
    "app/webengine": 3,
    "app/library": 4,
    "app/programeditor": 5,
    "app/project": 5,
    "app/programs": 6,
    "app/mainwindow": 7,
    "app/shell": 8,
}
# Folders of one layer that may look sideways.
SIDEWAYS = {
    ("zvrender/media", "zvrender/gpu"),
    ("zvrender/imaging", "zvrender/gpu"),
}
# Includes that may point up, each with its reason; none is left. A new one fails the
# check; one that is gone is reported so that it is dropped from here.
KNOWN = set()
# Folders that are not layers of the product.
SKIP = {"tests", "bench", "build", "cmake", "resources", "scripts", "source"}
# Programs beside the main one sit at the top.
PROGRAM_RANK = 9
# The companion programs link the foundation alone of our libraries, so they include
# nothing above it (nor each other, nor the main program).
COMPANIONS = {"daemon", "transcoder", "ndicast", "officedispatcher"}
COMPANION_MAX_RANK = RANKS["zvrender/foundation"]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of_source(root, path):
    rel = os.path.relpath(path, root).replace(os.sep, "/")
    parts = rel.split("/")
    if parts[0] in ("zvrender", "app") and len(parts) > 2:
        return "/".join(parts[:2])
    return parts[0]


def folder_of_include(source_folder, source_dir, root, name):
    """The layer folder an include names, or None when it names no file of ours."""
    # Names are taken from the library root ("foundation/debuglog.h"), the repository
    # root ("zvrender/foundation/debuglog.h", "net/zvcommandserver.h") or the file's own
    # folder ("debuglog.h").
    candidates = [
        os.path.join(source_dir, name),
        os.path.join(root, "zvrender", name),
        os.path.join(root, name),
    ]
    for candidate in candidates:
        if os.path.isfile(candidate):
            return folder_of_source(root, os.path.normpath(candidate))
    return None


def app_rank_of(folder):
    """The rank inside app, or None for a folder outside it."""
    return APP_RANKS.get(folder) if folder.startswith("app/") else None


def rank_of(folder):
    if folder.startswith("app/"):
        return RANKS["app"] if folder in APP_RANKS else None
    if folder in RANKS:
        return RANKS[folder]
    if folder.startswith("zvrender/"):
        return None
    return PROGRAM_RANK


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    problems = []
    known_seen = set()
    for top in sorted(os.listdir(root)):
        if top.startswith(".") or top in SKIP or top.startswith("build"):
            continue
        top_path = os.path.join(root, top)
        if not os.path.isdir(top_path):
            continue
        for dirpath, _, files in os.walk(top_path):
            for file in sorted(files):
                if not file.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, file)
                source_folder = folder_of_source(root, path)
                source_rank = rank_of(source_folder)
                rel = os.path.relpath(path, root)
                if source_rank is None:
                    problems.append(f"{rel}: folder {source_folder} has no layer (add it to {__file__})")
                    continue
                with open(path, encoding="utf-8", errors="replace") as text:
                    for number, line in enumerate(text, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = folder_of_include(source_folder, dirpath, root, match.group(1))
                        if target is None or target == source_folder:
                            continue
                        target_rank = rank_of(target)
                        if target_rank is None:
                            continue
                        if source_folder in COMPANIONS and target_rank > COMPANION_MAX_RANK:
                            problems.append(f"{rel}:{number}: {source_folder} includes {match.group(1)} of {target},"
                                            " which it does not link")
                            continue
                        source_app, target_app = app_rank_of(source_folder), app_rank_of(target)
                        if source_app is not None and target_app is not None:
                            upward = target_app >= source_app and (source_folder, target) not in SIDEWAYS
                        else:
                            upward = target_rank > source_rank or (
                                target_rank == source_rank and (source_folder, target) not in SIDEWAYS
                                and source_rank != PROGRAM_RANK)
                        if upward:
                            if (rel, match.group(1)) in KNOWN:
                                known_seen.add((rel, match.group(1)))
                                continue
                            problems.append(f"{rel}:{number}: {source_folder} includes {match.group(1)} of {target}")
    for source, header in sorted(KNOWN - known_seen):
        print(f"note: {source} no longer includes {header}; drop it from KNOWN")
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) point to a higher layer", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
