// The workbench's drawing surface: one paint (the whole drawing copied onto the paint box)
// beside memcpy of the drawing's bytes, and one rubber-band move of each feedback kind
// (marquee, segment, circle: erase and draw again) beside that paint. The form runs under
// Qt's offscreen platform; the moves go straight to the mouse-move handler.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "easel/F_Easel.h"
#include "platform/dialogs/MessageBox.h"

namespace {

// A workbench for one benchmark run, destroyed (its OnDestroy first) when the run ends, while
// the window system is up. The start-up bitmaps are not in the benchmark's folder: their error
// reports are swallowed.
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
        // Something on the drawing, so the copies move real pixels.
        TCanvas& c = form_->bmpDrawing->Canvas();
        c.Brush.SetColor(clYellow);
        c.Ellipse(100, 20, 900, 330);
        form_->pntOnScreen->Repaint();
    }
    ~Workbench() {
        Application->ProcessMessages();
        Application->DestroyForm(form_);
    }
    Workbench(const Workbench&) = delete;
    Workbench& operator=(const Workbench&) = delete;
    TfrmEasel* operator->() const { return form_; }
    TfrmEasel& operator*() const { return *form_; }

private:
    TfrmEasel* form_ = nullptr;
};

void BM_EaselMemcpyDrawing(benchmark::State& state) {
    Workbench f;
    const TSurface& s = f->bmpDrawing->Surface();
    const size_t bytes = static_cast<size_t>(s.Width()) * s.Height() * 4;
    std::vector<uint8_t> to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), s.Data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_EaselMemcpyDrawing);

void BM_EaselPaint(benchmark::State& state) {
    Workbench f;
    const TSurface& s = f->bmpDrawing->Surface();
    for (auto _ : state) {
        f->pntOnScreenPaint(f->pntOnScreen);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * s.Width() * s.Height() * 4);
}
BENCHMARK(BM_EaselPaint);

// Moves alternate between two pointer positions, so each one erases the old feedback and
// draws the new.
void Moves(benchmark::State& state, int method, const std::function<void(TfrmEasel&)>& press,
           TPoint a, TPoint b) {
    Workbench f;
    f->rdoMethods->SetItemIndex(method);
    press(*f);
    bool flip = false;
    for (auto _ : state) {
        const TPoint p = flip ? a : b;
        flip = !flip;
        f->pntOnScreenMouseMove(f->pntOnScreen, ssLeft, p.X, p.Y);
        benchmark::ClobberMemory();
    }
    f->pntOnScreenMouseUp(f->pntOnScreen, mbLeft, 0, b.X, b.Y);
}

void BM_EaselMoveMarquee(benchmark::State& state) {
    Moves(state, dmRectangle, [](TfrmEasel& f) { f.pntOnScreenMouseDown(f.pntOnScreen, mbLeft, ssLeft, 100, 50); },
          Point(700, 300), Point(702, 301));
}
BENCHMARK(BM_EaselMoveMarquee);

void BM_EaselMoveSegment(benchmark::State& state) {
    Moves(state, dmMoveToLineTo, [](TfrmEasel& f) { f.pntOnScreenMouseDown(f.pntOnScreen, mbLeft, ssLeft, 100, 50); },
          Point(900, 300), Point(902, 301));
}
BENCHMARK(BM_EaselMoveSegment);

void BM_EaselMoveCircle(benchmark::State& state) {
    Moves(state, dmCircle, [](TfrmEasel& f) { f.pntOnScreenMouseDown(f.pntOnScreen, mbLeft, ssLeft, 500, 174); },
          Point(650, 174), Point(651, 175));
}
BENCHMARK(BM_EaselMoveCircle);

}  // namespace
