// The canvas's side of every row.
#include <cstring>
#include <random>
#include "bench/peers/PeerRows.h"
#include "bench/peers/PeerWork.h"
#include "toolkit/ZubCommon.h"
#include "toolkit/canvas/Bitmap.h"

namespace peers {

namespace {

TColor ColourOf(uint32_t argb) { return ColorOf(argb); }

// One memcpy fills the whole bitmap, which relies on its rows lying top to bottom without padding
// from ScanLine(0) on, and on px holding at least kBytes. The size must be set first, so that
// there are pixels to copy into.
void Load(TBitmap& bmp, const std::vector<uint32_t>& px) {
    bmp.SetSize(W, H);
    std::memcpy(bmp.ScanLine(0), px.data(), kBytes);
}

// Pen and brush are set up before the loop; a round times the moves and lines alone. The gaps of a
// dotted pen need no second line here, unlike the cairo side, which strokes such a segment twice.
void Lines(benchmark::State& state, TPenStyle style, TPenMode mode, bool clearGaps = false) {
    TBitmap bmp;
    bmp.SetSize(W, H);
    TCanvas& c = bmp.Canvas();
    c.Pen.SetStyle(style);
    c.Pen.SetMode(mode);
    c.Pen.SetColor(ColourOf(kPenPixel));
    c.Brush.SetColor(ColourOf(kGapPixel));  // a solid brush: the gaps of a styled pen are painted
    if (clearGaps) c.Brush.SetStyle(bsClear);  // a clear brush: they are left as they are
    for (auto _ : state) {
        for (const Segment& g : RandomSegments()) {
            // Each segment sets its own start; without this, a line would go on from the end of
            // the last one.
            c.MoveTo(g.x0, g.y0);
            c.LineTo(g.x1, g.y1);
        }
        benchmark::ClobberMemory();
    }
}

// The transparent pixels are marked here by a key colour in the source, where the cairo and Qt
// rows of the same name draw a picture with alpha.
void KeyDraw(benchmark::State& state, bool noisy) {
    TBitmap src, dst;
    Load(src, KeyPicture(noisy));
    dst.SetSize(W, H);
    src.SetTransparentColor(ColourOf(kKeyPixel));
    src.SetTransparent(true);
    for (auto _ : state) {
        dst.Canvas().Draw(0, 0, src);
        benchmark::ClobberMemory();
    }
}

void Gradient(benchmark::State& state, bool alongX) {
    TBitmap bmp;
    bmp.SetSize(W, H);
    for (auto _ : state) {
        // The end colours are handed over anew each round, so whatever the fill derives from them
        // is timed too; the cairo and Qt sides build their gradient object before the loop.
        GradientFill(bmp.Canvas(), Rect(0, 0, W, H), ColourOf(kFromPixel), ColourOf(kToPixel), alongX);
        benchmark::ClobberMemory();
    }
}

}  // namespace

// The row names match those of AddCairo and AddQt where these have the same work. The flood and
// pyramid rows are registered for the canvas alone, and xor_lines for the canvas and Qt.
void AddCanvas() {
    Add("fill", "canvas", [](benchmark::State& state) {
        TBitmap bmp;
        bmp.SetSize(W, H);
        bmp.Canvas().Brush.SetColor(ColourOf(kFillPixel));
        for (auto _ : state) {
            bmp.Canvas().FillRect(Rect(0, 0, W, H));
            benchmark::ClobberMemory();
        }
    });
    Add("copy", "canvas", [](benchmark::State& state) {
        TBitmap src, dst;
        Load(src, NoisePicture());
        dst.SetSize(W, H);
        for (auto _ : state) {
            dst.Canvas().Draw(0, 0, src);
            benchmark::ClobberMemory();
        }
    });
    Add("key_blocky", "canvas", [](benchmark::State& state) { KeyDraw(state, false); });
    Add("key_noisy", "canvas", [](benchmark::State& state) { KeyDraw(state, true); });
    Add("lines", "canvas", [](benchmark::State& state) { Lines(state, psSolid, pmCopy); });
    Add("dotted", "canvas", [](benchmark::State& state) { Lines(state, psDot, pmCopy); });
    Add("dotted_clear", "canvas", [](benchmark::State& state) { Lines(state, psDot, pmCopy, true); });
    Add("xor_lines", "canvas", [](benchmark::State& state) { Lines(state, psSolid, pmXor); });
    Add("far_line", "canvas", [](benchmark::State& state) {
        TBitmap bmp;
        bmp.SetSize(W, H);
        for (auto _ : state) {
            // The start is set again each round, since LineTo leaves the position at the far end.
            bmp.Canvas().MoveTo(-999999, -999999);
            bmp.Canvas().LineTo(999999, 999999);
            benchmark::ClobberMemory();
        }
    });
    Add("ellipse", "canvas", [](benchmark::State& state) {
        TBitmap bmp;
        bmp.SetSize(W, H);
        bmp.Canvas().Brush.SetColor(ColourOf(kFillPixel));
        for (auto _ : state) {
            bmp.Canvas().Ellipse(0, 0, W, H);
            benchmark::ClobberMemory();
        }
    });
    // The white drawing around 2000 scattered black pixels, filled from a corner; each round
    // fills the region of the colour the last one left, so the drawing needs no reset.
    Add("flood", "canvas", [](benchmark::State& state) {
        TBitmap bmp;
        bmp.SetSize(W, H);
        // A fixed seed gives the same dots in every run; the standard defines this generator's
        // output exactly.
        std::mt19937 rng(5);
        for (int i = 0; i < 2000; ++i) {
            // The remainder lies in 0..W - 2, so x is 1..W - 1, and y likewise 1..H - 1. Row 0 and
            // column 0 thus stay free of dots, and the fill always starts on an open pixel at (0,
            // 0). Two dots may coincide, so 2000 is an upper limit.
            const int x = 1 + static_cast<int>(rng() % (W - 1)), y = 1 + static_cast<int>(rng() % (H - 1));
            bmp.Canvas().SetPixel(x, y, clBlack);
        }
        TColor current = clWhite;
        const TColor colours[2] = {RGB(200, 30, 30), clWhite};
        int round = 0;
        for (auto _ : state) {
            // Round 0 takes the red, round 1 white, round 2 red again: the next colour always
            // differs from the current one, so there is a region to fill each time.
            const TColor next = colours[round++ & 1];
            bmp.Canvas().Brush.SetColor(next);
            bmp.Canvas().FloodFill(0, 0, current, fsSurface);
            // This has to follow the fill: the next round passes it as the colour to be replaced,
            // and a wrong value would find nothing to fill at the corner.
            current = next;
            benchmark::ClobberMemory();
        }
    });
    Add("flip", "canvas", [](benchmark::State& state) {
        TBitmap bmp;
        Load(bmp, NoisePicture());
        for (auto _ : state) {
            // The same bitmap is turned over each round, starting from what the last round left,
            // so no reload is timed.
            FlipBitmap(bmp);
            benchmark::ClobberMemory();
        }
    });
    Add("mirror", "canvas", [](benchmark::State& state) {
        TBitmap bmp;
        Load(bmp, NoisePicture());
        for (auto _ : state) {
            MirrorBitmap(bmp);
            benchmark::ClobberMemory();
        }
    });
    Add("gradient_x", "canvas", [](benchmark::State& state) { Gradient(state, true); });
    Add("gradient_y", "canvas", [](benchmark::State& state) { Gradient(state, false); });
    Add("pyramid", "canvas", [](benchmark::State& state) {
        TBitmap bmp;
        bmp.SetSize(W, H);
        for (auto _ : state) {
            PyramidFill(bmp.Canvas(), Rect(0, 0, W, H), ColourOf(kFromPixel), ColourOf(kToPixel));
            benchmark::ClobberMemory();
        }
    });
    Add("copyrect", "canvas", [](benchmark::State& state) {
        TBitmap src, dst;
        Load(src, NoisePicture());
        dst.SetSize(W, H);
        for (auto _ : state) {
            // Both rectangles have the same size, so nothing is scaled.
            dst.Canvas().CopyRect(Rect(0, 0, W, H), src.Canvas(), Rect(0, 0, W, H));
            benchmark::ClobberMemory();
        }
    });
    Add("text", "canvas", [](benchmark::State& state) {
        TBitmap bmp;
        bmp.SetSize(W, H);
        TCanvas& c = bmp.Canvas();
        c.Font.SetName("Liberation Sans");
        c.Font.SetSize(12);  // points: 16 pixels at 96 pixels an inch
        c.Font.SetColor(clBlack);
        c.Brush.SetColor(clWhite);
        for (auto _ : state) {
            // The point is the top left of the text, so no ascent is added as on the cairo and Qt
            // sides.
            c.TextOut(10, 10, kTextLine);
            benchmark::ClobberMemory();
        }
    });
}

}  // namespace peers
