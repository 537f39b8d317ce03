// Pens whose pattern has positions that change nothing (a black XOR pen, gaps left alone):
// only the other positions are walked, so the pixels they hit, the pattern's run across
// segments and the reported change must still be exactly those of the plain walk.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <random>
#include "toolkit/canvas/Bitmap.h"
#include "tests/canvas/test_lines_support.h"

namespace {

void Noise(TBitmap& bmp, uint32_t seed) {
    std::mt19937 rng(seed);
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x) bmp.ScanLine(y)[x] = PixelOf(static_cast<TColor>(rng() & 0xFFFFFF));
}

struct SkipPen {
    TPenStyle style;
    TPenMode mode;
    TColor pen;
    bool solidBrush;
    TColor brush;
};

// The pixels a solid copy pen hits along the same path, as their bounding box.
TRect PathBox(const std::vector<TPoint>& path, int w, int h, const TRect* clip) {
    TBitmap bmp;
    bmp.SetSize(w, h);
    if (clip) bmp.Canvas().SetClipRect(*clip);
    linetest::RefThinStroke(bmp.Canvas(), path);
    TRect box{};
    bool any = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (bmp.Canvas().Pixel(x, y) != clWhite) {
                if (!any) box = Rect(x, y, x + 1, y + 1);
                box = Rect(std::min(box.Left, x), std::min(box.Top, y), std::max<int>(box.Right, x + 1),
                           std::max<int>(box.Bottom, y + 1));
                any = true;
            }
    return box;
}

TEST(LineWalkSkip, PositionsThatChangeNothingLeaveTheRestExact) {
    // Every style, with a lead segment of each length so the pattern starts at every phase,
    // then segments of lengths around the pattern's period in all directions, lying wholly
    // inside the surface or running out of it; clipped or not.
    const SkipPen pens[] = {
        {psDot, pmXor, clBlack, true, clWhite},       // dots change nothing, gaps invert
        {psDashDot, pmXor, clBlack, true, clRed},
        {psDash, pmXor, clRed, true, clBlack},        // gaps change nothing
        {psDashDotDot, pmXor, clBlack, false, clRed}, // nothing changes at all
        {psDot, pmCopy, clBlue, false, clRed},        // gaps left alone
        {psDashDotDot, pmCopy, clGreen, false, clRed},
        {psSolid, pmXor, clBlack, true, clWhite},
    };
    std::mt19937 rng(77);
    std::uniform_int_distribution<int> len(1, 60), inside(0, 63), anywhere(-40, 110);
    uint32_t seed = 0;
    for (const SkipPen& p : pens)
        for (int lead = 0; lead < 24; ++lead)
            for (int i = 0; i < 6; ++i) {
                std::vector<TPoint> path{{20, 20}, {20 + lead, 20}};
                for (int k = 0; k < 4; ++k) {
                    const TPoint from = path.back();
                    const int d = len(rng);
                    // Steep, shallow, diagonal and axis-parallel in every octant.
                    const int dx = static_cast<int>(rng() % 5) - 2, dy = static_cast<int>(rng() % 5) - 2;
                    TPoint to = Point(from.X + dx * d / 2, from.Y + dy * d / 2);
                    if (i % 3 == 2) to = Point(anywhere(rng), anywhere(rng));  // may leave the surface
                    if (i % 3 == 1) to = Point(inside(rng), inside(rng) * 3 / 4);
                    path.push_back(to);
                }
                const bool clipped = i % 2 == 1;
                const TRect clip = Rect(5, 4, 55, 40);
                TBitmap fast, ref;
                ++seed;
                for (TBitmap* bmp : {&fast, &ref}) {
                    bmp->SetSize(64, 48);
                    Noise(*bmp, seed);
                    TCanvas& c = bmp->Canvas();
                    c.Pen.SetStyle(p.style);
                    c.Pen.SetMode(p.mode);
                    c.Pen.SetColor(p.pen);
                    c.Brush.SetColor(p.brush);
                    if (!p.solidBrush) c.Brush.SetStyle(bsClear);
                    if (clipped) c.SetClipRect(clip);
                }
                std::vector<TRect> changes;
                fast.Canvas().OnChange = [&](const TRect& r) { changes.push_back(r); };
                fast.Canvas().Polyline(path);
                linetest::RefThinStroke(ref.Canvas(), path);
                ASSERT_EQ(linetest::FirstDifference(fast.Surface(), ref.Surface()), "")
                    << "style " << p.style << " mode " << p.mode << " " << linetest::Describe(path);
                // The change covers every pixel the path hits, changed or not, and no more.
                const TRect box = PathBox(path, 64, 48, clipped ? &clip : nullptr);
                if (IsRectEmpty(box)) {
                    EXPECT_TRUE(changes.empty()) << linetest::Describe(path);
                } else {
                    ASSERT_EQ(changes.size(), 1u) << linetest::Describe(path);
                    EXPECT_EQ(changes[0], box) << linetest::Describe(path);
                }
            }
}

