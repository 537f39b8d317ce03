// One-pixel lines: which pixels a segment hits, dash patterns, gaps, raster modes, changes.
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <utility>
#include "tests/support/AsciiGrid.h"
#include "tests/support/DesktopColour.h"
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/internal/Stroke.h"
#include "tests/canvas/test_lines_support.h"

namespace {

// Draws short paths on small bitmaps and compares what appears with hand-drawn text grids, with a
// second bitmap drawn another way, or with the rectangles reported through OnChange. Grid turns a
// surface into text through the legend below, while linetest::FirstDifference compares two
// surfaces and gives an empty string when they agree. The cases build on one rule: a one-pixel
// segment includes its first point and leaves out its last, so chained segments share no pixel at
// their joints. Later tests add dash patterns, raster modes, pens changed between lines and
// several plotters at work together.
const std::map<char, TColor> kLegend{{'.', clWhite}, {'#', clBlack}, {'r', clRed}, {'b', clBlue}};

// Renders the whole surface, one text row per scan line, each ended by a newline, so expected
// strings must end their last row with one too.
std::string Grid(TBitmap& bmp) { return AsciiGrid(bmp.Surface(), bmp.Surface().Bounds(), kLegend); }

// A segment from a to b and the picture it should leave. The rows also set the bitmap's size, so
// they must be equally long, and b has to lie inside them for a wrongly drawn end pixel to show.
struct LineCase {
    const char* name;
    TPoint a, b;
    std::vector<const char*> rows;
};

// The longer axis advances one pixel a step and the other coordinate is rounded. From (0,0) to
// (6,2), y is x/3: x = 1 gives 0.33 and stays on row 0, x = 2 gives 0.67 and moves to row 1, x = 5
// gives 1.67 and lands on row 2. An exact half goes to the smaller coordinate whichever way the
// line runs: from (0,0) to (4,1), x = 2 gives 0.5 and stays on row 0, drawn forwards or back.
TEST(LineTo, HitsOnePixelPerMajorStepLeavingOutTheEnd) {
    const std::vector<LineCase> cases = {
        {"horizontal", {1, 1}, {6, 1}, {"........", ".#####..", "........"}},
        {"horizontal leftwards", {6, 1}, {1, 1}, {"........", "..#####.", "........"}},
        {"vertical", {1, 1}, {1, 4}, {"...", ".#.", ".#.", ".#.", "..."}},
        {"diagonal", {0, 0}, {4, 4}, {"#....", ".#...", "..#..", "...#.", "....."}},
        {"shallow", {0, 0}, {6, 2}, {"##.....", "..###..", ".....#.", "......."}},
        {"steep", {0, 0}, {2, 6}, {"#..", "#..", ".#.", ".#.", ".#.", "..#", "..."}},
        {"tie goes up", {0, 0}, {4, 1}, {"###..", "...#."}},
        {"tie goes up, drawn back", {4, 1}, {0, 0}, {".##..", "...##"}},
        {"tie goes left", {1, 0}, {0, 4}, {".#", ".#", "#.", "#.", ".."}},
        {"one step", {2, 1}, {3, 1}, {"....", "..#.", "...."}},
        {"single point", {2, 1}, {2, 1}, {"....", "....", "...."}},
    };
    for (const LineCase& lc : cases) {
        SCOPED_TRACE(lc.name);
        TBitmap bmp;
        const int h = static_cast<int>(lc.rows.size()), w = static_cast<int>(std::string(lc.rows[0]).size());
        bmp.SetSize(w, h);
        bmp.Canvas().MoveTo(lc.a.X, lc.a.Y);
        bmp.Canvas().LineTo(lc.b.X, lc.b.Y);
        std::string expected;
        for (const char* r : lc.rows) expected += std::string(r) + "\n";
        EXPECT_EQ(Grid(bmp), expected);
        // The pen position moves to b even though b's pixel is not drawn, and also when the
        // segment has no length.
        EXPECT_EQ(bmp.Canvas().PenPos, lc.b);
    }
}

// A segment and its reverse hit the same pixels apart from their own ends: a is in the
// forward set only, b in the reverse set only.
TEST(LineTo, ReverseDiffersOnlyAtTheEnds) {
    // The engine's sequence is fixed by the standard but the distribution's is not, so another
    // standard library may test other pairs; the trace below prints the points of a failing one.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(0, 39);
    // Collects the black pixels of one segment on a fresh bitmap. Coordinates stay within 0 to 39,
    // so clipping never hides a pixel of the 40 by 40 surface.
    auto pixels = [](TPoint from, TPoint to) {
        TBitmap bmp;
        bmp.SetSize(40, 40);
        bmp.Canvas().MoveTo(from.X, from.Y);
        bmp.Canvas().LineTo(to.X, to.Y);
        std::set<std::pair<int, int>> set;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                if (bmp.Canvas().Pixel(x, y) == clBlack) set.insert({x, y});
        return set;
    };
    for (int i = 0; i < 300; ++i) {
        const TPoint a{coord(rng), coord(rng)}, b{coord(rng), coord(rng)};
        // A segment without length draws nothing, so the check that its first point is hit would
        // fail.
        if (a == b) continue;
        auto fwd = pixels(a, b), rev = pixels(b, a);
        SCOPED_TRACE(linetest::Describe({a, b}));
        EXPECT_TRUE(fwd.count({a.X, a.Y}) && !fwd.count({b.X, b.Y}));
        EXPECT_TRUE(rev.count({b.X, b.Y}) && !rev.count({a.X, a.Y}));
        // With each direction's own first point removed, the rest must match exactly. This holds
        // only if ties are rounded the same way in both directions.
        fwd.erase({a.X, a.Y});
        rev.erase({b.X, b.Y});
        EXPECT_EQ(fwd, rev);
    }
}

TEST(Polyline, JointsAreDrawnOnceAndPenPosStays) {
    TBitmap bmp;
    bmp.SetSize(6, 5);
    TCanvas& c = bmp.Canvas();
    c.Pen.SetMode(pmXor);
    c.Pen.SetColor(clWhite);  // XOR white on white turns pixels black
    c.MoveTo(3, 3);
    c.Polyline({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}});
    // Each joint is the first pixel of the next segment and the excluded last of the one
    // before, so a closed chain inverts every pixel once.
    EXPECT_EQ(Grid(bmp), Rows({"#####.", "#...#.", "#...#.", "#...#.", "#####."}));
    // Polyline neither starts from the pen position nor moves it, unlike LineTo.
    EXPECT_EQ(c.PenPos, Point(3, 3));
}

