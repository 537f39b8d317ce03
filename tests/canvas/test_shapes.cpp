// Closed figures and arcs: which pixels they cover, pens and brushes on them, each pixel once,
// clipping, extreme boxes.
#include <gtest/gtest.h>
#include <climits>
#include <functional>
#include <random>
#include <sstream>
#include "tests/support/AsciiGrid.h"
#include "toolkit/canvas/Bitmap.h"

namespace {

// Draws rectangles, ellipses, round rectangles, arcs and polygons and checks which pixels they
// take and how pen and brush share them. Small cases compare the canvas with hand-drawn grids.
// Larger ones run a table of figures, most of them against a table of pens and brushes, and test a
// law such as XOR parity, clipping or change reports. The rest compare two ways of drawing the
// same shape, or decide each pixel from the geometry in RefRound. In the XOR tests the table
// entry's setter runs first and the test's own colours and mode follow.
const std::map<char, TColor> kLegend{{'.', clWhite}, {'#', clBlack}, {'r', clRed}, {'b', clBlue}};

using Draw = std::function<void(TCanvas&)>;

std::string Grid(TBitmap& bmp) { return AsciiGrid(bmp.Surface(), bmp.Surface().Bounds(), kLegend); }

// Ends each row with a line break, the last one too, which is the form the grid text has.
std::string Join(const std::vector<const char*>& rows) {
    std::string s;
    for (const char* r : rows) { s += r; s += '\n'; }
    return s;
}

// A white bitmap with a black one-pixel pen and a solid red brush.
void Prepare(TBitmap& bmp, int w, int h) {
    // Only the brush is set here. The white ground and the thin black pen are what a newly sized
    // bitmap starts with, and the expected pictures rely on both.
    bmp.SetSize(w, h);
    bmp.Canvas().Brush.SetColor(clRed);
}

// Compares only within r, right and bottom excluded, and gives an empty string when nothing
// differs. An empty rectangle therefore counts as equal, which the clip test uses for strips of no
// size. There is no bounds check, so r must lie within both surfaces.
std::string FirstDifference(const TSurface& a, const TSurface& b, const TRect& r) {
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (a.ScanLine(y)[x] != b.ScanLine(y)[x]) {
                std::ostringstream out;
                out << "first difference at (" << x << "," << y << ")";
                return out.str();
            }
    return {};
}

// The same seed gives the same picture. Only the low 24 bits are random; the opaque bits are set
// in each pixel.
void Noise(TSurface& s, unsigned seed) {
    std::mt19937 rng(seed);
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) s.ScanLine(y)[x] = kPixelOpaque | (rng() & 0x00FFFFFFu);
}

std::string Describe(const std::vector<TPoint>& pts) {
    std::ostringstream out;
    for (const TPoint& p : pts) out << "(" << p.X << "," << p.Y << ") ";
    return out.str();
}

// One hand-drawn picture: the rows give both the surface size and the expected pixels, so they
// must be equally long.
struct GridCase {
    const char* name;
    Draw draw;
    std::vector<const char*> rows;
};

// The pictures fix the conventions the later tests build on. The box leaves out its right and
// bottom edge; a wide border is centred on the outline, its spare pixel outside when the width is
// even; an inside-frame pen moves the whole border inwards. So width 3 on the box 2 to 8 and an
// inside-frame pen of width 3 on the box 1 to 9 give the same picture.
TEST(Figures, SmallFiguresCoverTheExpectedPixels) {
    // The dotted 14 x 6 outline has 36 pixels, six full periods of 6, so it closes without a seam:
    // from x = 8 on the top row, 8 to 10 are on, 11 to 13 off, and 14 starts the next dots, which
    // run down the right side. The 6 x 3 outline has 14 pixels, two periods and two more. Those
    // last two, x = 2 and 3, are on and meet the first three, x = 4 to 6, which makes five black
    // pixels in a row.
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
        Prepare(bmp, static_cast<int>(std::string(gc.rows[0]).size()), static_cast<int>(gc.rows.size()));
        gc.draw(bmp.Canvas());
        EXPECT_EQ(Grid(bmp), Join(gc.rows));
    }
}

// The figures of the remaining tests, each within a 40 x 30 surface, drawn with the pen and
// brush the test sets.
struct Figure {
    const char* name;
    Draw draw;
};

