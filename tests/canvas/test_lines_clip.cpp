// The fast line walk against the slow reference, clipping, and coordinates across the int32 range.
#include <gtest/gtest.h>
#include <algorithm>
#include <climits>
#include <random>
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/internal/Stroke.h"
#include "tests/canvas/test_lines_support.h"
#include "tests/canvas/test_work_count.h"

namespace {

struct PenSetup {
    TPenStyle style;
    int width;
    TPenMode mode;
    TColor pen;
    bool solidBrush;
    TColor brush;
};

PenSetup RandomPen(std::mt19937& rng, bool allowWide) {
    const TPenStyle styles[] = {psSolid, psDash, psDot, psDashDot, psDashDotDot, psInsideFrame};
    const TPenMode modes[] = {pmCopy, pmXor, pmNot};
    PenSetup p;
    p.style = styles[rng() % 6];
    p.width = allowWide && rng() % 3 == 0 ? 2 + static_cast<int>(rng() % 6) : static_cast<int>(rng() % 2);
    p.mode = modes[rng() % 3];
    p.pen = static_cast<TColor>(rng() & 0xFFFFFF);
    p.solidBrush = rng() % 2 == 0;
    p.brush = static_cast<TColor>(rng() & 0xFFFFFF);
    return p;
}

void Apply(TCanvas& c, const PenSetup& p) {
    c.Pen.SetStyle(p.style);
    c.Pen.SetWidth(p.width);
    c.Pen.SetMode(p.mode);
    c.Pen.SetColor(p.pen);
    c.Brush.SetColor(p.brush);
    if (!p.solidBrush) c.Brush.SetStyle(bsClear);
}

void Noise(TBitmap& bmp, uint32_t seed) {
    std::mt19937 rng(seed);
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x) bmp.ScanLine(y)[x] = PixelOf(static_cast<TColor>(rng() & 0xFFFFFF));
}

std::string Explain(const PenSetup& p, const std::vector<TPoint>& path) {
    std::ostringstream out;
    out << "style " << p.style << " width " << p.width << " mode " << p.mode << " brush "
        << (p.solidBrush ? "solid" : "clear") << " path " << linetest::Describe(path);
    return out.str();
}

TEST(LineWalk, MatchesTheReferenceOnRandomPolylines) {
    std::mt19937 rng(2024);
    std::uniform_int_distribution<int> cx(-30, 100), cy(-30, 80), len(2, 6);
    for (int i = 0; i < 600; ++i) {
        const PenSetup pen = RandomPen(rng, false);
        std::vector<TPoint> path;
        for (int k = len(rng); k > 0; --k) path.push_back({cx(rng), cy(rng)});
        const bool clipped = i % 4 == 0;
        TBitmap fast, ref;
        for (TBitmap* bmp : {&fast, &ref}) {
            bmp->SetSize(64, 48);
            Noise(*bmp, static_cast<uint32_t>(i));
            Apply(bmp->Canvas(), pen);
            if (clipped) bmp->Canvas().SetClipRect(Rect(7, 5, 50, 41));
        }
        fast.Canvas().Polyline(path);
        linetest::RefThinStroke(ref.Canvas(), path);
        ASSERT_EQ(linetest::FirstDifference(fast.Surface(), ref.Surface()), "") << Explain(pen, path);
    }
}

