// Column walks on the 1008 x 348 drawing, beside the solid fill of the surface in the same
// run: the bare one-store-per-pixel column loop in small and in large pages, and the gradient
// fills drawn row by row beside the same strokes drawn one Polyline at a time, and the
// gradient colours alone.
#include <benchmark/benchmark.h>
#include <sys/mman.h>
#include <cstdint>
#include <cstring>
#include <vector>
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/ZubCommon.h"

namespace {

using ZubDetail::Divide;
using ZubDetail::WrapAdd;
using ZubDetail::WrapMul;
using ZubDetail::WrapSub;

constexpr int W = 1008, H = 348;
constexpr size_t kPixels = static_cast<size_t>(W) * H;

void Stroke(TCanvas& canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const TPoint points[2] = {{x0, y0}, {x1, y1}};
    canvas.Polyline(points, 1);
}
float Fraction(int32_t n, int32_t d) { return static_cast<float>(Divide(n, d)); }

// The vertical-stroke gradient and the pyramid stroke by stroke, each through Polyline.
void GradientByStrokes(TCanvas& canvas, const TRect& rect, TColor from, TColor to) {
    const int32_t w = rect.Right - rect.Left;
    for (int32_t i = 0; i < w; ++i) {
        canvas.Pen.SetColor(BlendColour(from, to, Fraction(i, w)));
        Stroke(canvas, rect.Left + i, rect.Top, rect.Left + i, rect.Bottom);
    }
}
void PyramidByStrokes(TCanvas& canvas, const TRect& rect, TColor from, TColor to) {
    const int32_t w = rect.Right - rect.Left, h = rect.Bottom - rect.Top, hw = w / 2, hh = h / 2;
    for (int32_t i = 0; i <= hw; ++i) {
        canvas.Pen.SetColor(BlendColour(from, to, Fraction(i, hw)));
        Stroke(canvas, rect.Left + i, rect.Top, rect.Left + i, rect.Bottom);
        Stroke(canvas, rect.Right - i, rect.Top, rect.Right - i, rect.Bottom);
    }
    if (WrapMul(2, hw) != w) Stroke(canvas, rect.Left + hw + 1, rect.Top, rect.Left + hw + 1, rect.Bottom);
    for (int32_t j = 0; j <= hh; ++j) {
        const int32_t inset = RoundOff(Divide(WrapMul(j, hw), hh));
        canvas.Pen.SetColor(BlendColour(from, to, Fraction(j, hh)));
        Stroke(canvas, rect.Left + inset, rect.Top + j, rect.Right - inset, rect.Top + j);
        Stroke(canvas, rect.Left + inset, rect.Bottom - j, rect.Right - inset, rect.Bottom - j);
    }
}

void BM_SurfaceSolidFill(benchmark::State& state) {
    TBitmap bmp;
    bmp.SetSize(W, H);
    for (auto _ : state) {
        SolidFill(bmp.Canvas(), Rect(0, 0, W, H), RGB(12, 34, 56));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SurfaceSolidFill);

// 0: heap memory (small pages); 1: a mapping aligned to 2 MiB and advised for large pages,
// so the whole drawing lies in one page.
void BM_SurfaceColumnLoop(benchmark::State& state) {
    const bool large = state.range(0) != 0;
    constexpr size_t kLarge = size_t{2} << 20;
    std::vector<uint32_t> heap;
    void* mapping = nullptr;
    uint32_t* data;
    if (large) {
        mapping = mmap(nullptr, 2 * kLarge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapping == MAP_FAILED) {
            state.SkipWithError("mmap failed");
            return;
        }
        const uintptr_t start = (reinterpret_cast<uintptr_t>(mapping) + kLarge - 1) & ~(kLarge - 1);
        data = reinterpret_cast<uint32_t*>(start);
        if (madvise(data, kLarge, MADV_HUGEPAGE) != 0) state.SkipWithError("no large pages");
    } else {
        heap.assign(kPixels, 0);
        data = heap.data();
    }
    std::memset(data, 0xFF, kPixels * 4);
    for (auto _ : state) {
        for (int x = 0; x < W; ++x) {
            const uint32_t px = kPixelOpaque | static_cast<uint32_t>(x);
            uint32_t* p = data + x;
            for (int y = 0; y < H; ++y, p += W) {
                *p = px;
                benchmark::DoNotOptimize(p);
            }
        }
        benchmark::ClobberMemory();
    }
    if (mapping) munmap(mapping, 2 * kLarge);
    state.SetLabel(large ? "large pages" : "small pages");
}
BENCHMARK(BM_SurfaceColumnLoop)->Arg(0)->Arg(1);

// 0: one Polyline per column; 1: GradientFill.
void BM_SurfaceVerticalGradient(benchmark::State& state) {
    TBitmap bmp;
    bmp.SetSize(W, H);
    for (auto _ : state) {
        if (state.range(0)) GradientFill(bmp.Canvas(), Rect(0, 0, W, H), clNavy, clYellow, true);
        else GradientByStrokes(bmp.Canvas(), Rect(0, 0, W, H), clNavy, clYellow);
        benchmark::ClobberMemory();
    }
    state.SetLabel(state.range(0) ? "row by row" : "stroke by stroke");
}
BENCHMARK(BM_SurfaceVerticalGradient)->Arg(0)->Arg(1);

void BM_SurfacePyramid(benchmark::State& state) {
    TBitmap bmp;
    bmp.SetSize(W, H);
    for (auto _ : state) {
        if (state.range(0)) PyramidFill(bmp.Canvas(), Rect(0, 0, W, H), clNavy, clYellow);
        else PyramidByStrokes(bmp.Canvas(), Rect(0, 0, W, H), clNavy, clYellow);
        benchmark::ClobberMemory();
    }
    state.SetLabel(state.range(0) ? "row by row" : "stroke by stroke");
}
BENCHMARK(BM_SurfacePyramid)->Arg(0)->Arg(1);

// The colours alone: one BlendColour per column, no drawing.
void BM_SurfaceGradientColours(benchmark::State& state) {
    for (auto _ : state) {
        TColor sum = 0;
        for (int32_t i = 0; i < W; ++i) sum ^= BlendColour(clNavy, clYellow, Fraction(i, W));
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SurfaceGradientColours);

}  // namespace