// The names are more than labels: XorTwiceRestoresWithEveryBrush tells the figures without an
// inside by the prefix "arc" and by "two-point polygon", so a renamed or added line figure has to
// fit that check. No entry sets a pen or brush. The three-quarter arc starts east of its centre
// (19, 15) and runs counterclockwise by north and west to the south.
std::vector<Figure> Figures() {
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

// A named change to a canvas's pen and brush; whatever the setter does not touch keeps its value.
struct PenBrush {
    const char* name;
    std::function<void(TCanvas&)> set;
};

// The entries choose styles and widths but no colours, because the XOR tests set colours
// afterwards to suit their arithmetic. The first entry changes nothing and stands for the thin
// solid pen.
std::vector<PenBrush> PensAndBrushes() {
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

// Drawn in XOR with pen and brush both white onto white, a pixel painted once turns black and a
// pixel painted twice stays white; the copy-mode silhouette must come out.
TEST(Figures, EveryPixelIsPaintedExactlyOnce) {
    for (const Figure& f : Figures())
        for (const PenBrush& pb : PensAndBrushes()) {
            SCOPED_TRACE(std::string(f.name) + ", " + pb.name);
            TBitmap silhouette, xored;
            silhouette.SetSize(40, 30);
            xored.SetSize(40, 30);
            TCanvas& s = silhouette.Canvas();
            pb.set(s);
            s.Pen.SetColor(clBlack);
            // A clear brush is left as it is, so the gaps and insides it does not paint stay white
            // in both bitmaps. Any other brush gets the pen's colour, which merges outline, gaps
            // and fill into one silhouette.
            if (s.Brush.Style() != bsClear) s.Brush.SetColor(clBlack);
            f.draw(s);
            TCanvas& x = xored.Canvas();
            pb.set(x);
            // White XORed onto white gives black, the silhouette's colour, so the two bitmaps can
            // be compared directly. A pixel shared by outline and fill, or by two sides, would go
            // back to white and show up as a difference.
            x.Pen.SetColor(clWhite);
            x.Pen.SetMode(pmXor);
            if (x.Brush.Style() != bsClear) x.Brush.SetColor(clWhite);
            f.draw(x);
            EXPECT_EQ(FirstDifference(silhouette.Surface(), xored.Surface(), silhouette.Surface().Bounds()), "");
        }
}

TEST(Figures, XorTwiceRestoresWithEveryBrush) {
    // The brush is given a pointer to this bitmap, so it is declared before the loops and outlives
    // the canvases that use it.
    TBitmap pattern;
    pattern.SetSize(3, 2);
    pattern.Canvas().SetPixel(1, 0, clBlue);
    pattern.Canvas().SetPixel(2, 1, clLime);
    std::vector<PenBrush> brushes = PensAndBrushes();
    brushes.push_back({"hatch brush", [](TCanvas& c) { c.Brush.SetStyle(bsDiagCross); c.Brush.SetColor(clBlue); }});
    brushes.push_back({"pattern brush, wide pen", [&](TCanvas& c) { c.Brush.SetBitmap(&pattern); c.Pen.SetWidth(5); }});
    for (const Figure& f : Figures())
        for (const PenBrush& pb : brushes) {
            SCOPED_TRACE(std::string(f.name) + ", " + pb.name);
            TBitmap bmp, before;
            bmp.SetSize(40, 30);
            Noise(bmp.Surface(), 7);
            // The copy is taken before anything is drawn; both comparisons below refer to it.
            before.Assign(bmp);
            TCanvas& c = bmp.Canvas();
            pb.set(c);
            // Only a plain solid brush is recoloured. The hatch keeps its blue and the pattern
            // brush its bitmap, so those two are tested as they were set up.
            if (c.Brush.Style() != bsClear && !c.Brush.Bitmap() && c.Brush.Style() == bsSolid) c.Brush.SetColor(clAqua);
            c.Pen.SetColor(clFuchsia);
            c.Pen.SetMode(pmXor);
            f.draw(c);
            // An arc or a two-point polygon has no inside, so with a clear pen it paints nothing.
            // The check that the first drawing changed something is left out for that pairing; the
            // restoring check still runs.
            const bool lineOnly = std::string(f.name).rfind("arc", 0) == 0 || std::string(f.name) == "two-point polygon";
            if (!(lineOnly && c.Pen.Style() == psClear)) {
                EXPECT_NE(FirstDifference(bmp.Surface(), before.Surface(), bmp.Surface().Bounds()), "");
            }
            // The second drawing cancels the first only if it hits the same pixels with the same
            // colours, so the dash phase and the brush tiles must come out alike both times.
            f.draw(c);
            EXPECT_EQ(FirstDifference(bmp.Surface(), before.Surface(), bmp.Surface().Bounds()), "");
        }
}

// A clip rectangle changes nothing inside it and leaves everything outside alone; dash patterns
// keep their phase.
TEST(Figures, ClippedDrawingEqualsUnclippedInsideTheClip) {
    // The whole surface, a block in the middle, a strip of two rows, a strip of three columns and
    // the bottom right corner. The narrow strips cut through outlines, where a clipped walk has to
    // pick up the dash pattern in the middle.
    const std::vector<TRect> clips = {{0, 0, 40, 30}, {7, 5, 23, 19}, {0, 12, 40, 14}, {19, 0, 22, 30}, {30, 25, 40, 30}};
    for (const Figure& f : Figures())
        for (const PenBrush& pb : PensAndBrushes())
            for (const TRect& clip : clips) {
                SCOPED_TRACE(std::string(f.name) + ", " + pb.name + ", clip " + std::to_string(clip.Left) + "," +
                             std::to_string(clip.Top));
                TBitmap whole, part, blank;
                Prepare(whole, 40, 30);
                Prepare(part, 40, 30);
                blank.SetSize(40, 30);
                pb.set(whole.Canvas());
                pb.set(part.Canvas());
                f.draw(whole.Canvas());
                // The clip is set only on this bitmap and only after pen and brush, so it is the
                // one thing in which the two drawings differ.
                part.Canvas().SetClipRect(clip);
                f.draw(part.Canvas());
                EXPECT_EQ(FirstDifference(whole.Surface(), part.Surface(), clip), "");
                // The four strips around the clip: above and below it at full width, left and
                // right of it at its own height. For the clip 7, 5, 23, 19 they are rows 0 to 4,
                // rows 19 to 29, and in rows 5 to 18 the columns 0 to 6 and 23 to 39. For the clip
                // that is the whole surface all four are empty.
                for (const TRect& out : {TRect{0, 0, 40, clip.Top}, TRect{0, clip.Bottom, 40, 30},
                                         TRect{0, clip.Top, clip.Left, clip.Bottom},
                                         TRect{clip.Right, clip.Top, 40, clip.Bottom}})
                    EXPECT_EQ(FirstDifference(blank.Surface(), part.Surface(), out), "");
            }
}

// The corners have to be sorted before the right and bottom edges are left out; otherwise a
// swapped box would lose its left column or top row instead.
TEST(Figures, InvertedCornersDrawTheSameFigure) {
    using Box = std::function<void(TCanvas&, int, int, int, int)>;
    // The corner sizes and the arc's ray points stay the same for each order of the corners, so
    // the arc must also keep its start, end and direction.
    const std::vector<std::pair<const char*, Box>> kinds = {
        {"rectangle", [](TCanvas& c, int a, int b, int d, int e) { c.Rectangle(a, b, d, e); }},
        {"ellipse", [](TCanvas& c, int a, int b, int d, int e) { c.Ellipse(a, b, d, e); }},
        {"round rectangle", [](TCanvas& c, int a, int b, int d, int e) { c.RoundRect(a, b, d, e, 9, 7); }},
        {"arc", [](TCanvas& c, int a, int b, int d, int e) { c.Arc(a, b, d, e, 33, 4, 5, 20); }},
    };
    for (const auto& [name, draw] : kinds) {
        SCOPED_TRACE(name);
        TBitmap ref;
        Prepare(ref, 40, 30);
        draw(ref.Canvas(), 4, 3, 33, 25);
        // The same box with x swapped, with y swapped and with both. The first entry names the
        // tuple type, which the plain braces after it take over.
        for (const auto& [x1, y1, x2, y2] : {std::tuple{33, 3, 4, 25}, {4, 25, 33, 3}, {33, 25, 4, 3}}) {
            TBitmap bmp;
            Prepare(bmp, 40, 30);
            draw(bmp.Canvas(), x1, y1, x2, y2);
            EXPECT_EQ(Grid(bmp), Grid(ref));
        }
    }
}

TEST(Figures, EmptyBoxesDrawAndReportNothing) {
    // Boxes of no width, no height or neither, a polygon of a single point, and a null pointer
    // with a negative count, which must be turned away before any point is read.
    const std::vector<Figure> empties = {
        {"ellipse of a point", [](TCanvas& c) { c.Ellipse(5, 5, 5, 5); }},
        {"rectangle without width", [](TCanvas& c) { c.Rectangle(5, 2, 5, 9); }},
        {"round rectangle without height", [](TCanvas& c) { c.RoundRect(2, 5, 9, 5, 4, 4); }},
        {"arc of a point", [](TCanvas& c) { c.Arc(5, 5, 5, 5, 0, 0, 9, 9); }},
        {"one-point polygon", [](TCanvas& c) { c.Polygon({{5, 5}}); }},
        {"no points", [](TCanvas& c) { c.Polygon(nullptr, -1); }},
    };
    // Width 4 is run as well because a wide pen, centred on an outline of no size, could still
    // leave a blot.
    for (const Figure& f : empties)
        for (int width : {1, 4}) {
            SCOPED_TRACE(std::string(f.name) + ", width " + std::to_string(width));
            TBitmap bmp, blank;
            Prepare(bmp, 12, 12);
            blank.SetSize(12, 12);
            int reports = 0;
            bmp.Canvas().OnChange = [&](const TRect&) { ++reports; };
            bmp.Canvas().Pen.SetWidth(width);
            f.draw(bmp.Canvas());
            EXPECT_EQ(Grid(bmp), Grid(blank));
            // A report without a changed pixel would be wrong too, so the count must stay at zero
            // and not just the picture white.
            EXPECT_EQ(reports, 0);
        }
}

TEST(Figures, OneChangeReportCoveringEveryChangedPixel) {
    for (const Figure& f : Figures())
        for (int width : {1, 5}) {
            SCOPED_TRACE(std::string(f.name) + ", width " + std::to_string(width));
            TBitmap bmp, blank;
            Prepare(bmp, 40, 30);
            blank.SetSize(40, 30);
            std::vector<TRect> reports;
            bmp.Canvas().OnChange = [&](const TRect& r) { reports.push_back(r); };
            bmp.Canvas().Pen.SetWidth(width);
            f.draw(bmp.Canvas());
            // Fill and outline are separate areas, yet the figure must be announced once, after
            // being joined into one rectangle.
            ASSERT_EQ(reports.size(), 1u);
            const TRect r = reports[0];
            // The report has to contain each changed pixel but may be larger; how tightly it fits
            // is not checked here.
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x)
                    if (bmp.Surface().ScanLine(y)[x] != blank.Surface().ScanLine(y)[x]) {
                        EXPECT_TRUE(PtInRect(r, {x, y})) << "(" << x << "," << y << ") changed outside the report";
                    }
        }
}

// The brush is solid red in both bitmaps, so a gap in the dotted border would show red or white
// where the solid one is black.
TEST(Figures, StyledPenWiderThanOneDrawsSolid) {
    for (const Figure& f : Figures()) {
        SCOPED_TRACE(f.name);
        TBitmap solid, dotted;
        Prepare(solid, 40, 30);
        Prepare(dotted, 40, 30);
        solid.Canvas().Pen.SetWidth(3);
        dotted.Canvas().Pen.SetWidth(3);
        dotted.Canvas().Pen.SetStyle(psDashDotDot);
        f.draw(solid.Canvas());
        f.draw(dotted.Canvas());
        EXPECT_EQ(Grid(dotted), Grid(solid));
    }
}

// The corner sizes are full widths and heights of the corner ellipse, not radii. In the box 3, 3,
// 30, 25, which is 27 x 22, corners of 27 x 22 therefore leave no straight part and give the
// ellipse.
TEST(RoundRect, CornerSizesBetweenRectangleAndEllipse) {
    struct Case {
        const char* name;
        Draw roundRect, same;
    };
    // A corner needs both sizes: 10 x 0 is as square as 0 x 0, and negative sizes count as none.
    // Sizes above the box are cut down to it, so 500 x 90 ends as 27 x 22.
    const std::vector<Case> cases = {
        {"no corners", [](TCanvas& c) { c.RoundRect(3, 3, 30, 25, 0, 0); }, [](TCanvas& c) { c.Rectangle(3, 3, 30, 25); }},
        {"negative corners", [](TCanvas& c) { c.RoundRect(3, 3, 30, 25, -8, -8); },
         [](TCanvas& c) { c.Rectangle(3, 3, 30, 25); }},
        {"corners of no height", [](TCanvas& c) { c.RoundRect(3, 3, 30, 25, 10, 0); },
         [](TCanvas& c) { c.Rectangle(3, 3, 30, 25); }},
        {"corners as large as the box", [](TCanvas& c) { c.RoundRect(3, 3, 30, 25, 27, 22); },
         [](TCanvas& c) { c.Ellipse(3, 3, 30, 25); }},
        {"corners larger than the box", [](TCanvas& c) { c.RoundRect(3, 3, 30, 25, 500, 90); },
         [](TCanvas& c) { c.Ellipse(3, 3, 30, 25); }},
    };
    for (const Case& k : cases)
        for (int width : {1, 4}) {
            SCOPED_TRACE(std::string(k.name) + ", width " + std::to_string(width));
            TBitmap a, b;
            Prepare(a, 40, 30);
            Prepare(b, 40, 30);
            a.Canvas().Pen.SetWidth(width);
            b.Canvas().Pen.SetWidth(width);
            k.roundRect(a.Canvas());
            k.same(b.Canvas());
            EXPECT_EQ(Grid(a), Grid(b));
        }
}

// Hatches and patterns tile from the canvas origin: inside a figure drawn with a clear pen the
// pixels are those of the same brush filling the whole surface.
TEST(Figures, BrushTilesAlignToTheCanvasNotTheFigure) {
    // Three columns by two rows with two marked pixels, so a shift by one in either direction
    // changes the picture. If the tiles started at the figure, the rectangle at 3, 5 would have
    // its rows swapped, as 5 is odd.
    TBitmap pattern;
    pattern.SetSize(3, 2);
    pattern.Canvas().SetPixel(0, 0, clBlue);
    pattern.Canvas().SetPixel(2, 1, clBlack);
    const std::vector<PenBrush> brushes = {
        {"diagonal cross hatch", [](TCanvas& c) { c.Brush.SetStyle(bsDiagCross); c.Brush.SetColor(clBlue); }},
        {"forward diagonal hatch", [](TCanvas& c) { c.Brush.SetStyle(bsFDiagonal); c.Brush.SetColor(clBlue); }},
        {"pattern", [&](TCanvas& c) { c.Brush.SetBitmap(&pattern); }},
    };
    // In the rectangle at 0, 0 both ways of tiling would agree; the figures that start elsewhere
    // tell them apart.
    const std::vector<Figure> figures = {
        {"rectangle at 0,0", [](TCanvas& c) { c.Rectangle(0, 0, 16, 16); }},
        {"rectangle at 3,5", [](TCanvas& c) { c.Rectangle(3, 5, 19, 21); }},
        {"ellipse", [](TCanvas& c) { c.Ellipse(5, 2, 37, 27); }},
        {"round rectangle", [](TCanvas& c) { c.RoundRect(1, 3, 33, 29, 12, 12); }},
        {"star", [](TCanvas& c) { c.Polygon({{20, 1}, {31, 28}, {2, 11}, {38, 11}, {8, 28}}); }},
    };
    for (const PenBrush& pb : brushes)
        for (const Figure& f : figures) {
            SCOPED_TRACE(std::string(pb.name) + ", " + f.name);
            // tiled shows the brush over the whole surface, silhouette tells which pixels belong
            // to the figure, and shape is the drawing under test.
            TBitmap tiled, shape, silhouette;
            tiled.SetSize(40, 30);
            shape.SetSize(40, 30);
            silhouette.SetSize(40, 30);
            pb.set(tiled.Canvas());
            tiled.Canvas().FillRect(tiled.Surface().Bounds());
            pb.set(shape.Canvas());
            // Without an outline the brush paints the whole figure, border pixels included, so
            // shape and silhouette cover the same pixels.
            shape.Canvas().Pen.SetStyle(psClear);
            f.draw(shape.Canvas());
            silhouette.Canvas().Pen.SetStyle(psClear);
            silhouette.Canvas().Brush.SetColor(clBlack);
            f.draw(silhouette.Canvas());
            int inside = 0;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x) {
                    const bool in = silhouette.Canvas().Pixel(x, y) == clBlack;
                    inside += in;
                    // Inside, the pixel must be the one the full tiling has at the same place;
                    // outside, the ground must still be white.
                    const TColor want = in ? tiled.Canvas().Pixel(x, y) : clWhite;
                    ASSERT_EQ(shape.Canvas().Pixel(x, y), want) << "(" << x << "," << y << ")";
                }
            // Keeps the loop from passing on a figure that was not drawn: with an empty silhouette
            // it would only find white on white.
            EXPECT_GT(inside, 100);
        }
}

