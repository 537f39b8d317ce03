// The canvas calls of the workbench's gestures, recorded as the "Canvas calls" window and the
// trace show them: real mouse input on the offscreen platform, the lines of each gesture
// compared whole.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
#include "tests/easel/EaselTest.h"
#include "tests/support/CallsRecording.h"
#include "tests/support/StepCheck.h"

namespace {
using namespace easeltest;
using callstest::CallsRecording;
using callstest::Joined;
using Lines = std::vector<std::string>;

// The lines with the value of the desktop's face colour for $BTNFACE, as the trace writes it
// beside the colour's name (the desktop's palette is read when the application starts).
Lines WithDesktopColours(Lines lines) {
    // Ten bytes are used: the dollar sign, eight hex digits and the terminating null.
    char hex[16];
    // The colour is resolved here, when a test runs, and not in the table of gestures: that table
    // is filled during static initialisation, before the application has read the desktop's
    // palette.
    std::snprintf(hex, sizeof hex, "$%08X", static_cast<unsigned>(ColorToRGB(clBtnFace)));
    // Each search starts again at the front of the line and still ends, because the text put in is
    // a dollar sign and hex digits and so can't contain $BTNFACE again. The name is 8 characters
    // and its value 9, so a line grows by one for each replacement.
    for (std::string& l : lines)
        for (size_t at; (at = l.find("$BTNFACE")) != std::string::npos;) l.replace(at, 8, hex);
    return lines;
}

// The workbench built while the calls are recorded, so its creation is recorded too.
class EaselCallsTest : public ::testing::Test {
protected:
    // The form is made here, when `rec` already exists, so FormCreate and the first paint are
    // among the recorded lines. The pointer is then put over the drawing surface and the queue
    // settled, so that work left from creation doesn't run inside a gesture's recording.
    void SetUp() override {
        form = CreateForm<TfrmEasel>();
        Move(box(), 500, 200);
        Settle();
    }
    void TearDown() override { form.reset(); }
    TPaintBox* box() { return form->pntOnScreen; }
    // The lines recorded by `gesture`, alone.
    template <class F>
    Lines During(F&& gesture) {
        // Settle is handed over along with the gesture because the expected lists include the
        // repaint that follows a release, not just the mouse handlers.
        return rec.During(std::forward<F>(gesture), [] { Settle(); });
    }
    // Sets the item directly, without a click on the radio group, and settles at once. Call it
    // before During, so that what the change of method draws stays out of the gesture's lines.
    void Select(int method) {
        form->rdoMethods->SetItemIndex(method);
        Settle();
    }

