// Closed figures over every pen and brush: each pixel painted once, XOR twice restores, clipping,
// inverted corners, empty boxes, change reports, brush tiles and extreme boxes.
#include <gtest/gtest.h>
#include <algorithm>
#include <climits>
#include <string>
#include <vector>
#include "tests/canvas/test_shapes_support.h"
#include "tests/canvas/test_work_count.h"

using namespace shapetest;

namespace {

// Drawn in XOR with pen and brush both white onto white, a pixel painted once turns black and a
// pixel painted twice stays white; the copy-mode silhouette must come out.
TEST(Figures, EveryPixelIsPaintedExactlyOnce) {
    // Each pairing of a figure with a pen and brush gets two fresh bitmaps, so no pixel, pen or
    // brush setting carries over from one pairing to the next.
    for (const Figure& f : Figures())
        for (const PenBrush& pb : PensAndBrushes()) {
            SCOPED_TRACE(std::string(f.name) + ", " + pb.name);
            TBitmap silhouette, xored;
            silhouette.SetSize(40, 30);
            xored.SetSize(40, 30);
            TCanvas& s = silhouette.Canvas();
            pb.set(s);
            s.Pen.SetColor(clBlack);
            // A clear brush is left alone in both drawings, so the interior stays unpainted and
            // white in each. The colours go on after pb.set, which chooses only styles and widths.
            if (s.Brush.Style() != bsClear) s.Brush.SetColor(clBlack);
            f.draw(s);
            TCanvas& x = xored.Canvas();
            pb.set(x);
            x.Pen.SetColor(clWhite);
            // A corner shared by two sides, or an overlap of outline and fill, would go FFFFFF,
            // 000000, FFFFFF here and end up white where the silhouette is black.
            x.Pen.SetMode(pmXor);
            if (x.Brush.Style() != bsClear) x.Brush.SetColor(clWhite);
            f.draw(x);
            EXPECT_EQ(FirstDifference(silhouette.Surface(), xored.Surface(), silhouette.Surface().Bounds()), "");
        }
}

TEST(Figures, XorTwiceRestoresWithEveryBrush) {
    // Two of the six pattern pixels are coloured and the other four keep the white of a new
    // bitmap. A lambda below captures the pattern by reference, so it must outlive the brush list.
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
            // The fixed seed starts every pairing from the same picture. On such a varied
            // background, a drawing that overwrote pixels instead of combining with them could not
            // be undone by the second pass.
            Noise(bmp.Surface(), 7);
            before.Assign(bmp);
            TCanvas& c = bmp.Canvas();
            pb.set(c);
            // Only a plain solid brush is recoloured. The hatch keeps its blue, the bitmap brush
            // its pattern, and a clear brush stays unfilled.
            if (c.Brush.Style() != bsClear && !c.Brush.Bitmap() && c.Brush.Style() == bsSolid) c.Brush.SetColor(clAqua);
            c.Pen.SetColor(clFuchsia);
            c.Pen.SetMode(pmXor);
            f.draw(c);
            // Calling rfind with position 0 makes it a prefix test. Arcs and the two-point polygon
            // have no interior, so under a clear pen they paint nothing and cannot be asked to
            // change the bitmap. The choice goes by name: another figure without an interior needs
            // a name starting with "arc" or a condition of its own here.
            const bool lineOnly = std::string(f.name).rfind("arc", 0) == 0 || std::string(f.name) == "two-point polygon";
            if (!(lineOnly && c.Pen.Style() == psClear)) {
                // Without this check, a draw call that painted nothing would also pass the restore
                // check below.
                EXPECT_NE(FirstDifference(bmp.Surface(), before.Surface(), bmp.Surface().Bounds()), "");
            }
            f.draw(c);
            EXPECT_EQ(FirstDifference(bmp.Surface(), before.Surface(), bmp.Surface().Bounds()), "");
        }
}

