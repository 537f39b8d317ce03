// What each canvas operation reports as changed: a region holding every pixel it changed,
// made of rectangles that do not overlap, and close to what changed for lines and frames.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/internal/ChangeBands.h"
#include "toolkit/canvas/ChangeRegion.h"

namespace {

constexpr int kW = 160, kH = 120;

std::string Describe(const TChangeRegion& r) {
    std::ostringstream o;
    for (const TRect& q : r) o << "(" << q.Left << "," << q.Top << "," << q.Right << "," << q.Bottom << ")";
    return o.str();
}

// The rules every region keeps: rectangles not empty, apart, ordered by top then left,
// within `clip`, and the bounds exactly theirs.
void ExpectWellFormed(const TChangeRegion& r, const TRect& clip) {
    TRect box{};
    for (int i = 0; i < r.Count(); ++i) {
        const TRect& q = r[i];
        EXPECT_FALSE(IsRectEmpty(q)) << Describe(r);
        EXPECT_EQ(IntersectRect(q, clip), q) << "outside the clip: " << Describe(r);
        if (i > 0) {
            const TRect& p = r[i - 1];
            EXPECT_TRUE(p.Top < q.Top || (p.Top == q.Top && p.Left < q.Left)) << "out of order: " << Describe(r);
        }
        for (int j = 0; j < i; ++j) EXPECT_TRUE(IsRectEmpty(IntersectRect(r[j], q))) << "overlap: " << Describe(r);
        box = IsRectEmpty(box) ? q
                               : TRect{std::min(box.Left, q.Left), std::min(box.Top, q.Top), std::max(box.Right, q.Right),
                                       std::max(box.Bottom, q.Bottom)};
    }
    EXPECT_EQ(r.Bounds(), box);
}

// A surface of noise, so that whatever an operation writes changes the pixel.
void FillNoise(TBitmap& bmp, uint32_t seed) {
    std::mt19937 rng(seed);
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x) bmp.ScanLine(y)[x] = 0xFF000000u | (rng() & 0x00FFFFFFu);
}

struct Outcome {
    std::vector<TChangeRegion> reports;
    int64_t changed = 0;   // pixels that differ afterwards
    int64_t outside = 0;   // of them, pixels in no report
    std::string firstOutside;
};

// Runs `op` on a canvas over `bmp` and compares every pixel with the surface before.
Outcome RunOperation(TBitmap& bmp, const std::function<void(TCanvas&)>& op) {
    TBitmap before;
    before.Assign(bmp);
    Outcome out;
    TCanvas& c = bmp.Canvas();
    c.OnChange = [&](const TChangeRegion& r) { out.reports.push_back(r); };
    op(c);
    c.OnChange = nullptr;
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x) {
            if (bmp.ScanLine(y)[x] == before.ScanLine(y)[x]) continue;
            ++out.changed;
            const bool covered = std::any_of(out.reports.begin(), out.reports.end(),
                                             [&](const TChangeRegion& r) { return r.Contains(x, y); });
            if (!covered && out.outside++ == 0) out.firstOutside = std::to_string(x) + "," + std::to_string(y);
        }
    return out;
}

struct OperationCase {
    const char* name;
    std::function<void(TCanvas&)> op;
};

