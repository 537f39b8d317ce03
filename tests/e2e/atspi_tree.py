#!/usr/bin/python3
"""Reads a running program's window through AT-SPI, as a screen reader does, and checks the
roles and names of its controls. Usage: atspi_tree.py PROGRAM (Easel, Trio, Tinker, Elastic).

Prints the tree (role: name, one line a node) and, on failure, what was missing; exits 1 on a
failure, 77 when pyatspi is not installed."""
import sys
import time

try:
    import pyatspi
except ImportError:
    print("atspi_tree: not run: python3-pyatspi is not installed", file=sys.stderr)
    sys.exit(77)

METHODS = ["(nothing, ie pointer)", "MoveTo/LineTo", "PolyLine", "Rectangle", "RoundRect", "Ellipse",
           "Polygon", "Floodfill", "TextOut", "(MultiLnTxt)", "(LineWithEnds)", "(ZUB Border)", "(Circle)"]
BRUSH = ["bsClear", "bsHorizontal", "bsVertical", "bsBDiagonal", "bsCross", "bsDiagCross", "bsSolid"]
PEN = ["psClear", "psDot", "psDash", "psDashDot", "psSolid"]
COLOURS = ["Black", "Maroon", "Green", "Olive", "Navy", "Purple", "Teal", "Silver", "Gray", "Red", "Lime",
           "Yellow", "Blue", "Fuchsia", "Aqua", "White"]
INITIAL = ([("push button", n) for n in ["FromColour", "ToColour", "SolidClear", "Line", "Lines", "GraduClear",
                                         "PyramidClear", "StatusBar", "From colour swatch", "To colour swatch"]] +
           [("text", n) for n in ["From X", "From Y", "To X", "To Y"]] +
           [("check box", n) for n in ["Dot", "Arrow", "Solid"]] +
           [("image", "From colour"), ("image", "To colour")])
PANELS = ([("radio button", n) for n in BRUSH + PEN + ["Left", "Centre", "Right"]] +
          [("table", n) for n in ["Brush colour", "Pen colour", "Font colour"]] +
          [("check box", n) for n in ["Use Bitmap", "fsBold", "fsItalic", "fsUnderline", "fsStrikeout", "(Transparent)"]] +
          [("push button", n) for n in ["(Clear)", "Vertical gradient", "Horizontal gradient", "Pyramid gradient"]] +
          [("text", "Pen width"), ("text", "Font size"), ("image", "Brush example"), ("image", "Pen example"),
           ("panel", "Style"), ("panel", "Colour")])
EXPECTED = {
    "Easel": INITIAL + PANELS +
             [("radio button", n) for n in METHODS] +
             [("push button", n) for n in ["Arm Undo", "Undo", "Copy", "Cut", "Paste", "Paste Transparent", "Flip",
                                           "Mirror", "Save"]] +
             [("check box", n) for n in ["Dot", "Arrow", "Solid arrow"]] +
             [("text", "RoundRect corner width"), ("text", "RoundRect corner height"), ("text", "Text to display"),
              ("image", "Easel drawing"), ("panel", "Drawing Methods")],
    "Trio": PANELS + [("image", "Trio drawing")],
    "Tinker": INITIAL,
    "Elastic": [("radio button", n) for n in ["Rectangular Marquee", "Single Line", "Lots of Lines"]] +
               [("image", "Elastic drawing"), ("panel", "RubberBand types")],
}
# The item each group starts with selected: a screen reader says it is checked.
CHECKED = {"Easel": ["(nothing, ie pointer)", "bsSolid", "psSolid", "Left"], "Trio": ["bsSolid", "psSolid", "Left"],
           "Tinker": [], "Elastic": ["Rectangular Marquee"]}


def walk(acc, nodes, depth=0):
    role, name = acc.getRoleName(), acc.name
    checked = acc.getState().contains(pyatspi.STATE_CHECKED)
    nodes.append((role, name, checked, acc))
    print("  " * depth + f"{role}: {name}" + (" (checked)" if checked else ""))
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            walk(child, nodes, depth + 1)


def find_app(program):
    desktop = pyatspi.Registry.getDesktop(0)
    for _ in range(80):
        for app in desktop:
            if app is not None and app.name == program and app.childCount > 0:
                return app
        time.sleep(0.25)
    return None


def main():
    program = sys.argv[1]
    app = find_app(program)
    if app is None:
        print(f"atspi_tree: {program} is not on the accessibility bus", file=sys.stderr)
        return 1
    nodes = []
    walk(app, nodes)
    failures = []
    seen = {(r, n) for r, n, _, _ in nodes}
    for role, name in EXPECTED[program]:
        if (role, name) not in seen:
            failures.append(f"no {role} named {name!r}")
    windows = [n for r, n, _, _ in nodes if r == "frame"]
    if windows != ["ZUB Talk - TCanvas basics and techniques"]:
        failures.append(f"the window is not one frame named by its caption: {windows}")
    radio_names = set(METHODS + BRUSH + PEN + ["Left", "Centre", "Right", "Rectangular Marquee", "Single Line",
                                               "Lots of Lines"])
    for role, name, checked, acc in nodes:
        if role == "check box" and name in radio_names:
            failures.append(f"the radio item {name!r} reads as a check box")
        # A control a person acts on has a name of words, not a lone symbol or nothing.
        if role in ("push button", "check box", "radio button", "text", "table", "image") and \
                not any(ch.isalnum() for ch in name):
            failures.append(f"a {role} named {name!r}")
        if role == "table":
            cells = [acc.getChildAtIndex(i) for i in range(acc.childCount)]
            got = [(c.getRoleName(), c.name) for c in cells if c is not None]
            if got != [("table cell", c) for c in COLOURS]:
                failures.append(f"the table {name!r} has the cells {got}")
    for name in CHECKED[program]:
        if not any(r == "radio button" and n == name and c for r, n, c, _ in nodes):
            failures.append(f"the radio button {name!r} is not checked")
    for f in failures:
        print(f"atspi_tree: {program}: {f}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