// A clip rectangle changes nothing inside it and leaves everything outside alone; dash patterns
// keep their phase.
TEST(Figures, ClippedDrawingEqualsUnclippedInsideTheClip) {
    // The clips are the full surface, a box in the middle, a strip two rows high, a strip three
    // columns wide and the bottom right corner. The narrow ones make a dashed outline enter the
    // clip partway through its pattern.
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
                // The pairing is applied after Prepare, so that its choice of brush style comes
                // after the red that Prepare sets.
                pb.set(whole.Canvas());
                pb.set(part.Canvas());
                f.draw(whole.Canvas());
                part.Canvas().SetClipRect(clip);
                f.draw(part.Canvas());
                EXPECT_EQ(FirstDifference(whole.Surface(), part.Surface(), clip), "");
                // Four bands surround the clip without overlapping: full-width ones above and
                // below, then left and right ones limited to the clip's rows. For the clip {7, 5,
                // 23, 19} they hold 200, 440, 98 and 238 pixels, which with the 224 inside make
                // the 1200 of the surface. Where a clip touches an edge the band is empty and
                // compares as equal.
                for (const TRect& out : {TRect{0, 0, 40, clip.Top}, TRect{0, clip.Bottom, 40, 30},
                                         TRect{0, clip.Top, clip.Left, clip.Bottom},
                                         TRect{clip.Right, clip.Top, 40, clip.Bottom}})
                    EXPECT_EQ(FirstDifference(blank.Surface(), part.Surface(), out), "");
            }
}

TEST(Figures, InvertedCornersDrawTheSameFigure) {
    using Box = std::function<void(TCanvas&, int, int, int, int)>;
    // The arc's two radial points stay at (33,4) and (5,20) while the box corners are swapped, so
    // the same part of the outline must come out whichever corners are given.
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
        // The reference box has its left and right swapped, then its top and bottom, then both.
        // The first entry spells out std::tuple to fix the element type for the other two.
        for (const auto& [x1, y1, x2, y2] : {std::tuple{33, 3, 4, 25}, {4, 25, 33, 3}, {33, 25, 4, 3}}) {
            TBitmap bmp;
            Prepare(bmp, 40, 30);
            draw(bmp.Canvas(), x1, y1, x2, y2);
            EXPECT_EQ(Grid(bmp), Grid(ref));
        }
    }
}

TEST(Figures, EmptyBoxesDrawAndReportNothing) {
    // One side of no length is enough to make a box empty: Rectangle(5, 2, 5, 9) spans seven rows
    // but no column. The last entry pairs a null pointer with a count of -1, so there is no point
    // to read.
    const std::vector<Figure> empties = {
        {"ellipse of a point", [](TCanvas& c) { c.Ellipse(5, 5, 5, 5); }},
        {"rectangle without width", [](TCanvas& c) { c.Rectangle(5, 2, 5, 9); }},
        {"round rectangle without height", [](TCanvas& c) { c.RoundRect(2, 5, 9, 5, 4, 4); }},
        {"arc of a point", [](TCanvas& c) { c.Arc(5, 5, 5, 5, 0, 0, 9, 9); }},
        {"one-point polygon", [](TCanvas& c) { c.Polygon({{5, 5}}); }},
        {"no points", [](TCanvas& c) { c.Polygon(nullptr, -1); }},
    };
    for (const Figure& f : empties)
        for (int width : {1, 4}) {
            SCOPED_TRACE(std::string(f.name) + ", width " + std::to_string(width));
            TBitmap bmp, blank;
            Prepare(bmp, 12, 12);
            blank.SetSize(12, 12);
            int reports = 0;
            // The counter is attached after Prepare, so only the width change and the draw call
            // can reach it, and neither may report.
            bmp.Canvas().OnChange = [&](const TRect&) { ++reports; };
            // A pen 4 wide also paints outside the outline it follows, which is how marks could
            // appear around a box that has no pixels itself.
            bmp.Canvas().Pen.SetWidth(width);
            f.draw(bmp.Canvas());
            EXPECT_EQ(Grid(bmp), Grid(blank));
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
            // This is an ASSERT because reports[0] is read next. A figure with both outline and
            // fill must still send one report, not one for each part.
            ASSERT_EQ(reports.size(), 1u);
            const TRect r = reports[0];
            // The report may be larger than the changed area; only one that is too small fails. At
            // width 5 the border reaches two pixels out, so the rectangle at (3,4) already changes
            // pixel (1,2).
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x)
                    if (bmp.Surface().ScanLine(y)[x] != blank.Surface().ScanLine(y)[x]) {
                        EXPECT_TRUE(PtInRect(r, {x, y})) << "(" << x << "," << y << ") changed outside the report";
                    }
        }
}