std::vector<OperationCase> Operations() {
    auto pen = [](TCanvas& c, int width, TPenStyle style, TPenMode mode) {
        c.Pen.SetWidth(width);
        c.Pen.SetStyle(style);
        c.Pen.SetMode(mode);
        c.Pen.SetColor(clRed);
    };
    const std::vector<TPoint> rim = [] {
        std::vector<TPoint> p;
        for (int i = 0; i <= 39; ++i) {
            const double a = 6.283185307179586 * i / 39;
            p.push_back({80 + static_cast<int>(std::lround(50 * std::cos(a))), 60 + static_cast<int>(std::lround(50 * std::sin(a)))});
        }
        p.back() = p.front();
        return p;
    }();
    return {
        {"line, shallow", [=](TCanvas& c) { pen(c, 1, psSolid, pmCopy); c.MoveTo(3, 5); c.LineTo(150, 40); }},
        {"line, steep, upwards", [=](TCanvas& c) { pen(c, 1, psSolid, pmCopy); c.MoveTo(20, 110); c.LineTo(45, 2); }},
        {"line, diagonal across the edge", [=](TCanvas& c) { pen(c, 1, psSolid, pmCopy); c.MoveTo(-30, -20); c.LineTo(200, 210); }},
        {"line, dotted XOR", [=](TCanvas& c) { pen(c, 1, psDot, pmXor); c.Brush.SetStyle(bsClear); c.MoveTo(150, 3); c.LineTo(4, 100); }},
        {"line, dotted, painted gaps", [=](TCanvas& c) { pen(c, 1, psDot, pmCopy); c.MoveTo(150, 110); c.LineTo(4, 3); }},
        {"line, wide", [=](TCanvas& c) { pen(c, 5, psSolid, pmCopy); c.MoveTo(10, 10); c.LineTo(140, 100); }},
        {"polyline, the circle's rim", [=](TCanvas& c) { pen(c, 1, psDot, pmXor); c.Polyline(rim); }},
        {"polyline, wide", [=](TCanvas& c) { pen(c, 4, psSolid, pmCopy); c.Polyline({{10, 100}, {80, 10}, {150, 100}}); }},
        {"rectangle, filled", [=](TCanvas& c) { pen(c, 1, psSolid, pmCopy); c.Rectangle(10, 20, 130, 90); }},
        {"rectangle, outline", [=](TCanvas& c) { pen(c, 1, psSolid, pmCopy); c.Brush.SetStyle(bsClear); c.Rectangle(10, 20, 130, 90); }},
        {"rectangle, dotted outline", [=](TCanvas& c) { pen(c, 1, psDot, pmXor); c.Brush.SetStyle(bsClear); c.Rectangle(10, 20, 130, 90); }},
        {"rectangle, wide outline", [=](TCanvas& c) { pen(c, 6, psSolid, pmCopy); c.Brush.SetStyle(bsClear); c.Rectangle(10, 20, 130, 90); }},
        {"ellipse, filled", [=](TCanvas& c) { pen(c, 1, psSolid, pmCopy); c.Ellipse(5, 5, 150, 115); }},
        {"ellipse, outline", [=](TCanvas& c) { pen(c, 1, psSolid, pmXor); c.Brush.SetStyle(bsClear); c.Ellipse(5, 5, 150, 115); }},
        {"ellipse, dashed outline", [=](TCanvas& c) { pen(c, 1, psDash, pmCopy); c.Brush.SetStyle(bsClear); c.Ellipse(5, 5, 150, 115); }},
        {"ellipse, wide outline", [=](TCanvas& c) { pen(c, 7, psSolid, pmCopy); c.Brush.SetStyle(bsClear); c.Ellipse(5, 5, 150, 115); }},
        {"ellipse, no pen", [=](TCanvas& c) { pen(c, 1, psClear, pmCopy); c.Ellipse(-40, 30, 100, 200); }},
        {"round rectangle", [=](TCanvas& c) { pen(c, 1, psSolid, pmCopy); c.Brush.SetStyle(bsClear); c.RoundRect(10, 10, 150, 110, 40, 30); }},
        {"arc", [=](TCanvas& c) { pen(c, 1, psSolid, pmCopy); c.Arc(10, 10, 150, 110, 150, 60, 80, 0); }},
        {"arc, dotted", [=](TCanvas& c) { pen(c, 1, psDot, pmCopy); c.Arc(10, 10, 150, 110, 150, 60, 80, 0); }},
        {"arc, wide", [=](TCanvas& c) { pen(c, 5, psSolid, pmCopy); c.Arc(10, 10, 150, 110, 150, 60, 80, 0); }},
        {"polygon, filled", [=](TCanvas& c) { pen(c, 1, psSolid, pmCopy); c.Polygon({{10, 10}, {150, 30}, {30, 110}}); }},
        {"polygon, outline", [=](TCanvas& c) { pen(c, 1, psSolid, pmCopy); c.Brush.SetStyle(bsClear); c.Polygon({{10, 10}, {150, 30}, {30, 110}}); }},
        {"polygon, dotted", [=](TCanvas& c) { pen(c, 1, psDot, pmCopy); c.Brush.SetStyle(bsClear); c.Polygon({{10, 10}, {150, 30}, {30, 110}}); }},
        {"polygon, wide", [=](TCanvas& c) { pen(c, 5, psSolid, pmCopy); c.Polygon({{10, 10}, {150, 30}, {30, 110}}); }},
        {"fill rectangle", [=](TCanvas& c) { c.Brush.SetColor(clBlue); c.FillRect(Rect(-5, 30, 60, 200)); }},
        {"flood fill", [=](TCanvas& c) {
             c.Brush.SetColor(clWhite);
             c.FillRect(Rect(0, 0, kW, kH));
             pen(c, 1, psSolid, pmCopy);
             c.Brush.SetStyle(bsClear);
             c.Ellipse(20, 20, 140, 100);
             c.Brush.SetStyle(bsSolid);
             c.Brush.SetColor(clLime);
             c.FloodFill(80, 60, clWhite, fsSurface);
         }},
        {"pixel", [=](TCanvas& c) { c.SetPixel(7, 9, clYellow); }},
        {"focus rectangle", [=](TCanvas& c) { c.DrawFocusRect(Rect(12, 8, 140, 100)); }},
        {"focus rectangle, across the edge", [=](TCanvas& c) { c.DrawFocusRect(Rect(-12, 30, 100, 300)); }},
        {"text", [=](TCanvas& c) { c.Brush.SetColor(clAqua); c.TextOut(20, 30, "Changes"); }},
        {"draw a bitmap", [=](TCanvas& c) {
             TBitmap b;
             b.SetSize(40, 30);
             b.Canvas().Brush.SetColor(clNavy);
             b.Canvas().FillRect(Rect(0, 0, 40, 30));
             c.Draw(100, 70, b);
         }},
        {"copy a rectangle", [=](TCanvas& c) {
             TBitmap b;
             b.SetSize(20, 20);
             c.CopyRect(Rect(10, 10, 70, 50), b.Canvas(), Rect(0, 0, 20, 20));
         }},
    };
}