TEST(Polyline, FewerThanTwoPointsDrawNothing) {
    TBitmap bmp;
    bmp.SetSize(4, 4);
    int changes = 0;
    bmp.Canvas().OnChange = [&](const TRect&) { ++changes; };
    const TPoint one[1] = {{1, 1}};
    // The array is valid here and the count alone forbids drawing; two lines down the count is
    // fine and the pointer is null.
    bmp.Canvas().Polyline(one, 0);
    bmp.Canvas().Polyline(one, -1);
    bmp.Canvas().Polyline(nullptr, 3);
    bmp.Canvas().MoveTo(2, 2);
    // A line to the pen's own position has no pixels, and must not report an empty change either.
    bmp.Canvas().LineTo(2, 2);
    EXPECT_EQ(Grid(bmp), Rows({"....", "....", "....", "...."}));
    EXPECT_EQ(changes, 0);
}

TEST(Polyline, NoSurfaceOrEmptyClipDrawsNothing) {
    TCanvas detached;
    detached.Polyline({{0, 0}, {10, 10}});
    detached.Pen.SetWidth(5);
    detached.LineTo(20, 3);
    // The pen position is kept by the canvas itself, so LineTo moves it even with nothing to draw
    // on.
    EXPECT_EQ(detached.PenPos, Point(20, 3));

    TBitmap bmp;
    bmp.SetSize(4, 4);
    int changes = 0;
    bmp.Canvas().OnChange = [&](const TRect&) { ++changes; };
    // Left equals right, so the clip is empty although it is two rows high.
    bmp.Canvas().SetClipRect(Rect(2, 2, 2, 4));
    // Widths 1 and 3 cover both the one-pixel and the wide pen.
    for (int width : {1, 3}) {
        bmp.Canvas().Pen.SetWidth(width);
        bmp.Canvas().Polyline({{0, 0}, {4, 4}, {0, 3}});
    }
    EXPECT_EQ(Grid(bmp), Rows({"....", "....", "....", "...."}));
    EXPECT_EQ(changes, 0);
}

