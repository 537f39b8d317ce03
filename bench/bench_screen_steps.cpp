// What a rubber-band step costs on the screen: the mouse-move handler's drawing, then the
// event loop run until the paint box has painted the change and handed it to the window
// system (and, on an X display, until the server has handled it: one round trip). Each step
// is printed beside a full paint of the same surface (Invalidate, then the same wait), both
// measured in the same benchmark:
//   step_us       the whole on-screen step, per step;
//   handler_us    its handler alone (the drawing into the paint box's surface, without the
//                 send that follows when the handler returns);
//   full_us       one full paint of the surface, measured before and after the steps;
//   step/full     the on-screen ratio, the figure the goal is about (wall-clock time);
//   cpu:step/full the same in this thread's processor time, steadier on a loaded machine
//                 (under X it leaves out the server's share);
//   handler/full  the handler-only ratio, for comparison with figures that leave the screen out;
//   server_us, cpu+server:step/full
//                 under X (the script names the server's process): the server's processor time
//                 a step, and the ratio of the work both processes do, leaving out the time
//                 each waits for the other to wake (round trips);
//   goal          the most step/full may be (not printed for the rows that only show the floor).
// Under Qt's offscreen platform by default; bench/screen_steps_xvfb.sh runs the same under
// Xvfb with the X platform.
#include <benchmark/benchmark.h>
#include <time.h>
#include <chrono>
#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "bench/CpuClocks.h"
#include "easel/F_Easel.h"
#include "elastic/F_Elastic.h"
#include "platform/dialogs/MessageBox.h"
#include "bench/MinimalXClient.h"

namespace {

using Clock = std::chrono::steady_clock;

double MicrosSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

using bench_clocks::CpuMicros;
using bench_clocks::ProcessCpuMicros;
using bench_clocks::ServerCpuMicros;

void StartWindowSystem() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!Application->Initialized()) Application->Initialize();
}

// A form of type T for one benchmark, shown and settled; destroyed (its OnDestroy first)
// when the benchmark ends. The start-up bitmaps are not in the benchmark's folder: their
// error reports are swallowed.
template <class T>
class ShownForm {
public:
    explicit ShownForm(int clientWidth = 0, int clientHeight = 0) {
        StartWindowSystem();
        MessageBoxHook = [](const std::string&, const std::string&, TMessageIcon) {};
        Application->CreateForm(form_);
        MessageBoxHook = nullptr;
        if (clientWidth > 0) form_->SetClientSize(clientWidth, clientHeight);
        form_->Show();
        for (int i = 0; i < 5; ++i) Application->UpdateScreen();
    }
    ~ShownForm() {
        Application->UpdateScreen();
        Application->DestroyForm(form_);
    }
    ShownForm(const ShownForm&) = delete;
    ShownForm& operator=(const ShownForm&) = delete;
    T* operator->() const { return form_; }
    T& operator*() const { return *form_; }

private:
    T* form_ = nullptr;
};

struct Times {
    double wall, cpu, server;
};

// One full paint of the control: all of it invalid, then painted and on the screen.
Times FullPaintMicros(TControl& surface, int count) {
    const auto t0 = Clock::now();
    const double c0 = CpuMicros(), s0 = ServerCpuMicros();
    for (int i = 0; i < count; ++i) {
        surface.Invalidate();
        Application->UpdateScreen();
    }
    return {MicrosSince(t0) / count, (CpuMicros() - c0) / count, (ServerCpuMicros() - s0) / count};
}

constexpr double kNoGoal = 0;

// Runs `step(i)` (a mouse-move handler call, through the dispatch point as the form layer runs
// every handler) then brings the screen up to date, for every iteration, and prints the figures
// described at the top beside a full paint of `surface`.
void RunSteps(benchmark::State& state, TControl& surface, double goal, const std::function<void(int64_t)>& step) {
    for (int i = 0; i < 20; ++i) {
        Application->Dispatch([&] { step(i); });
        Application->UpdateScreen();
    }
    const int fullCount = 100;
    const Times fullBefore = FullPaintMicros(surface, fullCount);
    double handler = 0;
    int64_t i = 0;
    const auto t0 = Clock::now();
    const double c0 = CpuMicros(), s0 = ServerCpuMicros();
    for (auto _ : state) {
        Application->Dispatch([&] {
            const auto h0 = Clock::now();
            step(i++);
            handler += MicrosSince(h0);
        });
        Application->UpdateScreen();
    }
    const double total = MicrosSince(t0), cpu = CpuMicros() - c0, server = ServerCpuMicros() - s0;
    const Times fullAfter = FullPaintMicros(surface, fullCount);
    const double full = (fullBefore.wall + fullAfter.wall) / 2, fullCpu = (fullBefore.cpu + fullAfter.cpu) / 2;
    const double fullServer = (fullBefore.server + fullAfter.server) / 2;
    const double steps = static_cast<double>(state.iterations());
    state.counters["step_us"] = total / steps;
    state.counters["handler_us"] = handler / steps;
    state.counters["full_us"] = full;
    state.counters["step/full"] = total / steps / full;
    state.counters["cpu:step/full"] = cpu / steps / fullCpu;
    if (fullServer > 0) {
        state.counters["server_us"] = server / steps;
        state.counters["cpu+server:step/full"] = (cpu + server) / steps / (fullCpu + fullServer);
    }
    state.counters["handler/full"] = handler / steps / full;
    if (goal > 0) state.counters["goal"] = goal;
}

