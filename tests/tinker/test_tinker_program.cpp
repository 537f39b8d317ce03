// The calls of the first experiments as a program: built and run, it gives the window's canvas
// and the header panel as Tinker had them, the platform's own paints (the header's bevel and
// face, an exposure's refill of only what was uncovered) included.
#include <QExposeEvent>
#include <functional>
#include "tests/support/CallsProgramTest.h"
#include "tests/tinker/TinkerTest.h"

using namespace formtest;
using namespace tinkertest;

namespace {
using callsprogramtest::ProgramRecording;
using callsprogramtest::ProgramRuns;

struct Gesture {
    const char* what;
    std::function<void(TfrmTinker& form)> input;
};

void ClickOn(TControl* c) {
    Click(c, c->Width() / 2, c->Height() / 2);
    Settle();
}
void Expose(TfrmTinker& form, const QRegion& region) {
    QExposeEvent e(region);
    QCoreApplication::sendEvent(WindowOf(&form), &e);
    Settle();
}

const Gesture kGestures[] = {
    {"a graduated clear, then an exposure of two parts of the window",
     [](TfrmTinker& form) {
         ClickOn(form.InitialStuff->btnGraduClear);
         Expose(form, QRegion(300, 200, 250, 120) + QRegion(10, 30, 90, 400));
     }},
    {"a pyramid clear, shaded lines over it, the line with ends",
     [](TfrmTinker& form) {
         ClickOn(form.InitialStuff->btnPyramidClear);
         ClickOn(form.InitialStuff->btnLines);
         ClickOn(form.InitialStuff->btnLine);
     }},
    {"a solid clear, the graduated header bar, and the window exposed across the header",
     [](TfrmTinker& form) {
         ClickOn(form.InitialStuff->btnSolidClear);
         ClickOn(form.InitialStuff->btnStatusBar);
         Expose(form, QRegion(0, 0, 600, 80));
     }},
    {"the window made smaller and larger again",
     [](TfrmTinker& form) {
         ClickOn(form.InitialStuff->btnGraduClear);
         form.SetBounds(form.Left(), form.Top(), 700, 500);
         Settle();
         form.SetBounds(form.Left(), form.Top(), 1016, 741);
         Settle();
     }},
};

TEST(TinkerProgram, EachGesturesCallsRunAgainGiveTheWindowAndTheHeaderAsTheyWere) {
    ScopedFolder in{ASSETS_DIR};
    ProgramRuns runs;
    for (const Gesture& g : kGestures) {
        ProgramRecording recording;
        FormPtr<TfrmTinker> form = CreateForm<TfrmTinker>();
        Settle();
        g.input(*form);
        Settle();
        runs.Add(g.what, recording, "Tinker");
    }
    runs.BuildRunAndCompare();
}

}  // namespace
