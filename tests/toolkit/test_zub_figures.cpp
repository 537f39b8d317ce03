// Lines with a dot and an arrow head, distances, circles and the notched border.
#include <gtest/gtest.h>
#include <climits>
#include <sstream>
#include <string>
#include <vector>
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/ZubCommon.h"
#include "tests/toolkit/test_zub_support.h"

namespace {

std::vector<uint32_t> PixelsOf(const TBitmap& bmp) {
    const TSurface& s = bmp.Surface();
    return {s.Data(), s.Data() + static_cast<size_t>(s.Width()) * static_cast<size_t>(s.Height())};
}

// "" when both bitmaps hold the same pixels, else where the first difference is.
std::string Difference(const TBitmap& got, const TBitmap& want) {
    if (got.Width() != want.Width() || got.Height() != want.Height()) return "sizes differ";
    int count = 0;
    std::ostringstream first;
    for (int y = 0; y < got.Height(); ++y)
        for (int x = 0; x < got.Width(); ++x)
            if (got.Canvas().Pixel(x, y) != want.Canvas().Pixel(x, y) && count++ == 0)
                first << std::hex << "(" << std::dec << x << "," << y << ") is " << std::hex
                      << got.Canvas().Pixel(x, y) << ", expected " << want.Canvas().Pixel(x, y);
    if (count == 0) return "";
    std::ostringstream out;
    out << count << " pixels differ, first " << first.str();
    return out.str();
}

// The same pen and brush on two bitmaps of one size.
void PreparePair(TBitmap& a, TBitmap& b, int w, int h, const TPen& pen, const TBrush& brush) {
    for (TBitmap* bmp : {&a, &b}) {
        bmp->SetSize(w, h);
        bmp->Canvas().Pen.Assign(pen);
        bmp->Canvas().Brush.Assign(brush);
    }
}

TPen MakePen(TColor c, int width, TPenStyle style) {
    TPen p;
    p.SetColor(c);
    p.SetWidth(width);
    p.SetStyle(style);
    return p;
}

TBrush Hatched() {
    TBrush b;
    b.SetStyle(bsDiagCross);
    b.SetColor(clBlue);
    return b;
}

// The arrow head's corners: each drawn head must equal the line plus the head drawn directly
// through those corners, open (two strokes) or solid (a polygon in the pen colour).
TEST(LineWithEnds, ArrowHeadCorners) {
    struct Case { TPoint start, end, a, b; };
    const Case cases[] = {
        {{300, 300}, {600, 600}, {590, 597}, {597, 590}},
        {{300, 300}, {600, 300}, {591, 305}, {591, 295}},
        {{600, 600}, {300, 300}, {310, 303}, {303, 310}},
        // start == end points straight up: the head opens downwards
        {{100, 200}, {100, 200}, {105, 209}, {95, 209}},
    };
    const TPen pen = MakePen(clRed, 1, psSolid);
    for (const Case& k : cases) {
        for (bool solid : {false, true}) {
            TBitmap drawn, expected;
            PreparePair(drawn, expected, 620, 620, pen, Hatched());
            LineWithEnds(drawn.Canvas(), k.start, k.end, false, true, solid);

            TCanvas& ref = expected.Canvas();
            ref.Polyline({k.start, k.end});
            if (solid) {
                ref.Brush.SetStyle(bsSolid);
                ref.Brush.SetColor(clRed);
                ref.Polygon({k.a, k.end, k.b});
                ref.Brush.Assign(Hatched());
            } else {
                ref.Polyline({k.a, k.end, k.b});
            }
            EXPECT_EQ(Difference(drawn, expected), "")
                << "(" << k.start.X << "," << k.start.Y << ") to (" << k.end.X << "," << k.end.Y << ") solid " << solid;
            EXPECT_TRUE(SamePen(drawn.Canvas().Pen, pen));
            EXPECT_TRUE(SameBrush(drawn.Canvas().Brush, Hatched()));
        }
    }
}

TEST(LineWithEnds, SolidFlagAloneChangesNothing) {
    TBitmap with, without;
    PreparePair(with, without, 60, 60, MakePen(clRed, 1, psSolid), Hatched());
    LineWithEnds(with.Canvas(), {5, 5}, {50, 40}, false, false, true);
    LineWithEnds(without.Canvas(), {5, 5}, {50, 40}, false, false, false);
    EXPECT_EQ(PixelsOf(with), PixelsOf(without));
    EXPECT_NE(PixelsOf(with), std::vector<uint32_t>(3600, PixelOf(clWhite)));
}

// The dot is a disc in the pen colour, drawn solid with the pen's width even when the pen is
// styled and the brush clear; afterwards the pen is styled and the brush clear again.
TEST(LineWithEnds, DotIsASolidDiscOfThePenWidthAndThePenStaysStyled) {
    TBrush clear;
    clear.SetStyle(bsClear);
    // A clear pen shows the outline too: the disc is drawn with a solid pen whatever the style.
    for (auto [width, style] : {std::pair{5, psDot}, std::pair{1, psDot}, std::pair{1, psClear}}) {
        const TPen dotted = MakePen(clRed, width, style);
        TBitmap drawn, expected;
        PreparePair(drawn, expected, 60, 60, dotted, clear);
        LineWithEnds(drawn.Canvas(), {20, 20}, {55, 30}, true, false, false);

        TCanvas& ref = expected.Canvas();
        ref.Polyline({{20, 20}, {55, 30}});
        ref.Pen.SetStyle(psSolid);
        ref.Brush.SetStyle(bsSolid);
        ref.Brush.SetColor(clRed);
        ref.Ellipse(16, 16, 24, 24);
        EXPECT_EQ(Difference(drawn, expected), "") << "pen width " << width << " style " << style;
        EXPECT_EQ(drawn.Canvas().Pixel(20, 20), clRed);  // the centre is filled
        EXPECT_EQ(drawn.Canvas().Pixel(16, 20), clRed);  // and the outline drawn
        EXPECT_TRUE(SamePen(drawn.Canvas().Pen, dotted)) << "pen width " << width << " style " << style;
        EXPECT_TRUE(SameBrush(drawn.Canvas().Brush, clear)) << "pen width " << width << " style " << style;
    }
}

TEST(PointDistance, RoundsTheRootOfThe32BitSquare) {
    struct Case { TPoint a, b; int32_t d; };
    const Case cases[] = {
        {{0, 0}, {3, 4}, 5},          {{7, 7}, {7, 7}, 0},          {{0, 0}, {1, 1}, 1},
        {{0, 0}, {2, 3}, 4},          {{-5, -5}, {5, 5}, 14},       {{10, 0}, {0, 0}, 10},
        {{0, 0}, {46340, 0}, 46340},  {{0, 0}, {0, -46340}, 46340},
        // The square wraps by construction: 65536 x 65536 is 2^32, which is 0 in 32 bits.
        {{0, 0}, {65536, 0}, 0},
        // The differences wrap too: INT_MIN - INT_MAX is 1.
        {{INT_MIN, 0}, {INT_MAX, 0}, 1},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(PointDistance(k.a, k.b), k.d) << "(" << k.a.X << "," << k.a.Y << ")-(" << k.b.X << "," << k.b.Y << ")";
        EXPECT_EQ(PointDistance(k.b, k.a), k.d);
    }
}

TEST(PointDistance, ASquareThatWrapsNegativeIsAnInvalidOperation) {
    for (TPoint far : {TPoint{46341, 0}, TPoint{40000, 40000}}) {
        try {
            PointDistance({0, 0}, far);
            ADD_FAILURE() << "no error for (" << far.X << "," << far.Y << ")";
        } catch (const EInvalidOp& e) {
            EXPECT_EQ(e.Message, "Invalid floating point operation");
        }
    }
}

TEST(DrawCircle, IsTheEllipseOfTheRoundedRadius) {
    struct Case { TPoint centre, rim; TRect box; };
    const Case cases[] = {
        {{20, 20}, {23, 24}, Rect(15, 15, 25, 25)},
        {{30, 25}, {30, 12}, Rect(17, 12, 43, 38)},
        {{20, 20}, {20, 20}, Rect(20, 20, 20, 20)},  // a zero-size box
    };
    const TPen pen = MakePen(clRed, 3, psSolid);
    for (const Case& k : cases) {
        TBitmap drawn, expected;
        PreparePair(drawn, expected, 50, 50, pen, Hatched());
        DrawCircle(drawn.Canvas(), k.centre, k.rim);
        expected.Canvas().Ellipse(k.box);
        EXPECT_EQ(Difference(drawn, expected), "") << "centre (" << k.centre.X << "," << k.centre.Y << ")";
        EXPECT_TRUE(SamePen(drawn.Canvas().Pen, pen));
        EXPECT_TRUE(SameBrush(drawn.Canvas().Brush, Hatched()));
    }
}

TEST(DrawCircle, TooFarAPointFailsBeforeDrawing) {
    TBitmap bmp;
    bmp.SetSize(10, 10);
    ZubStrokeRecorder rec(bmp.Canvas());
    EXPECT_THROW(DrawCircle(bmp.Canvas(), {5, 5}, {5, 50000}), EInvalidOp);
    EXPECT_TRUE(rec.strokes.empty());
}

TEST(ZubBorder, DrawsOnlyWhenBothSidesExceed30Pixels) {
    struct Case { TRect r; bool draws; };
    const Case cases[] = {
        {Rect(5, 5, 36, 36), true},    // 31 x 31
        {Rect(5, 5, 35, 105), false},  // 30 x 100
        {Rect(5, 5, 105, 35), false},  // 100 x 30
        {Rect(105, 105, 5, 5), false}, // inverted
    };
    for (const Case& k : cases) {
        TBitmap bmp;
        bmp.SetSize(130, 130);
        bmp.Canvas().Pen.SetColor(clRed);
        ZubStrokeRecorder rec(bmp.Canvas());
        ZubBorder(bmp.Canvas(), k.r);
        EXPECT_EQ(!rec.strokes.empty(), k.draws) << k.r.Width() << " x " << k.r.Height();
        EXPECT_EQ(PixelsOf(bmp) != std::vector<uint32_t>(130 * 130, PixelOf(clWhite)), k.draws);
    }
}

// The frame lies on x = L, x = R, y = T, y = B; the corners themselves stay blank and each arc
// bows into the rectangle, about 10.6 pixels (15 / sqrt 2) in from its corner on both axes.
TEST(ZubBorder, SidesOnTheEdgesAndCornersNotchedInwards) {
    const int L = 20, T = 30, R = 100, B = 90;
    TBitmap bmp;
    bmp.SetSize(130, 130);
    TCanvas& cv = bmp.Canvas();
    cv.Pen.SetColor(clRed);
    ZubBorder(cv, Rect(L, T, R, B));
    auto red = [&](int x, int y) { return cv.Pixel(x, y) == clRed; };
    auto redNear = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (red(x + dx, y + dy)) return true;
        return false;
    };

