// Closed figures and flood fill on the 1008 x 348 drawing, beside memset of the same bytes.
#include <benchmark/benchmark.h>
#include <cstring>
#include <random>
#include <vector>
#include "toolkit/canvas/Bitmap.h"

namespace {

constexpr int W = 1008, H = 348;

void BM_Shapes_MemsetSurface(benchmark::State& state) {
    std::vector<uint32_t> buf(W * H);
    for (auto _ : state) {
        std::memset(buf.data(), 0x5A, buf.size() * 4);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(W) * H * 4);
}
BENCHMARK(BM_Shapes_MemsetSurface);

// The ellipse inscribed in the surface, one-pixel black outline and a solid fill.
void BM_Shapes_FilledEllipse(benchmark::State& state) {
    TBitmap bmp;
    bmp.SetSize(W, H);
    bmp.Canvas().Brush.SetColor(RGB(12, 34, 56));
    for (auto _ : state) {
        bmp.Canvas().Ellipse(0, 0, W, H);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Shapes_FilledEllipse);

// The same with a wide pen (outline as a ring between two ellipses).
void BM_Shapes_FilledEllipseWidePen(benchmark::State& state) {
    TBitmap bmp;
    bmp.SetSize(W, H);
    bmp.Canvas().Brush.SetColor(RGB(12, 34, 56));
    bmp.Canvas().Pen.SetWidth(9);
    for (auto _ : state) {
        bmp.Canvas().Ellipse(4, 4, W - 4, H - 4);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Shapes_FilledEllipseWidePen);

// An ellipse of box (-999999, -999999, 999999, 999999): only the visible rows are worked.
void BM_Shapes_HugeEllipse(benchmark::State& state) {
    TBitmap bmp;
    bmp.SetSize(W, H);
    bmp.Canvas().Brush.SetColor(RGB(12, 34, 56));
    for (auto _ : state) {
        bmp.Canvas().Ellipse(-999999, -999999, 999999, 999999);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Shapes_HugeEllipse);

// The white surface around 2000 scattered black pixels, filled from a corner; each round fills
// the region of the colour the last round left, so the surface needs no reset.
void BM_Shapes_FloodFillAroundScatter(benchmark::State& state) {
    TBitmap bmp;
    bmp.SetSize(W, H);
    std::mt19937 rng(5);
    for (int i = 0; i < 2000; ++i) {
        const int x = 1 + static_cast<int>(rng() % (W - 1)), y = 1 + static_cast<int>(rng() % (H - 1));
        bmp.Canvas().SetPixel(x, y, clBlack);
    }
    TColor current = clWhite;
    const TColor colours[2] = {RGB(200, 30, 30), clWhite};
    int round = 0;
    for (auto _ : state) {
        const TColor next = colours[round++ & 1];
        bmp.Canvas().Brush.SetColor(next);
        bmp.Canvas().FloodFill(0, 0, current, fsSurface);
        current = next;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Shapes_FloodFillAroundScatter);

// A maze: a third of the pixels black at random, the white region around the corner (most of
// the rest) filled in alternating colours. Its passages wind up and down, so the region is not
// found in a couple of sweeps over the rows.
void BM_Shapes_FloodFillMaze(benchmark::State& state) {
    TBitmap bmp;
    bmp.SetSize(W, H);
    std::mt19937 rng(6);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (rng() % 3 == 0 && (x > 0 || y > 0)) bmp.Canvas().SetPixel(x, y, clBlack);
    TColor current = clWhite;
    const TColor colours[2] = {RGB(200, 30, 30), clWhite};
    int round = 0;
    for (auto _ : state) {
        const TColor next = colours[round++ & 1];
        bmp.Canvas().Brush.SetColor(next);
        bmp.Canvas().FloodFill(0, 0, current, fsSurface);
        current = next;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Shapes_FloodFillMaze);

}  // namespace
