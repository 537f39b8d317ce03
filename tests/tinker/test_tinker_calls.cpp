// The canvas calls of the first experiments' buttons, as the trace shows them: the window's
// canvas named by the form, the toolkit routines with their calls folded beneath.
#include <gtest/gtest.h>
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

class TinkerCallsTest : public ::testing::Test {
protected:
    template <class F>
    Lines During(F&& gesture) {
        return rec.During(std::forward<F>(gesture), [] { Settle(); });
    }
    TInitialStuffPanel& panel() { return *form->InitialStuff; }
    ScopedFolder in{ASSETS_DIR};
    CallsRecording rec;
    FormPtr<TfrmTinker> form = CreateForm<TfrmTinker>();
};

TEST_F(TinkerCallsTest, ShadedLinesShowTwentyOfTheirCallsAndCountTheRest) {
    const Lines lines = During([&] { panel().btnLines->Click(); });
    ASSERT_EQ(lines.size(), 23u) << Joined(lines);
    EXPECT_EQ(lines[0], "btnLinesClick");
    EXPECT_EQ(lines[1], "  ShadedLines(frmTinker.Canvas)");
    EXPECT_EQ(lines[2], "    frmTinker.Canvas.Pen.Width := 2");
    EXPECT_EQ(lines[3], "    frmTinker.Canvas.Pen.Color := $000C0C0C");
    EXPECT_EQ(lines[4], "    frmTinker.Canvas.Polyline([Point(52, 52), Point(152, 52)])");
    // 1 width and 100 colours and strokes, 20 shown.
    EXPECT_EQ(lines[22], "    \u2026 181 more");
}

TEST_F(TinkerCallsTest, TheLineClearsTheWindowAndDrawsTheLineWithEnds) {
    const std::string from = ColourText(panel().FromColour()), to = ColourText(panel().ToColour());
    const Lines lines = During([&] { panel().btnLine->Click(); });
    ASSERT_GE(lines.size(), 6u) << Joined(lines);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 5),
              (Lines{"btnLineClick", "  frmTinker.Canvas.Brush.Color := " + from,
                     "  frmTinker.Canvas.FillRect(Rect(0, 0, 1016, 741))", "  frmTinker.Canvas.Brush.Color := " + from,
                     "  frmTinker.Canvas.Pen.Color := " + to}))
        << Joined(lines);
    EXPECT_EQ(lines[5].rfind("  LineWithEnds(frmTinker.Canvas, Point(", 0), 0u) << Joined(lines);
}

TEST_F(TinkerCallsTest, APyramidClearOfTheWindowIsOneRoutineLine) {
    const std::string from = ColourText(panel().FromColour()), to = ColourText(panel().ToColour());
    const Lines lines = During([&] { panel().btnPyramidClear->Click(); });
    ASSERT_EQ(lines.size(), 23u) << Joined(lines);
    EXPECT_EQ(lines[0], "btnPyramidClearClick");
    EXPECT_EQ(lines[1], "  PyramidFill(frmTinker.Canvas, Rect(0, 0, 1016, 741), " + from + ", " + to + ")");
    EXPECT_EQ(lines[22].rfind("    \u2026 ", 0), 0u) << lines[22];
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
