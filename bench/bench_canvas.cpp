// Fills and blits of the 1008 x 348 drawing beside memset / memcpy of the same bytes.
#include <benchmark/benchmark.h>
#include <cstring>
#include <random>
#include <vector>
#include "toolkit/canvas/Bitmap.h"

namespace {

constexpr int W = 1008, H = 348;

void BM_Memset(benchmark::State& state) {
    std::vector<uint32_t> buf(W * H);
    for (auto _ : state) {
        std::memset(buf.data(), 0x7F, buf.size() * 4);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Memset);

void BM_FillRect(benchmark::State& state) {
    TBitmap bmp;
    bmp.SetSize(W, H);
    bmp.Canvas().Brush.SetColor(RGB(12, 34, 56));
    for (auto _ : state) {
        bmp.Canvas().FillRect(Rect(0, 0, W, H));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillRect);

void BM_MemcpyRows(benchmark::State& state) {
    std::vector<uint32_t> a(W * H, 1), b(W * H);
    for (auto _ : state) {
        for (int y = 0; y < H; ++y) std::memcpy(b.data() + y * W, a.data() + y * W, W * 4);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyRows);

void BM_Draw(benchmark::State& state) {
    TBitmap src, dst;
    src.SetSize(W, H);
    dst.SetSize(W, H);
    for (auto _ : state) {
        dst.Canvas().Draw(0, 0, src);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Draw);

// Transparent draws of a blocky picture (large runs of the key colour) and a noisy one.
void FillPicture(TBitmap& bmp, bool noisy) {
    std::mt19937 rng(1);
    for (int y = 0; y < H; ++y) {
        uint32_t* row = bmp.ScanLine(y);
        for (int x = 0; x < W; ++x) {
            const bool key = noisy ? (rng() & 1) : (((x / 64) + (y / 32)) & 1);
            row[x] = key ? PixelOf(clLime) : PixelOf(static_cast<TColor>(rng() & 0xFFFFFF));
        }
    }
}

void BM_DrawTransparent(benchmark::State& state) {
    TBitmap src, dst;
    src.SetSize(W, H);
    dst.SetSize(W, H);
    FillPicture(src, state.range(0) != 0);
    src.SetTransparentColor(clLime);
    src.SetTransparent(true);
    for (auto _ : state) {
        dst.Canvas().Draw(0, 0, src);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawTransparent)->Arg(0)->Arg(1)->ArgName("noisy");

// One rubber-band step of a marquee: erase the old focus rectangle, draw the new one.
void BM_FocusRectStep(benchmark::State& state) {
    TBitmap bmp;
    bmp.SetSize(W, H);
    int i = 0;
    for (auto _ : state) {
        bmp.Canvas().DrawFocusRect(Rect(10, 10, 900 + (i & 7), 300));
        bmp.Canvas().DrawFocusRect(Rect(10, 10, 901 + (i & 7), 301));
        ++i;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FocusRectStep);

}  // namespace
