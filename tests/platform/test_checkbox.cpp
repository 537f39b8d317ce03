// Check box: OnClick on every change of state, by the user or from code, and never without
// one; disabled boxes; which side the box is drawn on; symbol-font captions.
#include <gtest/gtest.h>
#include <QCheckBox>
#include "tests/support/FormTest.h"
#include "platform/forms/CheckBox.h"

using namespace formtest;

namespace {
// Builds a small form with three check boxes and drives them through simulated mouse and key input
// and through SetChecked. Every box's click handler appends its name and new state to one shared
// log, and the tests compare that log with the exact sequence expected, so a missing click and a
// surplus one both fail. Other tests compare screen images to find where the box and caption are
// drawn, or read the text handed to the Qt widget.
class TCheckForm : public TForm {
public:
    explicit TCheckForm(TComponent* owner) : TForm(owner) {
        SetClientSize(300, 200);
        left = Add("left", 10, "fsBold");
        left->SetAlignment(taLeftJustify);
        right = Add("right", 40, "fsItalic");
        solid = Add("solid", 70, "Solid");
        solid->SetAlignment(taLeftJustify);
        // Add has already attached OnClick, so an empty log afterwards shows that the control held
        // the click back, not that nobody was listening.
        solid->SetChecked(true);   // while the form is built: no click
        solid->SetEnabled(false);
    }
    TCheckBox* Add(const std::string& name, int top, const std::string& caption) {
        auto* c = new TCheckBox(this);
        c->SetParent(this);
        c->SetBounds(8, top, 82, 17);
        c->SetCaption(caption);
        // The name is captured by value because the handler outlives this call. The state is read
        // inside the handler, so "+" or "-" also proves that the box had changed before the event
        // ran.
        c->OnClick = [this, c, name](TObject* sender) {
            EXPECT_EQ(sender, c);
            log.push_back(name + (c->Checked() ? "+" : "-"));
            if (onClick) onClick(c);
        };
        return c;
    }
    TCheckBox *left, *right, *solid;
    std::vector<std::string> log;
    std::function<void(TCheckBox*)> onClick;
};

class CheckBoxTest : public ::testing::Test {
protected:
    FormPtr<TCheckForm> form = CreateForm<TCheckForm>();
    // Hands over the entries and empties the log, so each comparison covers only the clicks since
    // the previous one.
    std::vector<std::string> Log() {
        auto l = form->log;
        form->log.clear();
        return l;
    }
    // The columns where the screen changes when the box's state changes.
    std::pair<int, int> ChangedColumns(TCheckBox* c) {
        // Flips the state, compares the two pictures, then flips it back. Both flips go through
        // SetChecked, so they leave entries in the log.
        const QImage before = ScreenOf(c);
        c->SetChecked(!c->Checked());
        const QImage after = ScreenOf(c);
        c->SetChecked(!c->Checked());
        // These starting values survive only if no pixel differs; callers therefore test hi >= 0
        // before trusting the range.
        int lo = before.width(), hi = -1;
        for (int y = 0; y < before.height(); ++y)
            for (int x = 0; x < before.width(); ++x)
                if (before.pixel(x, y) != after.pixel(x, y)) lo = std::min(lo, x), hi = std::max(hi, x);
        return {lo, hi};
    }
};
}  // namespace

TEST_F(CheckBoxTest, StateGivenWhileTheFormIsBuiltClicksNothing) {
    EXPECT_TRUE(form->solid->Checked());
    EXPECT_FALSE(form->left->Checked());
    EXPECT_TRUE(Log().empty());
}

TEST_F(CheckBoxTest, UserClickAnywhereOnTheControlTogglesAndClicksOnce) {
    Click(form->left, 5, 8);     // on the caption
    EXPECT_TRUE(form->left->Checked());
    // The control is 82 wide and this box sits at its right edge, so x = 74 hits the box while x =
    // 5 hits the caption.
    Click(form->left, 74, 8);    // on the box
    EXPECT_FALSE(form->left->Checked());
    Click(form->right, 60, 8);   // past the end of the caption
    EXPECT_EQ(Log(), (std::vector<std::string>{"left+", "left-", "right+"}));
    EXPECT_TRUE(static_cast<QCheckBox*>(form->right->Widget())->isChecked());
}

TEST_F(CheckBoxTest, SpaceTogglesTheFocusedBox) {
    form->left->SetFocus();
    Settle();
    // The key goes to the window, not to the box, so it arrives only because focus was set and
    // settled first.
    QTest::keyClick(WindowOf(form.get()), Qt::Key_Space);
    QTest::keyClick(WindowOf(form.get()), Qt::Key_Space);
    EXPECT_EQ(Log(), (std::vector<std::string>{"left+", "left-"}));
}