// ---- The workbench: the drawing surface's feedback and the pick-up.

// A workbench with something on its drawing, so that paints move real pixels.
class Workbench : public ShownForm<TfrmEasel> {
public:
    Workbench() {
        TBitmap& d = *(*this)->bmpDrawing;
        for (int y = 0; y < d.Height(); ++y)
            for (int x = 0; x < d.Width(); ++x)
                d.ScanLine(y)[x] = 0xFF000000u | static_cast<uint32_t>(x * 255 / d.Width()) << 16 |
                                   static_cast<uint32_t>(y * 255 / d.Height());
        d.Canvas().Brush.SetColor(clYellow);
        d.Canvas().Ellipse(100, 20, 900, 330);
        (*this)->pntOnScreen->Repaint();
        Application->UpdateScreen();
    }
};

void BM_Screen_EaselFullPaint(benchmark::State& state) {
    Workbench f;
    for (auto _ : state) {
        f->pntOnScreen->Invalidate();
        Application->UpdateScreen();
    }
}
BENCHMARK(BM_Screen_EaselFullPaint)->Unit(benchmark::kMicrosecond);

// Moves alternate between two pointer positions a pixel or two apart, so each one erases the
// old feedback and draws the new.
void EaselMoves(benchmark::State& state, int method, TPoint press, TPoint a, TPoint b, double goal) {
    Workbench f;
    f->rdoMethods->SetItemIndex(method);
    f->pntOnScreenMouseDown(f->pntOnScreen, mbLeft, ssLeft, press.X, press.Y);
    RunSteps(state, *f->pntOnScreen, goal, [&](int64_t i) {
        const TPoint p = (i & 1) ? a : b;
        f->pntOnScreenMouseMove(f->pntOnScreen, ssLeft, p.X, p.Y);
    });
    f->pntOnScreenMouseUp(f->pntOnScreen, mbLeft, 0, b.X, b.Y);
}

void BM_Screen_EaselMarqueeStep(benchmark::State& state) {
    EaselMoves(state, dmRectangle, Point(100, 50), Point(700, 300), Point(702, 301), 0.05);
}
BENCHMARK(BM_Screen_EaselMarqueeStep)->Unit(benchmark::kMicrosecond);

void BM_Screen_EaselSegmentStep(benchmark::State& state) {
    EaselMoves(state, dmMoveToLineTo, Point(100, 50), Point(900, 300), Point(902, 301), 0.05);
}
BENCHMARK(BM_Screen_EaselSegmentStep)->Unit(benchmark::kMicrosecond);

void BM_Screen_EaselCircleStep(benchmark::State& state) {
    EaselMoves(state, dmCircle, Point(500, 174), Point(650, 174), Point(651, 175), 0.10);
}
BENCHMARK(BM_Screen_EaselCircleStep)->Unit(benchmark::kMicrosecond);

// A step that changes nothing: the event loop's turn and, under X, the round trip alone; what
// every step pays before it draws or sends anything.
void BM_Screen_EaselEmptyStep(benchmark::State& state) {
    Workbench f;
    RunSteps(state, *f->pntOnScreen, kNoGoal, [](int64_t) {});
}
BENCHMARK(BM_Screen_EaselEmptyStep)->Unit(benchmark::kMicrosecond);

// The least a step can cost: one pixel changed, then the same wait. Beside the others it shows
// the fixed part of every step (the event loop's turn, the send, under X the round trip).
void BM_Screen_EaselOnePixelStep(benchmark::State& state) {
    Workbench f;
    TCanvas& c = *f->pntOnScreen->Canvas();
    RunSteps(state, *f->pntOnScreen, kNoGoal, [&](int64_t i) { c.SetPixel(500, 174, (i & 1) ? clRed : clBlue); });
}
BENCHMARK(BM_Screen_EaselOnePixelStep)->Unit(benchmark::kMicrosecond);

