// The canvas calls of the first experiments' buttons, as the trace shows them: the window's
// canvas named by the form, the toolkit routines with their calls folded beneath.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "tests/support/CallsRecording.h"
#include "tests/support/StepCheck.h"
#include "tests/tinker/TinkerTest.h"
#include "toolkit/canvas/CallFormat.h"

using namespace formtest;
using namespace tinkertest;

namespace {
using callstest::CallsRecording;
using callstest::Joined;
using Lines = std::vector<std::string>;

// GoogleTest builds a new fixture for each test, so the pen and brush settings one gesture leaves
// on the form's canvas don't reach the next test.
class TinkerCallsTest : public ::testing::Test {
protected:
    template <class F>
    Lines During(F&& gesture) {
        return rec.During(std::forward<F>(gesture), [] { Settle(); });
    }
    TInitialStuffPanel& panel() { return *form->InitialStuff; }
    // Members are built in this order and destroyed in reverse: the folder must be current before
    // the form looks for its start-up bitmap, and the form goes before the recorder and the folder
    // change do.
    ScopedFolder in{ASSETS_DIR};
    CallsRecording rec;
    FormPtr<TfrmTinker> form = CreateForm<TfrmTinker>();
};

// Every call of the routine, down to the width and the grey the next line inherits.
TEST_F(TinkerCallsTest, ShadedLinesShowAllTheirCalls) {
    const Lines lines = During([&] { panel().btnLines->Click(); });
    // 1 width and 100 colours and strokes.
    ASSERT_EQ(lines.size(), 203u) << Joined(lines);
    EXPECT_EQ(lines[0], "btnLinesClick");
    EXPECT_EQ(lines[1], "  ShadedLines(frmTinker.Canvas)");
    EXPECT_EQ(lines[2], "    frmTinker.Canvas.Pen.Width := 2");
    EXPECT_EQ(lines[3], "    frmTinker.Canvas.Pen.Color := $000C0C0C");
    EXPECT_EQ(lines[4], "    frmTinker.Canvas.Polyline([Point(52, 52), Point(152, 52)])");
    EXPECT_EQ(lines[201].rfind("    frmTinker.Canvas.Pen.Color := $00", 0), 0u) << lines[201];
    EXPECT_EQ(lines[202].rfind("    frmTinker.Canvas.Polyline([Point(", 0), 0u) << lines[202];
}

TEST_F(TinkerCallsTest, TheLineClearsTheWindowAndDrawsTheLineWithEnds) {
    const std::string from = ColourText(panel().FromColour()), to = ColourText(panel().ToColour());
    const Lines lines = During([&] { panel().btnLine->Click(); });
    ASSERT_GE(lines.size(), 6u) << Joined(lines);
    // The brush colour is expected twice, before the fill and again after it, so setting an
    // unchanged colour still gets its own line.
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 5),
              (Lines{"btnLineClick", "  frmTinker.Canvas.Brush.Color := " + from,
                     "  frmTinker.Canvas.FillRect(Rect(0, 0, 1016, 741))", "  frmTinker.Canvas.Brush.Color := " + from,
                     "  frmTinker.Canvas.Pen.Color := " + to}))
        << Joined(lines);
    // rfind with position 0 tests for a prefix, which leaves the end points and later arguments
    // unchecked.
    EXPECT_EQ(lines[5].rfind("  LineWithEnds(frmTinker.Canvas, Point(", 0), 0u) << Joined(lines);
}

TEST_F(TinkerCallsTest, APyramidClearOfTheWindowIsOneRoutineLine) {
    const std::string from = ColourText(panel().FromColour()), to = ColourText(panel().ToColour());
    const Lines lines = During([&] { panel().btnPyramidClear->Click(); });
    ASSERT_GT(lines.size(), 2u) << Joined(lines);
    EXPECT_EQ(lines[0], "btnPyramidClearClick");
    EXPECT_EQ(lines[1], "  PyramidFill(frmTinker.Canvas, Rect(0, 0, 1016, 741), " + from + ", " + to + ")");
    // Its strokes all beneath it, none left out.
    EXPECT_GT(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("    frmTinker.Canvas.Polyline(", 0) == 0; }),
              1000);
    EXPECT_EQ(std::count_if(lines.begin() + 2, lines.end(), [](const std::string& l) { return l.rfind("    ", 0) != 0; }), 0);
}

}  // namespace

// The calls window's step pictures for "Line": the clear, the colours, and the routine's own
// calls one by one.
TEST_F(TinkerCallsTest, TheCallsWindowStepsThroughTheLineAndItsRoutine) {
    steptest::StepCheck check(rec.recorder);
    panel().btnLine->Click();
    Settle();
    EXPECT_GT(check.CheckNewestRun({form->Canvas()}), 6);
}
