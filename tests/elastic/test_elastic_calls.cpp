// The canvas calls of the rubber-banding demo's gestures, as the trace shows them.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "elastic/F_Elastic.h"
#include "tests/support/CallsRecording.h"
#include "tests/support/StepCheck.h"
#include "tests/support/FormTest.h"

using namespace formtest;

namespace {
using callstest::CallsRecording;
using callstest::Joined;
using Lines = std::vector<std::string>;

// Drives the rubber-banding form with simulated mouse input and compares the recorded text trace
// with exact expected lines. In that trace an unindented line names the handler that ran, and the
// indented lines below it are its canvas calls. Each test gets a fresh recording and form, with
// the pointer parked and pending events settled first. Tests then pick a drawing method and pass a
// gesture to During, which returns the trace lines to compare. The creation test reads the whole
// recording instead, and the last test checks step pictures.
class ElasticCallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Move(box(), 500, 200);
        Settle();
    }
    TPaintBox* box() { return form->pntOnScreen; }
    template <class F>
    Lines During(F&& gesture) {
        return rec.During(std::forward<F>(gesture), [] { Settle(); });
    }
    // Must stay declared before form: members are built in order, so the recorder already exists
    // when the form is created and FormCreate gets into the trace. It also outlives the form, as
    // destruction runs in reverse.
    CallsRecording rec;
    FormPtr<TfrmElastic> form = CreateForm<TfrmElastic>();
};

TEST_F(ElasticCallsTest, CreationSetsUpTheXorFeedback) {
    const auto start = std::find(rec.lines.begin(), rec.lines.end(), "FormCreate");
    ASSERT_LE(start + 4, rec.lines.end()) << Joined(rec.lines);
    EXPECT_EQ(Lines(start, start + 4),
              (Lines{"FormCreate", "  pntOnScreen.Canvas.Brush.Style := bsClear", "  pntOnScreen.Canvas.Pen.Style := psDot",
                     "  pntOnScreen.Canvas.Pen.Mode := pmXor"}));
}

// Under XOR, drawing the same rectangle twice restores the pixels, so an erase appears as a repeat
// of the previous rectangle. The first move has nothing to erase and gives one call; the second
// repeats (20, 30, 60, 70) before drawing to (90, 80).
TEST_F(ElasticCallsTest, TheMarqueeIsErasedAndDrawnEachMoveAndErasedOnRelease) {
    form->rdoMethods->SetItemIndex(0);
    const Lines lines = During([&] {
        Press(box(), 20, 30);
        Move(box(), 60, 70);
        Move(box(), 90, 80);
        Release(box(), 90, 80);
    });
    EXPECT_EQ(lines, (Lines{"pntOnScreenMouseMove",
                            "  pntOnScreen.Canvas.DrawFocusRect(Rect(20, 30, 60, 70))",
                            "pntOnScreenMouseMove (\u00D72)",
                            "  pntOnScreen.Canvas.DrawFocusRect(Rect(20, 30, 60, 70))",
                            "  pntOnScreen.Canvas.DrawFocusRect(Rect(20, 30, 90, 80))",
                            "pntOnScreenMouseUp",
                            "  pntOnScreen.Canvas.DrawFocusRect(Rect(20, 30, 90, 80))"}))
        << Joined(lines);
}

// Unlike the marquee, the first move here already erases: the press leaves a zero-length segment
// from (10, 10) to (10, 10), which is repeated before the one to (40, 20) is drawn.
TEST_F(ElasticCallsTest, AChainOfLinesRubberBandsItsLastSegmentWithoutAButtonHeld) {
    form->rdoMethods->SetItemIndex(2);
    const Lines lines = During([&] {
        Press(box(), 10, 10);
        Release(box(), 10, 10);
        Move(box(), 40, 20);
        Move(box(), 50, 60);
    });
    EXPECT_EQ(lines, (Lines{"pntOnScreenMouseMove",
                            "  pntOnScreen.Canvas.Polyline([Point(10, 10), Point(10, 10)])",
                            "  pntOnScreen.Canvas.Polyline([Point(10, 10), Point(40, 20)])",
                            "pntOnScreenMouseMove (\u00D72)",
                            "  pntOnScreen.Canvas.Polyline([Point(10, 10), Point(40, 20)])",
                            "  pntOnScreen.Canvas.Polyline([Point(10, 10), Point(50, 60)])"}))
        << Joined(lines);
}

// A click that draws nothing still ends a run of moves: the moves after it start a heading of
// their own, so each heading's count is what ran in a row.
TEST_F(ElasticCallsTest, RunsOfMovesFoldOnlyWhileNothingElseRan) {
    form->rdoMethods->SetItemIndex(2);
    const Lines lines = During([&] {
        Click(box(), 10, 10);
        Move(box(), 40, 20);
        Move(box(), 50, 60);
        Click(box(), 50, 60);
        Move(box(), 80, 90);
    });
    std::vector<std::string> headings;
    // Keeps only the handler headings, since canvas calls are indented. The second click restarts
    // the count, so the last move has no multiplier.
    for (const std::string& l : lines)
        if (!l.empty() && l[0] != ' ') headings.push_back(l);
    EXPECT_EQ(headings, (Lines{"pntOnScreenMouseMove", "pntOnScreenMouseMove (\u00D72)", "pntOnScreenMouseMove"}))
        << Joined(lines);
}

}  // namespace

// The calls window's step pictures for the chain's rubber band: each move's erase and draw,
// the later moves replayed from the first one's copies.
TEST_F(ElasticCallsTest, TheCallsWindowStepsThroughTheChainsRubberBand) {
    steptest::StepCheck check(rec.recorder);
    form->rdoMethods->SetItemIndex(2);
    Press(box(), 10, 10);
    Release(box(), 10, 10);
    // The end points run from (35, 25) to (135, 85), all different, so each move has another
    // segment to erase.
    for (int i = 1; i <= 5; ++i) Move(box(), 10 + 25 * i, 10 + 15 * i);
    // Needed here because this test bypasses During, which otherwise supplies the settling.
    Settle();
    EXPECT_EQ(check.CheckNewestRun({box()->Canvas()}), 3);
}