// The pick-up (240 x 120, a quarter of it in the transparent colour) following the pointer:
// every move shows the whole drawing, then the pick-up over it. Arg 0 opaque, 1 transparent.
void BM_Screen_EaselPickupMove(benchmark::State& state) {
    Workbench f;
    f->rdoMethods->SetItemIndex(dmPointer);
    const bool transparent = state.range(0) != 0;
    auto p = std::make_unique<TBitmap>();
    p->SetSize(240, 120);
    p->Canvas().CopyRect(Rect(0, 0, 240, 120), f->bmpDrawing->Canvas(), Rect(250, 80, 490, 200));
    p->Canvas().Brush.SetColor(clWhite);
    p->Canvas().FillRect(Rect(0, 0, 120, 60));
    p->SetTransparent(transparent);
    if (transparent) p->SetTransparentColor(clWhite);
    f->bmpPickup = std::move(p);
    RunSteps(state, *f->pntOnScreen, 1.10, [&](int64_t i) {
        const int x = static_cast<int>((i * 7) & 511);
        f->pntOnScreenMouseMove(f->pntOnScreen, 0, 100 + x, 60 + (x & 63));
    });
    f->bmpPickup.reset();
    state.SetLabel(transparent ? "transparent" : "opaque");
}
BENCHMARK(BM_Screen_EaselPickupMove)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// ---- Elastic in a window of the designed 1024 x 768 and in one of 4096 x 2160 (client areas
// less the classic frame): a step costs what it changes, whatever the size of the surface.

struct WindowSize {
    int width, height;
};
constexpr WindowSize kWindows[] = {{1024, 768}, {4096, 2160}};

class ElasticWindow : public ShownForm<TfrmElastic> {
public:
    explicit ElasticWindow(const WindowSize& w) : ShownForm<TfrmElastic>(w.width - 8, w.height - 27) {}
};

// Arg 0: the window (index into kWindows); arg 1: 0 the same gesture in both windows,
// 1 a gesture across the whole paint box (it grows with the box's sides, not its area).
void ElasticMoves(benchmark::State& state, int kind, double goal) {
    const WindowSize& size = kWindows[state.range(0)];
    ElasticWindow f(size);
    TPaintBox* box = f->pntOnScreen;
    const bool whole = state.range(1) != 0;
    const TPoint press = whole ? Point(10, 10) : Point(100, 50);
    const TPoint a = whole ? Point(box->Width() - 12, box->Height() - 12) : Point(700, 300);
    const TPoint b = Point(a.X + 2, a.Y + 1);
    f->rdoMethods->SetItemIndex(kind);
    f->pntOnScreenMouseDown(box, mbLeft, ssLeft, press.X, press.Y);
    RunSteps(state, *box, goal, [&](int64_t i) {
        const TPoint p = (i & 1) ? a : b;
        f->pntOnScreenMouseMove(box, ssLeft, p.X, p.Y);
    });
    f->pntOnScreenMouseUp(box, mbLeft, 0, b.X, b.Y);
    state.SetLabel(std::to_string(size.width) + "x" + std::to_string(size.height) + " window, paint box " +
                   std::to_string(box->Width()) + "x" + std::to_string(box->Height()) +
                   (whole ? ", across the box" : ", same gesture"));
}

void BM_Screen_ElasticMarqueeStep(benchmark::State& state) { ElasticMoves(state, 0, 0.05); }
BENCHMARK(BM_Screen_ElasticMarqueeStep)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

void BM_Screen_ElasticSegmentStep(benchmark::State& state) { ElasticMoves(state, 1, 0.05); }
BENCHMARK(BM_Screen_ElasticSegmentStep)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

// ---- The X path beside the least an X client can do (MinimalXClient.h), in one benchmark so
// that both see the same machine at the same moments: each round measures, one after another,
// Easel's marquee step and a step that changes nothing, then the minimal client's step with a
// round trip and its round trip alone, then its step and an idle move without the round trip.
// A step's cost is the processor time of this process and of the X server per step, beyond the
// idle move measured in the same round:
//   suite_us              Easel's marquee step (the handler, the send, the bench's round trip);
//   client_us             the minimal client: the same four rectangles, one round trip a step;
//   client_noreply_us     the same without the round trip;
//   suite/client          the goal's figure (the median of the rounds), with the first and
//                         third quartile of the rounds beside it (suite/client_lo, _hi);
//   suite_server_us, client_server_us
//                         the X server's part of suite_us and client_us.
// Both sides' steps end the same way: their requests written with the round trip's, in one
// write (the suite's puts wait in Qt's connection until its round trip, XShmRoute.h). Where the
// scheduler places client and server weighs more than either's work, so the script pins both
// (by default together on one processor; SCREEN_CPUS chooses).
// What each step sends is seen with a protocol tracer (SCREEN_TRACE in screen_steps_xvfb.sh).
// Only under the X platform with the server's process named (bench/screen_steps_xvfb.sh).

