// Lines on the 1008 x 348 drawing, each beside its baseline in the same run: a plain
// Bresenham loop over the same 1000 random lines, a line of the visible length beside the
// far one, and a copy of the whole surface beside a rubber-band step.
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>
#include "toolkit/canvas/Bitmap.h"

namespace {

constexpr int W = 1008, H = 348;

struct Segment {
    TPoint a, b;
};

const std::vector<Segment>& RandomSegments() {
    static const std::vector<Segment> segments = [] {
        std::mt19937 rng(42);
        std::uniform_int_distribution<int> x(0, W - 1), y(0, H - 1);
        std::vector<Segment> s(1000);
        for (Segment& g : s) g = {{x(rng), y(rng)}, {x(rng), y(rng)}};
        return s;
    }();
    return segments;
}

// The textbook loop, no clipping (all points are inside), last pixel left out like ours.
void PlainBresenham(uint32_t* px, int stride, TPoint a, TPoint b, uint32_t colour) {
    int dx = std::abs(b.X - a.X), sx = a.X < b.X ? 1 : -1;
    int dy = -std::abs(b.Y - a.Y), sy = a.Y < b.Y ? 1 : -1;
    int err = dx + dy, x = a.X, y = a.Y;
    while (x != b.X || y != b.Y) {
        px[y * stride + x] = colour;
        const int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x += sx; }
        if (e2 <= dx) { err += dx; y += sy; }
    }
}

void BM_Lines_PlainBresenham1000(benchmark::State& state) {
    std::vector<uint32_t> buf(W * H, 0xFFFFFFFFu);
    for (auto _ : state) {
        for (const Segment& g : RandomSegments()) PlainBresenham(buf.data(), W, g.a, g.b, 0xFF000000u);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Lines_PlainBresenham1000)->Unit(benchmark::kMicrosecond);

void RunLines(benchmark::State& state, TPenStyle style, TPenMode mode, bool opaqueGaps) {
    TBitmap bmp;
    bmp.SetSize(W, H);
    TCanvas& c = bmp.Canvas();
    c.Pen.SetStyle(style);
    c.Pen.SetMode(mode);
    c.Pen.SetColor(RGB(200, 30, 90));
    if (!opaqueGaps) c.Brush.SetStyle(bsClear);
    for (auto _ : state) {
        for (const Segment& g : RandomSegments()) {
            c.MoveTo(g.a.X, g.a.Y);
            c.LineTo(g.b.X, g.b.Y);
        }
        benchmark::ClobberMemory();
    }
}

void BM_Lines_Solid1000(benchmark::State& state) { RunLines(state, psSolid, pmCopy, true); }
BENCHMARK(BM_Lines_Solid1000)->Unit(benchmark::kMicrosecond);

void BM_Lines_Dotted1000(benchmark::State& state) { RunLines(state, psDot, pmCopy, false); }
BENCHMARK(BM_Lines_Dotted1000)->Unit(benchmark::kMicrosecond);

void BM_Lines_DottedOpaqueGaps1000(benchmark::State& state) { RunLines(state, psDot, pmCopy, true); }
BENCHMARK(BM_Lines_DottedOpaqueGaps1000)->Unit(benchmark::kMicrosecond);

void BM_Lines_Xor1000(benchmark::State& state) { RunLines(state, psSolid, pmXor, true); }
BENCHMARK(BM_Lines_Xor1000)->Unit(benchmark::kMicrosecond);

void RunOne(benchmark::State& state, TPoint a, TPoint b) {
    TBitmap bmp;
    bmp.SetSize(W, H);
    TCanvas& c = bmp.Canvas();
    c.Pen.SetMode(pmXor);
    c.Pen.SetColor(clWhite);
    for (auto _ : state) {
        c.MoveTo(a.X, a.Y);
        c.LineTo(b.X, b.Y);
        benchmark::ClobberMemory();
    }
}

// Both hit the same 348 pixels of the diagonal.
void BM_Lines_FarDiagonal(benchmark::State& state) { RunOne(state, {-999999, -999999}, {999999, 999999}); }
BENCHMARK(BM_Lines_FarDiagonal)->Unit(benchmark::kNanosecond);

void BM_Lines_VisibleDiagonal(benchmark::State& state) { RunOne(state, {0, 0}, {H, H}); }
BENCHMARK(BM_Lines_VisibleDiagonal)->Unit(benchmark::kNanosecond);

void BM_Lines_MemcpySurface(benchmark::State& state) {
    std::vector<uint32_t> a(W * H, 1), b(W * H);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Lines_MemcpySurface)->Unit(benchmark::kMicrosecond);

// One step of a rubber band as the programs draw it: a dotted XOR segment across the surface
// drawn and drawn again, with the solid button-face brush that paints the gaps. Corner to
// corner (996 pixels a draw, rows of about 3), and nearly level (rows of about 60).
void RubberBand(benchmark::State& state, TPoint a, TPoint b) {
    TBitmap bmp;
    bmp.SetSize(W, H);
    TCanvas& c = bmp.Canvas();
    c.Brush.SetColor(clBtnFace);
    c.Pen.SetStyle(psDot);
    c.Pen.SetMode(pmXor);
    for (auto _ : state) {
        c.Polyline({a, b});
        c.Polyline({a, b});
        benchmark::ClobberMemory();
    }
}
void BM_Lines_RubberBandStep(benchmark::State& state) { RubberBand(state, {4, 340}, {1000, 10}); }
BENCHMARK(BM_Lines_RubberBandStep)->Unit(benchmark::kMicrosecond);

void BM_Lines_RubberBandStepLevel(benchmark::State& state) { RubberBand(state, {4, 160}, {1000, 176}); }
BENCHMARK(BM_Lines_RubberBandStepLevel)->Unit(benchmark::kMicrosecond);

}  // namespace

// The rim of a circle of radius 150 as the workbench's circle feedback draws it: a closed
// polyline of 39 chords of about 24 pixels, with the dotted XOR pen and its gaps in the white
// brush, drawn and drawn again; beside it the one long segment of about the same length.
std::vector<TPoint> Rim(TPoint c, int r, int n) {
    std::vector<TPoint> rim;
    for (int i = 0; i <= n; ++i) {
        const double a = 2.0 * 3.141592653589793 * (i % n) / n;
        rim.push_back({static_cast<int32_t>(c.X + r * std::cos(a) + 0.5), static_cast<int32_t>(c.Y + r * std::sin(a) + 0.5)});
    }
    return rim;
}

void DrawTwice(benchmark::State& state, const std::vector<TPoint>& path) {
    TBitmap bmp;
    bmp.SetSize(W, H);
    TCanvas& c = bmp.Canvas();
    c.Pen.SetStyle(psDot);
    c.Pen.SetMode(pmXor);
    for (auto _ : state) {
        c.Polyline(path);
        c.Polyline(path);
        benchmark::ClobberMemory();
    }
}

void BM_Lines_CircleRimStep(benchmark::State& state) { DrawTwice(state, Rim({500, 174}, 150, 39)); }
BENCHMARK(BM_Lines_CircleRimStep)->Unit(benchmark::kMicrosecond);

void BM_Lines_RimLengthSegmentStep(benchmark::State& state) { DrawTwice(state, {{20, 30}, {962, 200}}); }
BENCHMARK(BM_Lines_RimLengthSegmentStep)->Unit(benchmark::kMicrosecond);
