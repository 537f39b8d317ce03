// What gathering the change region costs a line, a polyline and a circle's rim, without the
// screen: each figure is drawn twice in XOR (drawn and erased, as a rubber band does) on the
// 1008 x 348 drawing, once with nobody listening (nothing gathered: the baseline in the same
// run) and once with a listener, which makes the canvas gather the region of every call.
// The difference is the gathering; "rects" is the rectangles a call reports, "area" the
// pixels they hold.
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>
#include "toolkit/canvas/Bitmap.h"

namespace {

constexpr int W = 1008, H = 348;

// The Easel's circle feedback: a closed polyline of 39 chords around a radius of 150.
std::vector<TPoint> Rim() {
    constexpr int n = 39;
    constexpr double r = 150;
    std::vector<TPoint> p;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * 3.141592653589793 * i / n;
        p.push_back({static_cast<int>(std::lround(500 + r * std::cos(a))), static_cast<int>(std::lround(174 + r * std::sin(a)))});
    }
    p.push_back(p.front());
    return p;
}

std::vector<TPoint> Diagonal() { return {{100, 50}, {900, 300}}; }
// Four pixels in one band: what a call costs whatever it draws.
std::vector<TPoint> Short() { return {{100, 50}, {104, 51}}; }

// 200 vertices anywhere on the drawing, seeded.
std::vector<TPoint> RandomPolyline() {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> x(0, W - 1), y(0, H - 1);
    std::vector<TPoint> p(200);
    for (TPoint& q : p) q = {x(rng), y(rng)};
    return p;
}

// One drawing for every row: where its pixels lie in memory moves the drawing's cost by a
// good part from one allocation to the next, which must not show as a cost of gathering.
TBitmap& Drawing() {
    static TBitmap bmp;
    if (bmp.Width() != W) bmp.SetSize(W, H);
    return bmp;
}

void RunFigure(benchmark::State& state, const std::vector<TPoint>& points) {
    const bool gather = state.range(0) != 0;
    TCanvas& c = Drawing().Canvas();
    c.Brush.SetStyle(bsClear);
    c.Pen.SetStyle(psDot);
    c.Pen.SetMode(pmXor);
    c.Pen.SetColor(clWhite);
    int64_t rects = 0, area = 0, calls = 0;
    if (gather)
        c.OnChange = [&](const TChangeRegion& r) {
            rects += r.Count();
            area += r.Area();
            ++calls;
        };
    for (auto _ : state) {
        c.Polyline(points);
        c.Polyline(points);
        benchmark::ClobberMemory();
    }
    c.OnChange = nullptr;
    if (calls > 0) {
        state.counters["rects"] = static_cast<double>(rects) / static_cast<double>(calls);
        state.counters["area"] = static_cast<double>(area) / static_cast<double>(calls);
    }
}

void BM_Bands_CircleRim(benchmark::State& state) { RunFigure(state, Rim()); }
BENCHMARK(BM_Bands_CircleRim)->ArgName("gather")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Bands_Diagonal800x250(benchmark::State& state) { RunFigure(state, Diagonal()); }
BENCHMARK(BM_Bands_Diagonal800x250)->ArgName("gather")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Bands_ShortSegment(benchmark::State& state) { RunFigure(state, Short()); }
BENCHMARK(BM_Bands_ShortSegment)->ArgName("gather")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Bands_RandomPolyline200(benchmark::State& state) { RunFigure(state, RandomPolyline()); }
BENCHMARK(BM_Bands_RandomPolyline200)->ArgName("gather")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
