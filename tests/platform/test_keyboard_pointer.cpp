// The paint box's keyboard pointer and the label that opens on Enter or Space: the events the
// program's handlers get from the keys, set against those a mouse gives.
#include <gtest/gtest.h>
#include <QApplication>
#include "platform/forms/Button.h"
#include "platform/forms/Label.h"
#include "tests/support/FormTest.h"

using namespace formtest;

namespace {
// Drives a paint box from the keyboard and compares what its mouse handlers report with what a
// real mouse produces. The form's handlers write each event as a line of text into one shared log,
// and the fixture sends key strokes to the form. Log() hands the lines back and empties the log,
// so a comparison covers just what came since the last call. Tab visits the controls in the order
// they are made here, and most tests rely on that: TabToBox() focuses the label and tabs once.
class TPointerForm : public TForm {
public:
    explicit TPointerForm(TComponent* owner) : TForm(owner) {
        SetClientSize(300, 300);
        before = MakeControl<TButton>(this, this, 4, 4, 75, 25, "Before");
        name = MakeControl<TLabel>(this, this, 100, 8, 80, 15, "Arial");
        name->SetTabStop(true);
        name->OnDblClick = [this](TObject*) { log.push_back("open"); };
        box = MakeControl<TPaintBox>(this, this, 10, 40, 200, 100);
        box->SetKeyboardPointer(true);
        box->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState s, int x, int y) { Note("down", b, s, x, y); };
        box->OnMouseMove = [this](TObject*, TShiftState s, int x, int y) { Note("move", -1, s, x, y); };
        box->OnMouseUp = [this](TObject*, TMouseButton b, TShiftState s, int x, int y) { Note("up", b, s, x, y); };
        box->OnClick = [this](TObject*) { log.push_back("click"); };
        // Fills the whole surface with one colour, so the cross test can tell any stray pixel in
        // the canvas from the painting.
        box->OnPaint = [this](TObject*) {
            TCanvas* c = box->Canvas();
            c->Brush.SetColor(clYellow);
            c->FillRect(box->ClientRect());
        };
        after = MakeControl<TButton>(this, this, 4, 200, 75, 25, "After");
    }
    // Builds lines such as "down b0 s8 100,50". A move has no button and passes -1, which leaves
    // out the "b" part: "move s8 110,51".
    void Note(const char* what, int button, TShiftState s, int x, int y) {
        log.push_back(std::string(what) + (button >= 0 ? " b" + std::to_string(button) : "") + " s" +
                      std::to_string(s) + " " + std::to_string(x) + "," + std::to_string(y));
    }
    TButton* before;
    TLabel* name;
    TPaintBox* box;
    TButton* after;
    std::vector<std::string> log;
};

class KeyboardPointerTest : public ::testing::Test {
protected:
    FormPtr<TPointerForm> form = CreateForm<TPointerForm>();
    TPaintBox* box() { return form->box; }
    // Sends a complete stroke, press and release with the same modifiers. Tests that need a held
    // or repeating key call KeyPress and KeyRelease themselves.
    void Key(Qt::Key k, Qt::KeyboardModifiers m = {}) {
        KeyPress(form.get(), k, m);
        KeyRelease(form.get(), k, m);
        Settle();
    }
    // Gets to the box by Tab because a mouse click would not focus it, and without the focus the
    // pointer is not shown.
    void TabToBox() {
        form->name->SetFocus();
        Settle();
        Key(Qt::Key_Tab);
        ASSERT_TRUE(box()->Focused());
    }
    std::vector<std::string> Log() {
        auto l = form->log;
        form->log.clear();
        return l;
    }
};
}  // namespace

TEST_F(KeyboardPointerTest, TabReachesTheBoxAndAClickDoesNotFocusIt) {
    form->before->SetFocus();
    Settle();
    Click(box(), 50, 50);
    EXPECT_TRUE(form->before->Focused());
    EXPECT_FALSE(box()->PointerShown());
    // Drops the lines the mouse click left, so the empty log expected at the end speaks for the
    // Tab strokes alone.
    Log();
    Key(Qt::Key_Tab);
    EXPECT_TRUE(form->name->Focused());
    Key(Qt::Key_Tab);
    EXPECT_TRUE(box()->Focused());
    EXPECT_TRUE(box()->PointerShown());
    EXPECT_EQ(box()->PointerPos(), (TPoint{100, 50}));   // the middle at first
    Key(Qt::Key_Tab);
    EXPECT_TRUE(form->after->Focused());
    EXPECT_FALSE(box()->PointerShown());
    EXPECT_TRUE(Log().empty());
}

// From the middle, (100, 50), Shift+Right goes to x 110, Space presses, Down goes one pixel to y
// 51, Ctrl+Left goes to x 60, and the second Space releases.
TEST_F(KeyboardPointerTest, SpaceArrowsSpaceGiveTheEventsOfALeftDrag) {
    TabToBox();
    Key(Qt::Key_Right, Qt::ShiftModifier);   // 10 pixels
    Key(Qt::Key_Space);
    Key(Qt::Key_Down);
    Key(Qt::Key_Left, Qt::ControlModifier);  // 50 pixels
    Key(Qt::Key_Space);
    // The order matters as much as the content: the click comes before the button's up, and the up
    // already has a shift state of 0 because the button no longer counts as held.
    const std::vector<std::string> expected{
        "move s0 110,50",  "down b0 s8 110,50", "move s8 110,51", "move s8 60,51", "click", "up b0 s0 60,51",
    };
    EXPECT_EQ(Log(), expected);
    // The mouse's drag along the same path gives the same events.
    Move(box(), 110, 50);
    Press(box(), 110, 50);
    Move(box(), 110, 51);
    Move(box(), 60, 51);
    Release(box(), 60, 51);
    EXPECT_EQ(Log(), expected);
}