TEST(LineWalk, EverySlopeAndRunLengthMatchesTheReference) {
    // Segments chosen by the number of pixels per row (or column) they run, from one to whole
    // lines, in all eight directions, starting anywhere on or just off a surface wide enough
    // for long runs; several per picture, each drawn on its own as programs do.
    std::mt19937 rng(5150);
    const PenSetup pens[] = {
        {psSolid, 1, pmCopy, clRed, true, clBlue},  {psSolid, 0, pmXor, clLime, true, clBlue},
        {psSolid, 1, pmNot, clRed, false, clBlue},  {psDot, 1, pmCopy, clRed, true, clYellow},
        {psDash, 1, pmXor, clAqua, false, clBlue},  {psDashDot, 1, pmCopy, clNavy, false, clBlue},
    };
    const int W = 260, H = 90;
    std::uniform_int_distribution<int> px(-12, W + 11), py(-12, H + 11), perRun(1, 40), rows(0, 12);
    for (int i = 0; i < 480; ++i) {
        const PenSetup& pen = pens[i % 6 == 0 || i % 6 == 5 ? 0 : i % 6];
        std::vector<std::vector<TPoint>> segments;
        for (int k = 0; k < 8; ++k) {
            // minor steps, each about `run` pixels along the major axis, plus a remainder.
            const int minor = rows(rng), run = perRun(rng);
            const int major = std::max(minor, minor * run + static_cast<int>(rng() % (run + 1)));
            const int dMajor = rng() % 2 ? major : -major, dMinor = rng() % 2 ? minor : -minor;
            const bool xMajor = rng() % 3 != 0;
            const TPoint a{px(rng), py(rng)};
            const TPoint b{a.X + (xMajor ? dMajor : dMinor), a.Y + (xMajor ? dMinor : dMajor)};
            segments.push_back({a, b});
        }
        TBitmap fast, ref;
        for (TBitmap* bmp : {&fast, &ref}) {
            bmp->SetSize(W, H);
            Noise(*bmp, static_cast<uint32_t>(i));
            Apply(bmp->Canvas(), pen);
        }
        for (const std::vector<TPoint>& g : segments) {
            fast.Canvas().MoveTo(g[0].X, g[0].Y);
            fast.Canvas().LineTo(g[1].X, g[1].Y);
            linetest::RefThinStroke(ref.Canvas(), g);
        }
        std::string all;
        for (const std::vector<TPoint>& g : segments) all += linetest::Describe(g) + "| ";
        ASSERT_EQ(linetest::FirstDifference(fast.Surface(), ref.Surface()), "") << Explain(pen, {}) << all;
    }
}

TEST(LineWalk, VeryLongShallowLinesMatchTheReferenceWhereVisible) {
    // Lines of up to 2^31 pixels with a few to forty pixels a row, passing through the
    // surface: only their visible stretch is walked, its runs counted in 32 bits, in 64, or
    // (past 2^30 pixels) left to the pixel-by-pixel loop.
    const int64_t lengths[] = {int64_t(1) << 20, (int64_t(1) << 29) + 7, (int64_t(1) << 30) - 3,
                               (int64_t(1) << 30) + 5, (int64_t(1) << 31) - 9};
    const int perRow[] = {2, 3, 5, 11, 17, 40};
    for (int64_t major : lengths)
        for (int q : perRow)
            for (int dir : {1, -1}) {
                const int64_t minor = major / q + (major % 7);
                // Centred on a point of the surface, so that the middle of the line shows.
                const int64_t x0 = 100 - dir * (major / 2), y0 = 30 - minor / 2;
                const std::vector<TPoint> path{{static_cast<int32_t>(x0), static_cast<int32_t>(y0)},
                                               {static_cast<int32_t>(x0 + dir * major), static_cast<int32_t>(y0 + minor)}};
                TBitmap fast, ref;
                for (TBitmap* bmp : {&fast, &ref}) {
                    bmp->SetSize(200, 60);
                    Apply(bmp->Canvas(), {psSolid, 1, pmCopy, clRed, true, clBlue});
                }
                fast.Canvas().Polyline(path);
                linetest::RefThinStroke(ref.Canvas(), path);
                ASSERT_EQ(linetest::FirstDifference(fast.Surface(), ref.Surface()), "") << linetest::Describe(path);
                bool drawn = false;
                for (int y = 0; y < 60 && !drawn; ++y)
                    for (int x = 0; x < 200 && !drawn; ++x) drawn = fast.Canvas().Pixel(x, y) == clRed;
                EXPECT_TRUE(drawn) << linetest::Describe(path);
            }
}

TEST(LineWalk, LongRowRunsKeepThePatternInBothDirections) {
    // Nearly level lines paint long runs of one row at a time; the pattern must run on through
    // them from any starting position, rightwards and leftwards, clipped or not.
    const TPenStyle styles[] = {psDot, psDash, psDashDot, psDashDotDot};
    for (TPenStyle style : styles)
        for (int lead = 0; lead < 25; lead += 4)
            for (int dir : {1, -1})
                for (int rise : {0, 1, 3}) {
                    const int x0 = dir > 0 ? -7 : 150, x1 = dir > 0 ? 150 : -7;
                    const std::vector<TPoint> path{{x0, 5 - lead}, {x0, 5}, {x1, 5 + rise}};
                    TBitmap fast, ref;
                    for (TBitmap* bmp : {&fast, &ref}) {
                        bmp->SetSize(140, 10);
                        Noise(*bmp, 1);
                        Apply(bmp->Canvas(), {style, 1, pmXor, clRed, true, clBlue});
                    }
                    fast.Canvas().Polyline(path);
                    linetest::RefThinStroke(ref.Canvas(), path);
                    ASSERT_EQ(linetest::FirstDifference(fast.Surface(), ref.Surface()), "")
                        << "style " << style << " " << linetest::Describe(path);
                }
}

