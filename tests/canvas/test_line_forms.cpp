// The one-pixel pen's segment forms against the plain walk: seeded random paths, in and across
// the clip, for every pen style, raster mode and kind of background, drawn as lines, polylines
// and outlines.
#include <gtest/gtest.h>
#include <random>
#include "tests/canvas/test_drawing_forms.h"

namespace {

void Noise(TBitmap& bmp, unsigned seed) {
    std::mt19937 rng(seed);
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x) bmp.ScanLine(y)[x] = 0xFF000000u | (rng() & 0xFFFFFFu);
}

TEST(LineForms, EverySegmentFormDrawsWhatThePlainWalkDraws) {
    const TPenStyle styles[] = {psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear};
    const TPenMode modes[] = {pmCopy, pmXor, pmNot, pmNop};
    const TColor colours[] = {clBlack, clRed, TColor(0x123456)};
    int cases = 0;
    for (const TPenStyle style : styles)
        for (const TPenMode mode : modes)
            for (const TColor colour : colours)
                for (const bool opaque : {false, true})
                    for (const bool clipped : {false, true}) {
                        const unsigned seed = static_cast<unsigned>(++cases);
                        auto draw = [&](TBitmap& bmp) {
                            TCanvas& c = bmp.Canvas();
                            std::mt19937 rng(seed);
                            c.Pen.SetStyle(style);
                            c.Pen.SetMode(mode);
                            c.Pen.SetColor(colour);
                            c.Brush.SetColor(TColor(0x00A0B0C0));
                            if (!opaque) c.Brush.SetStyle(bsClear);
                            if (clipped) c.SetClipRect({13, 9, 101, 77});
                            auto coord = [&](int extent) { return static_cast<int>(rng() % (extent + 60)) - 30; };
                            for (int i = 0; i < 12; ++i) {
                                // Shallow and steep, short chords and long lines, some leaving the bitmap.
                                std::vector<TPoint> points;
                                const int n = 2 + static_cast<int>(rng() % 5);
                                for (int k = 0; k < n; ++k) points.push_back({coord(120), coord(90)});
                                if (i % 3 == 0) c.Polyline(points);
                                else if (i % 3 == 1) c.Polygon(points);
                                else {
                                    c.MoveTo(points[0].X, points[0].Y);
                                    c.LineTo(points[0].X + static_cast<int>(rng() % 200) - 100, points[0].Y + static_cast<int>(rng() % 7) - 3);
                                }
                            }
                            c.Brush.SetStyle(bsClear);
                            c.Ellipse(5, 5, 5 + coord(110), 5 + coord(80));
                            c.Rectangle(coord(120), coord(90), coord(120), coord(90));
                        };
                        ExpectEveryLevelDrawsAsPlain("case " + std::to_string(cases), 120, 90,
                                                     [&](TBitmap& bmp) { Noise(bmp, seed); }, draw);
                    }
}

// The dotted pen with gaps left alone, walked a piece of three pixels at a time where there are
// no masked stores: shallow lines of every slope up to one row in two, in all four directions,
// long enough for the pieces' walk, from every position of the pattern; watched and not.
TEST(LineForms, DottedLinesWithClearGapsFromEveryPhase) {
    for (const TListen listen : {TListen::Changes, TListen::Nobody})
        for (int phase = 0; phase < 6; ++phase) {
            auto draw = [&](TBitmap& bmp) {
                TCanvas& c = bmp.Canvas();
                c.Pen.SetStyle(psDot);
                c.Pen.SetColor(TColor(0x123456));
                c.Brush.SetStyle(bsClear);
                int y = 2;
                for (int rise = 0; rise <= 70; rise += 7)
                    for (const int sx : {1, -1})
                        for (const int sy : {1, -1}) {
                            // `phase` pixels first: the pattern runs on into the long segment.
                            const int x0 = sx > 0 ? 4 : 205, y0 = sy > 0 ? y : y + rise;
                            c.Polyline({{x0 - sx * phase, y0}, {x0, y0}, {x0 + sx * (130 + rise), y0 + sy * rise}});
                            y += 3;
                        }
            };
            ExpectEveryLevelDrawsAsPlain("phase " + std::to_string(phase), 210, 220,
                                         [](TBitmap& bmp) { Noise(bmp, 7); }, draw, listen);
        }
}

// XOR and NOT pens on shallow lines, walked row run by row run: runs of every length from 1 to
// 41 pixels (q and q + 1 on each line), in all four directions, crossing one another, so that
// a pixel XORed twice or missed shows against the plain walk; watched and not.
TEST(LineForms, XorLinesOfEveryRunLength) {
    for (const TListen listen : {TListen::Changes, TListen::Nobody})
        for (const TPenMode mode : {pmXor, pmNot}) {
            auto draw = [&](TBitmap& bmp) {
                TCanvas& c = bmp.Canvas();
                c.Pen.SetMode(mode);
                c.Pen.SetColor(TColor(0x123456));
                int y = 1;
                for (int q = 1; q <= 40; ++q)
                    for (const int rise : {3, 7})
                        for (const int extra : {0, rise / 2 + 1})
                            for (const int sx : {1, -1})
                                for (const int sy : {1, -1}) {
                                    const int run = q * rise + extra;
                                    const int x0 = sx > 0 ? 1 + q % 5 : 298 - q % 5, y0 = sy > 0 ? y : y + rise;
                                    c.MoveTo(x0, y0);
                                    c.LineTo(x0 + sx * run, y0 + sy * rise);
                                    y = (y + 5) % 110;
                                }
            };
            ExpectEveryLevelDrawsAsPlain(std::string(mode == pmXor ? "xor" : "not"), 300, 120,
                                         [](TBitmap& bmp) { Noise(bmp, 11); }, draw, listen);
        }
}

}  // namespace
