// Brush rules, rectangle fills, the focus rectangle, bitmap drawing and copies.
#include <gtest/gtest.h>
#include <random>
#include "tests/support/AsciiGrid.h"
#include "tests/support/DesktopColour.h"
#include "toolkit/canvas/Bitmap.h"

namespace {

// Maps each colour to the letter that stands for it in the expected pictures. A new bitmap is
// white, so pixels nothing has drawn on read as dots.
const std::map<char, TColor> kLegend{{'.', clWhite}, {'#', clBlack}, {'r', clRed}, {'b', clBlue},
                                     {'g', clLime}};

// One brush runs through the whole test, so each expectation depends on the state the earlier
// steps left; moving or dropping a step changes what the later ones prove.
TEST(BrushRules, ColourStyleAndPatternInteract) {
    TBitmap pattern;
    pattern.SetSize(2, 2);
    TBrush b;
    EXPECT_EQ(b.Style(), bsSolid);
    EXPECT_EQ(b.Color(), clWhite);

    b.SetStyle(bsClear);
    EXPECT_EQ(b.Color(), clWhite);
    b.SetColor(clRed);  // a colour on a clear brush makes it solid
    EXPECT_EQ(b.Style(), bsSolid);

    // The colour was last set to red and the style is now a hatch, so the solid white read back
    // below can only come from setting the pattern.
    b.SetStyle(bsCross);
    b.SetBitmap(&pattern);  // a pattern makes the brush solid white
    EXPECT_EQ(b.Style(), bsSolid);
    EXPECT_EQ(b.Color(), clWhite);
    EXPECT_EQ(b.Bitmap(), &pattern);

    // Assign carries over the pointer, not the picture: both brushes then refer to the same
    // bitmap, which is declared before them and so outlives them.
    TBrush copy;
    copy.Assign(b);
    EXPECT_EQ(copy.Bitmap(), &pattern);

    b.SetColor(clBlue);  // setting the colour drops the pattern
    EXPECT_EQ(b.Bitmap(), nullptr);
    b.SetBitmap(&pattern);
    b.SetStyle(bsVertical);  // and so does setting the style
    EXPECT_EQ(b.Bitmap(), nullptr);
    // SetStyle has already dropped the pattern, so this call passes null to a vertical brush that
    // has none, and the reset to solid white still happens.
    b.SetBitmap(nullptr);  // clearing the pattern makes it solid white too
    EXPECT_EQ(b.Style(), bsSolid);
    EXPECT_EQ(b.Color(), clWhite);
}

TEST(FillRect, ExcludesRightAndBottomAndNormalises) {
    TBitmap bmp;
    bmp.SetSize(6, 4);
    bmp.Canvas().Brush.SetColor(clBlack);
    // Sorted, the corners are (1,1) and (5,3). With right and bottom excluded, that paints columns
    // 1 to 4 of rows 1 and 2.
    bmp.Canvas().FillRect(Rect(5, 3, 1, 1));  // inverted corners fill the same area
    EXPECT_EQ(AsciiGrid(bmp.Surface(), bmp.Surface().Bounds(), kLegend),
              Rows({"......", ".####.", ".####.", "......"}));
}

TEST(FillRect, HatchTilesAlignToCanvasOriginNotToShape) {
    TBitmap a, b;
    a.SetSize(16, 16);
    b.SetSize(16, 16);
    for (TBitmap* bmp : {&a, &b}) {
        bmp->Canvas().Brush.SetStyle(bsBDiagonal);
        bmp->Canvas().Brush.SetColor(clBlack);
    }
    EXPECT_EQ(a.Canvas().Brush.Style(), bsBDiagonal);  // a colour keeps a hatch style
    a.Canvas().FillRect(Rect(0, 0, 16, 16));
    b.Canvas().FillRect(Rect(3, 5, 11, 13));
    for (int y = 5; y < 13; ++y)
        for (int x = 3; x < 11; ++x) ASSERT_EQ(a.Canvas().Pixel(x, y), b.Canvas().Pixel(x, y)) << x << "," << y;
    // "/" through each tile: x + y == 7 (mod 8); the spaces are left untouched.
    EXPECT_EQ(a.Canvas().Pixel(7, 0), clBlack);
    // The sums of x and y are 7 here and for (7,0), and 15 for (15,0), all 7 modulo 8. At (0,0)
    // the sum is 0, so that pixel lies in a gap.
    EXPECT_EQ(a.Canvas().Pixel(0, 7), clBlack);
    EXPECT_EQ(a.Canvas().Pixel(15, 0), clBlack);
    EXPECT_EQ(a.Canvas().Pixel(0, 0), clWhite);
}

// Each case shows the top three rows of a tile eight pixels wide. On row y, bsFDiagonal marks x ==
// y and bsBDiagonal marks x == 7 - y; each of the two cross styles is the union of its two single
// hatches.
TEST(FillRect, HatchStyles) {
    struct Case { TBrushStyle style; std::vector<const char*> rows; };
    const Case cases[] = {
        {bsHorizontal, {"########", "........", "........"}},
        {bsVertical, {"#.......", "#.......", "#......."}},
        {bsFDiagonal, {"#.......", ".#......", "..#....."}},
        {bsBDiagonal, {".......#", "......#.", ".....#.."}},
        {bsCross, {"########", "#.......", "#......."}},
        {bsDiagCross, {"#......#", ".#....#.", "..#..#.."}},
    };
    for (const Case& c : cases) {
        TBitmap bmp;
        bmp.SetSize(8, 3);
        bmp.Canvas().Brush.SetStyle(c.style);
        bmp.Canvas().Brush.SetColor(clBlack);
        bmp.Canvas().FillRect(Rect(0, 0, 8, 3));
        std::string expected;
        for (const char* r : c.rows) expected += std::string(r) + "\n";
        EXPECT_EQ(AsciiGrid(bmp.Surface(), bmp.Surface().Bounds(), kLegend), expected) << "style " << c.style;
    }
}

// The tile column is x modulo 2 counted from the canvas edge, not from the rectangle. The fill
// starts at x = 1, so its first column is blue, and the single pattern row repeats downwards.
TEST(FillRect, PatternTilesFromOrigin) {
    TBitmap pattern;
    pattern.SetSize(2, 1);
    pattern.Canvas().SetPixel(0, 0, clRed);
    pattern.Canvas().SetPixel(1, 0, clBlue);
    TBitmap bmp;
    bmp.SetSize(5, 2);
    bmp.Canvas().Brush.SetBitmap(&pattern);
    bmp.Canvas().FillRect(Rect(1, 0, 5, 2));
    EXPECT_EQ(AsciiGrid(bmp.Surface(), bmp.Surface().Bounds(), kLegend), Rows({".brbr", ".brbr"}));
}

TEST(FillRect, ClearBrushAndClipRect) {
    TBitmap bmp;
    bmp.SetSize(4, 3);
    bmp.Canvas().Brush.SetStyle(bsClear);
    bmp.Canvas().FillRect(Rect(0, 0, 4, 3));
    EXPECT_EQ(AsciiGrid(bmp.Surface(), bmp.Surface().Bounds(), kLegend), Rows({"....", "....", "...."}));
    bmp.Canvas().Brush.SetColor(clBlack);
    // The clip reaches below the three-row bitmap, so only columns 1 and 2 of rows 1 and 2 can be
    // painted, however far the rectangle extends.
    bmp.Canvas().SetClipRect(Rect(1, 1, 3, 9));
    bmp.Canvas().FillRect(Rect(-1000000, -1000000, 1000000, 1000000));
    EXPECT_EQ(AsciiGrid(bmp.Surface(), bmp.Surface().Bounds(), kLegend), Rows({"....", ".##.", ".##."}));
}

// clBtnFace follows the desktop's palette, so the test first gives that entry a known value. An
// ordinary colour such as clRed passes through ColorToRGB unchanged.
TEST(SystemColours, ResolveThroughDesktopPalette) {
    const TDesktopColourChange face(COLOR_BTNFACE, RGB(1, 2, 3));
    TBitmap bmp;
    bmp.SetSize(1, 1);
    bmp.Canvas().Brush.SetColor(clBtnFace);
    bmp.Canvas().FillRect(Rect(0, 0, 1, 1));
    EXPECT_EQ(bmp.Canvas().Pixel(0, 0), RGB(1, 2, 3));
    EXPECT_EQ(ColorToRGB(clRed), clRed);
}

// The frame covers columns 1 to 5 and rows 1 to 4, and the inverted pixels are those where x + y
// is even: (1,1) sums to 2 and changes, (1,2) sums to 3 and does not. That is why row 2 stays
// blank.
TEST(FocusRect, DottedFrameInsideAndSecondCallRestores) {
    TBitmap bmp;
    bmp.SetSize(7, 5);
    bmp.Canvas().DrawFocusRect(Rect(1, 1, 6, 5));
    EXPECT_EQ(AsciiGrid(bmp.Surface(), bmp.Surface().Bounds(), kLegend),
              Rows({".......", ".#.#.#.", ".......", ".#...#.", "..#.#.."}));
    bmp.Canvas().DrawFocusRect(Rect(1, 1, 6, 5));
    EXPECT_EQ(AsciiGrid(bmp.Surface(), bmp.Surface().Bounds(), kLegend),
              Rows({".......", ".......", ".......", ".......", "......."}));
}

TEST(FocusRect, EveryShapeAndClipUndoesItself) {
    TBitmap bmp;
    bmp.SetSize(20, 12);
    std::mt19937 rng(3);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x) bmp.ScanLine(y)[x] = PixelOf(static_cast<TColor>(rng() & 0xFFFFFF));
    TBitmap before;
    before.Assign(bmp);
    // The shapes are a single pixel, one row, one column, a square with no interior, one past
    // every edge, one whose width of 4294967294 does not fit in 32 bits, and one with its right
    // before its left.
    const TRect rects[] = {Rect(2, 2, 3, 3), Rect(2, 2, 9, 3), Rect(4, 1, 5, 11), Rect(0, 0, 2, 2),
                           Rect(-5, -7, 30, 40), Rect(-2147483647, -2147483647, 2147483647, 2147483647),
                           Rect(5, 5, 4, 9)};
    // The surface is not reset between shapes, so each pair of calls must restore it fully or the
    // next comparison fails as well.
    for (const TRect& r : rects) {
        bmp.Canvas().DrawFocusRect(r);
        bmp.Canvas().DrawFocusRect(r);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 20; ++x)
                ASSERT_EQ(bmp.ScanLine(y)[x], before.ScanLine(y)[x]) << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
    }
    // A one-pixel-high frame inverts each of its pixels once, not twice.
    bmp.Canvas().DrawFocusRect(Rect(2, 2, 9, 3));
    // Two calls would restore the picture even if each inverted a pixel twice, so the loop above
    // cannot catch that; a single call must leave a difference.
    EXPECT_NE(bmp.ScanLine(2)[2], before.ScanLine(2)[2]);
}