TEST(Polyline, SelfCrossingThinPathInvertsTheCrossingTwice) {
    // The one-pixel pen draws segment by segment, as the platform does: a pixel where two
    // segments cross is inverted twice in XOR mode and shows the background.
    TBitmap bmp;
    bmp.SetSize(5, 5);
    TCanvas& c = bmp.Canvas();
    c.Pen.SetMode(pmXor);
    c.Pen.SetColor(clWhite);
    // The diagonals meet at (2,2), which is inverted twice and stays white in the middle row. The
    // last point (0,4) is left out, so the bottom left corner stays white too.
    c.Polyline({{0, 0}, {4, 4}, {4, 0}, {0, 4}});
    EXPECT_EQ(Grid(bmp), Rows({"#...#", ".#.##", "....#", ".#.##", "....#"}));
}

// Dots are 3 on and 3 off, a period of 6. The other broken styles repeat every 24 pixels: dash 18
// on, 6 off; dash-dot 9 on, 6 off, 3 on, 6 off; dash-dot-dot 9 on, 3 off, then twice 3 on, 3 off.
// The 54 pixels hold two such periods and the first 6 pixels of a third, which shows the repeat
// starting again with a dash.
TEST(PenStyles, DashPatternsRunFromTheStart) {
    struct StyleCase {
        TPenStyle style;
        const char* row;
    };
    const StyleCase cases[] = {
        {psDot, "###...###...###...###...###...###...###...###...###..."},
        {psDash, "##################......##################......######"},
        {psDashDot, "#########......###......#########......###......######"},
        {psDashDotDot, "#########...###...###...#########...###...###...######"},
        {psSolid, "######################################################"},
        {psInsideFrame, "######################################################"},
        {psClear, "......................................................"},
    };
    for (const StyleCase& sc : cases) {
        SCOPED_TRACE(sc.row);
        // Width 0 must draw just as width 1 does.
        for (int width : {0, 1}) {
            TBitmap bmp;
            bmp.SetSize(54, 1);
            // A clear brush leaves the gaps untouched, so they show as white background.
            bmp.Canvas().Brush.SetStyle(bsClear);
            bmp.Canvas().Pen.SetStyle(sc.style);
            bmp.Canvas().Pen.SetWidth(width);
            bmp.Canvas().MoveTo(0, 0);
            bmp.Canvas().LineTo(54, 0);
            EXPECT_EQ(Grid(bmp), std::string(sc.row) + "\n") << "width " << width;
        }
    }
}

TEST(PenStyles, PatternRunsOnAcrossSegmentsAndBackwards) {
    TBitmap bmp;
    bmp.SetSize(6, 6);
    TCanvas& c = bmp.Canvas();
    c.Brush.SetStyle(bsClear);
    c.Pen.SetStyle(psDot);
    // Pixels 0..4 along the top, 5..9 down the right, 10..14 back along the bottom.
    c.Polyline({{0, 0}, {5, 0}, {5, 5}, {0, 5}});
    EXPECT_EQ(Grid(bmp), Rows({"###...", ".....#", ".....#", ".....#", "......", ".###.."}));
}

TEST(PenStyles, GapsTakeTheBrushColourOnlyWhenTheBrushIsSolid) {
    TBitmap bmp;
    bmp.SetSize(12, 2);
    TCanvas& c = bmp.Canvas();
    c.Pen.SetStyle(psDot);
    c.Brush.SetColor(clRed);
    c.MoveTo(0, 0);
    c.LineTo(12, 0);
    c.Brush.SetStyle(bsCross);  // hatched: not an opaque background
    c.MoveTo(0, 1);
    c.LineTo(12, 1);
    EXPECT_EQ(Grid(bmp), Rows({"###rrr###rrr", "###...###..."}));
}

