// Solid fills, linear and pyramid gradients, shaded strokes: strokes, pixels, pen and brush.
#include <gtest/gtest.h>
#include "tests/support/AsciiGrid.h"
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/ZubCommon.h"
#include "tests/toolkit/test_zub_support.h"

namespace {

// A pen that differs from the default in everything Assign copies.
TPen OddPen() {
    TPen p;
    p.SetColor(0x123456);
    p.SetWidth(5);
    p.SetStyle(psDot);
    p.SetMode(pmCopy);
    return p;
}

std::vector<uint32_t> PixelsOf(const TBitmap& bmp) {
    const TSurface& s = bmp.Surface();
    // Copies the pixels out, so a snapshot stays unchanged by later drawing. It reads the surface
    // as one run of width x height values, and the cast comes before the multiplication so the
    // product is formed in size_t.
    return {s.Data(), s.Data() + static_cast<size_t>(s.Width()) * static_cast<size_t>(s.Height())};
}

TEST(SolidFill, FillsPlainAndLeavesAClearOrPatternedBrushAsItWas) {
    TBitmap pattern;
    pattern.SetSize(2, 2);
    pattern.Canvas().Brush.SetColor(clBlack);
    // One black pixel in the 2 x 2 tile makes the pattern visible: if it leaked into the fill, the
    // grid below would not be plain red.
    pattern.Canvas().FillRect(Rect(0, 0, 1, 1));

    TBrush clear;
    clear.SetStyle(bsClear);
    TBrush patterned;
    patterned.SetBitmap(&pattern);
    TBrush hatched;
    hatched.SetStyle(bsDiagCross);
    hatched.SetColor(clBlue);

    // None of these brushes would give a plain red area if used as it stands, so the fill has to
    // switch to a solid brush and then put the caller's one back.
    for (const TBrush* brush : {&clear, &patterned, &hatched}) {
        TBitmap bmp;
        bmp.SetSize(5, 4);
        TCanvas& cv = bmp.Canvas();
        cv.Brush.Assign(*brush);
        cv.Pen.Assign(OddPen());
        // Right and bottom are exclusive: columns 1 to 3 and rows 1 to 2 turn red, leaving a white
        // border that would show any spill.
        SolidFill(cv, Rect(1, 1, 4, 3), clRed);
        EXPECT_EQ(AsciiGrid(bmp.Surface(), bmp.Surface().Bounds(), {{'.', clWhite}, {'r', clRed}}),
                  Rows({".....", ".rrr.", ".rrr.", "....."}))
            << "brush style " << brush->Style();
        EXPECT_TRUE(SameBrush(cv.Brush, *brush)) << "brush style " << brush->Style();
        EXPECT_TRUE(SamePen(cv.Pen, OddPen()));
    }
}

TEST(SolidFill, AcceptsSystemColours) {
    TBitmap bmp;
    bmp.SetSize(3, 3);
    SolidFill(bmp.Canvas(), Rect(0, 0, 3, 3), clBtnFace);
    // The pixel reads back as a plain RGB value, so the system colour is converted before
    // comparing. The gradients differ here: they refuse system colours with a range error.
    EXPECT_EQ(bmp.Canvas().Pixel(1, 1), ColorToRGB(clBtnFace));
}

// Black to red over 4 strokes: fractions 0, 0.25, 0.5, 0.75 give red 0, 64, 128 and 191; the
// to colour itself is never drawn. Each stroke is one pixel wide whatever the pen was.
TEST(GradientFill, FourStrokesStopAStepShortOfTheToColour) {
    // Red sits in the low byte. The blends are 63.75, 127.5 and 191.25, which round to 64, 128 and
    // 191.
    const TColor r0 = 0x000000, r64 = 0x000040, r128 = 0x000080, r191 = 0x0000BF;
    const std::map<char, TColor> legend{{'.', clWhite}, {'0', r0}, {'1', r64}, {'2', r128}, {'3', r191}};
    struct Case {
        bool horizontal;
        TRect rect;
        std::vector<ZubStroke> strokes;
        std::string grid;
    };
    // The two cases swap the axes: the horizontal one draws a column per step over the full
    // height, the vertical one a row per step over the full width. The step count is the extent
    // along the gradient, 4 in both.
    const Case cases[] = {
        {true, Rect(1, 1, 5, 3),
         {{Rect(1, 1, 2, 3), r0}, {Rect(2, 1, 3, 3), r64}, {Rect(3, 1, 4, 3), r128}, {Rect(4, 1, 5, 3), r191}},
         Rows({"......", ".0123.", ".0123.", "......", "......", "......"})},
        {false, Rect(1, 1, 3, 5),
         {{Rect(1, 1, 3, 2), r0}, {Rect(1, 2, 3, 3), r64}, {Rect(1, 3, 3, 4), r128}, {Rect(1, 4, 3, 5), r191}},
         Rows({"......", ".00...", ".11...", ".22...", ".33...", "......"})},
    };
    for (const Case& k : cases) {
        TBitmap bmp;
        bmp.SetSize(6, 6);
        TCanvas& cv = bmp.Canvas();
        // This pen is 5 wide and dotted, so strokes one pixel wide prove that the routine sets its
        // own width, and the check after drawing proves that the caller's pen comes back.
        cv.Pen.Assign(OddPen());
        {
            ZubStrokeRecorder rec(cv);
            GradientFill(cv, k.rect, 0x000000, 0x0000FF, k.horizontal);
            EXPECT_EQ(rec.strokes, k.strokes) << "horizontal " << k.horizontal;
        }
        EXPECT_EQ(AsciiGrid(bmp.Surface(), bmp.Surface().Bounds(), legend), k.grid) << "horizontal " << k.horizontal;
        EXPECT_TRUE(SamePen(cv.Pen, OddPen()));
    }
}

TEST(GradientFill, RectanglesWithoutWidthOrHeightDrawNothingInEitherDirection) {
    // In order: zero width, zero height, negative width, negative height, and both negative. Each
    // runs in both directions because the side without extent may lie along the gradient or across
    // it.
    for (TRect r : {Rect(2, 2, 2, 6), Rect(2, 2, 6, 2), Rect(6, 2, 2, 6), Rect(2, 6, 6, 2), Rect(6, 6, 2, 2)}) {
        for (bool horizontal : {true, false}) {
            TBitmap bmp;
            bmp.SetSize(8, 8);
            ZubStrokeRecorder rec(bmp.Canvas());
            GradientFill(bmp.Canvas(), r, clBlack, clRed, horizontal);
            EXPECT_TRUE(rec.strokes.empty()) << "(" << r.Left << "," << r.Top << ")-(" << r.Right << ","
                                             << r.Bottom << ") horizontal " << horizontal;
            EXPECT_EQ(PixelsOf(bmp), std::vector<uint32_t>(64, PixelOf(clWhite)));
        }
    }
}

TEST(GradientFill, KeepsThePenModeSoAnXorGradientUndoesItself) {
    TBitmap bmp;
    bmp.SetSize(20, 12);
    // Navy covers only x below 10, so the gradient from x = 3 to 16 crosses both navy and white
    // and has to restore two backgrounds.
    SolidFill(bmp.Canvas(), Rect(0, 0, 10, 12), clNavy);
    const auto before = PixelsOf(bmp);
    TCanvas& cv = bmp.Canvas();
    cv.Pen.SetMode(pmXor);
    for (bool horizontal : {true, false}) {
        GradientFill(cv, Rect(3, 2, 17, 11), clYellow, 0x102030, horizontal);
        // Without this check, a gradient that drew nothing would also pass the comparison with the
        // original pixels.
        EXPECT_NE(PixelsOf(bmp), before);
        // XOR with the same value twice gives back the first value, so the second pass must repeat
        // exactly the same strokes and colours.
        GradientFill(cv, Rect(3, 2, 17, 11), clYellow, 0x102030, horizontal);
        EXPECT_EQ(PixelsOf(bmp), before) << "horizontal " << horizontal;
    }
    EXPECT_EQ(cv.Pen.Mode(), pmXor);
}

TEST(Gradients, SystemColoursFailBeforeAnyStrokeAndRestoreThePen) {
    for (int routine = 0; routine < 3; ++routine) {
        // The system colour is tried at each end, since an implementation that looked only at the
        // from colour before drawing would miss the second pair.
        for (auto [from, to] : {std::pair{clBtnFace, clWhite}, std::pair{clWhite, clBtnFace}}) {
            TBitmap bmp;
            bmp.SetSize(12, 12);
            TCanvas& cv = bmp.Canvas();
            cv.Pen.Assign(OddPen());
            ZubStrokeRecorder rec(cv);
            try {
                if (routine == 0) GradientFill(cv, Rect(1, 1, 11, 11), from, to, true);
                if (routine == 1) GradientFill(cv, Rect(1, 1, 11, 11), from, to, false);
                if (routine == 2) PyramidFill(cv, Rect(1, 1, 11, 11), from, to);
                ADD_FAILURE() << "no error from routine " << routine;
            } catch (const ERangeError& e) {
                EXPECT_EQ(e.Message, "Range check error");
            }
            // An empty record means the colour was rejected before the first stroke, so a failed
            // call leaves the bitmap untouched.
            EXPECT_TRUE(rec.strokes.empty()) << "routine " << routine;
            EXPECT_TRUE(SamePen(cv.Pen, OddPen())) << "routine " << routine;
        }
    }
}

// The 5 x 4 rectangle at (0, 0), black to red: fractions 0, 0.5, 1 are red 0, 128, 255.
TEST(PyramidFill, FiveByFourStrokeByStroke) {
    const TColor f0 = 0x000000, f1 = 0x000080, f2 = 0x0000FF;
    TBitmap bmp;
    bmp.SetSize(7, 6);
    TCanvas& cv = bmp.Canvas();
    cv.Pen.Assign(OddPen());
    {
        ZubStrokeRecorder rec(cv);
        PyramidFill(cv, Rect(0, 0, 5, 4), clBlack, clRed);
        // Order matters because later strokes overwrite earlier ones. The half sizes are whole
        // numbers, 5 / 2 = 2 and 4 / 2 = 2, so i and j run from 0 to 2. The right-hand and bottom
        // strokes start at x = 5 - i and y = 4 - j, which puts the outermost ones just past the
        // rectangle.
        const std::vector<ZubStroke> expected = {
            // sides at x = 0, 5, then 1, 4, then 2, 3
            {Rect(0, 0, 1, 4), f0}, {Rect(5, 0, 6, 4), f0},
            {Rect(1, 0, 2, 4), f1}, {Rect(4, 0, 5, 4), f1},
            {Rect(2, 0, 3, 4), f2}, {Rect(3, 0, 4, 4), f2},
            // the centre of the odd width, on the last right-hand stroke
            {Rect(3, 0, 4, 4), f2},
            // top and bottom rows with insets 0, 1, 2
            {Rect(0, 0, 5, 1), f0}, {Rect(0, 4, 5, 5), f0},
            {Rect(1, 1, 4, 2), f1}, {Rect(1, 3, 4, 4), f1},
            {Rect(2, 2, 3, 3), f2}, {Rect(2, 2, 3, 3), f2},
        };
        EXPECT_EQ(rec.strokes, expected);
    }
    // Column 5 comes from the first right-hand stroke, which covers rows 0 to 3 only, and row 4
    // from the first bottom stroke, which covers columns 0 to 4 only. That is why the corner at
    // (5, 4) stays white.
    EXPECT_EQ(AsciiGrid(bmp.Surface(), bmp.Surface().Bounds(), {{'.', clWhite}, {'0', f0}, {'1', f1}, {'2', f2}}),
              Rows({"000000.",
                    "011110.",
                    "012210.",
                    "011110.",
                    "00000..",
                    "......."}));
    EXPECT_TRUE(SamePen(cv.Pen, OddPen()));
}

// The insets round halves away from zero: 6 x 4 has HW = 3, HH = 2, so row j = 1 is inset
// RoundOff(1.5) = 2 from each side, and row j = 2 (inset 3) is empty.
TEST(PyramidFill, InsetsRoundHalvesUp) {
    TBitmap bmp;
    bmp.SetSize(8, 6);
    ZubStrokeRecorder rec(bmp.Canvas());
    PyramidFill(bmp.Canvas(), Rect(0, 0, 6, 4), clBlack, clRed);
    // Stops here on a wrong count, since the slice below skips the 8 side strokes by position.
    ASSERT_EQ(rec.strokes.size(), 12u);  // 8 side strokes, no centre, 4 row strokes
    const std::vector<ZubStroke> rows(rec.strokes.begin() + 8, rec.strokes.end());
    const std::vector<ZubStroke> expected = {
        {Rect(0, 0, 6, 1), 0x000000}, {Rect(0, 4, 6, 5), 0x000000},
        {Rect(2, 1, 4, 2), 0x000080}, {Rect(2, 3, 4, 4), 0x000080},
    };
    EXPECT_EQ(rows, expected);
}

// Top and bottom strokes mirror each other about the middle row; along the middle row and
// the middle column the colour brightens from the edge to the to colour at the centre.
TEST(PyramidFill, BandsMirrorTopToBottomAndBrightenTowardsTheCentre) {
    TBitmap bmp;
    bmp.SetSize(40, 30);
    PyramidFill(bmp.Canvas(), Rect(0, 0, 40, 30), clBlack, clRed);
    const TCanvas& cv = bmp.Canvas();
    // Row y pairs with row 30 - y, so row 0 is left out: its partner, row 30, lies below the
    // bitmap.
    for (int y = 1; y < 30; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(cv.Pixel(x, y), cv.Pixel(x, 30 - y)) << x << "," << y;
    // Row 15 shows the side strokes alone, because the row strokes there are inset by 20 from both
    // sides and are empty. Each step right therefore adds 1/20 of the red.
    for (int x = 1; x <= 20; ++x) EXPECT_GT(GetRValue(cv.Pixel(x, 15)), GetRValue(cv.Pixel(x - 1, 15))) << x;
    for (int y = 1; y <= 15; ++y) EXPECT_GT(GetRValue(cv.Pixel(20, y)), GetRValue(cv.Pixel(20, y - 1))) << y;
    EXPECT_EQ(cv.Pixel(0, 0), clBlack);
    // The outermost right-hand stroke falls at x = 40, off the bitmap, so x = 39 shows the second
    // one: 255 / 20 = 12.75, rounded to 13. The bottom stroke on row 29 is inset by RoundOff(20 /
    // 15) = 1 and ends at x = 38, so it does not cover this pixel.
    EXPECT_EQ(cv.Pixel(39, 29), 0x00000D);  // the fraction 1/20 of the second band from the right
    EXPECT_EQ(cv.Pixel(20, 15), clRed);
}

TEST(PyramidFill, UnderTwoPixelsStopsWithAnInvalidOperationKeepingTheStrokesSoFar) {
    struct Case {
        TRect rect;
        // Strokes drawn before the error are not undone, so the count shows which loop the
        // division failed in.
        size_t strokesBeforeTheError;
    };
    const Case cases[] = {
        {Rect(2, 2, 3, 8), 0},  // 1 wide: the first side fraction is 0 / 0
        {Rect(2, 2, 2, 8), 0},  // 0 wide
        {Rect(2, 2, 8, 3), 8},  // 1 high: sides i = 0 .. 3 drawn, then the first inset is 0 / 0
        {Rect(2, 2, 7, 2), 0},  // 0 high: the sides draw nothing, then 0 / 0
    };
    for (const Case& k : cases) {
        TBitmap bmp;
        bmp.SetSize(10, 10);
        TCanvas& cv = bmp.Canvas();
        cv.Pen.Assign(OddPen());
        ZubStrokeRecorder rec(cv);
        try {
            PyramidFill(cv, k.rect, clBlack, clRed);
            ADD_FAILURE() << "no error for width " << k.rect.Width() << ", height " << k.rect.Height();
        } catch (const EInvalidOp& e) {
            EXPECT_EQ(e.Message, "Invalid floating point operation");
        }
        EXPECT_EQ(rec.strokes.size(), k.strokesBeforeTheError) << "width " << k.rect.Width() << ", height " << k.rect.Height();
        // The pen has to come back even when the error arrives halfway through the drawing.
        EXPECT_TRUE(SamePen(cv.Pen, OddPen()));
    }
}

TEST(ShadedLines, DrawsTheSameGreyBandEachTimeAndLeavesAWidePen) {
    TBitmap bmp;
    bmp.SetSize(400, 300);
    TCanvas& cv = bmp.Canvas();
    cv.Pen.SetStyle(psDot);
    std::vector<ZubStroke> first;
    {
        ZubStrokeRecorder rec(cv);
        ShadedLines(cv);
        first = rec.strokes;
    }
    // Guards the indexing of first[n] in the loop below.
    ASSERT_EQ(first.size(), 100u);
    for (int n = 0; n < 100; ++n) {
        // The greys run from 12 to 12 + 2 x 99 = 210, which is also the colour the pen is left
        // with.
        const int grey = 12 + 2 * n;
        EXPECT_EQ(first[n].pen, RGB(grey, grey, grey)) << "stroke " << n;
        // Each stroke covers its row y = 52 + 2n from x = 52 + 2n on.
        EXPECT_TRUE(PtInRect(first[n].box, {52 + 2 * n, 52 + 2 * n})) << first[n];
        // Samples 48 pixels right of the stroke's start. The last sample is (298, 250), still
        // inside the 400 x 300 bitmap.
        EXPECT_EQ(cv.Pixel(100 + 2 * n, 52 + 2 * n), RGB(grey, grey, grey)) << "stroke " << n;
    }
    // Unlike the fills, this routine does not put the pen back: width 2 and the last grey remain,
    // while the style is still the dotted one set before the call.
    EXPECT_EQ(cv.Pen.Width(), 2);
    EXPECT_EQ(cv.Pen.Color(), RGB(210, 210, 210));
    EXPECT_EQ(cv.Pen.Style(), psDot);
    EXPECT_EQ(cv.Pen.Mode(), pmCopy);

    const auto once = PixelsOf(bmp);
    // The second call starts from the pen the first one left, so equal pixels show that the result
    // does not depend on the incoming width or colour.
    ShadedLines(cv);
    EXPECT_EQ(PixelsOf(bmp), once);
    EXPECT_EQ(cv.Pen.Width(), 2);
}

}  // namespace
