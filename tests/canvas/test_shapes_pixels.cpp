// Closed figures drawn small: the pixels each covers, as character grids.
#include <gtest/gtest.h>
#include "tests/canvas/test_shapes_support.h"

using namespace shapetest;

namespace {

// The whole surface is compared, so a stray pixel beside the figure fails as surely as a missing
// one. The dotted 14 x 6 outline has 36 pixels, exactly six periods of 3 on and 3 off, so it
// closes evenly. The blue-gapped 6 x 3 one has 14: its last run is cut to two pixels and meets the
// first three, giving five black in a row.
TEST(Figures, SmallFiguresCoverTheExpectedPixels) {
    // Right and bottom are exclusive: Rectangle(1, 1, 5, 3) covers columns 1 to 4 and rows 1 and
    // 2, leaving no interior. For Rectangle(2, 2, 8, 8) the thin outline would lie on columns 2
    // and 7. Width 3 covers 1 to 3 and 6 to 8, leaving two red columns; width 2 covers 1 to 2 and
    // 7 to 8, leaving four.
    const std::vector<GridCase> cases = {
        {"rectangle leaves out right and bottom", [](TCanvas& c) { c.Rectangle(1, 1, 5, 3); },
         {"........", ".####...", ".####...", "........"}},
        {"rectangle with an interior", [](TCanvas& c) { c.Rectangle(1, 1, 6, 5); },
         {"........", ".#####..", ".#rrr#..", ".#rrr#..", ".#####..", "........"}},
        {"ellipse 8 x 8", [](TCanvas& c) { c.Ellipse(1, 1, 9, 9); },
         {"..........", "...####...", "..#rrrr#..", ".#rrrrrr#.", ".#rrrrrr#.", ".#rrrrrr#.", ".#rrrrrr#.",
          "..#rrrr#..", "...####...", ".........."}},
        {"ellipse 10 x 5", [](TCanvas& c) { c.Ellipse(1, 1, 11, 6); },
         {"............", "...######...", ".##rrrrrr##.", ".#rrrrrrrr#.", ".##rrrrrr##.", "...######...",
          "............"}},
        {"ellipse of one pixel and of two", [](TCanvas& c) { c.Ellipse(1, 1, 2, 2); c.Ellipse(3, 3, 5, 4); },
         {"......", ".#....", "......", "...##.", "......"}},
        {"round rectangle, corners 6 x 4", [](TCanvas& c) { c.RoundRect(1, 1, 13, 9, 6, 4); },
         {"..............", "..##########..", ".#rrrrrrrrrr#.", ".#rrrrrrrrrr#.", ".#rrrrrrrrrr#.",
          ".#rrrrrrrrrr#.", ".#rrrrrrrrrr#.", ".#rrrrrrrrrr#.", "..##########..", ".............."}},
        {"round rectangle, corners 8 x 8", [](TCanvas& c) { c.RoundRect(0, 0, 12, 10, 8, 8); },
         {"..########..", ".#rrrrrrrr#.", "#rrrrrrrrrr#", "#rrrrrrrrrr#", "#rrrrrrrrrr#", "#rrrrrrrrrr#",
          "#rrrrrrrrrr#", "#rrrrrrrrrr#", ".#rrrrrrrr#.", "..########.."}},
        {"clear pen: the fill covers the whole figure",
         [](TCanvas& c) { c.Pen.SetStyle(psClear); c.Ellipse(1, 1, 9, 9); },
         {"..........", "...rrrr...", "..rrrrrr..", ".rrrrrrrr.", ".rrrrrrrr.", ".rrrrrrrr.", ".rrrrrrrr.",
          "..rrrrrr..", "...rrrr...", ".........."}},
        {"width 3 grows one pixel out and one in", [](TCanvas& c) { c.Pen.SetWidth(3); c.Rectangle(2, 2, 8, 8); },
         {"..........", ".########.", ".########.", ".########.", ".###rr###.", ".###rr###.", ".########.",
          ".########.", ".########.", ".........."}},
        {"width 2 grows one pixel out", [](TCanvas& c) { c.Pen.SetWidth(2); c.Rectangle(2, 2, 8, 8); },
         {"..........", ".########.", ".########.", ".##rrrr##.", ".##rrrr##.", ".##rrrr##.", ".##rrrr##.",
          ".########.", ".########.", ".........."}},
        {"inside-frame pen stays in the box",
         [](TCanvas& c) { c.Pen.SetWidth(3); c.Pen.SetStyle(psInsideFrame); c.Rectangle(1, 1, 9, 9); },
         {"..........", ".########.", ".########.", ".########.", ".###rr###.", ".###rr###.", ".########.",
          ".########.", ".########.", ".........."}},
        {"ellipse, width 3", [](TCanvas& c) { c.Pen.SetWidth(3); c.Ellipse(2, 2, 12, 12); },
         {"..............", ".....####.....", "...########...", "..##########..", "..###rrrr###..",
          ".###rrrrrr###.", ".###rrrrrr###.", ".###rrrrrr###.", ".###rrrrrr###.", "..###rrrr###..",
          "..##########..", "...########...", ".....####.....", ".............."}},
        {"dotted outline starts at the top middle, clockwise, 3 on 3 off",
         [](TCanvas& c) { c.Pen.SetStyle(psDot); c.Brush.SetStyle(bsClear); c.Rectangle(1, 1, 15, 7); },
         {"................", "..###...###...#.", "..............#.", "..............#.", ".#..............",
          ".#..............", ".#...###...###..", "................"}},
        {"dots take the brush colour in their gaps when the brush is solid",
         [](TCanvas& c) { c.Pen.SetStyle(psDot); c.Brush.SetColor(clBlue); c.Rectangle(1, 1, 7, 4); },
         {"........", ".b#####.", ".bbbbbb.", ".b###bb.", "........"}},
    };
    for (const GridCase& gc : cases) {
        SCOPED_TRACE(gc.name);
        TBitmap bmp;
        // The expected picture sets the surface size: its first row gives the width and the number
        // of rows the height. Every row must therefore be as long as the first, and a case needs
        // at least one row.
        Prepare(bmp, static_cast<int>(std::string(gc.rows[0]).size()), static_cast<int>(gc.rows.size()));
        // The case changes the pen and brush itself, on top of the black pen and red brush it
        // starts with.
        gc.draw(bmp.Canvas());
        EXPECT_EQ(Grid(bmp), Join(gc.rows));
    }
}

}  // namespace