// The surface is 6 x 4 while boxes reach from INT_MIN to INT_MAX. Such a box is 2^32 - 1 wide,
// more than an int holds, so sizes and centres have to be worked out in a wider type. Walking the
// whole outline or each row of the box would make these cases very slow.
TEST(Figures, ExtremeBoxesCostOnlyTheirVisibleRows) {
    struct Case {
        const char* name;
        Draw draw;
        std::vector<const char*> rows;  // of a 6 x 4 surface
    };
    // The huge ellipse from row 1 has a radius of 1000000. The centres of row 1 lie half a pixel
    // below its top, where it already reaches about 1000 pixels to either side, the root of 2 *
    // 1000000 * 0.5. So the outline fills row 1 across the whole surface, and the rows below it
    // are inside.
    const std::vector<Case> cases = {
        {"ellipse around the surface", [](TCanvas& c) { c.Ellipse(-999999, -999999, 999999, 999999); },
         {"rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr"}},
        {"widest rectangle, dotted", [](TCanvas& c) { c.Pen.SetStyle(psDot); c.Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX); },
         {"rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr"}},
        {"widest ellipse, wide pen", [](TCanvas& c) { c.Pen.SetWidth(9); c.Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX); },
         {"rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr"}},
        {"widest round rectangle, dashed",
         [](TCanvas& c) { c.Pen.SetStyle(psDash); c.RoundRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, INT_MAX); },
         {"rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr"}},
        {"top of a huge ellipse crossing row 1", [](TCanvas& c) { c.Ellipse(-1000000, 1, 1000000, 2000001); },
         {"......", "######", "rrrrrr", "rrrrrr"}},
        {"left edge of a huge rectangle", [](TCanvas& c) { c.Rectangle(2, -999999, 999999, 999999); },
         {"..#rrr", "..#rrr", "..#rrr", "..#rrr"}},
        {"arc of the widest ellipse, dotted",
         [](TCanvas& c) { c.Pen.SetStyle(psDot); c.Arc(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, INT_MIN, INT_MIN, 0); },
         {"......", "......", "......", "......"}},
        {"triangle around the surface", [](TCanvas& c) { c.Polygon({{INT_MIN, INT_MIN}, {INT_MAX, 0}, {INT_MIN, INT_MAX}}); },
         {"rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TBitmap bmp;
        Prepare(bmp, 6, 4);
        k.draw(bmp.Canvas());
        EXPECT_EQ(Grid(bmp), Join(k.rows));
    }
}