TEST_F(CheckBoxTest, StateFromCodeClicksOnlyWhenItChanges) {
    form->right->SetChecked(true);
    form->right->SetChecked(true);
    form->right->SetChecked(false);
    form->right->SetChecked(false);
    EXPECT_EQ(Log(), (std::vector<std::string>{"right+", "right-"}));
    EXPECT_FALSE(static_cast<QCheckBox*>(form->right->Widget())->isChecked());
}

TEST_F(CheckBoxTest, ClickHandlersSeeEveryBoxAlreadySetWhenCodeSetsThemInTurn) {
    // As a style rebuilt from all boxes on each click: the last run sees the final states.
    std::vector<std::string> seen;
    form->onClick = [&](TCheckBox*) {
        // The first click sees only the left box set and gives "B"; the second sees both and gives
        // "BI".
        seen.push_back(std::string(form->left->Checked() ? "B" : "") + (form->right->Checked() ? "I" : ""));
    };
    form->left->SetChecked(true);
    form->right->SetChecked(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"B", "BI"}));
}

TEST_F(CheckBoxTest, DisabledBoxKeepsItsStateIgnoresTheUserAndFollowsCode) {
    Click(form->solid, 40, 8);
    EXPECT_TRUE(form->solid->Checked());
    EXPECT_TRUE(Log().empty());
    form->solid->SetEnabled(true);
    form->solid->SetEnabled(false);
    EXPECT_TRUE(form->solid->Checked());
    form->solid->SetChecked(false);
    // A single entry shows that the user's click and the two SetEnabled calls logged nothing.
    EXPECT_EQ(Log(), std::vector<std::string>{"solid-"});
}

TEST_F(CheckBoxTest, DisabledCaptionIsGreyedWhateverTheFontColour) {
    TFont f = form->solid->Font();
    // With black set explicitly, a grey caption can come only from the disabled state.
    f.SetColor(clBlack);
    form->solid->SetFont(f);
    const QImage disabled = ScreenOf(form->solid);
    form->solid->SetEnabled(true);
    const QImage enabled = ScreenOf(form->solid);
    // The darkest caption pixel: near black when enabled, no darker than the grey when not.
    auto darkest = [](const QImage& shot) {
        // Only the first 50 columns are scanned, which keeps the box at the right edge out of the
        // result.
        int d = 255;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < 50; ++x) d = std::min(d, qGray(shot.pixel(x, y)));
        return d;
    };
    EXPECT_LT(darkest(enabled), 60);
    EXPECT_GE(darkest(disabled), qGray(ToQColor(clGrayText).rgb()) - 8);
}

TEST_F(CheckBoxTest, BoxIsDrawnAtTheRightEdgeWithTheCaptionOnTheLeft) {
    const auto [lo, hi] = ChangedColumns(form->left);
    ASSERT_GE(hi, 0) << "the tick changes nothing on the screen";
    // 82 - 25 = 57, so every changed pixel must lie to the right of column 57.
    EXPECT_GT(lo, 82 - 25);
    const auto [rlo, rhi] = ChangedColumns(form->right);
    ASSERT_GE(rhi, 0);
    EXPECT_LT(rhi, 25);
    // The caption itself is drawn from the left edge.
    const QImage shot = ScreenOf(form->left);
    // The corner pixel stands for the background; the leftmost column that differs from it is
    // where the caption starts.
    const QRgb face = shot.pixel(0, 0);
    int first = shot.width();
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) != face) first = std::min(first, x);
    EXPECT_LT(first, 6);
}

TEST_F(CheckBoxTest, SymbolFontCaptionShowsItsPicture) {
    TFont symbol;
    symbol.SetName("Wingdings");
    symbol.SetHeight(-13);
    symbol.SetStyle(fsBold);
    form->right->SetFont(symbol);
    form->right->SetCaption("l");
    EXPECT_EQ(static_cast<QCheckBox*>(form->right->Widget())->text(), QString(QChar(0x25CF)));
    form->right->SetCaption("\xE0");
    EXPECT_EQ(static_cast<QCheckBox*>(form->right->Widget())->text(), QString(QChar(0x2192)));
    // In a plain font the same byte is a letter.
    form->right->SetFont(TFont());
    // The caption is not set again here, so the font change alone must bring the text up to date.
    EXPECT_EQ(static_cast<QCheckBox*>(form->right->Widget())->text(), QString(QChar(0xE0)));
}