TEST_F(KeyboardPointerTest, EnterClicksShiftSpaceAndTheMenuKeyRightClick) {
    TabToBox();
    Key(Qt::Key_Return);
    Key(Qt::Key_Space, Qt::ShiftModifier);
    Key(Qt::Key_Menu);
    // Enter gives a whole left click in one stroke. The two right-click strokes give down and up
    // with button 1 but no "click" line, since OnClick belongs to the left button here.
    const std::vector<std::string> expected{
        "down b0 s8 100,50", "click", "up b0 s0 100,50",
        "down b1 s16 100,50", "up b1 s0 100,50",
        "down b1 s16 100,50", "up b1 s0 100,50",
    };
    EXPECT_EQ(Log(), expected);
}

TEST_F(KeyboardPointerTest, HeldKeysRepeatOnlyMovesAndThePointerStaysInside) {
    TabToBox();
    KeyPress(form.get(), Qt::Key_Space);
    // The last argument marks the press as an auto-repeat. If repeats counted, the second press
    // would let the button go again, as a second Space stroke does.
    KeyPress(form.get(), Qt::Key_Space, {}, true);   // a held Space presses once
    KeyPress(form.get(), Qt::Key_Space, {}, true);
    KeyRelease(form.get(), Qt::Key_Space);
    Settle();
    EXPECT_EQ(Log(), std::vector<std::string>{"down b0 s8 100,50"});
    EXPECT_TRUE(box()->PointerHoldsButton());
    // Four steps of 50 down from y 50 and six to the right from x 100 would reach (300, 250). The
    // pointer stops at (199, 99), the last pixel of the 200 by 100 box.
    for (int i = 0; i < 4; ++i) Key(Qt::Key_Down, Qt::ControlModifier);
    for (int i = 0; i < 6; ++i) Key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(box()->PointerPos(), (TPoint{199, 99}));
    Log();
    Key(Qt::Key_Down);   // at the edge: no move, no event
    EXPECT_TRUE(Log().empty());
}

TEST_F(KeyboardPointerTest, TheCrossShowsOnTheScreenOnlyNeverInTheCanvas) {
    TabToBox();
    // Moves the pointer off the middle first, so the cross has to follow the pointer to pass.
    Key(Qt::Key_Right, Qt::ShiftModifier);
    const QImage screen = ScreenOf(box());
    const QImage surface = ImageOf(box());
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x) ASSERT_EQ(SurfacePixel(box(), x, y), clYellow) << x << "," << y;
    // The cross: arms around (110, 50) in black and white; the pixel pointed at and those
    // beside it stay as the canvas has them.
    int cross = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if (screen.pixel(x, y) != surface.pixel(x, y)) {
                ++cross;
                EXPECT_TRUE((x == 110 && std::abs(y - 50) > 2 && std::abs(y - 50) <= 8) ||
                            (y == 50 && std::abs(x - 110) > 2 && std::abs(x - 110) <= 8))
                    << x << "," << y;
            }
    // Four arms of six pixels each, at distances 3 to 8 from the pointer. The count catches a
    // missing arm, which the position check above would let through.
    EXPECT_EQ(cross, 24);
    // Once the box loses the focus, screen and canvas must match again pixel for pixel.
    form->after->SetFocus();
    EXPECT_EQ(DifferingPixels(ScreenOf(box()), surface), 0);
}

TEST_F(KeyboardPointerTest, LosingTheFocusInAKeyboardDragLetsGo) {
    TabToBox();
    Key(Qt::Key_Space);
    Key(Qt::Key_Up);
    // Tab leaves the box with the button still held. The box must end the drag itself, with click
    // and up at the last position, or the handlers would wait for an up that never comes.
    Key(Qt::Key_Tab);
    EXPECT_EQ(Log(), (std::vector<std::string>{"down b0 s8 100,50", "move s8 100,49", "click", "up b0 s0 100,49"}));
    EXPECT_FALSE(box()->PointerHoldsButton());
}

TEST_F(KeyboardPointerTest, TheLabelOpensOnEnterAndOnTheReleaseOfASpacePressedOnIt) {
    form->name->SetFocus();
    Settle();
    Key(Qt::Key_Return);
    Key(Qt::Key_Space);
    EXPECT_EQ(Log(), (std::vector<std::string>{"open", "open"}));
    // The Space stroke above is complete, so this release has no press on the label to match and
    // must open nothing. Enter with Ctrl must not open it either.
    KeyRelease(form.get(), Qt::Key_Space);   // its press went elsewhere
    Key(Qt::Key_Return, Qt::ControlModifier);
    Settle();
    EXPECT_TRUE(Log().empty());
    // A focus frame shows while it has the focus.
    const QImage focused = ScreenOf(form->name);
    form->after->SetFocus();
    EXPECT_NE(ScreenOf(form->name), focused);
}

TEST_F(KeyboardPointerTest, AnotherWindowTakingTheFocusKeepsTheKeyboardsButtonHeld) {
    TabToBox();
    Key(Qt::Key_Space);
    // As a modal dialog takes the focus: the window's focus goes, the control's stays.
    QWidget dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    Settle();
    dialog.close();
    QApplication::setActiveWindow(form->Widget());
    Settle();
    EXPECT_TRUE(box()->PointerHoldsButton());
    // Just the press is logged: the switch to the dialog and back adds neither an up nor a second
    // down. The next Space then ends the drag as usual.
    EXPECT_EQ(Log(), std::vector<std::string>{"down b0 s8 100,50"});
    Key(Qt::Key_Space);
    EXPECT_EQ(Log(), (std::vector<std::string>{"click", "up b0 s0 100,50"}));
}
