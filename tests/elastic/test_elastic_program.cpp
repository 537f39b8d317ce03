// The calls of rubber-banding gestures as a program: built and run, it gives the paint box as
// the demo had it, XOR feedback included, the gesture stopped mid-drag.
#include <gtest/gtest.h>
#include <functional>
#include "elastic/F_Elastic.h"
#include "tests/support/CallsProgramTest.h"
#include "tests/support/FormTest.h"

using namespace formtest;

namespace {
using callsprogramtest::ProgramRecording;
using callsprogramtest::ProgramRuns;

// Runs a table of mouse gestures, each on its own new form, and collects every recording before
// one final build, run and comparison. An entry gives a label, the index set in the method radio
// group and the input to send to the paint box. Entries share no form or recording, so a new one
// can be added without affecting the others.
struct Gesture {
    const char* what;
    int method;  // 0 marquee, 1 single line, 2 chain of lines
    std::function<void(TPaintBox*)> input;
};

const Gesture kGestures[] = {
    {"a marquee mid-drag", 0,
     [](TPaintBox* box) {
         Press(box, 20, 30);
         Move(box, 60, 70);
         Move(box, 190, 120);
     }},
    {"a single line mid-drag", 1,
     [](TPaintBox* box) {
         Press(box, 300, 40);
         Move(box, 350, 90);
         Move(box, 420, 260);
     }},
    {"a chain after a single line: two vertices placed, the last segment following the pointer", 2,
     [](TPaintBox* box) {
         Press(box, 10, 10);
         Release(box, 10, 10);
         Move(box, 140, 40);
         Press(box, 140, 40);
         Release(box, 140, 40);
         Move(box, 200, 160);
         Move(box, 260, 150);
     }},
    {"a finished chain and a marquee drawn over it", 2,
     [](TPaintBox* box) {
         Click(box, 30, 200);
         Move(box, 120, 300);
         Click(box, 120, 300);
         // The right click finishes the chain, and settling afterwards lets that be handled before
         // the next press.
         Click(box, 200, 210, Qt::RightButton);
         Settle();
         Press(box, 100, 180);
         Move(box, 150, 260);
     }},
};

TEST(ElasticProgram, EachGesturesCallsRunAgainGiveThePaintBoxAsItWas) {
    ProgramRuns runs;
    for (const Gesture& g : kGestures) {
        // Created before the form, so the pen and brush set-up in FormCreate is recorded too, and
        // fresh for each entry so that gestures do not mix.
        ProgramRecording recording;
        FormPtr<TfrmElastic> form = CreateForm<TfrmElastic>();
        Move(form->pntOnScreen, 500, 200);
        Settle();
        form->rdoMethods->SetItemIndex(g.method);
        Settle();
        g.input(form->pntOnScreen);
        Settle();
        // Runs while the form is still alive and showing the unfinished gesture; both locals go at
        // the end of the pass.
        runs.Add(g.what, recording, "Elastic");
    }
    runs.BuildRunAndCompare();
}

}  // namespace
