// The calls of the workbench's gestures as a program: built and run, it gives every canvas as
// the workbench had it at the end of the gesture (the drawing, the paint box with its XOR
// feedback, the examples, the window and its header), to the pixel. Real input on the
// offscreen platform; the clipboard is the offscreen platform's, in this process.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QExposeEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QGuiApplication>
#include <QClipboard>
#include <functional>
#include <optional>
#include "tests/easel/EaselTest.h"
#include "tests/support/CallsProgramTest.h"

namespace {
using namespace easeltest;
using callsprogramtest::ProgramRecording;
using callsprogramtest::ProgramRuns;

// Replays workbench gestures through real input while their calls are recorded, then has the
// recordings built, run and compared with the canvases the workbench held. The table pairs a
// description with a function that drives the form, and optionally one that prepares it before
// recording starts. The test makes a new form per entry, runs the input, hands the recording to a
// shared collector and compares once after the loop. The helpers end by settling the event queue,
// whereas raw presses and moves in an entry leave that to the entry or the test.
struct Gesture {
    const char* what;
    std::function<void(TfrmEasel& form, TPaintBox* box)> input;
    // What the workbench did before recording began (the calls window opened mid-session);
    // without it, recording begins before the workbench is made.
    std::function<void(TfrmEasel& form, TPaintBox* box)> before = nullptr;
};

void Method(TfrmEasel& form, int method) {
    form.rdoMethods->SetItemIndex(method);
    Settle();
}
void ClickOn(TControl* c) {
    Click(c, c->Width() / 2, c->Height() / 2);
    Settle();
}
// The workbench runs its shortcuts on the key release with Ctrl alone, so the release carries the
// modifier too and the queue is settled only after it.
void Ctrl(TfrmEasel& form, Qt::Key k) {
    KeyPress(&form, k, Qt::ControlModifier);
    KeyRelease(&form, k, Qt::ControlModifier);
    Settle();
}
void DragTo(TPaintBox* box, int x0, int y0, int x1, int y1) {
    Move(box, x0, y0);
    Press(box, x0, y0);
    Drag(box, x0, y0, x1, y1);
    Release(box, x1, y1);
    Settle();
}
// Some drawing to copy from: a filled rectangle and an ellipse in other colours.
void Scene(TfrmEasel& form, TPaintBox* box) {
    form.PenBrushFont->cgrBrushColour->SetBackgroundIndex(12);
    Method(form, dmRectangle);
    DragTo(box, 40, 30, 160, 120);
    // The pen colour changes between the figures, so the rectangle keeps the earlier pen. The
    // ellipse overlaps it from (90, 60) to (160, 120), which gives a copied piece several colours.
    form.PenBrushFont->cgrPenColour->SetForegroundIndex(9);
    Method(form, dmEllipse);
    DragTo(box, 90, 60, 220, 170);
}
// The real font dialog, opened by a double click on the font's name: the family and the size
// chosen in it, then OK. A guard closes a dialog the steps left open, so a failure cannot hang.
void ChooseInTheFontDialog(TfrmEasel& form, const char* family, const char* size) {
    bool chosen = false;
    // The double click below returns only when the modal dialog has closed, so the choice has to
    // be made by a timer firing inside the dialog's own event loop.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Ticks that come before the dialog is up, or while another modal window is active, are
        // ignored and the poll goes on.
        if (dlg == nullptr || dlg->objectName() != "fontDialog" || !dlg->isVisible()) return;
        poll.stop();
        auto* families = dlg->findChild<QListWidget*>(QStringLiteral("familyList"));
        auto* sizeEdit = dlg->findChild<QLineEdit*>(QStringLiteral("sizeEdit"));
        auto* buttons = dlg->findChild<QDialogButtonBox*>(QStringLiteral("buttons"));
        if (!families || !sizeEdit || !buttons) return dlg->reject();
        const QList<QListWidgetItem*> found = families->findItems(QString::fromLatin1(family), Qt::MatchExactly);
        // A family that is not installed closes the dialog with chosen still false, so the
        // expectation after the double click fails with the family's name.
        if (found.isEmpty()) return dlg->reject();
        families->setCurrentItem(found.front());
        sizeEdit->setText(QString::fromLatin1(size));
        chosen = true;
        buttons->button(QDialogButtonBox::Ok)->click();
    });
    QTimer guard;
    guard.setSingleShot(true);
    guard.setInterval(5000);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dlg->reject();
    });
    // Both timers must be running before the double click, since nothing after it executes while
    // the dialog is open.
    poll.start();
    guard.start();
    DoubleClick(form.PenBrushFont->txtFontName, 40, 6);
    EXPECT_TRUE(chosen) << "the font dialog did not show " << family;
    EXPECT_EQ(form.bmpDrawing->Canvas().Font.Name(), family);
}