struct TCost {
    double process = 0, server = 0;
    double Sum() const { return process + server; }
};

template <class Step>
TCost CostPerStep(int steps, Step&& step) {
    const double p0 = ProcessCpuMicros(), s0 = ServerCpuMicros();
    for (int i = 0; i < steps; ++i) step(i);
    return {(ProcessCpuMicros() - p0) / steps, (ServerCpuMicros() - s0) / steps};
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_Screen_XStepBesideMinimalClient(benchmark::State& state) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::string_view(platform) != "xcb" || ServerCpuMicros() == 0) {
        state.SkipWithError("needs the X platform and the server's process: bench/screen_steps_xvfb.sh");
        return;
    }
    Workbench f;
    TPaintBox* box = f->pntOnScreen;
    TMinimalXClient client(box->Width(), box->Height());
    if (!client.Error().empty()) {
        state.SkipWithError(("minimal client: " + client.Error()).c_str());
        return;
    }
    // Easel's marquee gesture as BM_Screen_EaselMarqueeStep makes it, and the rectangles each of
    // its steps sends (seen in the protocol: the top edge, the left one, the right edge's three
    // columns of both positions, the bottom edge's two rows), for the minimal client.
    const TPoint press = Point(100, 50), a = Point(700, 300), b = Point(702, 301);
    const TRect edges[] = {{100, 50, 702, 51}, {100, 51, 101, 299}, {699, 51, 702, 299}, {100, 299, 702, 301}};
    f->rdoMethods->SetItemIndex(dmRectangle);
    f->pntOnScreenMouseDown(box, mbLeft, ssLeft, press.X, press.Y);
    const auto suiteStep = [&](int i) {
        Application->Dispatch([&] {
            const TPoint p = (i & 1) ? a : b;
            f->pntOnScreenMouseMove(box, ssLeft, p.X, p.Y);
        });
        Application->UpdateScreen();
    };
    const auto suiteIdle = [&](int) {
        Application->Dispatch([] {});
        Application->UpdateScreen();
    };
    for (int i = 0; i < 50; ++i) suiteStep(i);
    // Each round goes through the six kinds of move in blocks of a few, over and over, so that
    // a moment of load on the shared machine falls on all of them alike.
    constexpr int kBlock = 16, kBlocks = 40;
    std::vector<double> suite, direct, noReply, ratio;
    std::vector<double> suiteServer, directServer;
    for (auto _ : state) {
        TCost sum[6];
        const auto add = [](TCost& to, const TCost& c) {
            to.process += c.process / kBlocks;
            to.server += c.server / kBlocks;
        };
        for (int block = 0; block < kBlocks; ++block) {
            add(sum[0], CostPerStep(kBlock, suiteStep));
            add(sum[1], CostPerStep(kBlock, suiteIdle));
            add(sum[2], CostPerStep(kBlock, [&](int) { client.Step(edges, true); }));
            add(sum[3], CostPerStep(kBlock, [&](int) { client.Idle(true); }));
            // Without round trips the requests only queue up: one at the end of the block makes
            // the server's work part of what is measured.
            add(sum[4], CostPerStep(kBlock, [&](int i) { client.Step(edges, i == kBlock - 1); }));
            add(sum[5], CostPerStep(kBlock, [&](int i) { client.Idle(i == kBlock - 1); }));
        }
        suite.push_back(sum[0].Sum() - sum[1].Sum());
        direct.push_back(sum[2].Sum() - sum[3].Sum());
        noReply.push_back(sum[4].Sum() - sum[5].Sum());
        suiteServer.push_back(sum[0].server - sum[1].server);
        directServer.push_back(sum[2].server - sum[3].server);
        ratio.push_back(suite.back() / direct.back());
    }
    f->pntOnScreenMouseUp(box, mbLeft, 0, b.X, b.Y);
    state.counters["suite_us"] = Median(suite);
    state.counters["client_us"] = Median(direct);
    state.counters["client_noreply_us"] = Median(noReply);
    // The rounds' middle half: the range a loaded machine leaves.
    std::sort(ratio.begin(), ratio.end());
    state.counters["suite/client"] = Median(ratio);
    state.counters["suite/client_lo"] = ratio[ratio.size() / 4];
    state.counters["suite/client_hi"] = ratio[ratio.size() * 3 / 4];
    state.counters["suite_server_us"] = Median(suiteServer);
    state.counters["client_server_us"] = Median(directServer);
    state.counters["goal"] = 1.3;
}
BENCHMARK(BM_Screen_XStepBesideMinimalClient)->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace
