// What recording canvas calls costs. With nothing recording (the "Off" figures, which also
// build without the recorder, to compare with a build from before it): one paint of the
// drawing, one rubber-band step (the marquee erased and drawn again) and one gradient fill of
// the drawing, on the canvas alone and, for the step, on Easel's screen under Qt's offscreen
// platform (the handler, the paint box's update and the paint). With recording on: the same
// into the trace's formatting and, on the screen, with the "Canvas calls" window open; and
// Tinker's "Lines" and a pyramid clear of its window with the window open, until the window
// has shown them.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include "easel/F_Easel.h"
#include "platform/dialogs/MessageBox.h"
#include "tinker/F_Tinker.h"
#include "toolkit/ZubCommon.h"
#include "toolkit/canvas/Bitmap.h"

#if __has_include("platform/calls/CallSession.h")
#define CALLS_RECORDER 1
#include "platform/calls/CallSession.h"
#include "platform/calls/CallTrace.h"
#else
#define CALLS_RECORDER 0
#endif

namespace {

constexpr int kW = 1008, kH = 348;

// A drawing and a screen surface of the workbench's size, named as the workbench names them
// where names exist.
struct Surfaces {
    TBitmap drawing, screen;
    Surfaces() {
        drawing.SetSize(kW, kH);
        screen.SetSize(kW, kH);
        drawing.Canvas().Brush.SetColor(clYellow);
        drawing.Canvas().Ellipse(100, 20, 900, 330);
#if CALLS_RECORDER
        drawing.Canvas().SetName("bmpDrawing");
        screen.Canvas().SetName("pntOnScreen");
#endif
    }
};

void Paint(Surfaces& s) { s.screen.Canvas().Draw(0, 0, s.drawing); }
void Step(Surfaces& s, bool& flip) {
    TCanvas& c = s.screen.Canvas();
    c.DrawFocusRect(Rect(100, 50, flip ? 700 : 702, flip ? 300 : 301));
    c.DrawFocusRect(Rect(100, 50, flip ? 702 : 700, flip ? 301 : 300));
    flip = !flip;
}
void Gradient(Surfaces& s) { GradientFill(s.drawing.Canvas(), Rect(0, 0, kW, kH), clRed, clBlue, false); }

void BM_CallsOff_Paint(benchmark::State& state) {
    Surfaces s;
    for (auto _ : state) {
        Paint(s);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CallsOff_Paint);

void BM_CallsOff_RubberBandStep(benchmark::State& state) {
    Surfaces s;
    bool flip = false;
    for (auto _ : state) {
        Step(s, flip);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CallsOff_RubberBandStep);

void BM_CallsOff_GradientFill(benchmark::State& state) {
    Surfaces s;
    for (auto _ : state) {
        Gradient(s);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CallsOff_GradientFill);

// The workbench on the offscreen screen, the Rectangle method pressed at (100, 50).
class Workbench {
public:
    Workbench() {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        Application->Initialize();
        MessageBoxHook = [](const std::string&, const std::string&, TMessageIcon) {};
        Application->CreateForm(form_);
        MessageBoxHook = nullptr;
        form_->Show();
        Application->ProcessMessages();
        form_->rdoMethods->SetItemIndex(dmRectangle);
        Application->Dispatch([&] { form_->pntOnScreen->MouseDown(mbLeft, ssLeft, 100, 50); });
        Application->ProcessMessages();
    }
    ~Workbench() {
        Application->Dispatch([&] { form_->pntOnScreen->MouseUp(mbLeft, 0, 702, 301); });
        Application->ProcessMessages();
        Application->DestroyForm(form_);
    }
    // One move through the control's event (the named handler's dispatch), then the paints.
    void Move(bool& flip) {
        const int x = flip ? 700 : 702, y = flip ? 300 : 301;
        flip = !flip;
        Application->Dispatch([&] { form_->pntOnScreen->MouseMove(ssLeft, x, y); });
        Application->ProcessMessages();
    }
    TfrmEasel* form_ = nullptr;
};

void ScreenSteps(benchmark::State& state) {
    Workbench w;
    bool flip = false;
    for (auto _ : state) w.Move(flip);
}

void BM_CallsOff_ScreenRubberBandStep(benchmark::State& state) { ScreenSteps(state); }
BENCHMARK(BM_CallsOff_ScreenRubberBandStep)->UseRealTime();

#if CALLS_RECORDER
// A recorder for the canvas-level figures, its groups formatted as the trace formats them and
// written to /dev/null.
class Tracing {
public:
    Tracing() : fd_(open("/dev/null", O_WRONLY)), trace_(fd_, "bench") {
        recorder_.AddSink(&trace_);
        recorder_.Start();
    }
    ~Tracing() {
        recorder_.Stop();
        close(fd_);
    }

private:
    int fd_;
    TCanvasRecorder recorder_;
    TCallTrace trace_;
};

template <class F>
void Recorded(benchmark::State& state, F&& body) {
    Surfaces s;
    Tracing tracing;
    for (auto _ : state) {
        const TCallGroupScope group("pntOnScreenMouseMove");
        body(s);
        benchmark::ClobberMemory();
    }
}

void BM_CallsTraced_Paint(benchmark::State& state) { Recorded(state, Paint); }
BENCHMARK(BM_CallsTraced_Paint);
void BM_CallsTraced_RubberBandStep(benchmark::State& state) {
    bool flip = false;
    Recorded(state, [&](Surfaces& s) { Step(s, flip); });
}
BENCHMARK(BM_CallsTraced_RubberBandStep);
void BM_CallsTraced_GradientFill(benchmark::State& state) { Recorded(state, Gradient); }
BENCHMARK(BM_CallsTraced_GradientFill);

// The same screen step with the "Canvas calls" window open (its updates, every 30 ms, included).
void BM_CallsWindow_ScreenRubberBandStep(benchmark::State& state) {
    Workbench w;
    TCallSession::Instance().ToggleWindow();
    Application->ProcessMessages();
    bool flip = false;
    for (auto _ : state) w.Move(flip);
    TCallSession::Instance().ToggleWindow();
}
BENCHMARK(BM_CallsWindow_ScreenRubberBandStep)->UseRealTime();

// Tinker's buttons with the window open: the click, then the window showing the group.
void TinkerClick(benchmark::State& state, bool pyramid) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize();
    MessageBoxHook = [](const std::string&, const std::string&, TMessageIcon) {};
    TfrmTinker* form = nullptr;
    Application->CreateForm(form);
    form->Show();
    Application->ProcessMessages();
    TCallSession::Instance().ToggleWindow();
    Application->ProcessMessages();
    TButton* button = pyramid ? form->InitialStuff->btnPyramidClear : form->InitialStuff->btnLines;
    for (auto _ : state) {
        Application->Dispatch([&] { button->Click(); });
        TCallSession::Instance().FlushWindow();
        Application->ProcessMessages();
    }
    TCallSession::Instance().ToggleWindow();
    Application->DestroyForm(form);
    MessageBoxHook = nullptr;
}
void BM_CallsWindow_TinkerLines(benchmark::State& state) { TinkerClick(state, false); }
BENCHMARK(BM_CallsWindow_TinkerLines)->UseRealTime()->Unit(benchmark::kMillisecond);
void BM_CallsWindow_TinkerPyramidClear(benchmark::State& state) { TinkerClick(state, true); }
BENCHMARK(BM_CallsWindow_TinkerPyramidClear)->UseRealTime()->Unit(benchmark::kMillisecond);
#endif

}  // namespace
