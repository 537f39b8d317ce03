// Flipping and mirroring bitmaps: pixel order, the 32-bit format, transparency, limits.
#include <gtest/gtest.h>
#include <random>
#include <vector>
#include "toolkit/ZubCommon.h"

namespace {

using Pixels = std::vector<uint32_t>;

// Six distinct raw pixels; the fourth bytes differ too, as the routines move whole values.
constexpr uint32_t a = 0xFF0000A1, b = 0x000000B2, c = 0x7F0000C3, d = 0xFF00D400, e = 0x12E50000, f = 0xFFF60000;

void Load(TBitmap& bmp, int w, int h, const Pixels& px) {
    bmp.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bmp.ScanLine(y)[x] = px[static_cast<size_t>(y * w + x)];
}

Pixels Read(const TBitmap& bmp) {
    Pixels px;
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x) px.push_back(bmp.ScanLine(y)[x]);
    return px;
}

TEST(FlipAndMirror, ReverseRowsOrColumns) {
    struct Case { const char* name; void (*routine)(TBitmap&); int w, h; Pixels out; };
    const Case cases[] = {
        // rows (a, b, c) over (d, e, f)
        {"MirrorBitmap", MirrorBitmap, 3, 2, {c, b, a, f, e, d}},
        {"FlipBitmap", FlipBitmap, 3, 2, {d, e, f, a, b, c}},
        // rows (a, b) over (c, d) over (e, f): the middle row stays
        {"MirrorBitmap", MirrorBitmap, 2, 3, {b, a, d, c, f, e}},
        {"FlipBitmap", FlipBitmap, 2, 3, {e, f, c, d, a, b}},
    };
    for (const Case& k : cases) {
        TBitmap bmp;
        Load(bmp, k.w, k.h, {a, b, c, d, e, f});
        k.routine(bmp);
        EXPECT_EQ(bmp.Width(), k.w) << k.name;
        EXPECT_EQ(bmp.Height(), k.h) << k.name;
        EXPECT_EQ(Read(bmp), k.out) << k.name << " " << k.w << "x" << k.h;
    }
}

// Every width from 1 to 70 (the vector loop and its tail), even and odd heights.
TEST(FlipBitmap, EveryRowLandsOnItsMirrorRowWhateverTheWidth) {
    std::mt19937 rng(8);
    for (int w = 1; w <= 70; ++w)
        for (int h : {1, 2, 5, 8}) {
            TBitmap bmp;
            Pixels px(static_cast<size_t>(w * h));
            for (uint32_t& p : px) p = rng();
            Load(bmp, w, h, px);
            FlipBitmap(bmp);
            Pixels want(px.size());
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) want[static_cast<size_t>(y * w + x)] = px[static_cast<size_t>((h - 1 - y) * w + x)];
            ASSERT_EQ(Read(bmp), want) << w << "x" << h;
        }
}

TEST(FlipAndMirror, TwiceRestoresEveryPixel) {
    std::mt19937 rng(7);
    for (auto [w, h] : {std::pair{37, 23}, std::pair{1, 9}, std::pair{64, 1}, std::pair{1008, 3}}) {
        TBitmap bmp;
        Pixels px(static_cast<size_t>(w * h));
        for (uint32_t& p : px) p = rng();
        Load(bmp, w, h, px);
        FlipBitmap(bmp);
        if (h > 1) {
            EXPECT_NE(Read(bmp), px) << w << "x" << h;
        }
        FlipBitmap(bmp);
        EXPECT_EQ(Read(bmp), px) << "flip twice " << w << "x" << h;
        MirrorBitmap(bmp);
        if (w > 1) {
            EXPECT_NE(Read(bmp), px) << w << "x" << h;
        }
        MirrorBitmap(bmp);
        EXPECT_EQ(Read(bmp), px) << "mirror twice " << w << "x" << h;
    }
}

