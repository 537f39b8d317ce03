// Helpers for the figure tests: small bitmaps as character grids, the figures and the pens and
// brushes the tests run over, and surfaces of random pixels.
#pragma once
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include "tests/support/AsciiGrid.h"
#include "toolkit/canvas/Bitmap.h"

namespace shapetest {

// Expected grids can use only these four characters, so tests that compare grids keep to these
// colours.
inline const std::map<char, TColor> kLegend{{'.', clWhite}, {'#', clBlack}, {'r', clRed}, {'b', clBlue}};

using Draw = std::function<void(TCanvas&)>;

inline std::string Grid(TBitmap& bmp) { return AsciiGrid(bmp.Surface(), bmp.Surface().Bounds(), kLegend); }

// Each row ends in a newline, the last one included, to match the text that Grid returns.
inline std::string Join(const std::vector<const char*>& rows) {
    std::string s;
    for (const char* r : rows) { s += r; s += '\n'; }
    return s;
}

// A white bitmap with a black one-pixel pen and a solid red brush.
inline void Prepare(TBitmap& bmp, int w, int h) {
    // Only the brush is set here; the white surface and the thin black pen are what a new bitmap
    // starts with.
    bmp.SetSize(w, h);
    bmp.Canvas().Brush.SetColor(clRed);
}

// Scans row by row and stops at the first mismatch, so the result names the topmost one, and the
// leftmost in that row. An empty string means equal, and an empty rectangle gives the same. The
// rectangle must lie within both surfaces, as nothing here limits it to them.
inline std::string FirstDifference(const TSurface& a, const TSurface& b, const TRect& r) {
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (a.ScanLine(y)[x] != b.ScanLine(y)[x]) {
                std::ostringstream out;
                out << "first difference at (" << x << "," << y << ")";
                return out.str();
            }
    return {};
}

// Only the low 24 bits are random; the top byte stays opaque in every pixel. The standard fixes
// the output of mt19937, so a seed gives the same picture on every platform.
inline void Noise(TSurface& s, unsigned seed) {
    std::mt19937 rng(seed);
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) s.ScanLine(y)[x] = kPixelOpaque | (rng() & 0x00FFFFFFu);
}

inline std::string Describe(const std::vector<TPoint>& pts) {
    std::ostringstream out;
    for (const TPoint& p : pts) out << "(" << p.X << "," << p.Y << ") ";
    return out.str();
}

// The rows are the expected picture, top to bottom and all of one length, and they also decide how
// large the surface is.
struct GridCase {
    const char* name;
    Draw draw;
    std::vector<const char*> rows;
};

// The figures of the remaining tests, each within a 40 x 30 surface, drawn with the pen and
// brush the test sets.
struct Figure {
    const char* name;
    Draw draw;
};

// Right and bottom edges are exclusive, so the tall ellipse ending at 30 still fits the 30 rows.
// Wide pens may reach past the surface. The whole arc gives the same point for start and end,
// which means the full outline and not an empty one. Names matter too: a test picks out the
// figures without an interior by the "arc" prefix and by "two-point polygon".
inline std::vector<Figure> Figures() {
    return {
        {"rectangle", [](TCanvas& c) { c.Rectangle(3, 4, 30, 20); }},
        {"thin rectangle", [](TCanvas& c) { c.Rectangle(5, 5, 6, 25); }},
        {"two-row rectangle", [](TCanvas& c) { c.Rectangle(2, 7, 35, 9); }},
        {"ellipse", [](TCanvas& c) { c.Ellipse(2, 3, 37, 26); }},
        {"odd circle", [](TCanvas& c) { c.Ellipse(5, 5, 20, 20); }},
        {"flat ellipse", [](TCanvas& c) { c.Ellipse(1, 10, 39, 13); }},
        {"tall ellipse", [](TCanvas& c) { c.Ellipse(18, 0, 21, 30); }},
        {"round rectangle", [](TCanvas& c) { c.RoundRect(2, 2, 36, 27, 20, 12); }},
        {"arc, three quarters", [](TCanvas& c) { c.Arc(3, 3, 35, 27, 35, 15, 19, 27); }},
        {"arc, small slice", [](TCanvas& c) { c.Arc(3, 3, 35, 27, 30, 0, 10, 0); }},
        {"arc, whole", [](TCanvas& c) { c.Arc(3, 3, 35, 27, 0, 5, 0, 5); }},
        {"triangle", [](TCanvas& c) { c.Polygon({{3, 2}, {36, 10}, {12, 27}}); }},
        {"self-crossing star", [](TCanvas& c) { c.Polygon({{20, 1}, {31, 28}, {2, 11}, {38, 11}, {8, 28}}); }},
        {"bow tie", [](TCanvas& c) { c.Polygon({{2, 2}, {37, 26}, {37, 2}, {2, 26}}); }},
        {"two-point polygon", [](TCanvas& c) { c.Polygon({{4, 4}, {30, 17}}); }},
    };
}

// The set function changes only what its name mentions, so it expects a canvas that no other entry
// has touched.
struct PenBrush {
    const char* name;
    std::function<void(TCanvas&)> set;
};

// No entry sets a colour, which leaves each test free to choose its own before or after. The thin
// pen changes nothing and so stands for the default pen and brush.
inline std::vector<PenBrush> PensAndBrushes() {
    return {
        {"thin pen", [](TCanvas&) {}},
        {"dotted pen", [](TCanvas& c) { c.Pen.SetStyle(psDot); }},
        {"dash-dot pen, clear brush", [](TCanvas& c) { c.Pen.SetStyle(psDashDot); c.Brush.SetStyle(bsClear); }},
        {"width 2", [](TCanvas& c) { c.Pen.SetWidth(2); }},
        {"width 3", [](TCanvas& c) { c.Pen.SetWidth(3); }},
        {"width 6", [](TCanvas& c) { c.Pen.SetWidth(6); }},
        {"inside frame 4", [](TCanvas& c) { c.Pen.SetWidth(4); c.Pen.SetStyle(psInsideFrame); }},
        {"clear pen", [](TCanvas& c) { c.Pen.SetStyle(psClear); }},
        {"clear brush", [](TCanvas& c) { c.Brush.SetStyle(bsClear); }},
    };
}

}  // namespace shapetest
