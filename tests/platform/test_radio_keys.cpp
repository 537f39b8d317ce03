// Radio group keys: one Tab stop on the selected item, the arrows, Home and End select within
// the group as clicks do. Real key events through the window.
#include <gtest/gtest.h>
#include <QApplication>
#include "platform/forms/Button.h"
#include "tests/support/FormTest.h"

using namespace formtest;

namespace {
class TKeysForm : public TForm {
public:
    explicit TKeysForm(TComponent* owner) : TForm(owner) {
        SetClientSize(300, 300);
        before = MakeControl<TButton>(this, this, 4, 4, 75, 25, "Before");
        group = MakeControl<TRadioGroup>(this, this, 4, 40, 150, 120, "Kinds");
        group->Items.Assign({"Zero", "One", "Two", "Three"});
        group->SetItemIndex(1);
        group->OnClick = [this](TObject* sender) { clicks.push_back({sender, group->ItemIndex()}); };
        after = MakeControl<TButton>(this, this, 4, 200, 75, 25, "After");
    }
    TButton* before;
    TRadioGroup* group;
    TButton* after;
    std::vector<std::pair<TObject*, int>> clicks;
};

class RadioKeysTest : public ::testing::Test {
protected:
    FormPtr<TKeysForm> form = CreateForm<TKeysForm>();
    TRadioGroup* group() { return form->group; }
    void Key(Qt::Key k, Qt::KeyboardModifiers m = {}) {
        KeyPress(form.get(), k, m);
        KeyRelease(form.get(), k, m);
        Settle();
    }
    // The item holding the focus, or -1 when the focus is elsewhere.
    int FocusedItem() {
        QWidget* f = QApplication::focusWidget();
        const auto items = group()->Widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (int i = 0; i < items.size(); ++i)
            if (items[i] == f) return i;
        return -1;
    }
    std::vector<int> Selections() {
        std::vector<int> s;
        for (auto& [sender, index] : form->clicks) {
            EXPECT_EQ(sender, group());
            s.push_back(index);
        }
        return s;
    }
};
}  // namespace

TEST_F(RadioKeysTest, TabStopsOnceOnTheSelectedItemBothWays) {
    form->before->SetFocus();
    Key(Qt::Key_Tab);
    EXPECT_EQ(FocusedItem(), 1);
    Key(Qt::Key_Tab);
    EXPECT_TRUE(form->after->Focused());
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(FocusedItem(), 1);
    // The stop follows the selection, also when code sets it.
    group()->SetItemIndex(3);
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(form->before->Focused());
    Key(Qt::Key_Tab);
    EXPECT_EQ(FocusedItem(), 3);
    EXPECT_EQ(Selections(), std::vector<int>{3});
}

TEST_F(RadioKeysTest, MovementKeysSelectAsClicksDoAndWrapRound) {
    const struct { Qt::Key key; int focusedAfter; } steps[] = {
        {Qt::Key_Down, 2}, {Qt::Key_Right, 3}, {Qt::Key_Down, 0},  // past the last: the first
        {Qt::Key_Up, 3},                                           // before the first: the last
        {Qt::Key_Left, 2}, {Qt::Key_Home, 0}, {Qt::Key_End, 3},
    };
    form->before->SetFocus();
    Key(Qt::Key_Tab);
    std::vector<int> expected;
    for (const auto& s : steps) {
        Key(s.key);
        expected.push_back(s.focusedAfter);
        EXPECT_EQ(FocusedItem(), s.focusedAfter) << "after key " << s.key;
        EXPECT_EQ(group()->ItemIndex(), s.focusedAfter) << "after key " << s.key;
    }
    EXPECT_EQ(Selections(), expected);
}

TEST_F(RadioKeysTest, KeysThatSelectNothingNewRunNoHandler) {
    group()->SetItemIndex(3);
    form->clicks.clear();
    form->before->SetFocus();
    Key(Qt::Key_Tab);
    Key(Qt::Key_End);     // the selected item already
    Key(Qt::Key_Space);   // Space on the selected item
    Key(Qt::Key_Down, Qt::ControlModifier);   // a shortcut, not a move
    Key(Qt::Key_Up, Qt::AltModifier);
    EXPECT_TRUE(form->clicks.empty());
    EXPECT_EQ(group()->ItemIndex(), 3);
    EXPECT_EQ(FocusedItem(), 3);
}

TEST_F(RadioKeysTest, AGroupWithoutSelectionStopsOnTheFirstItemWhoseSpaceSelectsIt) {
    group()->SetItemIndex(-1);
    form->before->SetFocus();
    Key(Qt::Key_Tab);
    ASSERT_EQ(FocusedItem(), 0);
    Key(Qt::Key_Space);
    EXPECT_EQ(group()->ItemIndex(), 0);
    EXPECT_EQ(Selections(), std::vector<int>{0});
}

TEST_F(RadioKeysTest, AKeyAndAClickGiveTheHandlerTheSameEvent) {
    form->before->SetFocus();
    Key(Qt::Key_Tab);
    Key(Qt::Key_Down);   // selects item 2
    const TRect r = group()->ItemRect(3);
    Click(group(), r.Left + 6, (r.Top + r.Bottom) / 2);
    EXPECT_EQ(Selections(), (std::vector<int>{2, 3}));
    EXPECT_EQ(FocusedItem(), 3);   // the click focuses its item, as the key does
}
