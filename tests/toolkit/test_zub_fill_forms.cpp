// The gradients' and the pyramid's fast forms (the canvas's stroke batch and the strokes drawn
// at once) against the plain form, each stroke through Polyline: seeded random rectangles,
// in and across the clip, in every pen mode, with plain and system colours, at each level of
// forms, pixels and change reports alike.
#include <gtest/gtest.h>
#include <random>
#include "tests/canvas/test_drawing_forms.h"
#include "toolkit/ZubCommon.h"

namespace {

constexpr int kW = 160, kH = 120;

void Noise(TBitmap& bmp, unsigned seed) {
    std::mt19937 rng(seed);
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x) bmp.ScanLine(y)[x] = 0xFF000000u | (rng() & 0xFFFFFFu);
}

TEST(FillForms, GradientsAndPyramidsDrawWhatTheirStrokesDrawOneByOne) {
    const TPenMode modes[] = {pmCopy, pmCopy, pmXor, pmNot};
    for (unsigned seed = 1; seed <= 160; ++seed) {
        auto draw = [&](TBitmap& bmp) {
            std::mt19937 rng(seed * 31337);
            TCanvas& c = bmp.Canvas();
            c.Pen.SetMode(modes[rng() % 4]);
            if (rng() % 3 == 0) c.SetClipRect({11, 7, 141, 101});
            auto at = [&](int extent) { return static_cast<int>(rng() % (extent + 40)) - 20; };
            for (int i = 0; i < 3; ++i) {
                const TRect r{at(kW), at(kH), at(kW), at(kH)};
                const TColor from = rng() % 8 == 0 ? clBtnFace : TColor(rng() & 0xFFFFFF);
                const TColor to = TColor(rng() & 0xFFFFFF);
                try {
                    switch (rng() % 3) {
                        case 0: GradientFill(c, r, from, to, true); break;
                        case 1: GradientFill(c, r, from, to, false); break;
                        default: PyramidFill(c, r, from, to); break;
                    }
                } catch (const std::exception&) {
                    // Under 2 pixels or a system colour: stopped, keeping the strokes so far.
                }
            }
        };
        ExpectEveryLevelDrawsAsPlain("seed " + std::to_string(seed), kW, kH, [&](TBitmap& bmp) { Noise(bmp, seed); }, draw);
    }
}

}  // namespace