// The ray points give only a direction from the centre and need not lie on the ellipse: (6, 30)
// means south just as (6, 11) does. As the centre is a pixel corner, the axis rays pass between
// pixel centres, and neighbouring quarters share no pixel. With width 3 the round caps cross the
// rays, which is why that picture begins at row 4, above the ray along y = 6.
TEST(Arc, QuadrantsRunCounterclockwiseFromStartToEnd) {
    // The box (1, 1, 11, 11) has its centre on the corner (6, 6); the rays are given by points.
    const std::vector<GridCase> cases = {
        {"south to east: lower right", [](TCanvas& c) { c.Arc(1, 1, 11, 11, 6, 11, 11, 6); },
         {"............", "............", "............", "............", "............", "............",
          "..........#.", "..........#.", ".........#..", "........##..", "......##....", "............"}},
        {"east to north: upper right", [](TCanvas& c) { c.Arc(1, 1, 11, 11, 11, 6, 6, 1); },
         {"............", "......##....", "........##..", ".........#..", "..........#.", "..........#.",
          "............", "............", "............", "............", "............", "............"}},
        {"north to south: the left half", [](TCanvas& c) { c.Arc(1, 1, 11, 11, 6, 0, 6, 30); },
         {"............", "....##......", "..##........", "..#.........", ".#..........", ".#..........",
          ".#..........", ".#..........", "..#.........", "..##........", "....##......", "............"}},
        {"a wide arc ends in round caps across its rays", [](TCanvas& c) { c.Pen.SetWidth(3); c.Arc(1, 1, 11, 11, 6, 11, 11, 6); },
         {"............", "............", "............", "............", "..........#.", ".........###",
          ".........###", ".........###", "........###.", ".....######.", "....######..", ".....###...."}},
        {"the arc never fills", [](TCanvas& c) { c.Brush.SetColor(clBlue); c.Arc(1, 1, 11, 11, 6, 11, 11, 6); },
         {"............", "............", "............", "............", "............", "............",
          "..........#.", "..........#.", ".........#..", "........##..", "......##....", "............"}},
    };
    for (const GridCase& gc : cases) {
        SCOPED_TRACE(gc.name);
        TBitmap bmp;
        Prepare(bmp, 12, 12);
        gc.draw(bmp.Canvas());
        EXPECT_EQ(Grid(bmp), Join(gc.rows));
    }
}