// Every changed pixel lies in what the operation reported, with the canvas clipped or not;
// each report is a well-formed region within the clip.
TEST(ChangeRegion, EveryOperationReportsEveryPixelItChanged) {
    const TRect clips[] = {{0, 0, kW, kH}, {5, 5, 121, 83}};
    for (const OperationCase& oc : Operations()) {
        for (const TRect& clip : clips) {
            SCOPED_TRACE(std::string(oc.name) + (clip.Left ? ", clipped" : ""));
            TBitmap bmp;
            bmp.SetSize(kW, kH);
            FillNoise(bmp, 11);
            const Outcome out = RunOperation(bmp, [&](TCanvas& c) {
                if (clip.Left) c.SetClipRect(clip);
                oc.op(c);
            });
            EXPECT_GT(out.changed, 0) << "the case draws nothing";
            EXPECT_EQ(out.outside, 0) << "first changed pixel outside the reports: " << out.firstOutside;
            for (const TChangeRegion& r : out.reports) ExpectWellFormed(r, clip);
        }
    }
}

// The smallest figures on a white surface, each pixel hit changing: the region is exactly
// what was drawn.
TEST(ChangeRegion, FocusRectangleReportsItsFourEdges) {
    TBitmap bmp;
    bmp.SetSize(kW, kH);
    const Outcome out = RunOperation(bmp, [](TCanvas& c) { c.DrawFocusRect(Rect(10, 20, 110, 70)); });
    ASSERT_EQ(out.reports.size(), 1u);
    EXPECT_EQ(Describe(out.reports[0]), "(10,20,110,21)(10,21,11,69)(109,21,110,69)(10,69,110,70)");
}

TEST(ChangeRegion, ClippedFocusRectangleReportsTheVisibleEdges) {
    TBitmap bmp;
    bmp.SetSize(kW, kH);
    const Outcome out = RunOperation(bmp, [](TCanvas& c) { c.DrawFocusRect(Rect(-10, 20, 110, 500)); });
    ASSERT_EQ(out.reports.size(), 1u);
    EXPECT_EQ(Describe(out.reports[0]), "(0,20,110,21)(109,21,110,120)");
}

TEST(ChangeRegion, HorizontalAndVerticalLinesReportTheirPixelsOnly) {
    struct Case {
        TPoint a, b;
        const char* expected;
    };
    const Case cases[] = {
        {{5, 7}, {150, 7}, "(5,7,150,8)"},
        {{150, 7}, {5, 7}, "(6,7,151,8)"},
        {{9, 3}, {9, 100}, "(9,3,10,100)"},   // bands one under the other make one rectangle
        {{9, 100}, {9, 3}, "(9,4,10,101)"},
    };
    for (const Case& c : cases) {
        TBitmap bmp;
        bmp.SetSize(kW, kH);
        const Outcome out = RunOperation(bmp, [&](TCanvas& cv) { cv.MoveTo(c.a.X, c.a.Y); cv.LineTo(c.b.X, c.b.Y); });
        ASSERT_EQ(out.reports.size(), 1u);
        EXPECT_EQ(Describe(out.reports[0]), c.expected);
    }
}

