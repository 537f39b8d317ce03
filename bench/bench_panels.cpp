// The drawing's clears driven through the panel handlers of a shown Trio window (fill, then
// the synchronous repaint of the drawing surface), beside SolidFill of the same 1008 x 348 area
// on the same drawing.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include "trio/F_Trio.h"
#include "toolkit/ZubCommon.h"
#include "platform/dialogs/MessageBox.h"

namespace {

// One shown Trio window for the whole run. Run from anywhere: without its pattern file the
// window still works, and the error box is swallowed.
TfrmTrio* Window() {
    static TfrmTrio* form = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        MessageBoxHook = [](const std::string&, const std::string&, TMessageIcon) {};
        Application->Initialize();
        Application->CreateForm(frmTrio);
        frmTrio->Show();
        for (int i = 0; i < 10; ++i) Application->ProcessMessages();
        return frmTrio;
    }();
    return form;
}

void BM_PanelsSolidFillOfTheDrawing(benchmark::State& state) {
    TfrmTrio* f = Window();
    const TRect r{0, 0, f->pntOnScreen->Width(), f->pntOnScreen->Height()};
    for (auto _ : state) {
        SolidFill(f->bmpDrawing->Canvas(), r, clTeal);
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(r.Width()) + " x " + std::to_string(r.Height()));
}
BENCHMARK(BM_PanelsSolidFillOfTheDrawing);

// The part of every handler that shows the drawing: the synchronous repaint of the surface.
void BM_PanelsSurfaceRepaint(benchmark::State& state) {
    TfrmTrio* f = Window();
    for (auto _ : state) {
        f->pntOnScreen->Repaint();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PanelsSurfaceRepaint);

// Which handler: 0 "(Clear)", 1 vertical, 2 horizontal, 3 pyramid.
void BM_PanelsClearHandler(benchmark::State& state) {
    TfrmTrio* f = Window();
    TPenBrushFontPanels& p = *f->Panels;
    p.cgrBrushColour->SetBackgroundIndex(4);
    p.cgrPenColour->SetForegroundIndex(11);
    void (TPenBrushFontPanels::*handler)(TObject*) = nullptr;
    const char* label = "";
    switch (state.range(0)) {
        case 0: handler = &TPenBrushFontPanels::btnClearClick; label = "(Clear)"; break;
        case 1: handler = &TPenBrushFontPanels::btnGraduVerticalClick; label = "vertical gradient"; break;
        case 2: handler = &TPenBrushFontPanels::btnGraduHorizontalClick; label = "horizontal gradient"; break;
        default: handler = &TPenBrushFontPanels::btnGraduPyramidClick; label = "pyramid"; break;
    }
    for (auto _ : state) {
        (p.*handler)(p.btnClear);
        benchmark::ClobberMemory();
    }
    state.SetLabel(label);
}
BENCHMARK(BM_PanelsClearHandler)->DenseRange(0, 3);

}  // namespace
