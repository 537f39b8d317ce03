// Radio group: when OnClick fires, and where the items lie.
#include <gtest/gtest.h>
#include "tests/support/FormTest.h"

using namespace formtest;

namespace {
class TGroupForm : public TForm {
public:
    explicit TGroupForm(TComponent* owner) : TForm(owner) {
        SetClientSize(300, 400);
        group = new TRadioGroup(this);
        group->SetParent(this);
        group->SetBounds(4, 7, 192, 334);
        group->SetCaption("Kinds");
        group->Items.Assign({"Zero", "One", "Two"});
        group->OnClick = [this](TObject* sender) {
            EXPECT_EQ(sender, group);
            clicks.push_back(group->ItemIndex());
            if (onClick) onClick();
        };
        // Set while the form is built: no click.
        group->SetItemIndex(0);
    }
    TRadioGroup* group;
    std::vector<int> clicks;
    std::function<void()> onClick;
};

class RadioGroupTest : public ::testing::Test {
protected:
    FormPtr<TGroupForm> form = CreateForm<TGroupForm>();
    TRadioGroup* group() { return form->group; }
    void ClickItem(int i) {
        const TRect r = group()->ItemRect(i);
        // On the round indicator at the item's left.
        Click(group(), r.Left + 6, (r.Top + r.Bottom) / 2);
    }
};
}  // namespace

TEST_F(RadioGroupTest, ValueGivenWhileTheFormIsBuiltFiresNoClick) {
    EXPECT_EQ(group()->ItemIndex(), 0);
    EXPECT_TRUE(form->clicks.empty());
}

TEST_F(RadioGroupTest, ChangeFromCodeClicksOnceAndTheSameIndexNotAtAll) {
    group()->SetItemIndex(2);
    group()->SetItemIndex(2);
    EXPECT_EQ(form->clicks, std::vector<int>{2});
    group()->SetItemIndex(-1);   // selecting nothing is no click
    group()->SetItemIndex(-5);
    EXPECT_EQ(group()->ItemIndex(), -1);
    group()->SetItemIndex(99);   // past the end: the last item
    EXPECT_EQ(group()->ItemIndex(), 2);
    EXPECT_EQ(form->clicks, (std::vector<int>{2, 2}));
}

TEST_F(RadioGroupTest, ChangeFromInsideOnClickClicksAgainAtOnce) {
    form->onClick = [this] {
        if (group()->ItemIndex() == 1) group()->SetItemIndex(2);
    };
    group()->SetItemIndex(1);
    EXPECT_EQ(form->clicks, (std::vector<int>{1, 2}));
    EXPECT_EQ(group()->ItemIndex(), 2);
}

TEST_F(RadioGroupTest, UserClickOnAnItemSelectsItAndClicksOnce) {
    ClickItem(1);
    EXPECT_EQ(group()->ItemIndex(), 1);
    EXPECT_EQ(form->clicks, std::vector<int>{1});
    ClickItem(1);   // already selected: stays, no click
    EXPECT_EQ(group()->ItemIndex(), 1);
    EXPECT_EQ(form->clicks, std::vector<int>{1});
    ClickItem(0);
    EXPECT_EQ(form->clicks, (std::vector<int>{1, 0}));
}

TEST_F(RadioGroupTest, ItemsShareTheHeightBelowTheCaptionLineInEqualRows) {
    const TRect first = group()->ItemRect(0), second = group()->ItemRect(1), third = group()->ItemRect(2);
    EXPECT_EQ(first.Left, 8);
    EXPECT_EQ(first.Width(), 192 - 10);
    EXPECT_EQ(second.Top, first.Bottom);
    EXPECT_EQ(third.Top, second.Bottom);
    EXPECT_EQ(first.Height(), second.Height());
    EXPECT_EQ(second.Height(), third.Height());
    // The caption's line on top, what the rows leave over split around them.
    EXPECT_GT(first.Top, 8);
    EXPECT_LE(third.Bottom, 334);
    EXPECT_LT(334 - third.Bottom - first.Top, first.Height());
    EXPECT_EQ(group()->ItemRect(3), TRect{});
}

TEST_F(RadioGroupTest, ColumnsSplitTheItemsColumnByColumn) {
    group()->Items.Assign({"a", "b", "c", "d", "e"});
    group()->SetColumns(2);
    const TRect a = group()->ItemRect(0), c = group()->ItemRect(2), d = group()->ItemRect(3);
    EXPECT_EQ(d.Top, a.Top);                 // three in the first column, d starts the second
    EXPECT_EQ(d.Left, 8 + (192 - 10) / 2);
    EXPECT_EQ(c.Top, a.Top + 2 * a.Height());
}
