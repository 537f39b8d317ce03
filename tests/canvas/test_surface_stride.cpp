// Surfaces whose rows lie further apart than their width: every row is found through the stride,
// drawing over such a surface gives the picture a tight one gets, and the pixels between rows
// are never touched.
#include <gtest/gtest.h>
#include <functional>
#include <random>
#include <vector>
#include "toolkit/canvas/Bitmap.h"

namespace {

constexpr uint32_t kGap = 0x5A123456u;  // between rows: no drawing ever writes this

// A w x h bitmap of random pixels, its rows `stride` pixels apart with kGap between them.
void Noise(TBitmap& bmp, int w, int h, int stride, unsigned seed) {
    // The fill value goes down first so the pixels between rows hold kGap; the loop then
    // overwrites just the first w pixels of a row. GapsTouched depends on this.
    bmp.Surface().Resize(w, h, kGap, stride);
    std::mt19937 rng(seed);
    // Numbers are drawn in row order and none are spent on gaps, so equal w, h and seed give the
    // same picture at any stride.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bmp.ScanLine(y)[x] = PixelOf(static_cast<TColor>(rng() & 0xFFFFFF));
}

std::vector<uint32_t> Rows(const TBitmap& b) {
    std::vector<uint32_t> px;
    // Copies Width() pixels from the start of each row and skips the rest, so surfaces with
    // different strides can be compared directly.
    for (int y = 0; y < b.Height(); ++y) px.insert(px.end(), b.ScanLine(y), b.ScanLine(y) + b.Width());
    return px;
}

// How many of the pixels between rows are not kGap any more.
int GapsTouched(const TBitmap& b) {
    const TSurface& s = b.Surface();
    int n = 0;
    // On a tight surface Stride() equals Width(), so the inner loop never runs and the result is
    // 0.
    for (int y = 0; y < s.Height(); ++y)
        for (int x = s.Width(); x < s.Stride(); ++x) n += s.ScanLine(y)[x] != kGap;
    return n;
}

}  // namespace

TEST(SurfaceStride, RowsLieTheStrideApartAndNeverCloserThanTheWidth) {
    TSurface s;
    s.Resize(5, 3, 0, 8);
    EXPECT_EQ(s.Stride(), 8);
    EXPECT_EQ(s.StrideBytes(), 32u);
    // Pointer difference counts pixels, not bytes: two rows of 8 make 16.
    EXPECT_EQ(s.ScanLine(2) - s.ScanLine(0), 16);
    // A stride of 2 cannot hold 5 pixels, so it is raised to the width.
    s.Resize(5, 3, 0, 2);
    EXPECT_EQ(s.Stride(), 5);
    // With no stride given the rows are tight again; the earlier 8 is not remembered.
    s.Resize(7, 3, 0);
    EXPECT_EQ(s.Stride(), 7);
}

TEST(SurfaceStride, ResizingToAnotherStrideKeepsThePicture) {
    TBitmap bmp;
    Noise(bmp, 9, 6, 9, 4);
    const std::vector<uint32_t> before = Rows(bmp);
    // Same size, wider rows: the last row moves from pixel 5 * 9 = 45 to 5 * 13 = 65, so the rows
    // have to be moved one by one.
    bmp.Surface().Resize(9, 6, kGap, 13);
    EXPECT_EQ(Rows(bmp), before);
    EXPECT_EQ(GapsTouched(bmp), 0);
    TBitmap copy;
    copy.Assign(bmp);
    EXPECT_EQ(Rows(copy), before);
}

TEST(SurfaceStride, DrawingGivesTheTightPictureAndLeavesTheGapsAlone) {
    struct Case {
        const char* name;
        std::function<void(TCanvas&)> draw;
    };
    const Case cases[] = {
        {"thin lines every way",
         [](TCanvas& c) {
             c.Pen.SetColor(clRed);
             // The ends lie in different directions from (20, 15), some of them off the 40 x 30
             // surface, so clipping is covered too.
             for (const TPoint p : {Point(40, 3), Point(2, 28), Point(39, 29), Point(-5, 40), Point(20, -9)}) {
                 c.MoveTo(20, 15);
                 c.LineTo(p.X, p.Y);
             }
         }},
        {"dotted XOR lines",
         [](TCanvas& c) {
             c.Pen.SetStyle(psDot);
             c.Pen.SetMode(pmXor);
             c.Pen.SetColor(clWhite);
             // XOR reads the pixel before writing it, so a wrong row address would show in the
             // result as well as in the gaps.
             c.Polyline({Point(0, 0), Point(39, 29), Point(0, 29), Point(39, 0)});
         }},
        {"wide pen", [](TCanvas& c) { c.Pen.SetWidth(5); c.MoveTo(-3, 4); c.LineTo(44, 25); }},
        {"filled figures",
         [](TCanvas& c) {
             c.Brush.SetColor(clBlue);
             // Columns 40 to 49 are past the width but inside the spread surface's stride of 53,
             // so a fill clipped to the stride would land in the gap.
             c.FillRect(Rect(-2, 3, 50, 9));
             c.Ellipse(Rect(5, 5, 38, 28));
             c.RoundRect(1, 1, 39, 29, 10, 8);
         }},
        {"flood fill", [](TCanvas& c) { c.Brush.SetColor(clLime); c.FloodFill(3, 3, c.Pixel(3, 3), fsSurface); }},
        {"focus rectangle", [](TCanvas& c) { c.DrawFocusRect(Rect(-1, 2, 41, 30)); }},
        {"copy within the surface", [](TCanvas& c) { c.CopyRect(Rect(5, 5, 40, 30), c, Rect(0, 0, 35, 25)); }},
        {"text", [](TCanvas& c) { c.TextOut(1, 1, "Stride"); }},
        {"copy and draw from a bitmap with gaps between its rows",
         [](TCanvas& c) {
             // Stride 47 matches neither target (40 and 53), so source and destination rows must
             // be stepped separately.
             TBitmap from;
             Noise(from, 40, 30, 47, 3);
             c.CopyRect(Rect(0, 0, 40, 30), from.Canvas(), Rect(0, 0, 40, 30));
             c.Draw(7, -2, from);
             from.SetTransparent(true);
             c.Draw(-3, 4, from);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TBitmap tight, spread;
        Noise(tight, 40, 30, 40, 17);
        Noise(spread, 40, 30, 53, 17);
        // Without equal starting pictures the comparison after drawing would mean nothing, so the
        // test stops here.
        ASSERT_EQ(Rows(tight), Rows(spread));
        k.draw(tight.Canvas());
        k.draw(spread.Canvas());
        EXPECT_EQ(Rows(spread), Rows(tight));
        EXPECT_EQ(GapsTouched(spread), 0);
    }
}

// Rows a multiple of 2048 bytes apart fall into the same cache sets, so a walk down a column
// would evict its own rows: no width gets such a stride, and the padding stays one cache line.
TEST(SurfaceStride, NoWidthGetsRowsThatAliasInTheCache) {
    for (int w = 1; w <= 8192; ++w) {
        TSurface s;
        s.Resize(w, 2, 0);
        ASSERT_NE(s.StrideBytes() % 2048, 0u) << "width " << w;
        ASSERT_GE(s.Stride(), w) << "width " << w;
        ASSERT_LE(s.Stride() - w, 16) << "width " << w;
    }
}