// Lines (seeded random, in every direction, many across the edge) and frames: the region's
// area is at most a band's height of rows times the pixels that changed. Each band holds one
// rectangle per line at most, a run of pixels one per column (or row) and at most a band high.
TEST(ChangeRegion, LinesAndFramesReportLittleMoreThanTheyChange) {
    constexpr int64_t kFactor = raster::ChangeBands::kBandRows;
    std::mt19937 rng(2024);
    std::uniform_int_distribution<int> xs(-40, kW + 40), ys(-40, kH + 40), widths(1, 3);
    for (int i = 0; i < 400; ++i) {
        const TPoint a{xs(rng), ys(rng)}, b{xs(rng), ys(rng)};
        const int width = i % 4 == 0 ? widths(rng) : 1;
        TBitmap bmp;
        bmp.SetSize(kW, kH);
        const Outcome out = RunOperation(bmp, [&](TCanvas& c) {
            c.Pen.SetWidth(width);
            c.MoveTo(a.X, a.Y);
            c.LineTo(b.X, b.Y);
        });
        if (out.changed == 0) continue;
        ASSERT_EQ(out.reports.size(), 1u);
        EXPECT_LE(out.reports[0].Area(), kFactor * out.changed)
            << "(" << a.X << "," << a.Y << ")-(" << b.X << "," << b.Y << ") width " << width << ": "
            << Describe(out.reports[0]);
    }
    const std::function<void(TCanvas&)> frames[] = {
        [](TCanvas& c) { c.DrawFocusRect(Rect(3, 4, 150, 110)); },
        [](TCanvas& c) { c.Brush.SetStyle(bsClear); c.Rectangle(3, 4, 150, 110); },
        [](TCanvas& c) { c.Brush.SetStyle(bsClear); c.Ellipse(3, 4, 150, 110); },
        [](TCanvas& c) { c.Brush.SetStyle(bsClear); c.RoundRect(3, 4, 150, 110, 30, 30); },
        [](TCanvas& c) { c.Brush.SetStyle(bsClear); c.Polygon({{3, 60}, {80, 4}, {150, 60}, {80, 110}}); },
    };
    for (size_t i = 0; i < std::size(frames); ++i) {
        TBitmap bmp;
        bmp.SetSize(kW, kH);
        const Outcome out = RunOperation(bmp, frames[i]);
        ASSERT_EQ(out.reports.size(), 1u);
        // The focus rectangle inverts every other pixel of its edges.
        const int64_t hit = i == 0 ? 2 * out.changed : out.changed;
        EXPECT_LE(out.reports[0].Area(), kFactor * hit) << "frame " << i << ": " << Describe(out.reports[0]);
    }
}

// Gathering into bands: spans in one band closer than the gap join, farther ones stay apart,
// and a range continued with the same columns in the band below extends its rectangle.
TEST(ChangeRegion, BandsJoinNearRangesAndContinueSameColumns) {
    raster::ChangeBands bands;
    bands.AddSpan(1, 10, 20);
    bands.AddSpan(2, 22, 30);   // two columns apart: joins
    bands.AddSpan(2, 60, 70);   // far: a rectangle of its own
    for (int y = 3; y < 24; ++y) bands.AddSpan(y, 60, 70);
    EXPECT_EQ(Describe(bands.TakeRegion()), "(10,1,30,3)(60,2,70,24)");
    EXPECT_TRUE(bands.Empty());
}