TEST(Draw, TransparentLeavesKeyColourOutAndClips) {
    TBitmap logo;
    logo.SetSize(3, 2);
    logo.Canvas().Brush.SetColor(clLime);
    logo.Canvas().FillRect(Rect(0, 0, 3, 2));
    logo.Canvas().SetPixel(1, 0, clRed);
    EXPECT_EQ(logo.TransparentColor(), clLime);  // automatic: the bottom-left pixel
    logo.SetTransparent(true);

    TBitmap bmp;
    bmp.SetSize(4, 3);
    // Only the logo's left two columns fit. Its red pixel at (1,0) lands on (3,1), and the lime
    // ones are skipped.
    bmp.Canvas().Draw(2, 1, logo);
    EXPECT_EQ(AsciiGrid(bmp.Surface(), bmp.Surface().Bounds(), kLegend), Rows({"....", "...r", "...."}));
    logo.SetTransparent(false);
    // Without transparency the lime is drawn too. Just the logo's pixels (1,1) and (2,1) fall on
    // the surface, at (0,0) and (1,0).
    bmp.Canvas().Draw(-1, -1, logo);
    EXPECT_EQ(AsciiGrid(bmp.Surface(), bmp.Surface().Bounds(), kLegend), Rows({"gg..", "...r", "...."}));

    TBitmap empty;
    bmp.Canvas().Draw(0, 0, empty);  // draws nothing
    // An explicit key replaces the automatic one, so lime is now drawn and red left out: (2,1)
    // stays white, while (3,1) turns from red to lime.
    logo.SetTransparentColor(clRed);
    logo.SetTransparent(true);
    bmp.Canvas().Draw(1, 1, logo);
    EXPECT_EQ(AsciiGrid(bmp.Surface(), bmp.Surface().Bounds(), kLegend), Rows({"gg..", ".g.g", ".ggg"}));
}

