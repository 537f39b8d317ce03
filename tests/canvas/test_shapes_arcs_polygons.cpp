// Arcs and polygons: the quadrants an arc runs through, its pattern, the even-odd fill and the
// outline of a polygon.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "tests/canvas/test_shapes_support.h"

using namespace shapetest;

namespace {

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
    for (int width : {1, 3})
        for (const TRect& box : {TRect{1, 1, 31, 25}, TRect{2, 3, 27, 26}}) {
            SCOPED_TRACE("width " + std::to_string(width) + ", box " + std::to_string(box.Right));
            TBitmap outline, whole, quarters;
            for (TBitmap* b : {&outline, &whole, &quarters}) {
                Prepare(*b, 34, 30);
                b->Canvas().Pen.SetWidth(width);
            }
            outline.Canvas().Brush.SetStyle(bsClear);
            outline.Canvas().Ellipse(box);
            whole.Canvas().Arc(box.Left, box.Top, box.Right, box.Bottom, 40, 2, 40, 2);
            EXPECT_EQ(Grid(whole), Grid(outline));
            // One-pixel quarters are XORed, so an overlap would show; wide ones end in round
            // caps that reach over the next quarter, so they are drawn over each other.
            TCanvas& q = quarters.Canvas();
            if (width == 1) {
                q.Pen.SetMode(pmXor);
                q.Pen.SetColor(clWhite);
            }
            const int L = box.Left, T = box.Top, R = box.Right, B = box.Bottom, cx = (L + R) / 2, cy = (T + B) / 2;
            // Rays through the box's corners split it into four: no pixel centre lies on one
            // of these rays when the centre is a pixel corner; for odd sizes use the axes.
            const bool corners = (L + R) % 2 == 0 && (T + B) % 2 == 0;
            const std::vector<TPoint> rays = corners ? std::vector<TPoint>{{R, cy}, {cx, T}, {L, cy}, {cx, B}}
                                                     : std::vector<TPoint>{{R, T}, {L, T}, {L, B}, {R, B}};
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
    std::uniform_int_distribution<int> coord(-10, 49);
    for (int trial = 0; trial < 200; ++trial) {
        std::vector<TPoint> pts(3 + trial % 5);
        for (TPoint& p : pts) p = {coord(rng), coord(rng)};
        TBitmap poly, ring;
        Prepare(poly, 40, 40);
        Prepare(ring, 40, 40);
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

// Without self-crossings the styled outline is the closed polyline's, pattern phase included.
TEST(Polygon, DashPatternRunsOnAroundTheOutline) {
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
