// Growth: fill, flood fill and filled ellipse on surfaces from a quarter of the drawing's
// 1008 x 348 to sixteen times it (each side halved, kept, doubled, quadrupled), and the walks
// down a column (an XOR line, a focus rectangle) on widths around 1024, 2048 and 4096, where
// rows a power of two apart would fall into the same cache sets. Each row
// prints per_pixel, the time over the pixels the operation touches, which stays level when
// the cost is linear in them, and x_memset, the time over memset of the surface's bytes
// measured in the same benchmark (memset itself slows once the surface outgrows the cache).
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "toolkit/canvas/Bitmap.h"

namespace {

constexpr int kW = 1008, kH = 348;

double Nanos(const benchmark::State& state, std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() /
           static_cast<double>(state.iterations());
}

// Arg: 0 a quarter, 1 the drawing's size, 2 four times, 3 sixteen times.
TSize SizeOf(int64_t step) {
    static constexpr int kHalves[] = {1, 2, 4, 8};  // the side in halves of the drawing's
    return {kW * kHalves[step] / 2, kH * kHalves[step] / 2};
}

// memset of the surface's bytes, in nanoseconds a run (the best of a few batches).
double MemsetNanos(TSize s) {
    std::vector<uint32_t> px(static_cast<size_t>(s.cx) * s.cy);
    double best = 1e30;
    for (int batch = 0; batch < 5; ++batch) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 20; ++i) {
            std::memset(px.data(), 0x5A + i, px.size() * 4);
            benchmark::ClobberMemory();
        }
        best = std::min(best, std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / 20);
    }
    return best;
}

void Report(benchmark::State& state, TSize s, double nanosPerRun, int64_t pixelsPerRun) {
    state.counters["x_memset"] = nanosPerRun / MemsetNanos(s);
    // Seconds a pixel, printed with its prefix ("1.2n" is 1.2 ns).
    state.counters["per_pixel"] = benchmark::Counter(static_cast<double>(pixelsPerRun),
                                                     benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * pixelsPerRun);
    state.SetLabel(std::to_string(s.cx) + "x" + std::to_string(s.cy));
}

void BM_Growth_Memset(benchmark::State& state) {
    const TSize s = SizeOf(state.range(0));
    std::vector<uint32_t> px(static_cast<size_t>(s.cx) * s.cy);
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        std::memset(px.data(), 0x5A, px.size() * 4);
        benchmark::ClobberMemory();
    }
    Report(state, s, Nanos(state, t0), int64_t(s.cx) * s.cy);
}
BENCHMARK(BM_Growth_Memset)->DenseRange(0, 3);

void BM_Growth_FillRect(benchmark::State& state) {
    const TSize s = SizeOf(state.range(0));
    TBitmap bmp;
    bmp.SetSize(s.cx, s.cy);
    TCanvas& c = bmp.Canvas();
    c.Brush.SetColor(clTeal);
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        c.FillRect(Rect(0, 0, s.cx, s.cy));
        benchmark::ClobberMemory();
    }
    Report(state, s, Nanos(state, t0), int64_t(s.cx) * s.cy);
}
BENCHMARK(BM_Growth_FillRect)->DenseRange(0, 3);

// The white surface around scattered black pixels (as many per pixel at every size), filled
// from a corner in alternating colours, so each round fills what the last one left.
void BM_Growth_FloodFill(benchmark::State& state) {
    const TSize s = SizeOf(state.range(0));
    TBitmap bmp;
    bmp.SetSize(s.cx, s.cy);
    std::mt19937 rng(5);
    const int64_t scattered = int64_t(s.cx) * s.cy / 175;
    for (int64_t i = 0; i < scattered; ++i)
        bmp.Canvas().SetPixel(1 + static_cast<int>(rng() % (s.cx - 1)), 1 + static_cast<int>(rng() % (s.cy - 1)), clBlack);
    TColor current = clWhite;
    const TColor colours[2] = {RGB(200, 30, 30), clWhite};
    int round = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const TColor next = colours[round++ & 1];
        bmp.Canvas().Brush.SetColor(next);
        bmp.Canvas().FloodFill(0, 0, current, fsSurface);
        current = next;
        benchmark::ClobberMemory();
    }
    Report(state, s, Nanos(state, t0), int64_t(s.cx) * s.cy - scattered);
}
BENCHMARK(BM_Growth_FloodFill)->DenseRange(0, 3);

// A filled ellipse in the surface's box: pi / 4 of its pixels.
void BM_Growth_FilledEllipse(benchmark::State& state) {
    const TSize s = SizeOf(state.range(0));
    TBitmap bmp;
    bmp.SetSize(s.cx, s.cy);
    TCanvas& c = bmp.Canvas();
    c.Brush.SetColor(clYellow);
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        c.Ellipse(0, 0, s.cx, s.cy);
        benchmark::ClobberMemory();
    }
    Report(state, s, Nanos(state, t0), static_cast<int64_t>(0.7853981633974483 * s.cx * s.cy));
}
BENCHMARK(BM_Growth_FilledEllipse)->DenseRange(0, 3);

// Widths around the powers of two whose rows, unpadded, would be a multiple of 4096 bytes
// apart. Each width is walked at a height of 1000 rows.
constexpr int kColumnWidths[] = {1000, 1024, 1048, 2000, 2048, 2096, 4000, 4096, 4144};
constexpr int kColumnHeight = 1000;

// A vertical XOR line down the middle, drawn twice so the surface is as before: the walk a
// rubber band's upright edges make.
void BM_Growth_ColumnXorLine(benchmark::State& state) {
    const TSize s{kColumnWidths[state.range(0)], kColumnHeight};
    TBitmap bmp;
    bmp.SetSize(s.cx, s.cy);
    TCanvas& c = bmp.Canvas();
    c.Pen.SetMode(pmXor);
    c.Pen.SetColor(clWhite);
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            c.MoveTo(s.cx / 2, 0);
            c.LineTo(s.cx / 2, s.cy);
        }
        benchmark::ClobberMemory();
    }
    Report(state, s, Nanos(state, t0), 2 * int64_t(s.cy));
}
BENCHMARK(BM_Growth_ColumnXorLine)->DenseRange(0, 8);

// A focus rectangle over the whole surface, drawn twice: two long rows and two long columns.
void BM_Growth_ColumnFocusRect(benchmark::State& state) {
    const TSize s{kColumnWidths[state.range(0)], kColumnHeight};
    TBitmap bmp;
    bmp.SetSize(s.cx, s.cy);
    TCanvas& c = bmp.Canvas();
    const TRect r = Rect(1, 1, s.cx - 1, s.cy - 1);
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        c.DrawFocusRect(r);
        c.DrawFocusRect(r);
        benchmark::ClobberMemory();
    }
    // A focus rectangle sets every other pixel of its edges.
    Report(state, s, Nanos(state, t0), 2 * int64_t(s.cx - 2 + s.cy - 2));
}
BENCHMARK(BM_Growth_ColumnFocusRect)->DenseRange(0, 8);

}  // namespace
