// Button: OnClick from the mouse, Space and Enter, none when disabled or released outside;
// symbol-font captions show pictures from an installed face.
#include <gtest/gtest.h>
#include <QFontMetrics>
#include <QPushButton>
#include "tests/support/FormTest.h"
#include "platform/forms/Button.h"

using namespace formtest;

namespace {
// Drives a real button with mouse and key events and counts what reaches OnClick. The form owns
// the button and the counter, and its handler also checks that the sender is the button itself.
// The fixture builds a new form for each test, so counts start at 0. Keys go to the window rather
// than to the button, so a test has to focus the button before it sends them.
class TButtonForm : public TForm {
public:
    explicit TButtonForm(TComponent* owner) : TForm(owner) {
        SetClientSize(300, 200);
        button = new TButton(this);
        button->SetParent(this);
        button->SetBounds(10, 10, 75, 25);
        button->SetCaption("Line");
        button->OnClick = [this](TObject* s) {
            EXPECT_EQ(s, button);
            ++clicks;
        };
    }
    TButton* button;
    int clicks = 0;
};

class ButtonTest : public ::testing::Test {
protected:
    FormPtr<TButtonForm> form = CreateForm<TButtonForm>();
    TButton* button() { return form->button; }
    void Key(Qt::Key k) { QTest::keyClick(WindowOf(form.get()), k); }
};
}  // namespace

TEST_F(ButtonTest, MouseClickClicksOnceAndAReleaseOutsideNotAtAll) {
    Click(button(), 30, 12);
    EXPECT_EQ(form->clicks, 1);
    // The press lands inside the 75 by 25 button but the release at (150, 100) does not, so the
    // count stays at 1.
    Press(button(), 30, 12);
    Move(button(), 150, 100);
    Release(button(), 150, 100);
    EXPECT_EQ(form->clicks, 1);
    Click(button(), 30, 12, Qt::RightButton);
    EXPECT_EQ(form->clicks, 1);
}

TEST_F(ButtonTest, SpaceAndEnterClickTheFocusedButton) {
    button()->SetFocus();
    Settle();
    ASSERT_TRUE(button()->Focused());
    Key(Qt::Key_Space);
    Key(Qt::Key_Return);
    Key(Qt::Key_Enter);
    EXPECT_EQ(form->clicks, 3);
    Key(Qt::Key_A);
    EXPECT_EQ(form->clicks, 3);
}

TEST_F(ButtonTest, DisabledButtonGetsNoClick) {
    button()->SetFocus();
    Settle();
    // Focus comes first, so that the keys below are aimed at this button when it is disabled.
    button()->SetEnabled(false);
    Click(button(), 30, 12);
    Key(Qt::Key_Space);
    Key(Qt::Key_Return);
    EXPECT_EQ(form->clicks, 0);
    button()->SetEnabled(true);
    Click(button(), 30, 12);
    EXPECT_EQ(form->clicks, 1);
}

TEST_F(ButtonTest, SymbolFontCaptionsShowPicturesTheirFaceHolds) {
    TFont symbol;
    symbol.SetName("Wingdings");
    symbol.SetHeight(-16);
    symbol.SetStyle(fsBold);
    button()->SetFont(symbol);
    auto* qt = static_cast<QPushButton*>(button()->Widget());
    for (const char* caption : {"\xF2", "\xF0", "\xCB", "\xF4", "\xF3", "l", "\xE0", "\xE8"}) {
        button()->SetCaption(caption);
        const QString shown = qt->text();
        // Counted in code points: a picture above U+FFFF takes two QChars but is still one
        // character here.
        ASSERT_EQ(shown.toUcs4().size(), 1) << caption;
        const char32_t ch = shown.toUcs4()[0];
        // A picture, not the Latin-1 letter of the same byte.
        EXPECT_GE(ch, 0x2000u) << std::hex << unsigned(static_cast<unsigned char>(*caption));
        EXPECT_TRUE(QFontMetrics(qt->font()).inFontUcs4(ch)) << std::hex << unsigned(ch);
    }
    // A plain font shows the bytes as text.
    button()->SetFont(TFont());
    button()->SetCaption("FromColour");
    EXPECT_EQ(qt->text(), QString("FromColour"));
}
