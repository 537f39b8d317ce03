// Where the focus goes when the focused control disables itself: on to the next control in Tab
// order whose Space does nothing by itself (see TControl::SetEnabled).
#include <gtest/gtest.h>
#include <QApplication>
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ColorGrid.h"
#include "platform/forms/Memo.h"
#include "platform/forms/SpinEdit.h"
#include "tests/support/FormTest.h"

using namespace formtest;

namespace {
// A button that disables itself when clicked (as Undo does), then controls of every kind in
// Tab order after it.
class TDisableForm : public TForm {
public:
    explicit TDisableForm(TComponent* owner) : TForm(owner) {
        SetClientSize(400, 400);
        self = MakeControl<TButton>(this, this, 4, 4, 75, 25, "Undo");
        self->OnClick = [this](TObject*) {
            fired.push_back("self");
            self->SetEnabled(false);
        };
        button = MakeControl<TButton>(this, this, 90, 4, 75, 25, "Copy");
        button->OnClick = [this](TObject*) { fired.push_back("button"); };
        check = MakeControl<TCheckBox>(this, this, 4, 40, 90, 17, "Check");
        check->OnClick = [this](TObject*) { fired.push_back("check"); };
        memo = MakeControl<TMemo>(this, this, 4, 60, 90, 40);
        memo->OnChange = [this](TObject*) { fired.push_back("memo"); };
        group = MakeControl<TRadioGroup>(this, this, 4, 110, 120, 80, "Kinds");
        group->Items.Assign({"A", "B", "C"});
        group->SetItemIndex(1);
        group->OnClick = [this](TObject*) { fired.push_back("group"); };
        grid = MakeControl<TColorGrid>(this, this, 200, 40, 64, 64);
        grid->OnChange = [this](TObject*) { fired.push_back("grid"); };
        spin = MakeControl<TSpinEdit>(this, this, 200, 120, 50, 22);
        spin->OnChange = [this](TObject*) { fired.push_back("spin"); };
        last = MakeControl<TButton>(this, this, 200, 200, 75, 25, "Last");
        last->OnClick = [this](TObject*) { fired.push_back("last"); };
    }
    TButton* self;
    TButton* button;
    TCheckBox* check;
    TMemo* memo;
    TRadioGroup* group;
    TColorGrid* grid;
    TSpinEdit* spin;
    TButton* last;
    std::vector<std::string> fired;
};

class FocusAfterDisableTest : public ::testing::Test {
protected:
    FormPtr<TDisableForm> form = CreateForm<TDisableForm>();
    void Key(Qt::Key k) {
        KeyPress(form.get(), k);
        KeyRelease(form.get(), k);
        Settle();
    }
    // Space on the self-disabling button, then Space again wherever the focus went.
    void PressTwice() {
        form->self->SetFocus();
        Key(Qt::Key_Space);
        Key(Qt::Key_Space);
    }
    // What holds the focus: the control, or for a radio item its group.
    TControl* FocusedControl() {
        QWidget* f = QApplication::focusWidget();
        while (f && !ControlOf(f)) f = f->parentWidget();
        return f ? ControlOf(f) : nullptr;
    }
};
}  // namespace

TEST_F(FocusAfterDisableTest, SkipsEveryControlWhoseSpaceWouldActAndLandsOnTheSelectedRadioItem) {
    PressTwice();
    EXPECT_EQ(FocusedControl(), form->group);
    // The second Space hit the selected item: nothing ran but the first click.
    EXPECT_EQ(form->fired, std::vector<std::string>{"self"});
    EXPECT_EQ(form->group->ItemIndex(), 1);
}

TEST_F(FocusAfterDisableTest, WhichControlTakesTheFocusDependsOnWhatLiesAhead) {
    // Each case takes away what lies ahead of the target before.
    const struct {
        const char* name;
        std::function<void(TDisableForm&)> setUp;
        std::function<TControl*(TDisableForm&)> expected;
    } cases[] = {
        {"a group with nothing selected would select on Space: the grid",
         [](TDisableForm& f) { f.group->SetItemIndex(-1); }, [](TDisableForm& f) -> TControl* { return f.grid; }},
        {"a disabled group is passed by",
         [](TDisableForm& f) { f.group->SetEnabled(false); }, [](TDisableForm& f) -> TControl* { return f.grid; }},
        {"a hidden grid is passed by: the spin edit",
         [](TDisableForm& f) { f.group->SetEnabled(false); f.grid->Hide(); },
         [](TDisableForm& f) -> TControl* { return f.spin; }},
        {"none ahead: round to the start, past the disabled button, and none there either",
         [](TDisableForm& f) { f.group->SetEnabled(false); f.grid->Hide(); f.spin->SetEnabled(false); },
         [](TDisableForm&) -> TControl* { return nullptr; }},
    };
    for (const auto& c : cases) {
        auto f = CreateForm<TDisableForm>();
        c.setUp(*f);
        f->self->SetFocus();
        KeyPress(f.get(), Qt::Key_Space);
        KeyRelease(f.get(), Qt::Key_Space);
        Settle();
        QWidget* focus = QApplication::focusWidget();
        while (focus && !ControlOf(focus)) focus = focus->parentWidget();
        TControl* got = focus ? ControlOf(focus) : nullptr;
        if (got == f.get()) got = nullptr;   // the window itself, no control
        EXPECT_EQ(got, c.expected(*f)) << c.name;
        // Space now fires nothing at all.
        KeyPress(f.get(), Qt::Key_Space);
        KeyRelease(f.get(), Qt::Key_Space);
        Settle();
        EXPECT_EQ(f->fired, std::vector<std::string>{"self"}) << c.name;
    }
}

TEST_F(FocusAfterDisableTest, DisablingAControlWithoutTheFocusLeavesTheFocusAlone) {
    form->last->SetFocus();
    form->self->SetEnabled(false);
    EXPECT_TRUE(form->last->Focused());
}

TEST_F(FocusAfterDisableTest, DisablingAGroupWhoseItemHasTheFocusMovesItOnToo) {
    form->group->SetFocus();
    Settle();
    ASSERT_EQ(FocusedControl(), form->group);
    form->group->SetEnabled(false);
    Settle();
    EXPECT_EQ(FocusedControl(), form->grid);
    Key(Qt::Key_Space);
    Key(Qt::Key_Down);
    EXPECT_TRUE(form->fired.empty());
}