TEST(CopyRect, SameSizeStretchAndMirror) {
    TBitmap src;
    src.SetSize(2, 1);
    src.Canvas().SetPixel(0, 0, clRed);
    src.Canvas().SetPixel(1, 0, clBlue);
    TBitmap dst;
    dst.SetSize(4, 2);
    // Both directions double, so each source pixel becomes a block of two by two.
    dst.Canvas().CopyRect(Rect(0, 0, 4, 2), src.Canvas(), Rect(0, 0, 2, 1));
    EXPECT_EQ(AsciiGrid(dst.Surface(), dst.Surface().Bounds(), kLegend), Rows({"rrbb", "rrbb"}));
    // A destination whose right lies before its left mirrors the copy: red, first in the source,
    // lands in column 1 and blue in column 0. The other pixels keep their colours.
    dst.Canvas().CopyRect(Rect(2, 0, 0, 1), src.Canvas(), Rect(0, 0, 2, 1));
    EXPECT_EQ(AsciiGrid(dst.Surface(), dst.Surface().Bounds(), kLegend), Rows({"brbb", "rrbb"}));
    // Overlapping copy within one surface reads the pixels as they were.
    dst.Canvas().CopyRect(Rect(1, 0, 4, 1), dst.Canvas(), Rect(0, 0, 3, 1));
    // The top row was "brbb", and its first three pixels move one to the right, giving "bbrb".
    // Copying left to right in place would reread pixels already overwritten and give "bbbb".
    EXPECT_EQ(AsciiGrid(dst.Surface(), dst.Surface().Bounds(), kLegend), Rows({"bbrb", "rrbb"}));
}