// Equal rays give the whole outline, the same as the ellipse with a clear brush; four quarter
// arcs give it too, one-pixel ones without gap or overlap.
TEST(Arc, EqualRaysAndQuartersMakeTheWholeOutline) {
    // The first box has its centre at (16, 13), a pixel corner; the second, 25 x 23, has it at
    // (14.5, 14.5), the middle of a pixel. The choice of rays below depends on that.
    for (int width : {1, 3})
        for (const TRect& box : {TRect{1, 1, 31, 25}, TRect{2, 3, 27, 26}}) {
            SCOPED_TRACE("width " + std::to_string(width) + ", box " + std::to_string(box.Right));
            TBitmap outline, whole, quarters;
            for (TBitmap* b : {&outline, &whole, &quarters}) {
                Prepare(*b, 34, 30);
                b->Canvas().Pen.SetWidth(width);
            }
            // An arc does not fill, so the ellipse it is compared with must not either.
            outline.Canvas().Brush.SetStyle(bsClear);
            outline.Canvas().Ellipse(box);
            whole.Canvas().Arc(box.Left, box.Top, box.Right, box.Bottom, 40, 2, 40, 2);
            EXPECT_EQ(Grid(whole), Grid(outline));
            // One-pixel quarters are XORed, so an overlap would show; wide ones end in round
            // caps that reach over the next quarter, so they are drawn over each other.
            TCanvas& q = quarters.Canvas();
            // White XORed onto white gives black, like the outline, and a pixel hit by two
            // quarters would turn white again.
            if (width == 1) {
                q.Pen.SetMode(pmXor);
                q.Pen.SetColor(clWhite);
            }
            const int L = box.Left, T = box.Top, R = box.Right, B = box.Bottom, cx = (L + R) / 2, cy = (T + B) / 2;
            // Rays through the box's corners split it into four: no pixel centre lies on one
            // of these rays when the centre is a pixel corner; for odd sizes use the axes.
            const bool corners = (L + R) % 2 == 0 && (T + B) % 2 == 0;
            // With even sums the centre is a pixel corner and rays along the axes run between the
            // pixel centres. With odd sums an axis would run right through a row or column of
            // centres, so the rays aim at the corners of the box. Both lists go counterclockwise,
            // as the arcs do.
            const std::vector<TPoint> rays = corners ? std::vector<TPoint>{{R, cy}, {cx, T}, {L, cy}, {cx, B}}
                                                     : std::vector<TPoint>{{R, T}, {L, T}, {L, B}, {R, B}};
            // Each quarter ends on the ray where the next begins; the remainder brings the last
            // one back to the first ray.
            for (int i = 0; i < 4; ++i)
                q.Arc(L, T, R, B, rays[i].X, rays[i].Y, rays[(i + 1) % 4].X, rays[(i + 1) % 4].Y);
            EXPECT_EQ(Grid(quarters), Grid(outline));
        }
}