// A segment's pixels added band by band at once make the same region as the same pixels
// added one by one: seeded segments in every direction, short ones crossing a few bands, long
// ones crossing many, ones too long for 64-bit products, each whole and cut at both ends.
TEST(ChangeRegion, SegmentBandsHoldExactlyTheSegmentsPixels) {
    std::mt19937 rng(77);
    std::uniform_int_distribution<int64_t> lengths(1, 60), longLengths(61, 2000), coords(0, 3000);
    for (int i = 0; i < 3000; ++i) {
        raster::MajorWalk w;
        const int kind = i % 3;
        w.major = kind == 0 ? lengths(rng) : kind == 1 ? longLengths(rng) : (int64_t(1) << 31) + int64_t(rng());
        w.minor = std::uniform_int_distribution<int64_t>(0, w.major)(rng);
        const bool xMajor = rng() % 2 == 0;
        const int sMajor = rng() % 2 ? 1 : -1, sMinor = rng() % 2 ? 1 : -1;
        w.bias = (w.minor > 0 && sMinor > 0) ? 1 : 0;
        // Huge walks are seen through a window of a few thousand pixels, starting far away.
        const int64_t span = std::min<int64_t>(w.major, 3000);
        int64_t ks = 0, ke = w.major;
        if (kind == 2 || i % 4 == 1) {
            ks = std::uniform_int_distribution<int64_t>(0, w.major - 1)(rng);
            ke = std::min(w.major, ks + std::uniform_int_distribution<int64_t>(1, span)(rng));
        }
        if (kind == 2 && i % 2 == 0) ke = w.major, ks = std::max<int64_t>(0, w.major - span);
        int64_t rs, es;
        w.At(ks, rs, es);
        // Start the walk where its window lies on rows and columns from 0 to a few thousand.
        const int64_t c0 = sMajor > 0 ? coords(rng) - ks : coords(rng) + ke;
        const int64_t m0 = sMinor > 0 ? coords(rng) - rs : coords(rng) + rs + 3000;
        // A segment alone keeps its rectangles as it walks; one with a span added after it,
        // or before it, goes through the bands' table.
        raster::ChangeBands together, alone, spanAfter, spanBefore;
        together.AddSegment(w, xMajor, c0, m0, sMajor, sMinor, ks, ke);
        int64_t rf, ef;
        w.At(ks, rf, ef);
        const int64_t cf = c0 + sMajor * ks, mf = m0 + sMinor * rf;
        const int32_t spanY = static_cast<int32_t>(xMajor ? mf : cf), spanX = static_cast<int32_t>(xMajor ? cf : mf) + 3;
        spanAfter.AddSegment(w, xMajor, c0, m0, sMajor, sMinor, ks, ke);
        spanAfter.AddSpan(spanY, spanX, spanX + 40);
        spanBefore.AddSpan(spanY, spanX, spanX + 40);
        spanBefore.AddSegment(w, xMajor, c0, m0, sMajor, sMinor, ks, ke);
        for (int64_t k = ks; k < ke; ++k) {
            int64_t r, e;
            w.At(k, r, e);
            const int64_t c = c0 + sMajor * k, m = m0 + sMinor * r;
            const int32_t x = static_cast<int32_t>(xMajor ? c : m), y = static_cast<int32_t>(xMajor ? m : c);
            alone.AddSpan(y, x, x + 1);
        }
        const std::string where = "major " + std::to_string(w.major) + " minor " + std::to_string(w.minor) +
                                  (xMajor ? " x" : " y") + " major, steps " + std::to_string(sMajor) + " " +
                                  std::to_string(sMinor) + ", pixels " + std::to_string(ks) + " to " + std::to_string(ke);
        const TChangeRegion region = together.TakeRegion();
        ASSERT_EQ(Describe(region), Describe(alone.TakeRegion())) << where;
        ASSERT_EQ(region.Bounds(), TChangeRegion(std::vector<TRect>(region.begin(), region.end())).Bounds()) << where;
        alone.AddSpan(spanY, spanX, spanX + 40);
        for (int64_t k = ks; k < ke; ++k) {
            int64_t r, e;
            w.At(k, r, e);
            const int64_t c = c0 + sMajor * k, m = m0 + sMinor * r;
            const int32_t x = static_cast<int32_t>(xMajor ? c : m), y = static_cast<int32_t>(xMajor ? m : c);
            alone.AddSpan(y, x, x + 1);
        }
        const std::string withSpan = Describe(alone.TakeRegion());
        ASSERT_EQ(Describe(spanAfter.TakeRegion()), withSpan) << where << ", a span after";
        ASSERT_EQ(Describe(spanBefore.TakeRegion()), withSpan) << where << ", a span before";
    }
}

