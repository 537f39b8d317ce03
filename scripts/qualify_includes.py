#!/usr/bin/env python3
"""Rewrites every quoted include of the tree's C++ files to its path from the repository root.

Each include is resolved the way the compiler resolved it when every target had its own
include folders: first the including file's own folder, then the include folders of the target
the file belongs to, in the order the build listed them. An include that already names a file
from the repository root is left as it is, so the script can run again over a branch that has
added new files in the old style:

    scripts/qualify_includes.py            # rewrite in place
    scripts/qualify_includes.py --check    # only list what would change; fails if anything would
"""
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INCLUDE = re.compile(r'^(\s*#\s*include\s*")([^"]+)(".*)$')

CANVAS = ["toolkit/canvas", "toolkit/canvas/internal"]
PLATFORM = ["platform"] + CANVAS
TOOLKIT = ["toolkit"] + PLATFORM
SUITE = ["suite"] + PLATFORM
PANELS = ["panels", "suite"] + TOOLKIT
PROGRAMS = {p: [p] + PANELS for p in ("easel", "elastic", "trio", "tinker")}
TESTS = ["tests/support"] + list(PROGRAMS["easel"]) + ["elastic", "trio", "tinker"]

# The include folders each part of the tree was compiled with, longest prefix first.
SEARCH = [
    ("toolkit/canvas/", CANVAS),
    ("toolkit/", TOOLKIT),
    ("platform/", PLATFORM),
    ("suite/", SUITE),
    ("panels/", PANELS),
    *[(p + "/", dirs) for p, dirs in PROGRAMS.items()],
    ("tests/", TESTS),
    ("bench/", TESTS),
    ("fuzz/", CANVAS),
]


def search_dirs(path):
    for prefix, dirs in SEARCH:
        if path.startswith(prefix):
            return dirs
    return []


def resolve(path, name):
    """The include's path from the root, or None when no folder holds it."""
    if os.path.isfile(os.path.join(ROOT, name)) and "/" in name and not name.startswith("."):
        own = os.path.normpath(os.path.join(os.path.dirname(path), name))
        # A root path that is not also the file's own folder's: already qualified.
        if not os.path.isfile(os.path.join(ROOT, own)) or own == name:
            return name
    for folder in [os.path.dirname(path)] + search_dirs(path):
        candidate = os.path.normpath(os.path.join(folder, name))
        if os.path.isfile(os.path.join(ROOT, candidate)):
            return candidate
    return None


def sources():
    out = subprocess.run(["git", "-C", ROOT, "ls-files", "--cached", "--others", "--exclude-standard",
                          "*.cpp", "*.h"], check=True, capture_output=True, text=True).stdout
    return [p for p in out.split("\n") if p and os.path.isfile(os.path.join(ROOT, p))]


def main():
    check = "--check" in sys.argv[1:]
    changed, unresolved = [], []
    for path in sources():
        full = os.path.join(ROOT, path)
        with open(full, encoding="utf-8") as f:
            lines = f.read().split("\n")
        dirty = False
        for i, line in enumerate(lines):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = resolve(path, m.group(2))
            if target is None:
                unresolved.append(f"{path}:{i + 1}: {m.group(2)}")
            elif target != m.group(2):
                lines[i] = m.group(1) + target + m.group(3)
                changed.append(f"{path}:{i + 1}: {m.group(2)} -> {target}")
                dirty = True
        if dirty and not check:
            with open(full, "w", encoding="utf-8") as f:
                f.write("\n".join(lines))
    for c in changed:
        print(c)
    for u in unresolved:
        print("unresolved:", u, file=sys.stderr)
    return 1 if unresolved or (check and changed) else 0


if __name__ == "__main__":
    sys.exit(main())
