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