TEST(Arc, DottedArcRunsItsPatternFromTheStartRay) {
    // North to west over the upper left quarter: the first three pixels from the top middle
    // going left are on, the next three off.
    TBitmap bmp;
    Prepare(bmp, 24, 8);
    bmp.Canvas().Pen.SetStyle(psDot);
    bmp.Canvas().Brush.SetStyle(bsClear);
    // The centre is (12, 7), so the quarter has twelve pixels, from (11, 1) to (1, 6). On are x =
    // 11, 10, 9 in row 1, then (5, 2), (4, 3), (3, 3); off are (8, 1), (7, 2), (6, 2) and (2, 4),
    // (1, 5), (1, 6). The surface ends at row 7, which is enough, as the arc stops above the west
    // ray.
    bmp.Canvas().Arc(1, 1, 23, 13, 12, 0, 0, 7);
    EXPECT_EQ(Grid(bmp), Join({"........................", ".........###............", ".....#..................",
                               "...##...................", "........................", "........................",
                               "........................", "........................"}));
    // With a solid brush the gaps take its colour, up to the west ray.
    TBitmap opaque;
    Prepare(opaque, 24, 8);
    opaque.Canvas().Pen.SetStyle(psDot);
    opaque.Canvas().Arc(1, 1, 23, 13, 12, 0, 0, 7);
    EXPECT_EQ(Grid(opaque), Join({"........................", "........r###............", ".....#rr................",
                                  "...##...................", "..r.....................", ".r......................",
                                  ".r......................", "........................"}));
}

// The filled pixels are those whose own coordinates lie inside, with left and top edges in and
// right and bottom edges out. In the triangle the slanted side is at x = 8 - 2y, so rows 0 to 3
// hold 8, 6, 4 and 2 pixels and row 4 none. The square's outline runs through x = 5 and y = 5 as
// well, so with a pen it is 5 x 5 where the bare fill is 4 x 4.
TEST(Polygon, EvenOddFillWithLeftAndTopEdgesInside) {
    const std::vector<GridCase> cases = {
        {"square: corners as for a rectangle", [](TCanvas& c) { c.Pen.SetStyle(psClear); c.Polygon({{1, 1}, {5, 1}, {5, 5}, {1, 5}}); },
         {"........", ".rrrr...", ".rrrr...", ".rrrr...", ".rrrr...", "........"}},
        {"square with its outline through the corners", [](TCanvas& c) { c.Polygon({{1, 1}, {5, 1}, {5, 5}, {1, 5}}); },
         {"........", ".#####..", ".#rrr#..", ".#rrr#..", ".#rrr#..", ".#####..", "........"}},
        {"triangle", [](TCanvas& c) { c.Pen.SetStyle(psClear); c.Polygon({{0, 0}, {8, 0}, {0, 4}}); },
         {"rrrrrrrr", "rrrrrr..", "rrrr....", "rr......", "........"}},
        {"pentagram leaves its middle empty",
         [](TCanvas& c) { c.Pen.SetStyle(psClear); c.Polygon({{10, 0}, {16, 20}, {0, 7}, {20, 7}, {4, 20}}); },
         {".....................", "..........r..........", "..........r..........", "..........r..........",
          ".........rrr.........", ".........rrr.........", ".........rrr.........", "rrrrrrrr.....rrrrrrr.",
          "..rrrrrr.....rrrrrr..", "...rrrrr.....rrrrr...", "....rrr......rrrr....", ".....rr.......rr.....",
          ".....................", ".......r.....r.......", "......rrr...rrr......", "......rrrr.rrrr......",
          "......rrr...rrr......", ".....rrr.....rrr.....", ".....rr.......rr.....", ".....r.........r.....",
          "....................."}},
    };
    for (const GridCase& gc : cases) {
        SCOPED_TRACE(gc.name);
        TBitmap bmp;
        Prepare(bmp, static_cast<int>(std::string(gc.rows[0]).size()), static_cast<int>(gc.rows.size()));
        gc.draw(bmp.Canvas());
        EXPECT_EQ(Grid(bmp), Join(gc.rows));
    }
}

