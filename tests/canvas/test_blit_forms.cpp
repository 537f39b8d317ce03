// The forms of Draw, CopyRect and FloodFill against their plain forms: seeded random pictures,
// places and sizes, drawn at each level of forms and held to the plain, pixels and reports.
#include <gtest/gtest.h>
#include <random>
#include "tests/canvas/test_drawing_forms.h"

namespace {

constexpr int kW = 150, kH = 100;

// Blocky pictures: rectangles of a few colours, so that key colours and flood regions come in
// runs and areas as in a drawing, with a little noise.
void Blocky(TBitmap& bmp, unsigned seed) {
    std::mt19937 rng(seed);
    const uint32_t colours[] = {0xFFFFFFFFu, 0xFF00FF00u, 0xFF102030u, 0xFFC08040u};
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x) bmp.ScanLine(y)[x] = colours[0];
    for (int i = 0; i < 40; ++i) {
        const int x0 = static_cast<int>(rng() % kW), y0 = static_cast<int>(rng() % kH);
        const int x1 = std::min(bmp.Width(), x0 + 1 + static_cast<int>(rng() % 50));
        const int y1 = std::min(bmp.Height(), y0 + 1 + static_cast<int>(rng() % 30));
        const uint32_t c = colours[rng() % 4];
        for (int y = y0; y < y1 && y < bmp.Height(); ++y)
            for (int x = x0; x < x1 && x < bmp.Width(); ++x) bmp.ScanLine(y)[x] = c;
    }
    for (int i = 0; i < 60; ++i) bmp.ScanLine(static_cast<int>(rng() % bmp.Height()))[rng() % bmp.Width()] = rng() | 0xFF000000u;
}

TEST(BlitForms, DrawAndCopyRectDrawWhatThePlainFormsDraw) {
    for (unsigned seed = 1; seed <= 120; ++seed) {
        auto draw = [&](TBitmap& bmp) {
            std::mt19937 rng(seed * 7919);
            TBitmap other;
            other.SetSize(20 + static_cast<int>(rng() % 90), 10 + static_cast<int>(rng() % 70));
            Blocky(other, seed + 1000);
            TCanvas& c = bmp.Canvas();
            if (rng() % 3 == 0) c.SetClipRect({7, 5, 131, 88});
            auto at = [&](int extent) { return static_cast<int>(rng() % (extent + 40)) - 20; };
            for (int i = 0; i < 6; ++i) {
                const bool keyed = rng() % 2;
                other.SetTransparent(keyed);
                if (keyed) other.SetTransparentColor(TColor(0x00FF00));
                // Another bitmap, or the canvas's own (moved by whole rows when keyed, as a
                // key-colour row may not overlap its own source).
                if (rng() % 3) {
                    c.Draw(at(kW), at(kH), other);
                } else {
                    bmp.SetTransparent(keyed);
                    if (keyed) bmp.SetTransparentColor(TColor(0xFFFFFF));
                    c.Draw(keyed ? 0 : at(40) - 20, at(40) - 20 + (keyed ? 1 : 0), bmp);
                    bmp.SetTransparent(false);
                }
                // Same size or stretched, mirrored or flipped, from the other bitmap or within.
                const int w = 1 + static_cast<int>(rng() % 80), h = 1 + static_cast<int>(rng() % 60);
                const int x = at(kW), y = at(kH), sx = at(60), sy = at(40);
                const bool same = rng() % 2, flipX = rng() % 4 == 0, flipY = rng() % 4 == 0;
                const int dw = same ? w : 1 + static_cast<int>(rng() % 90), dh = same ? h : 1 + static_cast<int>(rng() % 70);
                const TRect dest{flipX ? x + dw : x, flipY ? y + dh : y, flipX ? x : x + dw, flipY ? y : y + dh};
                const TCanvas& from = rng() % 2 ? other.Canvas() : bmp.Canvas();
                c.CopyRect(dest, from, {sx, sy, sx + w, sy + h});
            }
        };
        ExpectEveryLevelDrawsAsPlain("seed " + std::to_string(seed), kW, kH, [&](TBitmap& bmp) { Blocky(bmp, seed); }, draw);
    }
}

TEST(BlitForms, FloodFillFindsWhatThePlainScanlineFillFinds) {
    for (unsigned seed = 1; seed <= 150; ++seed) {
        auto draw = [&](TBitmap& bmp) {
            std::mt19937 rng(seed * 104729);
            TCanvas& c = bmp.Canvas();
            if (rng() % 3 == 0) c.SetClipRect({3, 4, 140, 93});
            const TBrushStyle brushes[] = {bsSolid, bsSolid, bsCross, bsFDiagonal};
            for (int i = 0; i < 4; ++i) {
                c.Brush.SetStyle(brushes[rng() % 4]);
                c.Brush.SetColor(TColor(rng() & 0xFFFFFF));
                const int x = static_cast<int>(rng() % kW), y = static_cast<int>(rng() % kH);
                const bool border = rng() % 3 == 0;
                const TColor at = TColor(bmp.ScanLine(y)[x] & 0xFFFFFF);
                c.FloodFill(x, y, border ? TColor(0x302010) : TColor(((at & 0xFF) << 16) | (at & 0xFF00) | ((at >> 16) & 0xFF)),
                            border ? fsBorder : fsSurface);
            }
        };
        ExpectEveryLevelDrawsAsPlain("seed " + std::to_string(seed), kW, kH, [&](TBitmap& bmp) { Blocky(bmp, seed); }, draw);
    }
}

}  // namespace