TEST(FlipAndMirror, ComeBackIn32BitsWithTheSameSize) {
    for (auto routine : {FlipBitmap, MirrorBitmap}) {
        TBitmap bmp;
        bmp.SetSize(5, 3);
        bmp.SetPixelFormat(pf24bit);
        routine(bmp);
        EXPECT_EQ(bmp.PixelFormat(), pf32bit);
        EXPECT_EQ(bmp.Width(), 5);
        EXPECT_EQ(bmp.Height(), 3);
    }
}

TEST(FlipAndMirror, KeepTransparencyAndFixTheColourFromBeforeTheCall) {
    for (auto routine : {FlipBitmap, MirrorBitmap}) {
        // A transparent bitmap with a fixed colour keeps both.
        TBitmap fixed;
        Load(fixed, 3, 2, {a, b, c, d, e, f});
        fixed.SetTransparent(true);
        fixed.SetTransparentColor(0x00FF00);
        routine(fixed);
        EXPECT_TRUE(fixed.Transparent());
        EXPECT_EQ(fixed.TransparentMode(), tmFixed);
        EXPECT_EQ(fixed.TransparentColor(), 0x00FF00);

        // An opaque bitmap in automatic mode stays opaque; its colour becomes fixed at the
        // bottom-left pixel it had before the call (d), not the one it has after.
        TBitmap automatic;
        Load(automatic, 3, 2, {a, b, c, d, e, f});
        ASSERT_EQ(automatic.TransparentMode(), tmAuto);
        const TColor before = automatic.TransparentColor();
        ASSERT_EQ(before, ColorOf(d));
        routine(automatic);
        EXPECT_FALSE(automatic.Transparent());
        EXPECT_EQ(automatic.TransparentMode(), tmFixed);
        EXPECT_EQ(automatic.TransparentColor(), before);
        EXPECT_NE(ColorOf(automatic.ScanLine(1)[0]), before);

        // An automatic transparent bitmap stays transparent with the old key colour.
        TBitmap keyed;
        Load(keyed, 3, 2, {a, b, c, d, e, f});
        keyed.SetTransparent(true);
        routine(keyed);
        EXPECT_TRUE(keyed.Transparent());
        EXPECT_EQ(keyed.TransparentColor(), ColorOf(d));
    }
}

TEST(FlipAndMirror, EmptyBitmapsStayEmpty) {
    for (auto routine : {FlipBitmap, MirrorBitmap}) {
        for (auto [w, h] : {std::pair{0, 0}, std::pair{0, 4}, std::pair{4, 0}}) {
            TBitmap bmp;
            bmp.SetSize(w, h);
            routine(bmp);
            EXPECT_TRUE(bmp.Empty()) << w << "x" << h;
            EXPECT_EQ(bmp.Width(), w);
            EXPECT_EQ(bmp.Height(), h);
        }
    }
}

TEST(MirrorBitmap, RowsUpTo65536PixelsMirrorAndWiderOnesAreRangeErrors) {
    TBitmap widest;
    widest.SetSize(65536, 2);
    widest.ScanLine(1)[0] = a;
    MirrorBitmap(widest);
    EXPECT_EQ(widest.ScanLine(1)[65535], a);

    TBitmap wide;
    wide.SetSize(65537, 2);
    wide.SetPixelFormat(pf24bit);
    wide.ScanLine(0)[0] = a;
    wide.ScanLine(1)[65536] = b;
    const Pixels before = Read(wide);
    try {
        MirrorBitmap(wide);
        ADD_FAILURE() << "no error for a 65537-pixel row";
    } catch (const ERangeError& err) {
        EXPECT_EQ(err.Message, "Range check error");
    }
    // Left exactly as it was: pixels, size, format and transparency settings.
    EXPECT_EQ(wide.Width(), 65537);
    EXPECT_EQ(wide.Height(), 2);
    EXPECT_EQ(Read(wide), before);
    EXPECT_EQ(wide.PixelFormat(), pf24bit);
    EXPECT_EQ(wide.TransparentMode(), tmAuto);

    // Flipping has no width limit.
    FlipBitmap(wide);
    EXPECT_EQ(wide.ScanLine(1)[0], a);
    EXPECT_EQ(wide.ScanLine(0)[65536], b);
}

}  // namespace