// The one-pixel outline of a polygon hits the pixels of the closed polyline through the same
// points, its last point included.
TEST(Polygon, OutlineIsTheClosedPolyline) {
    std::mt19937 rng(11);
    // The points reach ten pixels beyond the 40 x 40 surface, so outlines are also compared where
    // they leave it and come back.
    std::uniform_int_distribution<int> coord(-10, 49);
    for (int trial = 0; trial < 200; ++trial) {
        // Three to seven points, placed at random, so many of the outlines cross themselves. With
        // a solid pen in copy mode that does not matter, as a second hit leaves the pixel black.
        std::vector<TPoint> pts(3 + trial % 5);
        for (TPoint& p : pts) p = {coord(rng), coord(rng)};
        TBitmap poly, ring;
        Prepare(poly, 40, 40);
        Prepare(ring, 40, 40);
        // A polyline has no inside, so the polygon must not be filled if the two are to match.
        poly.Canvas().Brush.SetStyle(bsClear);
        poly.Canvas().Polygon(pts);
        std::vector<TPoint> loop = pts;
        loop.push_back(pts[0]);
        ring.Canvas().Polyline(loop);
        ring.Canvas().SetPixel(pts[0].X, pts[0].Y, clBlack);
        SCOPED_TRACE(trial);
        EXPECT_EQ(Grid(poly), Grid(ring));
    }
}

}  // namespace

namespace {

// Without self-crossings the styled outline is the closed polyline's, pattern phase included.
TEST(Polygon, DashPatternRunsOnAroundTheOutline) {
    // None of the three outlines crosses itself. Where the pattern meets its own start matters:
    // the first shape is 28 + 18 + 28 + 18 = 92 pixels round, 15 dot periods of 6 and two more, so
    // the last two pixels are on and join the first three. Its second side starts at position 28,
    // the fifth of a period and so in a gap, which a pattern restarted at the corner would get
    // wrong.
    const std::vector<std::vector<TPoint>> shapes = {
        {{2, 2}, {30, 2}, {30, 20}, {2, 20}},
        {{16, 1}, {30, 14}, {16, 27}, {2, 14}},
        {{5, 3}, {33, 6}, {28, 25}, {9, 21}, {3, 12}},
    };
    for (TPenStyle style : {psDot, psDash, psDashDot}) {
        for (const auto& pts : shapes) {
            SCOPED_TRACE(Describe(pts) + " style " + std::to_string(style));
            TBitmap poly, line;
            for (TBitmap* b : {&poly, &line}) {
                Prepare(*b, 36, 30);
                b->Canvas().Pen.SetStyle(style);
                // Leaves the gaps white in both drawings and the polygon unfilled, so only the
                // dashes are compared.
                b->Canvas().Brush.SetStyle(bsClear);
            }
            poly.Canvas().Polygon(pts);
            std::vector<TPoint> loop = pts;
            loop.push_back(pts[0]);
            line.Canvas().Polyline(loop);
            EXPECT_EQ(Grid(poly), Grid(line));
        }
    }
}

}  // namespace

