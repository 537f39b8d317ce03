// The pen's raster mode and the brush: the fill of a closed figure is drawn in the pen's mode,
// but the operations that use the brush alone (FillRect, FloodFill, the opaque background of
// text) always copy it, whatever mode the pen is in.
#include <gtest/gtest.h>
#include <functional>
#include <random>
#include <string>
#include "toolkit/canvas/Bitmap.h"

namespace {

constexpr int kW = 24, kH = 16;
// Where the operations draw: a white block inside noise, so a copy, an XOR and a NOT of the
// brush each leave different pixels, and the flood fill has a region to fill.
const TRect kBlock = Rect(4, 3, 20, 13);

void Scene(TBitmap& b) {
    b.SetSize(kW, kH);
    std::mt19937 rng(11);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            b.ScanLine(y)[x] = PtInRect(kBlock, {x, y}) ? PixelOf(clWhite) : PixelOf(static_cast<TColor>(rng() & 0xFFFFFF));
}

int Differing(const TBitmap& a, const TBitmap& b) {
    int n = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) n += (a.ScanLine(y)[x] & 0xFFFFFFu) != (b.ScanLine(y)[x] & 0xFFFFFFu);
    return n;
}

struct Operation {
    const char* name;
    bool brushOnly;  // false: the fill of a closed figure, which takes the pen's mode
    std::function<void(TCanvas&)> draw;
};

struct Brush {
    const char* name;
    std::function<void(TCanvas&, const TBitmap& pattern)> set;
};

TEST(BrushRasterMode, BrushOnlyOperationsCopyWhateverThePenModeFiguresTakeIt) {
    TBitmap pattern;
    pattern.SetSize(3, 2);
    pattern.Canvas().SetPixel(0, 0, clRed);
    pattern.Canvas().SetPixel(2, 1, clBlue);
    const Operation operations[] = {
        {"FillRect", true, [](TCanvas& c) { c.FillRect(Rect(2, 1, 22, 15)); }},
        {"FloodFill", true, [](TCanvas& c) { c.FloodFill(10, 8, clWhite, fsSurface); }},
        {"TextOut background", true, [](TCanvas& c) { c.TextOut(6, 3, " "); }},
        {"Rectangle with a clear pen", false,
         [](TCanvas& c) {
             c.Pen.SetStyle(psClear);
             c.Rectangle(2, 1, 22, 15);
         }},
    };
    const Brush brushes[] = {
        {"solid", [](TCanvas& c, const TBitmap&) { c.Brush.SetColor(clLime); }},
        {"hatch",
         [](TCanvas& c, const TBitmap&) {
             c.Brush.SetStyle(bsDiagCross);
             c.Brush.SetColor(clBlue);
         }},
        {"pattern", [](TCanvas& c, const TBitmap& p) { c.Brush.SetBitmap(&p); }},
    };
    for (const Operation& op : operations)
        for (const Brush& brush : brushes) {
            // Text draws its background in the brush colour only with a solid brush.
            if (std::string(op.name) == "TextOut background" && std::string(brush.name) != "solid") continue;
            TBitmap copied;
            Scene(copied);
            brush.set(copied.Canvas(), pattern);
            op.draw(copied.Canvas());
            for (const TPenMode mode : {pmXor, pmNot, pmNop}) {
                SCOPED_TRACE(std::string(op.name) + ", " + brush.name + " brush, pen mode " + std::to_string(mode));
                TBitmap drawn;
                Scene(drawn);
                drawn.Canvas().Pen.SetMode(mode);
                brush.set(drawn.Canvas(), pattern);
                op.draw(drawn.Canvas());
                if (op.brushOnly) EXPECT_EQ(Differing(drawn, copied), 0) << "pixels differ from the copy mode's";
                else EXPECT_GT(Differing(drawn, copied), 0) << "the figure's fill ignored the pen mode";
                EXPECT_EQ(drawn.Canvas().Pen.Mode(), mode);
            }
        }
}

}  // namespace