TEST(LineWalk, DashedRowRunsOfEveryLengthMatchTheReference) {
    // Shallow lines of every run length a dash pattern's row runs are written in (two or three
    // pixels a row, up to fifteen, sixteen and more, longer than half of the pattern row's
    // reach), from every phase, in all four directions, longer than the reach of the pattern
    // row (2048 pixels) so that a line takes it in several stretches, some leaving the surface.
    const int W = 2300, H = 1200;
    const PenSetup pens[] = {
        {psDot, 1, pmCopy, clRed, true, clYellow},     {psDash, 1, pmCopy, clNavy, true, clLime},
        {psDashDot, 1, pmCopy, clAqua, true, clBlue},  {psDashDotDot, 1, pmCopy, clRed, true, clBlack},
        {psDot, 1, pmCopy, clBlue, false, clRed},      {psDashDotDot, 1, pmCopy, clLime, false, clRed},
    };
    const double perRow[] = {2.0, 2.5, 3.0, 3.7, 4.0, 5.5, 7.9, 8.0, 11.3, 15.9, 16.0, 17.5, 40.0, 1100.0};
    std::mt19937 rng(77);
    TBitmap noise, fast, ref;
    for (TBitmap* bmp : {&noise, &fast, &ref}) bmp->SetSize(W, H);
    Noise(noise, 7);
    for (const PenSetup& pen : pens)
        for (const double q : perRow) {
            for (TBitmap* bmp : {&fast, &ref}) {
                for (int y = 0; y < H; ++y) std::copy_n(noise.ScanLine(y), W, bmp->ScanLine(y));
                Apply(bmp->Canvas(), pen);
            }
            std::vector<std::vector<TPoint>> paths;
            for (int dir : {1, -1})
                for (int down : {1, -1})
                    for (int lead = 0; lead < 24; lead += 5) {
                        const int major = 2150 + static_cast<int>(rng() % 200);
                        const int minor = static_cast<int>(major / q);
                        const int x0 = dir > 0 ? static_cast<int>(rng() % 120) - 20 : W + 20 - static_cast<int>(rng() % 120);
                        const int y0 = down > 0 ? static_cast<int>(rng() % 60) : H - 1 - static_cast<int>(rng() % 60);
                        // A lead-in along y moves the pattern's phase where the line starts.
                        paths.push_back({{x0, y0 - down * lead}, {x0, y0}, {x0 + dir * major, y0 + down * minor}});
                    }
            for (const std::vector<TPoint>& path : paths) {
                fast.Canvas().Polyline(path);
                linetest::RefThinStroke(ref.Canvas(), path);
            }
            ASSERT_EQ(linetest::FirstDifference(fast.Surface(), ref.Surface()), "") << Explain(pen, {}) << " q " << q;
        }
}

TEST(LineWalk, ClosedPathsAndPlottedPixelsFollowThePattern) {
    // StrokePath closing the path, and the pixel-by-pixel plotter used for curved outlines,
    // both run the pattern on from pixel to pixel.
    TBitmap fast, ref, plotted;
    const std::vector<TPoint> path{{3, 3}, {40, 8}, {20, 30}};
    for (TBitmap* bmp : {&fast, &ref, &plotted}) {
        bmp->SetSize(48, 36);
        bmp->Canvas().Pen.SetStyle(psDashDotDot);
        bmp->Canvas().Pen.SetMode(pmXor);
        bmp->Canvas().Brush.SetColor(clRed);
    }
    raster::StrokePath(fast.Canvas(), path.data(), 3, true);
    linetest::RefThinStroke(ref.Canvas(), path, true);
    EXPECT_EQ(linetest::FirstDifference(fast.Surface(), ref.Surface()), "");

    // Pixels handed over one by one, in order, match a walked line and a plotter skipped on.
    raster::PenPlotter plotter(plotted.Canvas());
    for (int x = 0; x < 48; ++x) plotter.Plot(x, 20);
    for (int x = -5; x < 0; ++x) plotter.Plot(x, 20);  // clipped pixels still advance the pattern
    for (int x = 0; x < 48; ++x) plotter.Plot(x, 21);
    TBitmap walked;
    walked.SetSize(48, 36);
    walked.Canvas().Pen.SetStyle(psDashDotDot);
    walked.Canvas().Pen.SetMode(pmXor);
    walked.Canvas().Brush.SetColor(clRed);
    walked.Canvas().Polyline({{0, 20}, {48, 20}});
    raster::PenPlotter rest(walked.Canvas());
    for (int k = 0; k < 48 + 5; ++k) rest.Plot(-1, -1);  // skip the pattern to where row 21 starts
    for (int x = 0; x < 48; ++x) rest.Plot(x, 21);
    EXPECT_EQ(linetest::FirstDifference(plotted.Surface(), walked.Surface()), "");
    EXPECT_EQ(plotter.Bounds(), Rect(0, 20, 48, 22));
}

