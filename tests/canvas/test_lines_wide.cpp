// Wide pens: round caps and joins, symmetry, each pixel painted once, extreme coordinates.
#include <gtest/gtest.h>
#include <climits>
#include <functional>
#include <random>
#include "tests/support/AsciiGrid.h"
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/internal/Stroke.h"
#include "tests/canvas/test_lines_support.h"
#include "tests/canvas/test_work_count.h"

namespace {

// Draws wide pens and holds the picture against hand-drawn grids, against laws such as mirroring
// and XOR parity, and against the per-pixel reference in linetest. A comparison with that
// reference gives two bitmaps the same size and pen, strokes one with the canvas code and the
// other with RefWideStroke, and looks for the first differing pixel. The tests with distant end
// points also read a work counter made just before the stroke, so the cost is held to the 30 rows
// of the surface whatever the length of the line.
const std::map<char, TColor> kLegend{{'.', clWhite}, {'#', clBlack}};

TEST(WidePen, CoversPixelCentresWithinHalfTheWidth) {
    struct WideCase {
        const char* name;
        int width;
        std::vector<TPoint> path;
        std::vector<const char*> rows;
    };
    // Width 3 looks square because a diagonal neighbour lies 1.41 from the end point, within the
    // reach of 1.5. At width 5 the pixel 2 across and 2 down lies 2.83 away, beyond 2.5, so the
    // corners drop off. An even width measures from a point half a pixel down and right: with
    // width 2 on y = 2, rows 1 and 2 are both 0.5 away and row 3 is 1.5 away, so the line takes
    // the row above the path and not the one below.
    const WideCase cases[] = {
        {"width 3, square-looking caps", 3, {{2, 2}, {6, 2}},
         {".........", ".#######.", ".#######.", ".#######.", "........."}},
        {"width 2 reaches up and left", 2, {{1, 2}, {5, 2}},
         {".......", "######.", "######.", "......."}},
        {"width 5, round caps", 5, {{3, 3}, {4, 3}},
         {"........", "..####..", ".######.", ".######.", ".######.", "..####..", "........"}},
        {"width 3, round join", 3, {{1, 1}, {5, 1}, {5, 5}},
         {"#######", "#######", "#######", "....###", "....###", "....###", "....###"}},
        {"width 4, diagonal", 4, {{2, 2}, {5, 5}},
         {".##.....", "####....", "#####...", ".#####..", "..#####.", "...####.", "....##..", "........"}},
    };
    for (const WideCase& wc : cases) {
        SCOPED_TRACE(wc.name);
        TBitmap bmp;
        // The expected picture also sets the surface size, so a line cut off at an edge is part of
        // the comparison. The rows of one case must be equally long.
        bmp.SetSize(static_cast<int>(std::string(wc.rows[0]).size()), static_cast<int>(wc.rows.size()));
        bmp.Canvas().Pen.SetWidth(wc.width);
        bmp.Canvas().Polyline(wc.path);
        std::string expected;
        for (const char* r : wc.rows) expected += std::string(r) + "\n";
        EXPECT_EQ(AsciiGrid(bmp.Surface(), bmp.Surface().Bounds(), kLegend), expected);
    }
}

TEST(WidePen, OddWidthsAreSymmetricAboutThePath) {
    // Mirroring the path mirrors the picture: left-right, top-bottom and across the diagonal.
    const int n = 31;
    // 30 is n - 1: pixel 0 changes places with pixel 30 and pixel 15 stays where it is. The swap
    // of X and Y needs a square surface.
    const std::function<TPoint(TPoint)> maps[] = {
        [](TPoint p) { return TPoint{30 - p.X, p.Y}; },
        [](TPoint p) { return TPoint{p.X, 30 - p.Y}; },
        [](TPoint p) { return TPoint{p.Y, p.X}; },
    };
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> coord(-4, 34), odd(1, 5);
    for (int i = 0; i < 60; ++i) {
        // Gives 3, 5, 7, 9 or 11. An even width would fail here, since it reaches one pixel
        // further up and left than down and right.
        const int width = 2 * odd(rng) + 1;
        std::vector<TPoint> path{{coord(rng), coord(rng)}, {coord(rng), coord(rng)}, {coord(rng), coord(rng)}};
        TBitmap original;
        original.SetSize(n, n);
        original.Canvas().Pen.SetWidth(width);
        original.Canvas().Polyline(path);
        for (const auto& map : maps) {
            std::vector<TPoint> mirrored;
            for (const TPoint& p : path) mirrored.push_back(map(p));
            TBitmap image;
            image.SetSize(n, n);
            image.Canvas().Pen.SetWidth(width);
            image.Canvas().Polyline(mirrored);
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x) {
                    const TPoint m = map({x, y});
                    ASSERT_EQ(original.Canvas().Pixel(x, y), image.Canvas().Pixel(m.X, m.Y))
                        << "width " << width << " path " << linetest::Describe(path) << " at " << x << "," << y;
                }
        }
    }
}

