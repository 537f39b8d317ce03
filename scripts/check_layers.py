#!/usr/bin/env python3
"""Checks that every include of the tree keeps to the layers, and names each one that does not.

The layers, bottom to top, and what each may include besides itself:

    canvas           toolkit/canvas/                      (nothing else; never Qt)
    platform         platform/                            canvas
    routines         toolkit/ (not toolkit/canvas/)       canvas
    suite, panels    suite/, panels/                      everything below
    programs         easel/, elastic/, trio/, tinker/     everything below, not each other
    tests, bench     tests/, bench/, fuzz/                anything

Private headers: toolkit/canvas/internal/ belongs to the canvas (its tests and the benchmarks
may use it too); platform/forms/qt/ belongs to the platform (and the tests that drive it).
Quoted includes name their file from the repository root. Qt headers only in platform/,
tests/ and bench/.

    scripts/check_layers.py [ROOT]     # ROOT defaults to this repository
    scripts/check_layers.py --self-test
"""
import os
import re
import sys
import tempfile

QUOTED = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
ANGLED = re.compile(r'^\s*#\s*include\s*<([^>]+)>')
QT_HEADER = re.compile(r'^(Q[A-Z]\w*|Qt\w*/.*)$')
SOURCE_SUFFIXES = (".cpp", ".h", ".hpp", ".cc")
PROGRAMS = ("easel", "elastic", "trio", "tinker")

# What each layer may include (other than itself).
ALLOWED = {
    "canvas": set(),
    "platform": {"canvas"},
    "routines": {"canvas"},
    "suite and panels": {"canvas", "platform", "routines"},
    "programs": {"canvas", "platform", "routines", "suite and panels"},
    "tests": {"canvas", "platform", "routines", "suite and panels", "programs"},
}
QT_LAYERS = {"platform", "tests"}


def layer_of(path):
    """The layer a file from the repository root belongs to (None: outside every layer)."""
    if path.startswith("toolkit/canvas/"):
        return "canvas"
    if path.startswith("toolkit/"):
        return "routines"
    if path.startswith("platform/"):
        return "platform"
    if path.startswith(("suite/", "panels/")):
        return "suite and panels"
    if path.split("/", 1)[0] in PROGRAMS:
        return "programs"
    if path.startswith(("tests/", "bench/", "fuzz/")):
        return "tests"
    return None


def private_owner(target):
    """Who may include a private header: a test of the includer's path, or None if public."""
    if target.startswith("toolkit/canvas/internal/"):
        return lambda p: p.startswith(("toolkit/canvas/", "tests/canvas/", "bench/"))
    if target.startswith("platform/forms/qt/"):
        return lambda p: p.startswith(("platform/", "tests/"))
    return None


def problems_in(root, path, text):
    """Yields (line number, message) for each include of one file that breaks the layering."""
    here = layer_of(path)
    if here is None:
        return
    for number, line in enumerate(text.split("\n"), 1):
        m = QUOTED.match(line)
        if m:
            target = m.group(1)
            if not os.path.isfile(os.path.join(root, target)):
                yield number, f'"{target}" is not a path from the repository root'
                continue
            there = layer_of(target)
            if there is None:
                yield number, f'"{target}" is outside every layer'
                continue
            owner = private_owner(target)
            if owner is not None and not owner(path):
                yield number, f'"{target}" is a private header of the {there} layer'
            elif there != here and there not in ALLOWED[here]:
                yield number, f'"{target}" is in the {there} layer, which the {here} layer may not include'
            elif here == there == "programs" and target.split("/", 1)[0] != path.split("/", 1)[0]:
                yield number, f'"{target}" belongs to another program'
            continue
        m = ANGLED.match(line)
        if m and QT_HEADER.match(m.group(1)) and here not in QT_LAYERS:
            yield number, f"<{m.group(1)}> is Qt, which only the platform layer includes"


def sources(root):
    for folder, dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root)
        dirs[:] = sorted(d for d in dirs
                         if not d.startswith((".", "build")) and os.path.join(rel, d) != "tests/data")
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.normpath(os.path.join(rel, name))


def check(root):
    found = []
    for path in sources(root):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        found += [f"{path}:{n}: {msg}" for n, msg in problems_in(root, path, text)]
    return found


def self_test():
    """A small tree with one file for each kind of wrong include, and one right file of each."""
    files = {
        "toolkit/canvas/Bitmap.h": '#include "toolkit/canvas/internal/Raster.h"\n',
        "toolkit/canvas/internal/Raster.h": "",
        "toolkit/canvas/Up.cpp": '#include "platform/forms/Control.h"\n',
        "toolkit/canvas/Qt.cpp": "#include <QImage>\n",
        "platform/forms/Control.h": '#include "toolkit/canvas/Bitmap.h"\n#include <QWidget>\n',
        "platform/forms/qt/Bridge.h": "",
        "platform/forms/Peek.cpp": '#include "toolkit/canvas/internal/Raster.h"\n',
        "toolkit/ZubCommon.h": '#include "toolkit/canvas/Bitmap.h"\n',
        "toolkit/ZubFills.cpp": '#include "platform/forms/Control.h"\n',
        "toolkit/RubberBand.h": '#include "platform/forms/Control.h"\n#include "toolkit/ZubCommon.h"\n',
        "panels/Panel.h": '#include "toolkit/ZubCommon.h"\n#include "easel/F_Easel.h"\n',
        "panels/Bridge.cpp": '#include "platform/forms/qt/Bridge.h"\n',
        "easel/F_Easel.h": '#include "panels/Panel.h"\n#include "trio/F_Trio.h"\n#include "Bitmap.h"\n',
        "trio/F_Trio.h": "",
        "tests/canvas/t.cpp": '#include "toolkit/canvas/internal/Raster.h"\n#include <QImage>\n',
        "tests/easel/t.cpp": '#include "toolkit/canvas/internal/Raster.h"\n#include "easel/F_Easel.h"\n',
        "bench/b.cpp": '#include "toolkit/canvas/internal/Raster.h"\n',
    }
    expected = {
        "easel/F_Easel.h:2", "easel/F_Easel.h:3", "panels/Bridge.cpp:1", "panels/Panel.h:2",
        "platform/forms/Peek.cpp:1", "tests/easel/t.cpp:1", "toolkit/RubberBand.h:1", "toolkit/ZubFills.cpp:1",
        "toolkit/canvas/Qt.cpp:1", "toolkit/canvas/Up.cpp:1",
    }
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write(text)
        found = check(root)
    places = {":".join(line.split(":")[:2]) for line in found}
    for line in found:
        print(line)
    if places != expected:
        print("self-test: missed", sorted(expected - places), "wrongly named", sorted(places - expected))
        return 1
    print(f"self-test: the {len(expected)} wrong includes are named, the right ones pass")
    return 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    root = os.path.abspath(argv[1]) if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    found = check(root)
    for line in found:
        print(line)
    if found:
        print(f"layering: {len(found)} include(s) break the layers")
        return 1
    print("layering: every include keeps to its layer")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