// A window of a big picture drawn on its own: a small surface showing the region at (ox, oy)
// of a big one, with every line moved by (-ox, -oy), must match that region pixel for pixel;
// so must the big surface drawn with a clip rectangle, which must leave the rest alone.
TEST(Clipping, ClippedLinesHitExactlyTheUnclippedPixels) {
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> cx(-40, 340), cy(-40, 240), len(2, 5);
    const int ox = 120, oy = 70, w = 60, h = 40;
    for (int i = 0; i < 300; ++i) {
        const PenSetup pen = RandomPen(rng, true);
        std::vector<TPoint> path, moved;
        for (int k = len(rng); k > 0; --k) path.push_back({cx(rng), cy(rng)});
        for (const TPoint& p : path) moved.push_back({p.X - ox, p.Y - oy});
        TBitmap big, window, clipped;
        big.SetSize(300, 200);
        clipped.SetSize(300, 200);
        window.SetSize(w, h);
        for (TBitmap* bmp : {&big, &window, &clipped}) Apply(bmp->Canvas(), pen);
        clipped.Canvas().SetClipRect(Rect(ox, oy, ox + w, oy + h));
        big.Canvas().Polyline(path);
        clipped.Canvas().Polyline(path);
        window.Canvas().Polyline(moved);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x) {
                const bool inside = x >= ox && x < ox + w && y >= oy && y < oy + h;
                const TColor expect = inside ? big.Canvas().Pixel(x, y) : clWhite;
                ASSERT_EQ(clipped.Canvas().Pixel(x, y), expect) << x << "," << y << " " << Explain(pen, path);
                if (inside) {
                    ASSERT_EQ(window.Canvas().Pixel(x - ox, y - oy), expect) << x << "," << y << " " << Explain(pen, path);
                }
            }
    }
}

TEST(Clipping, CoordinatesAcrossTheWholeIntRange) {
    // Segments between points anywhere in the int32 range, or a mix of far and near points,
    // against the reference worked out column by column over the visible window only.
    std::mt19937 rng(31337);
    std::uniform_int_distribution<int32_t> any(INT32_MIN, INT32_MAX), near(-20, 90);
    const int32_t edges[] = {INT32_MIN, INT32_MIN + 1, -1, 0, 1, INT32_MAX - 1, INT32_MAX};
    for (int i = 0; i < 2000; ++i) {
        auto pick = [&]() -> int32_t {
            switch (rng() % 3) {
                case 0: return any(rng);
                case 1: return near(rng);
                default: return edges[rng() % 7];
            }
        };
        std::vector<TPoint> path{{pick(), pick()}, {pick(), pick()}, {pick(), pick()}};
        PenSetup pen = RandomPen(rng, false);
        TBitmap fast, ref;
        for (TBitmap* bmp : {&fast, &ref}) {
            bmp->SetSize(64, 48);
            Apply(bmp->Canvas(), pen);
        }
        fast.Canvas().Polyline(path);
        linetest::RefThinStroke(ref.Canvas(), path);
        ASSERT_EQ(linetest::FirstDifference(fast.Surface(), ref.Surface()), "") << Explain(pen, path);
    }
}

TEST(Clipping, TheFarDiagonalIsTheVisibleDiagonal) {
    TBitmap bmp;
    bmp.SetSize(64, 48);
    std::vector<TRect> changes;
    bmp.Canvas().OnChange = [&](const TRect& r) { changes.push_back(r); };
    bmp.Canvas().MoveTo(-999999, -999999);
    const worktest::WorkDone work;
    bmp.Canvas().LineTo(999999, 999999);
    // The walk covers the 48 visible pixels of the two million, nothing more.
    EXPECT_EQ(work.Walked(), 48u);
    EXPECT_EQ(work.Spans(), 0u);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(bmp.Canvas().Pixel(x, y), x == y ? clBlack : clWhite) << x << "," << y;
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], Rect(0, 0, 48, 48));
}

}  // namespace