// XOR onto black shows exactly the pixels painted an odd number of times; when each is painted
// once, that is the same picture as the pen drawn in copy mode.
TEST(WidePen, PaintsEachPixelOnce) {
    // In each path the areas of segments or caps overlap, so painting segment by segment would hit
    // the shared pixels twice.
    const std::vector<std::vector<TPoint>> paths = {
        {{3, 3}, {36, 26}, {36, 3}, {3, 26}, {20, 1}},  // crossing itself
        {{10, 10}, {11, 10}},                            // very short
        {{10, 10}, {30, 12}, {10, 14}, {30, 16}},        // folding back on itself
        {{20, 15}, {20, 15}, {24, 15}, {24, 15}},        // repeated points
    };
    for (const auto& path : paths) {
        for (int width : {2, 3, 6, 9}) {
            TBitmap xored, copied;
            for (TBitmap* bmp : {&xored, &copied}) {
                bmp->SetSize(40, 30);
                // White XORed onto black gives white, just as copying does, and a second pass
                // would turn it black again. On a white ground the two pictures would differ even
                // when each pixel is painted once.
                bmp->Canvas().Brush.SetColor(clBlack);
                bmp->Canvas().FillRect(Rect(0, 0, 40, 30));
                bmp->Canvas().Pen.SetWidth(width);
                bmp->Canvas().Pen.SetColor(clWhite);
            }
            xored.Canvas().Pen.SetMode(pmXor);
            xored.Canvas().Polyline(path);
            copied.Canvas().Polyline(path);
            EXPECT_EQ(linetest::FirstDifference(xored.Surface(), copied.Surface()), "")
                << "width " << width << " path " << linetest::Describe(path);
        }
    }
}

TEST(WidePen, MatchesTheReferenceOnRandomPaths) {
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> cx(-12, 52), cy(-12, 42), len(2, 5), wid(2, 9);
    for (int i = 0; i < 300; ++i) {
        std::vector<TPoint> path;
        for (int k = len(rng); k > 0; --k) path.push_back({cx(rng), cy(rng)});
        const bool closed = i % 3 == 0;
        const int width = wid(rng);
        TBitmap fast, ref;
        for (TBitmap* bmp : {&fast, &ref}) {
            bmp->SetSize(40, 30);
            bmp->Canvas().Pen.SetWidth(width);
            // Mode and closing both follow i % 3 and the clip follows i % 4, so twelve rounds run
            // through each pairing of mode and clip.
            bmp->Canvas().Pen.SetMode(static_cast<TPenMode>(i % 3));
            bmp->Canvas().Pen.SetColor(clRed);
            if (i % 4 == 0) bmp->Canvas().SetClipRect(Rect(5, 3, 33, 24));
        }
        // StrokePath is called directly because it takes the closing flag as an argument. The
        // reference adds no closing segment to a two-point path, as that would only cover the
        // first segment's pixels again.
        raster::StrokePath(fast.Canvas(), path.data(), static_cast<int>(path.size()), closed);
        linetest::RefWideStroke(ref.Canvas(), path, closed);
        ASSERT_EQ(linetest::FirstDifference(fast.Surface(), ref.Surface()), "")
            << "width " << width << (closed ? " closed " : " open ") << linetest::Describe(path);
    }
}