// The window shown again where it was covered: an exposure of `r` (window coordinates).
void Expose(TfrmEasel& form, const QRegion& region) {
    // sendEvent delivers synchronously, so the event can live on the stack.
    QExposeEvent e(region);
    QCoreApplication::sendEvent(WindowOf(&form), &e);
    Settle();
}

const Gesture kGestures[] = {
    {"a line mid-drag: the dotted XOR segment on the paint box",
     [](TfrmEasel& form, TPaintBox* box) {
         Method(form, dmMoveToLineTo);
         // The button is pressed and not released, so the recording ends with the feedback still
         // on the paint box. The second move makes the first segment be erased and a new one
         // drawn.
         Press(box, 100, 60);
         Move(box, 180, 90);
         Move(box, 250, 120);
     }},
    {"a circle mid-drag over a drawn rectangle",
     [](TfrmEasel& form, TPaintBox* box) {
         Method(form, dmRectangle);
         DragTo(box, 250, 100, 420, 260);
         Method(form, dmCircle);
         // The press at (300, 150) lies inside the rectangle drawn from (250, 100) to (420, 260),
         // so the feedback is combined with drawn pixels and not just with the background.
         Press(box, 300, 150);
         Move(box, 340, 170);
         Move(box, 380, 230);
     }},
    {"a rectangle mid-drag: the focus rectangle",
     [](TfrmEasel& form, TPaintBox* box) {
         Method(form, dmRectangle);
         Press(box, 104, 50);
         Move(box, 200, 120);
         Move(box, 300, 200);
     }},
    {"figures in a wide dashed pen and the pattern brush",
     [](TfrmEasel& form, TPaintBox* box) {
         form.PenBrushFont->spinPenWidth->SetValue(3);
         form.PenBrushFont->rdoPenStyle->SetItemIndex(1);
         form.PenBrushFont->ckbBrushUseBitmap->SetChecked(true);
         Settle();
         Method(form, dmRoundRect);
         DragTo(box, 30, 30, 200, 150);
         Method(form, dmEllipse);
         DragTo(box, 230, 40, 400, 190);
         Method(form, dmPolygon);
         Click(box, 450, 40);
         Click(box, 600, 90);
         Click(box, 520, 220);
         Click(box, 460, 200, Qt::RightButton);
         Settle();
     }},
    {"text in the font chosen in the font dialog, a block of lines centred, a flood fill",
     [](TfrmEasel& form, TPaintBox* box) {
         ChooseInTheFontDialog(form, "DejaVu Serif", "14");
         Settle();
         Method(form, dmTextOut);
         Click(box, 40, 40);
         // Set after the single line has been placed, so the new alignment is in force for the
         // block but not for that line.
         form.PenBrushFont->rdoTextAlignment->SetItemIndex(2);
         Method(form, dmMultiLineText);
         Click(box, 300, 120);
         Method(form, dmRectangle);
         DragTo(box, 500, 60, 700, 200);
         // The brush changes after the rectangle is drawn, so the fill at (600, 100), inside its
         // 500 to 700 by 60 to 200 box, uses another colour than the rectangle did.
         form.PenBrushFont->cgrBrushColour->SetBackgroundIndex(10);
         Method(form, dmFloodFill);
         Click(box, 600, 100);
         Settle();
     }},
    {"text with quotes, a backslash, a question mark pair and letters beyond ASCII, in one line and in a block",
     [](TfrmEasel& form, TPaintBox* box) {
         // The escaped second question mark keeps the source free of the trigraph that two
         // question marks and an equals sign would form. The text also holds a no-break space, an
         // arrow, a CR LF line break and a tab.
         form.mmoTextToDisplay->SetText("\"Grüße\" \\ ?\?= it's 50\u00A0% \u2192 \u00E9t\u00E9\r\nline two\ttab");
         Settle();
         Method(form, dmTextOut);
         Click(box, 30, 30);
         Method(form, dmMultiLineText);
         Click(box, 200, 150);
         Settle();
     }},
    {"lines with ends, a notched border, a polyline",
     [](TfrmEasel& form, TPaintBox* box) {
         form.ckbLineDot->SetChecked(true);
         form.ckbLineArrow->SetChecked(true);
         Method(form, dmLineWithEnds);
         DragTo(box, 30, 300, 300, 200);
         Method(form, dmZubBorder);
         DragTo(box, 350, 30, 600, 250);
         Method(form, dmPolyLine);
         Click(box, 650, 40);
         Click(box, 800, 100);
         Click(box, 700, 250);
         Click(box, 720, 240, Qt::RightButton);
         Settle();
     }},
    {"an exposure of the window across the paint box while a selection frame is shown",
     [](TfrmEasel& form, TPaintBox* box) {
         Scene(form, box);
         Method(form, dmPointer);
         DragTo(box, 60, 40, 300, 220);
         // Two parts of the paint box, across the frame, and a corner of the window.
         const QPoint a = WindowPoint(box, 150, 100), b = WindowPoint(box, 20, 200);
         // In paint box coordinates the first part spans x 150 to 550 and crosses the frame's
         // right edge at 300. The second spans x 20 to 120 and y 200 to 280, crossing the left
         // edge at 60 and the bottom edge at 220.
         Expose(form, QRegion(a.x(), a.y(), 400, 60) + QRegion(b.x(), b.y(), 100, 80) + QRegion(0, 0, 120, 60));
     }},
    {"copy, paste, flip, mirror and drop",
     [](TfrmEasel& form, TPaintBox* box) {
         Scene(form, box);
         Method(form, dmPointer);
         DragTo(box, 50, 40, 200, 150);
         Ctrl(form, Qt::Key_C);
         Ctrl(form, Qt::Key_V);
         // Flip and mirror act on the pick-up only while one is held and the pointer method is
         // selected, so they come after the paste and before the drop.
         Ctrl(form, Qt::Key_F);
         Ctrl(form, Qt::Key_M);
         Move(box, 500, 150);
         Settle();
         Click(box, 520, 160);
         Settle();
         // The click has dropped the 150 by 110 piece and freed the pick-up, so this move carries
         // nothing.
         Move(box, 700, 200);
     }},
    {"a transparent paste carried over the drawing, not yet dropped",
     [](TfrmEasel& form, TPaintBox* box) {
         Scene(form, box);
         Method(form, dmPointer);
         DragTo(box, 30, 20, 230, 180);
         Ctrl(form, Qt::Key_C);
         Ctrl(form, Qt::Key_E);
         // No click follows, so the pick-up is still held when the recording ends, with the
         // pointer at (450, 120).
         Move(box, 400, 100);
         Settle();
         Move(box, 450, 120);
     }},
    {"recording begun mid-session: a line in the wide dashed pen on the drawing made before, mid-drag",
     [](TfrmEasel& form, TPaintBox* box) {
         // No pen or brush is set here: the line depends on the width, style and pattern chosen in
         // the preparation below, before recording began. A recording started this late has to
         // account for that state and for the existing drawing.
         Method(form, dmMoveToLineTo);
         DragTo(box, 20, 300, 400, 40);
         Press(box, 500, 60);
         Move(box, 560, 90);
         Move(box, 640, 200);
     },
     [](TfrmEasel& form, TPaintBox* box) {
         Scene(form, box);
         form.PenBrushFont->spinPenWidth->SetValue(4);
         form.PenBrushFont->rdoPenStyle->SetItemIndex(2);
         form.PenBrushFont->ckbBrushUseBitmap->SetChecked(true);
         Settle();
         Method(form, dmEllipse);
         DragTo(box, 600, 100, 800, 300);
     }},
    {"a pyramid clear and a vertical graduated clear",
     [](TfrmEasel& form, TPaintBox*) {
         form.PenBrushFont->cgrPenColour->SetForegroundIndex(9);
         form.PenBrushFont->cgrBrushColour->SetBackgroundIndex(14);
         ClickOn(form.PenBrushFont->btnGraduPyramid);
         ClickOn(form.PenBrushFont->btnGraduVertical);
     }},
};