TEST(LineWalkSkip, RandomStyledPolylinesMatchThePlainWalk) {
    // Curved outlines and rubber bands: polylines of many short chords (none to a few
    // periods, on both sides of the length where the walk changes method), styled pens in
    // XOR, copy and NOT with pens and brushes that may change nothing, clipped by a random
    // rectangle or by the surface, each against the per-pixel reference.
    const TPenStyle styles[] = {psDot, psDash, psDashDot, psDashDotDot, psSolid};
    const TPenMode modes[] = {pmXor, pmXor, pmCopy, pmNot};
    std::mt19937 rng(4242);
    std::uniform_int_distribution<int> start(-20, 100), chord(0, 80), points(2, 40), corner(0, 40);
    for (int i = 0; i < 1500; ++i) {
        const TPenStyle style = styles[rng() % 5];
        const TPenMode mode = modes[rng() % 4];
        const TColor pen = rng() % 3 == 0 ? clBlack : static_cast<TColor>(rng() & 0xFFFFFF);
        const TColor brush = rng() % 3 == 0 ? clBlack : static_cast<TColor>(rng() & 0xFFFFFF);
        const bool solidBrush = rng() % 2 == 0;
        std::vector<TPoint> path{{start(rng), start(rng)}};
        // Chords turning a little each time, as around a circle, now and then a jump.
        double angle = (rng() % 628) / 100.0;
        for (int k = points(rng); k > 0; --k) {
            angle += (static_cast<int>(rng() % 81) - 40) / 100.0;
            const int len = rng() % 8 == 0 ? chord(rng) : static_cast<int>(rng() % 30);
            path.push_back(Point(path.back().X + static_cast<int>(std::lround(len * std::cos(angle))),
                                 path.back().Y + static_cast<int>(std::lround(len * std::sin(angle)))));
        }
        const bool clipped = i % 3 == 0;
        const TRect clip = Rect(corner(rng), corner(rng) / 2, 60 + corner(rng), 40 + corner(rng) / 2);
        TBitmap fast, ref;
        for (TBitmap* bmp : {&fast, &ref}) {
            bmp->SetSize(100, 70);
            Noise(*bmp, static_cast<uint32_t>(i));
            TCanvas& c = bmp->Canvas();
            c.Pen.SetStyle(style);
            c.Pen.SetMode(mode);
            c.Pen.SetColor(pen);
            c.Brush.SetColor(brush);
            if (!solidBrush) c.Brush.SetStyle(bsClear);
            if (clipped) c.SetClipRect(clip);
        }
        fast.Canvas().Polyline(path);
        linetest::RefThinStroke(ref.Canvas(), path);
        ASSERT_EQ(linetest::FirstDifference(fast.Surface(), ref.Surface()), "")
            << "case " << i << " style " << style << " mode " << mode << " pen " << pen << " brush "
            << (solidBrush ? "solid " : "clear ") << brush << (clipped ? " clipped " : " ") << linetest::Describe(path);
    }
}

TEST(LineWalkSkip, XorTwiceRestoresWithSkippedPositions) {
    // The rubber band's pen: drawn twice over a long, a short and a closed path it leaves
    // the surface as it was, and drawn once it inverts exactly the gaps.
    TBitmap bmp, before;
    for (TBitmap* b : {&bmp, &before}) {
        b->SetSize(120, 90);
        Noise(*b, 5);
    }
    TCanvas& c = bmp.Canvas();
    c.Pen.SetStyle(psDot);
    c.Pen.SetMode(pmXor);
    c.Brush.SetColor(clWhite);
    const std::vector<TPoint> rim{{60, 10}, {85, 20}, {95, 45}, {85, 70}, {60, 80}, {35, 70}, {25, 45}, {35, 20}, {60, 10}};
    c.Polyline(rim);
    EXPECT_NE(linetest::FirstDifference(bmp.Surface(), before.Surface()), "");
    c.Polyline(rim);
    EXPECT_EQ(linetest::FirstDifference(bmp.Surface(), before.Surface()), "");

    // One horizontal draw: positions 0-2 of each six keep their pixel, 3-5 are inverted.
    c.Polyline({{0, 5}, {120, 5}});
    for (int x = 0; x < 120; ++x)
        ASSERT_EQ(bmp.ScanLine(5)[x], before.ScanLine(5)[x] ^ (x % 6 < 3 ? 0u : 0x00FFFFFFu)) << x;
}

}  // namespace