// Ranges gather per band whatever the order they come in (a closed outline comes down one
// side and up the other): the same spans and boxes in three orders make one region, which
// holds every pixel added and is well formed.
TEST(ChangeRegion, BandsDoNotDependOnTheOrderOfAdding) {
    struct Box {
        int32_t x0, y0, x1, y1;
    };
    std::mt19937 rng(5);
    std::uniform_int_distribution<int32_t> xs(0, 300), ys(0, 200), sizes(1, 12);
    for (int round = 0; round < 50; ++round) {
        std::vector<Box> boxes(static_cast<size_t>(5 + round * 3));
        for (Box& b : boxes) {
            b.x0 = xs(rng);
            b.y0 = ys(rng);
            b.x1 = b.x0 + sizes(rng);
            b.y1 = b.y0 + (rng() % 3 == 0 ? sizes(rng) : 1);
        }
        auto gather = [&](const std::vector<Box>& order) {
            raster::ChangeBands bands;
            for (const Box& b : order) {
                if (b.y1 == b.y0 + 1) bands.AddSpan(b.y0, b.x0, b.x1);
                else bands.AddBox(b.x0, b.y0, b.x1, b.y1);
            }
            return bands.TakeRegion();
        };
        const TChangeRegion forward = gather(boxes);
        std::vector<Box> order = boxes;
        std::reverse(order.begin(), order.end());
        EXPECT_EQ(Describe(gather(order)), Describe(forward)) << "round " << round;
        std::shuffle(order.begin(), order.end(), rng);
        EXPECT_EQ(Describe(gather(order)), Describe(forward)) << "round " << round;
        ExpectWellFormed(forward, {0, 0, 400, 300});
        for (const Box& b : boxes)
            for (int32_t y = b.y0; y < b.y1; ++y)
                for (int32_t x = b.x0; x < b.x1; ++x) ASSERT_TRUE(forward.Contains(x, y)) << x << "," << y;
    }
}

// Gatherings reuse their storage: one under way while another starts keeps its own, one
// dropped without taking its region leaves nothing for the next, and rows far beyond those
// gathered before are taken in.
TEST(ChangeRegion, GatheringsStayApart) {
    {
        raster::ChangeBands dropped;
        dropped.AddSpan(3, 10, 20);
    }
    raster::ChangeBands outer;
    outer.AddSpan(5, 10, 20);
    {
        raster::ChangeBands inner;
        inner.AddSpan(6, 100, 120);
        inner.AddBox(200, 9000, 210, 9003);
        EXPECT_EQ(Describe(inner.TakeRegion()), "(100,6,120,7)(200,9000,210,9003)");
    }
    outer.AddSpan(7, 12, 30);
    EXPECT_EQ(Describe(outer.TakeRegion()), "(10,5,30,8)");
    raster::ChangeBands next;
    next.AddSpan(4000, 1, 2);
    next.AddSpan(0, 1, 2);
    EXPECT_EQ(Describe(next.TakeRegion()), "(1,0,2,1)(1,4000,2,4001)");
    // Many ranges in many bands, every one apart, right to left; then a small gathering.
    {
        raster::ChangeBands many;
        for (int32_t band = 0; band < 420; ++band)
            for (int32_t j = 40; j-- > 0;) many.AddSpan(band * raster::ChangeBands::kBandRows + j % 3, 10 * j, 10 * j + 2);
        const TChangeRegion region = many.TakeRegion();
        EXPECT_EQ(region.Count(), 420 * 40);
        EXPECT_EQ(region.Area(), 420 * 40 * 2);
        EXPECT_TRUE(std::is_sorted(region.begin(), region.end(), [](const TRect& a, const TRect& b) {
            return a.Top != b.Top ? a.Top < b.Top : a.Left < b.Left;
        }));
    }
    raster::ChangeBands after;
    after.AddBox(5, 7, 9, 17);
    EXPECT_EQ(Describe(after.TakeRegion()), "(5,7,9,17)");
}

TEST(ChangeRegion, ClipToKeepsThePartsInside) {
    TChangeRegion r;
    r.Append({0, 0, 50, 1});
    r.Append({0, 1, 1, 30});
    r.Append({49, 1, 50, 30});
    r.Append({0, 30, 50, 31});
    r.ClipTo({10, 0, 60, 20});
    EXPECT_EQ(Describe(r), "(10,0,50,1)(49,1,50,20)");
    EXPECT_EQ(r.Bounds(), (TRect{10, 0, 50, 20}));
    EXPECT_EQ(r.Area(), 40 + 19);
    EXPECT_EQ(static_cast<TRect>(r), r.Bounds());
}

}  // namespace
