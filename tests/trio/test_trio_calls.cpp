// The canvas calls of the panels' buttons and settings in the trio, as the trace shows them.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/CallsRecording.h"
#include "tests/support/StepCheck.h"
#include "tests/support/FormTest.h"
#include "trio/F_Trio.h"

using namespace formtest;

namespace {
using callstest::CallsRecording;
using callstest::Joined;
using Lines = std::vector<std::string>;

// Each test gets its own form and recording, with the current folder at ASSETS_DIR from before the
// form is created until after it is gone.
class TrioCallsTest : public ::testing::Test {
protected:
    // The initialiser list runs before the body, so old_ holds the previous folder before it is
    // changed.
    TrioCallsTest() : old_(std::filesystem::current_path()) { std::filesystem::current_path(ASSETS_DIR); }
    ~TrioCallsTest() override {
        // Dropped by hand: left to member destruction, the form would go after this body, with the
        // old folder already back.
        form.reset();
        std::filesystem::current_path(old_);
    }
    void SetUp() override { form = CreateForm<TfrmTrio>(); }
    template <class F>
    Lines During(F&& gesture) {
        return rec.During(std::forward<F>(gesture), [] { Settle(); });
    }
    std::filesystem::path old_;
    CallsRecording rec;
    FormPtr<TfrmTrio> form;
};

TEST_F(TrioCallsTest, ThePenStyleGoesToTheDrawingAndTheExample) {
    const Lines lines = During([&] { form->Panels->rdoPenStyle->SetItemIndex(1); });
    // Item 1 gives psDot. The example is 87 x 37, so its sample line lies at y = 37 / 2 = 18. The
    // Brush.Color line with clBtnFace is SolidFill putting the brush back; its deeper indent
    // places it inside that call, while the Polyline is back at the handler's level.
    EXPECT_EQ(lines, (Lines{"SetupThePen",
                            "  bmpDrawing.Canvas.Pen.Color := clBlack",
                            "  bmpDrawing.Canvas.Pen.Style := psDot",
                            "  bmpDrawing.Canvas.Pen.Width := 1",
                            "  pntPenExample.Canvas.Pen.Style := psDot",
                            "  SolidFill(pntPenExample.Canvas, Rect(0, 0, 87, 37), clWhite)",
                            "    pntPenExample.Canvas.Brush.Style := bsSolid",
                            "    pntPenExample.Canvas.Brush.Color := clWhite",
                            "    pntPenExample.Canvas.FillRect(Rect(0, 0, 87, 37))",
                            "    pntPenExample.Canvas.Brush.Color := " + ColourText(clBtnFace),
                            "  pntPenExample.Canvas.Polyline([Point(0, 18), Point(87, 18)])"}))
        << Joined(lines);
}

TEST_F(TrioCallsTest, AGraduatedClearIsOneLineWithAllItsStrokesBeneath) {
    const Lines lines = During([&] { form->Panels->btnGraduVertical->Click(); });
    ASSERT_GE(lines.size(), 4u) << Joined(lines);
    EXPECT_EQ(lines[0], "btnGraduVerticalClick");
    // rfind from position 0 tests for a prefix, which leaves the two colours after the rectangle
    // open.
    EXPECT_EQ(lines[1].rfind("  GradientFill(bmpDrawing.Canvas, Rect(0, 0, 1008, 348), ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "    bmpDrawing.Canvas.Pen.Width := 1");
    EXPECT_EQ(lines[3], "    bmpDrawing.Canvas.Pen.Style := psSolid");
    // The first stroke runs along row y = 0: a vertical gradient is made of horizontal strokes,
    // one for each row.
    EXPECT_EQ(lines[5], "    bmpDrawing.Canvas.Polyline([Point(0, 0), Point(1008, 0)])") << Joined(lines);
    // 348 strokes, each a Polyline: the trace carries them all.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("    bmpDrawing.Canvas.Polyline(", 0) == 0; }),
              348)
        << Joined(lines);
    // A line holding an ellipsis fails the test, so text cut short with one cannot pass.
    EXPECT_EQ(std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("\u2026") != std::string::npos; }),
              lines.end());
    EXPECT_EQ(lines.back(), "    pntOnScreen.Canvas.Draw(0, 0, bmpDrawing)") << Joined(lines);
}

}  // namespace

// The calls window's step pictures for a pen style: the drawing and the example it goes to.
TEST_F(TrioCallsTest, TheCallsWindowStepsThroughAPenStyleChange) {
    steptest::StepCheck check(rec.recorder);
    form->Panels->rdoPenStyle->SetItemIndex(1);
    Settle();
    // The paint box is handed over too, though a pen style change makes no call on it in the trace
    // above.
    EXPECT_GT(check.CheckNewestRun({&form->bmpDrawing->Canvas(), form->pntOnScreen->Canvas(), form->Panels->pntPenExample->Canvas()}), 1);
}
