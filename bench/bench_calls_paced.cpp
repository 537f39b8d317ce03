// What an Easel rectangle drag costs at a person's pace with the "Canvas calls" window open and
// closed. A hand moves the pointer every 4 to 16 ms, not every few microseconds, so the
// window's own work (its list brought up to date, its pictures kept) falls between moves and
// is paid by them: each move here is followed by the event loop left idle until the next one
// is due (a fixed sequence of gaps from 4 to 16 ms), and the figure is the program's processor
// time over the whole run (every thread), divided by the moves. Under X
// (bench/screen_steps_xvfb.sh, which names the server's process) the server's share is added.
//   cpu_us_per_move   the figure above (the benchmark's time is the same, per move);
//   moves             the moves measured;
//   server_us         the display server's processor time a move (0 when not under X).
// The window_open/window_closed ratio of cpu_us_per_move is the goal's figure: at most 1.5.
#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <time.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include "bench/CpuClocks.h"
#include "easel/F_Easel.h"
#include "platform/calls/CallSession.h"
#include "platform/dialogs/MessageBox.h"

namespace {

using bench_clocks::ProcessCpuMicros;
using bench_clocks::ServerCpuMicros;

// The event loop, idle but handling what falls due (timers, the window system), for `ms`.
void Idle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Gaps between moves: a fixed walk over 4..16 ms, the same in every run.
int NextGapMs(unsigned& seed) {
    seed = seed * 1103515245u + 12345u;
    return 4 + static_cast<int>((seed >> 16) % 13);
}

void PacedDrag(benchmark::State& state, bool windowOpen) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize();
    MessageBoxHook = [](const std::string&, const std::string&, TMessageIcon) {};
    TfrmEasel* form = nullptr;
    Application->CreateForm(form);
    MessageBoxHook = nullptr;
    form->Show();
    Idle(50);
    TCallSession& session = TCallSession::Instance();
    if (windowOpen) session.ToggleWindow();
    Idle(200);
    form->rdoMethods->SetItemIndex(dmRectangle);
    Application->Dispatch([&] { form->pntOnScreen->MouseDown(mbLeft, ssLeft, 100, 50); });
    Idle(50);

    unsigned seed = 7;
    int x = 100, y = 50, dx = 3, dy = 2;
    // The corner wanders over the paint box, as a hand's would.
    auto move = [&] {
        x += dx;
        y += dy;
        if (x < 120 || x > 900) dx = -dx;
        if (y < 60 || y > 330) dy = -dy;
        Application->Dispatch([&] { form->pntOnScreen->MouseMove(ssLeft, x, y); });
        Idle(NextGapMs(seed));
    };
    // A second of the drag first, so that what is measured is a drag going on (caches warm,
    // the window's first showing of the run done).
    for (int i = 0; i < 100; ++i) move();
    long moves = 0;
    double cpu = 0, server = 0;
    for (auto _ : state) {
        const double c0 = ProcessCpuMicros(), s0 = ServerCpuMicros();
        move();
        const double c = ProcessCpuMicros() - c0;
        cpu += c;
        server += ServerCpuMicros() - s0;
        ++moves;
        state.SetIterationTime(c / 1e6);
    }
    state.counters["cpu_us_per_move"] = cpu / static_cast<double>(moves);
    state.counters["server_us"] = server / static_cast<double>(moves);
    state.counters["moves"] = static_cast<double>(moves);

    Application->Dispatch([&] { form->pntOnScreen->MouseUp(mbLeft, 0, x, y); });
    Idle(50);
    if (windowOpen) session.ToggleWindow();
    Application->DestroyForm(form);
    session.Finish();
}

void BM_Screen_CallsPacedDrag_WindowClosed(benchmark::State& state) { PacedDrag(state, false); }
BENCHMARK(BM_Screen_CallsPacedDrag_WindowClosed)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);
void BM_Screen_CallsPacedDrag_WindowOpen(benchmark::State& state) { PacedDrag(state, true); }
BENCHMARK(BM_Screen_CallsPacedDrag_WindowOpen)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);

}  // namespace