namespace {

// The test in RefRound multiplies four lengths of up to 200000000, about 1.6 * 10^33, far beyond
// 64 bits. The __extension__ keeps pedantic builds from warning about the type.
__extension__ typedef __int128 Int128;

// The slow reference for round figures: each pixel decided on its own from its centre, in
// half-pixel units, against the box with elliptic corners of the given diameters.
struct RefRound {
    // The box edges are stored doubled, in half pixels. rx and ry hold the corner diameters
    // undoubled, which are the radii in the same half-pixel units.
    int64_t X0, Y0, X1, Y1, rx, ry;
    // Needs l <= r and t <= b: the limits given to std::clamp would otherwise be reversed, which
    // is undefined. The caller sorts the corners first.
    RefRound(int64_t l, int64_t t, int64_t r, int64_t b, int64_t cw, int64_t ch)
        : X0(2 * l), Y0(2 * t), X1(2 * r), Y1(2 * b), rx(std::clamp<int64_t>(cw, 0, r - l)), ry(std::clamp<int64_t>(ch, 0, b - t)) {
        // A corner flat in one direction is no corner at all, so both sizes are cleared and In
        // needs to check only rx.
        if (rx == 0 || ry == 0) rx = ry = 0;
    }
    bool In(int64_t x, int64_t y) const {
        // Doubled, a pixel centre is an odd number and a box edge an even one, so a centre cannot
        // fall exactly on an edge.
        const int64_t px = 2 * x + 1, py = 2 * y + 1;
        if (px <= X0 || px >= X1 || py <= Y0 || py >= Y1) return false;
        if (rx == 0) return true;
        // How far the centre lies beyond the middle of the nearer corner ellipse, or 0 in the
        // straight part between. The two corner zones cannot overlap, as rx is at most half of X1
        // - X0.
        const int64_t qx = px < X0 + rx ? X0 + rx - px : px > X1 - rx ? px - (X1 - rx) : 0;
        const int64_t qy = py < Y0 + ry ? Y0 + ry - py : py > Y1 - ry ? py - (Y1 - ry) : 0;
        if (qx == 0 || qy == 0) return true;
        // The ellipse equation (qx / rx)^2 + (qy / ry)^2 <= 1, multiplied out to stay exact. In
        // the 8 x 8 ellipse at 1, 1 the pixel (3, 1) has qx = 3 and qy = 7: (9 + 49) * 64 = 3712
        // is within 4096, so it is in. The pixel (2, 1) has qx = 5, which gives 74 * 64 = 4736, so
        // it is out.
        return Int128(qx) * qx * ry * ry + Int128(qy) * qy * rx * rx <= Int128(rx) * rx * ry * ry;
    }
};

// Seeded boxes, from a few pixels to far larger than the surface, against the reference: the
// fill is the figure's inside, the one-pixel outline its pixels with a 4-neighbour outside.
TEST(Figures, RoundFiguresMatchThePixelReference) {
    std::mt19937 rng(3);
    const int W = 64, H = 48;
    for (int trial = 0; trial < 300; ++trial) {
        // 150 rounds near the surface, 100 with boxes of up to 40000 pixels and 50 of up to
        // 200000000, which still leaves the reference well within 128 bits.
        const int64_t scale = trial < 150 ? 40 : trial < 250 ? 20000 : 100000000;
        auto coord = [&](int64_t centre) {
            return static_cast<int>(centre + static_cast<int64_t>(rng() % (2 * scale + 1)) - scale);
        };
        const int x1 = coord(W / 2), x2 = coord(W / 2), y1 = coord(H / 2), y2 = coord(H / 2);
        const int kind = static_cast<int>(rng() % 3);
        // Expresses all three figures as one: a rectangle has corners of 0, an ellipse has corners
        // as large as its box, and a round rectangle gets random ones from 0 to 59.
        const int cw = kind == 0 ? 0 : kind == 1 ? std::abs(x2 - x1) : static_cast<int>(rng() % 60);
        const int ch = kind == 0 ? 0 : kind == 1 ? std::abs(y2 - y1) : static_cast<int>(rng() % 60);
        SCOPED_TRACE(std::to_string(x1) + "," + std::to_string(y1) + "," + std::to_string(x2) + "," +
                     std::to_string(y2) + " corners " + std::to_string(cw) + "x" + std::to_string(ch));
        TBitmap bmp;
        Prepare(bmp, W, H);
        // The canvas gets the corners in the order they were drawn at random, often swapped; only
        // the reference gets them sorted.
        if (kind == 0) bmp.Canvas().Rectangle(x1, y1, x2, y2);
        else if (kind == 1) bmp.Canvas().Ellipse(x1, y1, x2, y2);
        else bmp.Canvas().RoundRect(x1, y1, x2, y2, cw, ch);
        const RefRound ref(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), cw, ch);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                TColor want = clWhite;
                if (ref.In(x, y)) {
                    // The neighbours are asked of the geometry and not of the bitmap, so a figure
                    // running off the surface gets no outline along the surface's edge. Diagonal
                    // neighbours do not count, which keeps the outline one pixel thin at the steps
                    // of a curve.
                    const bool edge = !ref.In(x - 1, y) || !ref.In(x + 1, y) || !ref.In(x, y - 1) || !ref.In(x, y + 1);
                    want = edge ? clBlack : clRed;
                }
                ASSERT_EQ(bmp.Canvas().Pixel(x, y), want) << "(" << x << "," << y << ")";
            }
    }
}

}  // namespace

namespace {

// An odd-width border is the wide pen run around the one-pixel outline: the same pixels as the
// closed wide polyline through the corner pixels. (Even widths put their extra pixel outside on
// every side, where a polyline puts it up and left.)
TEST(Figures, OddWideRectangleBorderIsTheClosedWidePolyline) {
    // The second box is only 3 pixels wide: from width 3 on, its left and right borders overlap in
    // the middle. At width 15 the border reaches 7 pixels out, to row 36 at most, so nothing is
    // cut off by the 40 x 40 surface.
    for (int width : {3, 5, 7, 9, 15})
        for (const TRect& r : {TRect{10, 10, 30, 28}, TRect{12, 8, 15, 30}}) {
            SCOPED_TRACE("width " + std::to_string(width) + ", right " + std::to_string(r.Right));
            TBitmap rect, line;
            for (TBitmap* b : {&rect, &line}) {
                Prepare(*b, 40, 40);
                b->Canvas().Pen.SetWidth(width);
            }
            rect.Canvas().Brush.SetStyle(bsClear);
            rect.Canvas().Rectangle(r);
            // A rectangle leaves out its right and bottom edge, so the outline of 10, 10, 30, 28
            // runs through x = 29 and y = 27. The polyline has to use those pixels as its corners.
            const int R = r.Right - 1, B = r.Bottom - 1;
            line.Canvas().Polyline({{r.Left, r.Top}, {R, r.Top}, {R, B}, {r.Left, B}, {r.Left, r.Top}});
            EXPECT_EQ(Grid(rect), Grid(line));
        }
}

}  // namespace
