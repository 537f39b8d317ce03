// The shared drawing routines on the 1008 x 348 drawing: gradients beside the solid fill of
// the same rectangle, flip and mirror beside memcpy of the same pixels.
#include <benchmark/benchmark.h>
#include <cstring>
#include <random>
#include <vector>
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/ZubCommon.h"

namespace {

// At four bytes a pixel the drawing is 350,784 pixels or 1,403,136 bytes. Each benchmark here
// works on that whole area, so their times can be set side by side without scaling.
constexpr int W = 1008, H = 348;

void BM_ZubSolidFill(benchmark::State& state) {
    TBitmap bmp;
    bmp.SetSize(W, H);
    for (auto _ : state) {
        SolidFill(bmp.Canvas(), Rect(0, 0, W, H), RGB(12, 34, 56));
        // Makes the compiler treat memory as read here, so the stores of a round cannot be dropped
        // as unused.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ZubSolidFill);

// Horizontal flag set: 1008 vertical strokes; clear: 348 horizontal strokes.
void BM_ZubGradientFill(benchmark::State& state) {
    const bool horizontal = state.range(0) != 0;
    TBitmap bmp;
    bmp.SetSize(W, H);
    for (auto _ : state) {
        GradientFill(bmp.Canvas(), Rect(0, 0, W, H), clNavy, clYellow, horizontal);
        benchmark::ClobberMemory();
    }
    state.SetLabel(horizontal ? "vertical strokes" : "horizontal strokes");
}
BENCHMARK(BM_ZubGradientFill)->Arg(1)->Arg(0);

void BM_ZubPyramidFill(benchmark::State& state) {
    TBitmap bmp;
    bmp.SetSize(W, H);
    for (auto _ : state) {
        PyramidFill(bmp.Canvas(), Rect(0, 0, W, H), clNavy, clYellow);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ZubPyramidFill);

void BM_ZubMemcpy(benchmark::State& state) {
    // Both vectors are written before the timing starts, b with zeros, so the loop does not pay
    // for the first touch of fresh pages.
    std::vector<uint32_t> a(static_cast<size_t>(W) * H, 1), b(static_cast<size_t>(W) * H);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ZubMemcpy);

// The fixed seed gives flip and mirror the same pixels in every run. SetSize has to come first, as
// the loop writes through the rows it provides.
void NoisyPicture(TBitmap& bmp) {
    bmp.SetSize(W, H);
    std::mt19937 rng(3);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) bmp.ScanLine(y)[x] = rng();
}

void BM_ZubFlipBitmap(benchmark::State& state) {
    TBitmap bmp;
    NoisyPicture(bmp);
    for (auto _ : state) {
        // Each round flips what the last one left, so no time goes into restoring the picture.
        FlipBitmap(bmp);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ZubFlipBitmap);

void BM_ZubMirrorBitmap(benchmark::State& state) {
    TBitmap bmp;
    NoisyPicture(bmp);
    for (auto _ : state) {
        MirrorBitmap(bmp);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ZubMirrorBitmap);

}  // namespace