    // The order of these members matters. The folder comes first, since the form loads its bitmaps
    // by bare file name from the current folder; the recording comes before the form so that it
    // catches the creation. Destruction runs the other way, and the folder is removed last.
    ScratchFolder folder_{true};
    CallsRecording rec;
    FormPtr<TfrmEasel> form;
};

// The bitmaps made, read (their pixels part of the record) and sized, and the feedback's pen
// and brush.
TEST_F(EaselCallsTest, CreationMakesTheBitmapsAndSetsUpTheFeedbackPenAndBrush) {
    // Lines may have been recorded before FormCreate, so the comparison starts at that line and
    // not at the front.
    const auto start = std::find(rec.lines.begin(), rec.lines.end(), "FormCreate");
    ASSERT_LE(start + 14, rec.lines.end()) << Joined(rec.lines);
    // The slice is FormCreate with its twelve calls, then the heading of the form's first paint.
    // Having that heading as the fourteenth line also shows that FormCreate recorded nothing
    // further.
    EXPECT_EQ(Lines(start, start + 14),
              (Lines{"FormCreate", "  bmpLogo := TBitmap.Create",
                     "  bmpLogo.LoadFromFile('Zub_80x40.bmp') = {80 \u00D7 40 pixels}", "  bmpLogo.Transparent := True",
                     "  bmpPattern := TBitmap.Create", "  bmpPattern.LoadFromFile('Brush_8x8.bmp') = {8 \u00D7 8 pixels}",
                     "  bmpUndo := TBitmap.Create", "  bmpDrawing := TBitmap.Create", "  bmpDrawing.Width := 1008",
                     "  bmpDrawing.Height := 348", "  pntOnScreen.Canvas.Brush.Style := bsClear",
                     "  pntOnScreen.Canvas.Pen.Style := psDot", "  pntOnScreen.Canvas.Pen.Mode := pmXor",
                     "frmEasel.Paint, clip Rect(0, 41, 1016, 385) less Rect(0, 44, 255, 385), Rect(256, 44, 441, 385), "
                     "Rect(442, 44, 627, 385), Rect(628, 44, 813, 385), Rect(814, 44, 1014, 385)"}))
        << Joined(rec.lines);
}

// One row of the table below. `method` is selected before recording starts, so `expected` holds
// only what `input` causes; its face colours are written as $BTNFACE and replaced just before the
// comparison.
struct Gesture {
    const char* what;
    int method;
    std::function<void(TPaintBox* box, TfrmEasel& form)> input;
    Lines expected;
};
// GoogleTest finds this by the argument's type and prints the description in place of the struct's
// raw bytes.
void PrintTo(const Gesture& g, std::ostream* os) { *os << g.what; }

class EaselGestureCallsTest : public EaselCallsTest, public ::testing::WithParamInterface<Gesture> {};

TEST_P(EaselGestureCallsTest, GiveTheirLines) {
    const Gesture& g = GetParam();
    Select(g.method);
    const Lines lines = During([&] { g.input(box(), *form); });
    // The lists are compared whole, so an extra, missing or reordered call fails the row.
    EXPECT_EQ(lines, WithDesktopColours(g.expected)) << g.what << "\n" << Joined(lines);
}

const Gesture kGestures[] = {
    {"a rectangle drag: one erase-and-draw pair of focus rectangles a move, the rectangle with the "
     "drag's corners on the drawing, the repaint's copy",
     dmRectangle,
     [](TPaintBox* box, TfrmEasel&) {
         // The press gives no line. The first move only draws, as there is no earlier frame to
         // remove; the next first repeats the frame ending at 200, 120, which XOR takes away, then
         // draws the one ending at 300, 200. The release repeats that last frame before the figure
         // goes on the drawing.
         Press(box, 104, 50);
         Move(box, 200, 120);
         Move(box, 300, 200);
         Release(box, 300, 200);
     },
     {"pntOnScreenMouseMove",
      "  pntOnScreen.Canvas.DrawFocusRect(Rect(104, 50, 200, 120))",
      "pntOnScreenMouseMove (\u00D72)",
      "  pntOnScreen.Canvas.DrawFocusRect(Rect(104, 50, 200, 120))",
      "  pntOnScreen.Canvas.DrawFocusRect(Rect(104, 50, 300, 200))",
      "pntOnScreenMouseUp",
      "  pntOnScreen.Canvas.DrawFocusRect(Rect(104, 50, 300, 200))",
      "  bmpDrawing.Canvas.Rectangle(104, 50, 300, 200)",
      "  pntOnScreenPaint, clip Rect(0, 0, 1008, 348)",
      "    FillSurface(pntOnScreen.Canvas, Rect(0, 0, 1008, 348), clBtnFace {$BTNFACE})",
      "    pntOnScreen.Canvas.Brush.Color := clBtnFace {$BTNFACE}",
      "    pntOnScreen.Canvas.Draw(0, 0, bmpDrawing)"}},
    {"a line: the dotted XOR segment drawn and drawn again, then MoveTo and LineTo on the drawing",
     dmMoveToLineTo,
     [](TPaintBox* box, TfrmEasel&) {
         // The press leaves both points at 100, 60, so the move's first call repeats a segment of
         // no length before drawing the real one. The release doesn't draw the segment again: the
         // repaint's copy of the drawing covers it.
         Press(box, 100, 60);
         Move(box, 250, 90);
         Release(box, 250, 90);
     },
     {"pntOnScreenMouseMove",
      "  pntOnScreen.Canvas.Polyline([Point(100, 60), Point(100, 60)])",
      "  pntOnScreen.Canvas.Polyline([Point(100, 60), Point(250, 90)])",
      "pntOnScreenMouseUp",
      "  bmpDrawing.Canvas.MoveTo(100, 60)",
      "  bmpDrawing.Canvas.LineTo(250, 90)",
      "  pntOnScreenPaint, clip Rect(0, 0, 1008, 348)",
      "    FillSurface(pntOnScreen.Canvas, Rect(0, 0, 1008, 348), clBtnFace {$BTNFACE})",
      "    pntOnScreen.Canvas.Brush.Color := clBtnFace {$BTNFACE}",
      "    pntOnScreen.Canvas.Draw(0, 0, bmpDrawing)"}},
    {"a flood fill: the colour read under the pointer and the fill", dmFloodFill,
     [](TPaintBox* box, TfrmEasel&) {
         // The colour read at 30, 40 is the one passed to FloodFill, which with fsSurface spreads
         // over the connected area of that colour.
         Press(box, 30, 40);
         Release(box, 30, 40);
     },
     {"pntOnScreenMouseUp",
      "  bmpDrawing.Canvas.Pixels[30, 40] = clWhite",
      "  bmpDrawing.Canvas.FloodFill(30, 40, clWhite, fsSurface)",
      "  pntOnScreenPaint, clip Rect(0, 0, 1008, 348)",
      "    FillSurface(pntOnScreen.Canvas, Rect(0, 0, 1008, 348), clBtnFace {$BTNFACE})",
      "    pntOnScreen.Canvas.Brush.Color := clBtnFace {$BTNFACE}",
      "    pntOnScreen.Canvas.Draw(0, 0, bmpDrawing)"}},
    {"a line with a dot: the routine's line folds its calls beneath it", dmLineWithEnds,
     [](TPaintBox* box, TfrmEasel& form) {
         // Ticking the box adds no line. There is no Move here, yet a mouse move is expected,
         // because the release comes at 60, 20, away from the press. The dot is an ellipse
         // reaching 4 pixels each way from the first point: 10, 20 gives 6, 16, 14, 24.
         form.ckbLineDot->SetChecked(true);
         Press(box, 10, 20);
         Release(box, 60, 20);
     },
     {"pntOnScreenMouseMove",
      "  pntOnScreen.Canvas.Polyline([Point(10, 20), Point(10, 20)])",
      "  pntOnScreen.Canvas.Polyline([Point(10, 20), Point(60, 20)])",
      "pntOnScreenMouseUp",
      "  LineWithEnds(bmpDrawing.Canvas, Point(10, 20), Point(60, 20), True, False, False)",
      "    bmpDrawing.Canvas.Polyline([Point(10, 20), Point(60, 20)])",
      "    bmpDrawing.Canvas.Pen.Style := psSolid",
      "    bmpDrawing.Canvas.Brush.Style := bsSolid",
      "    bmpDrawing.Canvas.Brush.Color := clBlack",
      "    bmpDrawing.Canvas.Ellipse(6, 16, 14, 24)",
      "    bmpDrawing.Canvas.Brush.Color := clWhite",
      "  pntOnScreenPaint, clip Rect(0, 0, 1008, 348)",
      "    FillSurface(pntOnScreen.Canvas, Rect(0, 0, 1008, 348), clBtnFace {$BTNFACE})",
      "    pntOnScreen.Canvas.Brush.Color := clBtnFace {$BTNFACE}",
      "    pntOnScreen.Canvas.Draw(0, 0, bmpDrawing)"}},
    {"Arm Undo copies the drawing", dmPointer, [](TPaintBox*, TfrmEasel& form) { form.btnArmUndo->Click(); },
     {"btnArmUndoClick", "  bmpUndo.Assign(bmpDrawing)"}},
    {"the brush colour from the grid: the drawing's brush and the example", dmPointer,
     [](TPaintBox*, TfrmEasel& form) { form.PenBrushFont->cgrBrushColour->SetBackgroundIndex(12); },
     {"SetupTheBrush",
      "  bmpDrawing.Canvas.Brush.Style := bsSolid",
      "  bmpDrawing.Canvas.Brush.Color := clBlue",
      "  pntBrushExample.Canvas.Brush.Color := clBlue",
      "  SolidFill(pntBrushExample.Canvas, Rect(0, 0, 87, 37), clWhite)",
      "    pntBrushExample.Canvas.Brush.Style := bsSolid",
      "    pntBrushExample.Canvas.Brush.Color := clWhite",
      "    pntBrushExample.Canvas.FillRect(Rect(0, 0, 87, 37))",
      "    pntBrushExample.Canvas.Brush.Color := clBlue",
      "  pntBrushExample.Canvas.Pen.Style := psClear",
      "  pntBrushExample.Canvas.Rectangle(0, 0, 87, 37)"}},
};
// No name generator is given, so the tests are numbered by their place in the table; a row
// inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Easel, EaselGestureCallsTest, ::testing::ValuesIn(kGestures));

}  // namespace

// The calls window's step pictures: the moves of a drag (replayed from the first move's copies),
// then the release that draws the rectangle and repaints.
TEST_F(EaselCallsTest, TheCallsWindowStepsThroughADragAndItsRelease) {
    // Made before the drag, on the same recorder that the fixture has been filling since the form
    // was created.
    steptest::StepCheck check(rec.recorder);
    Select(dmRectangle);
    Press(box(), 104, 50);
    // The sixth move ends at 104 + 180, 50 + 120, which is 284, 170: the point of the release
    // below, so the release brings no further movement.
    for (int i = 1; i <= 6; ++i) Move(box(), 104 + 30 * i, 50 + 20 * i);
    Settle();
    // The two canvases the gesture draws on: the surface for the feedback and the repaint, the
    // drawing for the committed rectangle.
    const std::vector<const TCanvas*> real{box()->Canvas(), &form->bmpDrawing->Canvas()};
    EXPECT_EQ(check.CheckNewestRun(real), 3);
    Release(box(), 284, 170);
    Settle();
    EXPECT_GE(check.CheckNewestRun(real), 4);
}