TEST(EaselProgram, EachGesturesCallsRunAgainGiveEveryCanvasAsItWas) {
    ScratchFolder folder(true);
    EnsureApplication();
    // Needs the application created just above. It is cleared once and not per gesture, so an
    // entry that pastes must copy first, as the ones in the table do.
    QGuiApplication::clipboard()->clear();
    ProgramRuns runs;
    for (const Gesture& g : kGestures) {
        // Optional because recording starts at one of two points, before the form exists or after
        // the preparation. Declared ahead of the form, it is also destroyed after it.
        std::optional<ProgramRecording> recording;
        if (!g.before) recording.emplace();
        FormPtr<TfrmEasel> form = CreateForm<TfrmEasel>();
        // Puts the pointer at a known place over the paint box, so a gesture does not depend on
        // where the previous one left it.
        Move(form->pntOnScreen, 500, 200);
        Settle();
        if (g.before) {
            g.before(*form, form->pntOnScreen);
            // Paints still queued from the preparation are handled here, so they do not fall into
            // the recording.
            Settle();
            recording.emplace();
        }
        g.input(*form, form->pntOnScreen);
        // Several gestures end on a bare move or press; their pending events must be handled
        // before the recording is added.
        Settle();
        // One of the two branches has filled the recording by now, so the dereference holds. The
        // form is still alive here, with its canvases as the gesture left them.
        runs.Add(g.what, *recording, "Easel");
    }
    runs.BuildRunAndCompare();
}

}  // namespace