TEST(PenStyles, StyledPenWiderThanOneDrawsSolid) {
    for (TPenStyle style : {psDot, psDash, psDashDot, psDashDotDot}) {
        TBitmap styled, solid;
        for (TBitmap* bmp : {&styled, &solid}) {
            bmp->SetSize(40, 12);
            bmp->Canvas().Pen.SetWidth(3);
            // Red would show up in any gap painted with the brush colour.
            bmp->Canvas().Brush.SetColor(clRed);
        }
        styled.Canvas().Pen.SetStyle(style);
        styled.Canvas().Polyline({{2, 2}, {37, 9}, {20, 3}});
        solid.Canvas().Polyline({{2, 2}, {37, 9}, {20, 3}});
        EXPECT_EQ(linetest::FirstDifference(styled.Surface(), solid.Surface()), "") << style;
    }
}

TEST(PenModes, XorTwiceRestoresAndNotInverts) {
    struct ModeCase {
        const char* name;
        TPenStyle style;
        int width;
        std::vector<TPoint> path;
    };
    const ModeCase cases[] = {
        {"one pixel", psSolid, 1, {{1, 1}, {28, 17}}},
        {"dotted, opaque gaps", psDot, 1, {{0, 19}, {29, 0}, {3, 3}}},
        {"wide", psSolid, 5, {{3, 3}, {25, 15}}},
        {"wide, crossing itself", psSolid, 4, {{2, 2}, {27, 17}, {27, 2}, {2, 17}, {14, 1}}},
        {"wide, very short", psSolid, 6, {{10, 10}, {11, 10}}},
    };
    // The generator runs on from case to case, so each gets a different background. Random pixels
    // show a wrong restore that a plain background could hide.
    std::mt19937 rng(3);
    for (const ModeCase& mc : cases) {
        SCOPED_TRACE(mc.name);
        TBitmap bmp;
        bmp.SetSize(30, 20);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x) bmp.Surface().ScanLine(y)[x] = PixelOf(static_cast<TColor>(rng() & 0xFFFFFF));
        TBitmap before;
        before.SetSize(30, 20);
        before.Canvas().Draw(0, 0, bmp);
        TCanvas& c = bmp.Canvas();
        c.Pen.SetStyle(mc.style);
        c.Pen.SetWidth(mc.width);
        c.Pen.SetColor(clAqua);
        c.Brush.SetColor(clBtnFace);
        for (TPenMode mode : {pmXor, pmNot}) {
            c.Pen.SetMode(mode);
            c.Polyline(mc.path);
            // Without this check a stroke that draws nothing would pass the restore test.
            EXPECT_NE(linetest::FirstDifference(bmp.Surface(), before.Surface()), "");
            c.Polyline(mc.path);
            // The restored bitmap is also the starting point for the next mode, so a failure under
            // XOR carries over into the NOT check.
            EXPECT_EQ(linetest::FirstDifference(bmp.Surface(), before.Surface()), "") << mode;
        }
    }
}

TEST(PenModes, NotInvertsAndNopLeavesAlone) {
    TBitmap bmp;
    bmp.SetSize(5, 1);
    TCanvas& c = bmp.Canvas();
    c.Pen.SetColor(clRed);  // the colour plays no part in either mode
    // The pmNop line runs the full width first: a pixel it touched would show at x = 0, 3 or 4,
    // which the NOT line over x = 1 and 2 does not reach.
    c.Pen.SetMode(pmNop);
    c.MoveTo(0, 0);
    c.LineTo(5, 0);
    c.Pen.SetMode(pmNot);
    c.MoveTo(1, 0);
    c.LineTo(3, 0);
    EXPECT_EQ(Grid(bmp), Rows({".##.."}));
}

TEST(PenColours, SystemColoursResolveThroughThePalette) {
    const TDesktopColourChange face(COLOR_BTNFACE, RGB(10, 20, 30));
    TBitmap bmp;
    bmp.SetSize(3, 1);
    // The pen is given a palette entry, not a colour value; the pixel read back must hold what
    // that entry stands for.
    bmp.Canvas().Pen.SetColor(clBtnFace);
    bmp.Canvas().MoveTo(0, 0);
    bmp.Canvas().LineTo(3, 0);
    EXPECT_EQ(bmp.Canvas().Pixel(1, 0), RGB(10, 20, 30));
}