TEST(WidePen, FarEndPointsMatchTheReference) {
    // Segments reaching far outside the surface: only their rows inside are worked out, from
    // an estimate settled by the exact test, so they must agree with the per-pixel reference.
    std::mt19937 rng(17);
    std::uniform_int_distribution<int> far(-200000, 200000), near(-10, 50), wid(2, 12);
    TBitmap blank;
    blank.SetSize(40, 30);
    int visible = 0;
    for (int i = 0; i < 400; ++i) {
        // Each coordinate is far or near with even odds, so a line may have one end beside the
        // surface and the other up to 200000 pixels away.
        auto pick = [&] { return rng() % 2 ? far(rng) : near(rng); };
        const std::vector<TPoint> path{{pick(), pick()}, {pick(), pick()}};
        const int width = wid(rng);
        TBitmap fast, ref;
        for (TBitmap* bmp : {&fast, &ref}) {
            bmp->SetSize(40, 30);
            bmp->Canvas().Pen.SetWidth(width);
        }
        // Made after the setup and read before the reference runs, so only the Polyline lies
        // between.
        const worktest::WorkDone work;
        fast.Canvas().Polyline(path);
        // One segment's rows inside are one span each, however far its ends lie.
        ASSERT_LE(work.Spans(), 30u) << "width " << width << " path " << linetest::Describe(path);
        linetest::RefWideStroke(ref.Canvas(), path);
        ASSERT_EQ(linetest::FirstDifference(fast.Surface(), ref.Surface()), "")
            << "width " << width << " path " << linetest::Describe(path);
        // Two untouched surfaces agree trivially, so the rounds that leave a mark are counted.
        visible += linetest::FirstDifference(fast.Surface(), blank.Surface()).empty() ? 0 : 1;
    }
    EXPECT_GT(visible, 100);  // enough of them cross the surface to mean something
}

// Neither a LineTo to the current position nor a polyline of equal points has a segment of any
// length, so not even a round cap may appear.
TEST(WidePen, SinglePointDrawsNothing) {
    TBitmap bmp;
    bmp.SetSize(10, 10);
    int changes = 0;
    bmp.Canvas().OnChange = [&](const TRect&) { ++changes; };
    bmp.Canvas().Pen.SetWidth(5);
    bmp.Canvas().MoveTo(5, 5);
    bmp.Canvas().LineTo(5, 5);
    bmp.Canvas().Polyline({{3, 3}, {3, 3}, {3, 3}});
    std::string blank;
    for (int y = 0; y < 10; ++y) blank += "..........\n";
    EXPECT_EQ(AsciiGrid(bmp.Surface(), bmp.Surface().Bounds(), kLegend), blank);
    EXPECT_EQ(changes, 0);
}

TEST(WidePen, ExtremeCoordinatesCostNoOverflow) {
    struct FarCase {
        const char* name;
        TPoint a, b;
        int width;
        std::function<bool(int, int)> covered;
    };
    // The limits are half the width times sqrt 2: 3.54 for width 5, hence 3; 2.83 for width 4,
    // hence 2; 2.12 for width 3, hence 2. Width 7 on row 10 reaches 3.5 either way, rows 7 to 13.
    // The INT_MAX pen reaches about 2^30 from a corner at -2^31 and stays off the surface, while
    // the 2^30 pen ends about 1000 pixels to the left and covers all of it.
    const FarCase cases[] = {
        // On y = x the distance of a pixel centre is |x - y| / sqrt 2.
        {"diagonal, odd", {-999999, -999999}, {999999, 999999}, 5, [](int x, int y) { return std::abs(x - y) <= 3; }},
        {"diagonal, even", {-999999, -999999}, {999999, 999999}, 4, [](int x, int y) { return std::abs(x - y) <= 2; }},
        {"whole int range", {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, 3, [](int x, int y) { return std::abs(x - y) <= 2; }},
        {"horizontal, whole range", {INT_MIN, 10}, {INT_MAX, 10}, 7, [](int, int y) { return y >= 7 && y <= 13; }},
        {"huge pen", {INT_MIN, INT_MIN}, {INT_MIN, INT_MIN + 1}, INT_MAX, [](int, int) { return false; }},
        {"huge pen near", {-1000, 5}, {-999, 5}, 1 << 30, [](int, int) { return true; }},
        {"far away", {INT_MAX, INT_MIN}, {INT_MIN, INT_MIN}, 9, [](int, int) { return false; }},
    };
    for (const FarCase& fc : cases) {
        SCOPED_TRACE(fc.name);
        TBitmap bmp;
        bmp.SetSize(40, 30);
        bmp.Canvas().Pen.SetWidth(fc.width);
        bmp.Canvas().MoveTo(fc.a.X, fc.a.Y);
        // Made after MoveTo, so the counts read below belong to the one LineTo.
        const worktest::WorkDone work;
        bmp.Canvas().LineTo(fc.b.X, fc.b.Y);
        // At most one span a row of the surface, however long the line or wide the pen.
        EXPECT_LE(work.Spans(), 30u);
        EXPECT_EQ(work.Walked(), 0u);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(bmp.Canvas().Pixel(x, y), fc.covered(x, y) ? clBlack : clWhite) << x << "," << y;
    }
}

}  // namespace