TEST(Bitmap, ResizeKeepsPictureAndNewPixelsAreWhite) {
    TBitmap bmp;
    bmp.SetSize(2, 2);
    bmp.Canvas().SetPixel(1, 1, clRed);
    bmp.SetWidth(3);
    bmp.SetHeight(3);
    EXPECT_EQ(AsciiGrid(bmp.Surface(), bmp.Surface().Bounds(), kLegend), Rows({"...", ".r.", "..."}));
    EXPECT_THROW(bmp.ScanLine(3), EInvalidGraphicOperation);
    EXPECT_THROW(bmp.ScanLine(-1), EInvalidGraphicOperation);
    // Each side fits in an int, but their product is 2^40 pixels, beyond a 32-bit count.
    EXPECT_THROW(bmp.SetSize(1 << 20, 1 << 20), EOutOfResources);
    EXPECT_EQ(bmp.Width(), 3);  // a refused size leaves the bitmap as it was
}

// Height is the negated size times 96 / 72, rounded: 8 points give 10.67, so -11, and 12 give -16.
// Going back, 11 * 72 / 96 is 8.25, which reads as 8.
TEST(Font, SizeAndHeightAtNinetySixPixelsAnInch) {
    TFont f;
    EXPECT_EQ(f.Height(), -11);
    EXPECT_EQ(f.Size(), 8);
    f.SetSize(12);
    EXPECT_EQ(f.Height(), -16);
    f.SetSize(72);
    EXPECT_EQ(f.Height(), -96);
    EXPECT_EQ(f.Size(), 72);
}

}  // namespace

namespace {
TEST(Bitmap, GrowingFromZeroWidthKeepsNothingAndIsWhite) {
    TBitmap bmp;
    // There are no pixels to keep at zero width, yet the height of 3 must survive, since the loop
    // reads three rows once the width is 2.
    bmp.SetSize(0, 3);
    bmp.SetWidth(2);
    ASSERT_EQ(bmp.Width(), 2);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(bmp.Canvas().Pixel(x, y), clWhite);
}
}  // namespace