// A thread keeps the set-up of the last pen it drew with: each line must still draw with the
// pen, brush and palette as they are when it is drawn. Two lines a case, the second after one
// change, against the reference walk; the lines cross, one shallow and long (row runs), one
// steep, so every form of the pen runs.
TEST(PenChanges, EachLineDrawsWithThePenAsItIsWhenDrawn) {
    struct Case {
        const char* name;
        // A plain function pointer, which lambdas without captures convert to. The set-up below
        // compares it to pick out one case.
        void (*change)(TCanvas&);
    };
    const Case cases[] = {
        {"pen colour", [](TCanvas& c) { c.Pen.SetColor(clLime); }},
        {"pen style", [](TCanvas& c) { c.Pen.SetStyle(psDashDot); }},
        {"solid pen", [](TCanvas& c) { c.Pen.SetStyle(psSolid); }},
        {"pen mode", [](TCanvas& c) { c.Pen.SetMode(pmXor); }},
        {"brush colour", [](TCanvas& c) { c.Brush.SetColor(clYellow); }},
        {"brush style", [](TCanvas& c) { c.Brush.SetStyle(bsClear); }},
        {"palette", [](TCanvas&) { SetSystemColor(COLOR_BTNFACE, RGB(200, 100, 50)); }},
    };
    const std::vector<TPoint> first{{2, 5}, {150, 20}}, second{{60, 1}, {75, 58}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const TDesktopColourChange face(COLOR_BTNFACE, RGB(10, 20, 30));
        TBitmap drawn, ref;
        for (TBitmap* bmp : {&drawn, &ref}) {
            bmp->SetSize(160, 60);
            bmp->Canvas().Brush.SetColor(clWhite);
            bmp->Canvas().FillRect(Rect(0, 0, 160, 60));
            // Index 6 is the palette case, the one whose pen must use the system colour for the
            // change to matter. Keep the index in step if rows are added or moved: with a red pen
            // that case would still pass but test nothing.
            bmp->Canvas().Pen.SetColor(k.change == cases[6].change ? clBtnFace : clRed);
            bmp->Canvas().Pen.SetStyle(psDot);
            bmp->Canvas().Brush.SetColor(clBlue);
        }
        TCanvas& c = drawn.Canvas();
        c.MoveTo(first[0].X, first[0].Y);
        c.LineTo(first[1].X, first[1].Y);
        // The reference draws its first line before the change, as the canvas under test did. The
        // palette is shared by both bitmaps, so drawing this later would use the new colour.
        linetest::RefThinStroke(ref.Canvas(), first);
        k.change(c);
        k.change(ref.Canvas());
        c.MoveTo(second[0].X, second[0].Y);
        c.LineTo(second[1].X, second[1].Y);
        // The first line reversed and 30 rows lower, (150,50) to (2,35), so both a steep and a
        // shallow line follow the change.
        c.MoveTo(first[1].X, first[1].Y + 30);
        c.LineTo(first[0].X, first[0].Y + 30);
        linetest::RefThinStroke(ref.Canvas(), second);
        linetest::RefThinStroke(ref.Canvas(), {{first[1].X, first[1].Y + 30}, {first[0].X, first[0].Y + 30}});
        EXPECT_EQ(linetest::FirstDifference(drawn.Surface(), ref.Surface()), "");
    }
}

