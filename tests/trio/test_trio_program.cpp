// The calls of the pen, brush and font demo as a program: built and run, it gives the drawing,
// the paint box and the examples as Trio had them.
#include <QExposeEvent>
#include <filesystem>
#include <functional>
#include "tests/support/CallsProgramTest.h"
#include "tests/support/FormTest.h"
#include "trio/F_Trio.h"

using namespace formtest;

namespace {
using callsprogramtest::ProgramRecording;
using callsprogramtest::ProgramRuns;

// One scenario: input acts on a newly created form, and what is the label its recording is filed
// under.
struct Gesture {
    const char* what;
    std::function<void(TfrmTrio& form)> input;
};

// Clicks the middle of the control, in its own coordinates, and settles so that the next step of a
// gesture starts from the finished result.
void ClickOn(TControl* c) {
    Click(c, c->Width() / 2, c->Height() / 2);
    Settle();
}

const Gesture kGestures[] = {
    {"a dashed pen and a hatched brush in the examples, a vertical graduated clear",
     [](TfrmTrio& form) {
         form.Panels->rdoPenStyle->SetItemIndex(1);
         form.Panels->rdoBrushStyle->SetItemIndex(6);
         form.Panels->cgrPenColour->SetForegroundIndex(9);
         Settle();
         ClickOn(form.Panels->btnGraduVertical);
     }},
    {"a hatched brush, then the window exposed across the brush example and the drawing surface",
     [](TfrmTrio& form) {
         form.Panels->rdoBrushStyle->SetItemIndex(4);
         form.Panels->cgrBrushColour->SetBackgroundIndex(9);
         Settle();
         // The gradient gives the surface a content that differs across it before parts of it are
         // exposed.
         ClickOn(form.Panels->btnGraduHorizontal);
         const QPoint example = WindowPoint(form.Panels->pntBrushExample, 20, 5);
         const QPoint surface = WindowPoint(form.pntOnScreen, 100, 50);
         // Three separate pieces in window coordinates: a 300 x 20 strip from (20, 5) of the brush
         // example, 200 x 120 from (100, 50) of the surface, and 100 x 100 from (100 + 400, 50 +
         // 150) = (500, 200) of the surface.
         QExposeEvent e(QRegion(example.x(), example.y(), 300, 20) + QRegion(surface.x(), surface.y(), 200, 120) +
                        QRegion(surface.x() + 400, surface.y() + 150, 100, 100));
         QCoreApplication::sendEvent(WindowOf(&form), &e);
         Settle();
     }},
    {"the pattern brush and a solid clear, then a pyramid clear",
     [](TfrmTrio& form) {
         form.Panels->ckbBrushUseBitmap->SetChecked(true);
         Settle();
         ClickOn(form.Panels->btnClear);
         ClickOn(form.Panels->btnGraduPyramid);
     }},
};

TEST(TrioProgram, EachGesturesCallsRunAgainGiveEveryCanvasAsItWas) {
    // The pattern is read from the current folder.
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(ASSETS_DIR);
    ProgramRuns runs;
    for (const Gesture& g : kGestures) {
        // Made before the form, so it is there while the form is created, and destroyed after it,
        // as locals go in reverse order.
        ProgramRecording recording;
        FormPtr<TfrmTrio> form = CreateForm<TfrmTrio>();
        Settle();
        g.input(*form);
        Settle();
        // Added while the form still exists; it is destroyed at the end of this pass.
        runs.Add(g.what, recording, "Trio");
    }
    std::filesystem::current_path(old);
    // Called once, after the loop, for the recordings of all the gestures together.
    runs.BuildRunAndCompare();
}

}  // namespace