TEST(Figures, StyledPenWiderThanOneDrawsSolid) {
    for (const Figure& f : Figures()) {
        SCOPED_TRACE(f.name);
        TBitmap solid, dotted;
        Prepare(solid, 40, 30);
        Prepare(dotted, 40, 30);
        solid.Canvas().Pen.SetWidth(3);
        dotted.Canvas().Pen.SetWidth(3);
        // Apart from this style the two canvases are set up alike, so a single gap in the border
        // would show as a difference.
        dotted.Canvas().Pen.SetStyle(psDashDotDot);
        f.draw(solid.Canvas());
        f.draw(dotted.Canvas());
        EXPECT_EQ(Grid(dotted), Grid(solid));
    }
}

TEST(RoundRect, CornerSizesBetweenRectangleAndEllipse) {
    struct Case {
        const char* name;
        Draw roundRect, same;
    };
    // The box is 27 wide and 22 high. Corner sizes are limited to that range, so 500 x 90 becomes
    // 27 x 22, a full ellipse, and -8 becomes 0. If either size is 0 the corners are square, which
    // is why 10 x 0 matches the plain rectangle.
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
    // The odd width and two rows make a shifted tile visible. Counted from the canvas, pixel (3,5)
    // takes pattern pixel (3 mod 3, 5 mod 2) = (0,1), which is white; counted from a figure
    // starting there, it would take (0,0), which is blue.
    TBitmap pattern;
    pattern.SetSize(3, 2);
    pattern.Canvas().SetPixel(0, 0, clBlue);
    pattern.Canvas().SetPixel(2, 1, clBlack);
    const std::vector<PenBrush> brushes = {
        {"diagonal cross hatch", [](TCanvas& c) { c.Brush.SetStyle(bsDiagCross); c.Brush.SetColor(clBlue); }},
        {"forward diagonal hatch", [](TCanvas& c) { c.Brush.SetStyle(bsFDiagonal); c.Brush.SetColor(clBlue); }},
        {"pattern", [&](TCanvas& c) { c.Brush.SetBitmap(&pattern); }},
    };
    // At 0,0 the figure's origin and the canvas origin coincide, so only the figures placed
    // elsewhere can tell the two alignments apart.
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
            // The first bitmap holds the brush over the whole surface, the second the figure under
            // test, and the third marks in black which pixels belong to the figure.
            TBitmap tiled, shape, silhouette;
            tiled.SetSize(40, 30);
            shape.SetSize(40, 30);
            silhouette.SetSize(40, 30);
            pb.set(tiled.Canvas());
            tiled.Canvas().FillRect(tiled.Surface().Bounds());
            pb.set(shape.Canvas());
            // With no outline, every pixel of the figure comes from the brush and can be compared
            // with the tiled bitmap.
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
                    const TColor want = in ? tiled.Canvas().Pixel(x, y) : clWhite;
                    ASSERT_EQ(shape.Canvas().Pixel(x, y), want) << "(" << x << "," << y << ")";
                }
            // This keeps the comparison from passing on an empty silhouette, where every expected
            // pixel would be white. The 16 x 16 rectangles have 256 pixels, well above the limit.
            EXPECT_GT(inside, 100);
        }
}

TEST(Figures, ExtremeBoxesCostOnlyTheirVisibleRows) {
    struct Case {
        const char* name;
        Draw draw;
        std::vector<const char*> rows;  // of a 6 x 4 surface
    };
    // The width from INT_MIN to INT_MAX is 4294967295, too large for a 32-bit int, so these boxes
    // need wider arithmetic. In the ellipse crossing row 1 the radius is 1000000: half a pixel
    // below the top it already reaches about 1000 pixels to each side, so row 1 is black across
    // the surface, and row 2 lies inside. The widest arc passes far from the surface and has no
    // fill, so its grid stays blank.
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
        // This is created after Prepare and just before the draw call, so that the limits below
        // apply to the drawing alone.
        const worktest::WorkDone work;
        k.draw(bmp.Canvas());
        EXPECT_EQ(Grid(bmp), Join(k.rows));
        // Whatever the size of the box, at most three spans a visible row (an outline's two
        // sides and the fill between) and no more walked pixels than the surface has.
        EXPECT_LE(work.Spans(), 3u * 4);
        // For dotted and dashed outlines this means the pattern's phase at the surface cannot be
        // found by stepping along billions of pixels outside it.
        EXPECT_LE(work.Walked(), 6u * 4);
    }
}

}  // namespace