    // Sides, on the edge lines themselves and not one pixel inside.
    for (int x = L + 16; x < R - 16; ++x) {
        EXPECT_TRUE(red(x, T) && red(x, B)) << "x " << x;
        EXPECT_FALSE(red(x, T + 1) || red(x, B - 1)) << "x " << x;
    }
    for (int y = T + 16; y < B - 16; ++y) {
        EXPECT_TRUE(red(L, y) && red(R, y)) << "y " << y;
        EXPECT_FALSE(red(L + 1, y) || red(R - 1, y)) << "y " << y;
    }
    // Corners blank, arcs inside.
    for (TPoint c : {TPoint{L, T}, TPoint{R, T}, TPoint{R, B}, TPoint{L, B}}) EXPECT_FALSE(red(c.X, c.Y));
    EXPECT_TRUE(redNear(L + 11, T + 11));
    EXPECT_TRUE(redNear(R - 11, T + 11));
    EXPECT_TRUE(redNear(R - 11, B - 11));
    EXPECT_TRUE(redNear(L + 11, B - 11));
    // Nothing outside the closed rectangle [L, R] x [T, B].
    for (int y = 0; y < 130; ++y)
        for (int x = 0; x < 130; ++x)
            if (x < L || x > R || y < T || y > B) {
                ASSERT_FALSE(red(x, y)) << x << "," << y;
            }
    EXPECT_EQ(cv.Pen.Color(), clRed);
}

}  // namespace
