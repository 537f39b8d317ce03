// Keys: key preview, virtual-key codes and shift state, auto-repeat.
#include <gtest/gtest.h>
#include "tests/support/FormTest.h"

using namespace formtest;

namespace {
// Checks which key-up events reach a form with key preview and its focused panel, and with what
// codes and shift states. Both handlers append to the same log, so the order of the entries shows
// who saw the key first. Setting swallow makes the form's handler zero the key, which must keep it
// from the panel. The fixture focuses the panel before each test, since without that the panel
// would get no keys.
class TKeyForm : public TForm {
public:
    explicit TKeyForm(TComponent* owner) : TForm(owner) {
        SetClientSize(300, 200);
        SetKeyPreview(true);
        OnKeyUp = [this](TObject* s, WORD& key, TShiftState shift) {
            log.push_back({"form", key, shift});
            EXPECT_EQ(s, this);
            if (swallow) key = 0;
        };
        focused = new TPanel(this);
        focused->SetParent(this);
        focused->SetBounds(10, 10, 100, 100);
        focused->SetTabStop(true);
        focused->OnKeyUp = [this](TObject*, WORD& key, TShiftState shift) { log.push_back({"panel", key, shift}); };
    }
    // The defaulted comparison lets a test compare a whole log with the expected list in one step.
    struct Seen {
        std::string who;
        WORD key;
        TShiftState shift;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> log;
    TPanel* focused;
    bool swallow = false;
};

class KeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        form->focused->SetFocus();
        Settle();
        ASSERT_TRUE(form->focused->Focused());
    }
    FormPtr<TKeyForm> form = CreateForm<TKeyForm>();
};
}  // namespace

TEST_F(KeyTest, FormSeesTheKeyFirstThenTheFocusedControl) {
    // The press adds nothing to the log because both handlers listen to OnKeyUp alone.
    KeyPress(form.get(), Qt::Key_C, Qt::ControlModifier);
    KeyRelease(form.get(), Qt::Key_C, Qt::ControlModifier);
    const std::vector<TKeyForm::Seen> expected{{"form", 'C', ssCtrl}, {"panel", 'C', ssCtrl}};
    EXPECT_EQ(form->log, expected);
}

TEST_F(KeyTest, VirtualKeyCodesAndShiftStates) {
    // Letters and digits give their character code whatever the modifiers. Function keys count up
    // from VK_F1, so F5 is VK_F1 + 4 and F24 is VK_F1 + 23.
    const struct { Qt::Key key; Qt::KeyboardModifiers mods; WORD vk; TShiftState shift; } cases[] = {
        {Qt::Key_Z, Qt::ControlModifier, 'Z', ssCtrl},
        {Qt::Key_A, Qt::ShiftModifier, 'A', ssShift},
        {Qt::Key_5, Qt::AltModifier, '5', ssAlt},
        {Qt::Key_Escape, {}, VK_ESCAPE, 0},
        {Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, VK_LEFT, ssCtrl | ssShift},
        {Qt::Key_F5, {}, VK_F1 + 4, 0},
        // The ends of the letter, digit and function-key runs.
        {Qt::Key_A, {}, 'A', 0},
        {Qt::Key_Z, {}, 'Z', 0},
        {Qt::Key_0, {}, '0', 0},
        {Qt::Key_9, {}, '9', 0},
        {Qt::Key_F1, {}, VK_F1, 0},
        {Qt::Key_F24, {}, VK_F1 + 23, 0},
    };
    for (const auto& c : cases) {
        // Each release can add an entry for the form and one for the panel. Clearing first makes
        // log[0] the form's entry for the current case.
        form->log.clear();
        KeyRelease(form.get(), c.key, c.mods);
        ASSERT_FALSE(form->log.empty()) << c.vk;
        EXPECT_EQ(form->log[0].key, c.vk);
        EXPECT_EQ(form->log[0].shift, c.shift) << c.vk;
    }
}

TEST_F(KeyTest, AutoRepeatMakesNoExtraKeyUps) {
    KeyPress(form.get(), Qt::Key_X);
    // A held key arrives as release and press pairs marked as repeats. Here the marked release
    // must be dropped, and just the last, real one is logged.
    KeyRelease(form.get(), Qt::Key_X, {}, true);
    KeyPress(form.get(), Qt::Key_X, {}, true);
    KeyRelease(form.get(), Qt::Key_X);
    EXPECT_EQ(form->log.size(), 2u);   // one for the form, one for the panel
}

TEST_F(KeyTest, FormSettingKeyToZeroKeepsItFromTheFocusedControl) {
    form->swallow = true;
    KeyRelease(form.get(), Qt::Key_V, Qt::ControlModifier);
    const std::vector<TKeyForm::Seen> expected{{"form", 'V', ssCtrl}};
    EXPECT_EQ(form->log, expected);
}

TEST_F(KeyTest, ShiftStateOfAKeyLeavesOutTheMouseButtonsHeld) {
    Move(form->focused, 50, 50);
    // Keeps the left button down while the key is released. The state must equal ssCtrl exactly,
    // so a button flag mixed into it would fail the test.
    Press(form->focused, 50, 50);
    KeyRelease(form.get(), Qt::Key_S, Qt::ControlModifier);
    Release(form->focused, 50, 50);
    ASSERT_FALSE(form->log.empty());
    EXPECT_EQ(form->log[0].shift, ssCtrl);
}