// Plotters alive at once with different pens (an outline drawn while another is under way)
// each draw with their own, as each does alone; so does one made while they are.
TEST(PenChanges, PlottersAliveAtOnceKeepTheirOwnPens) {
    auto setPen = [](TBitmap& bmp, TColor colour, TPenStyle style, TPenMode mode) {
        bmp.SetSize(120, 50);
        bmp.Canvas().Pen.SetColor(colour);
        bmp.Canvas().Pen.SetStyle(style);
        bmp.Canvas().Pen.SetMode(mode);
    };
    TBitmap a, b, c, aloneA, aloneB, aloneC;
    for (TBitmap* bmp : {&a, &aloneA}) setPen(*bmp, clRed, psDot, pmCopy);
    for (TBitmap* bmp : {&b, &aloneB}) setPen(*bmp, clBlue, psDash, pmXor);
    for (TBitmap* bmp : {&c, &aloneC}) setPen(*bmp, clLime, psSolid, pmCopy);
    // The first segment spans 117 columns and 28 rows, the second 10 columns and 49 rows.
    const TPoint s0{1, 2}, s1{118, 30}, t0{100, 0}, t1{90, 49};  // shallow, steep
    {
        // The calls are interleaved so that each plotter draws after another has been made or
        // used. The third is made and destroyed while the other two live, and the first must still
        // draw correctly afterwards.
        raster::PenPlotter first(a.Canvas());
        raster::PenPlotter second(b.Canvas());
        first.Segment(s0, s1);
        second.Segment(s0, s1);
        first.Segment(t0, t1);
        {
            raster::PenPlotter third(c.Canvas());
            third.Segment(t0, t1);
            second.Segment(t0, t1);
        }
        first.Segment(s1, t1);
    }
    // Each bitmap gets the same segments in the same order as its partner above: three for a, two
    // for b, one for c. Any change to the calls above must be repeated here.
    for (TBitmap* bmp : {&aloneA, &aloneB, &aloneC}) {
        raster::PenPlotter alone(bmp->Canvas());
        if (bmp != &aloneC) alone.Segment(s0, s1);
        alone.Segment(t0, t1);
        if (bmp == &aloneA) alone.Segment(s1, t1);
    }
    EXPECT_EQ(linetest::FirstDifference(a.Surface(), aloneA.Surface()), "");
    EXPECT_EQ(linetest::FirstDifference(b.Surface(), aloneB.Surface()), "");
    EXPECT_EQ(linetest::FirstDifference(c.Surface(), aloneC.Surface()), "");
}

// Each operation reports one change whose bounds hold every pixel it changed.
TEST(Changes, OneReportPerOperationCoveringWhatChanged) {
    struct ChangeCase {
        const char* name;
        int width;
        TPenStyle style;
        std::vector<TPoint> path;
        TRect expected;
    };
    const ChangeCase cases[] = {
        {"thin", 1, psSolid, {{2, 3}, {9, 7}}, {2, 3, 9, 7}},
        {"thin polyline", 1, psSolid, {{2, 3}, {9, 7}, {5, 12}}, {2, 3, 10, 12}},
        {"thin, clipped", 1, psSolid, {{-5, -5}, {30, 30}}, {0, 0, 16, 16}},
        {"dotted", 1, psDot, {{0, 0}, {14, 0}}, {0, 0, 14, 1}},
        {"wide", 3, psSolid, {{4, 4}, {10, 4}}, {3, 3, 12, 6}},
    };
    for (const ChangeCase& cc : cases) {
        SCOPED_TRACE(cc.name);
        TBitmap bmp, before;
        bmp.SetSize(20, 16);
        before.SetSize(20, 16);
        std::vector<TRect> reports;
        TCanvas& c = bmp.Canvas();
        c.OnChange = [&](const TRect& r) { reports.push_back(r); };
        c.Pen.SetWidth(cc.width);
        c.Pen.SetStyle(cc.style);
        // Two points go through LineTo and longer paths through Polyline, so both must report just
        // once.
        if (cc.path.size() == 2) {
            c.MoveTo(cc.path[0].X, cc.path[0].Y);
            c.LineTo(cc.path[1].X, cc.path[1].Y);
        } else {
            c.Polyline(cc.path);
        }
        // ASSERT stops the test here, since reading reports[0] from an empty vector would be
        // undefined.
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0], cc.expected);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 20; ++x)
                if (c.Pixel(x, y) != before.Canvas().Pixel(x, y)) {
                    EXPECT_TRUE(PtInRect(reports[0], {x, y})) << x << "," << y;
                }
    }
}

}  // namespace
