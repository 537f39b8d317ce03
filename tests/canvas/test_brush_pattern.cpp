// A pattern brush refers to its bitmap without owning it, and the reference ends with the
// bitmap: a brush, a copy of it or a canvas's brush never fills from a freed bitmap.
#include <gtest/gtest.h>
#include <memory>
#include "tests/support/AsciiGrid.h"
#include "toolkit/canvas/Bitmap.h"

namespace {

const std::map<char, TColor> kLegend{{'.', clWhite}, {'r', clRed}, {'b', clBlue}};

std::string Grid(const TBitmap& b) { return AsciiGrid(b.Surface(), b.Surface().Bounds(), kLegend); }

TEST(BrushPattern, EndsWithItsBitmapInTheBrushItsCopiesAndACanvas) {
    auto pattern = std::make_unique<TBitmap>();
    pattern->SetSize(2, 1);
    pattern->Canvas().SetPixel(0, 0, clRed);
    pattern->Canvas().SetPixel(1, 0, clBlue);
    TBrush brush;
    brush.SetBitmap(pattern.get());
    TBrush copy;
    copy.Assign(brush);
    TBitmap sheet;
    sheet.SetSize(4, 2);
    sheet.Canvas().Brush.Assign(brush);
    sheet.Canvas().FillRect(Rect(0, 0, 4, 1));
    EXPECT_EQ(copy.Bitmap(), pattern.get());
    EXPECT_EQ(Grid(sheet), Rows({"rbrb", "...."}));

    pattern.reset();
    EXPECT_EQ(brush.Bitmap(), nullptr);
    EXPECT_EQ(copy.Bitmap(), nullptr);
    EXPECT_EQ(sheet.Canvas().Brush.Bitmap(), nullptr);
    // What is left is the brush a pattern leaves behind: solid white.
    sheet.Canvas().FillRect(Rect(0, 0, 4, 2));
    EXPECT_EQ(Grid(sheet), Rows({"....", "...."}));
    EXPECT_EQ(sheet.Canvas().Brush.Style(), bsSolid);
    EXPECT_EQ(sheet.Canvas().Brush.Color(), clWhite);
}

// While the bitmap lives the brush fills with what it holds now, as before.
TEST(BrushPattern, FillsWithTheBitmapAsItIsNow) {
    TBitmap pattern;
    pattern.SetSize(1, 1);
    pattern.Canvas().SetPixel(0, 0, clRed);
    TBitmap sheet;
    sheet.SetSize(2, 1);
    sheet.Canvas().Brush.SetBitmap(&pattern);
    pattern.Canvas().SetPixel(0, 0, clBlue);
    sheet.Canvas().FillRect(Rect(0, 0, 2, 1));
    EXPECT_EQ(Grid(sheet), Rows({"bb"}));
}

}  // namespace
