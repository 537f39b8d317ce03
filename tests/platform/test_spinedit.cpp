// Spin edit: the value and typing rules, the range applied on leaving the field, steps by the
// arrow buttons and the Up and Down keys, the no-typing mode, and when OnChange runs.
#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QToolButton>
#include <climits>
#include "tests/support/FormTest.h"
#include "platform/forms/Button.h"
#include "platform/forms/SpinEdit.h"
#include "platform/sound/Beep.h"

using namespace formtest;

namespace {
// Builds four spin edits with different ranges and steps, and logs what their OnChange reports in
// one shared list. The tests type, click and step through real events sent to the window, then
// compare text, value and the logged changes. Because building, erasing and typing can add
// entries, a test clears the list just before the step whose changes it counts. The button serves
// as a place for the focus to go, since leaving a field is what applies its range. Parsing,
// limiting and character rules are also checked directly, with no form.
class TSpinForm : public TForm {
public:
    explicit TSpinForm(TComponent* owner) : TForm(owner) {
        SetClientSize(300, 200);
        size = Add(10, 6, 72, 8, 1);
        width = Add(50, 0, 8, 1, 1);
        width->SetEditorEnabled(false);
        corner = Add(90, 0, 80, 20, 5);
        coords = Add(130, -999999, 999999, 300, 1);
        other = new TButton(this);
        other->SetParent(this);
        other->SetBounds(200, 10, 75, 25);
    }
    // The range goes in before the value because SetValue limits to it: with the range already 6
    // to 72, a value of 96 would become 72.
    TSpinEdit* Add(int top, int min, int max, int value, int increment) {
        auto* s = new TSpinEdit(this);
        s->SetParent(this);
        s->SetBounds(10, top, 60, 22);
        s->SetMinValue(min);
        s->SetMaxValue(max);
        s->SetIncrement(increment);
        s->SetValue(value);  // while the form is built: no change event
        // The handler captures its own spin edit, so an entry can be traced to its control, and it
        // stores text and value as they were when the event ran.
        s->OnChange = [this, s](TObject* sender) {
            EXPECT_EQ(sender, s);
            changes.push_back({s, s->Text(), s->Value()});
        };
        return s;
    }
    struct Change {
        TSpinEdit* spin;
        std::string text;
        int value;
        // Member by member comparison lets a test compare the whole list with an expected one in a
        // single EXPECT_EQ.
        bool operator==(const Change&) const = default;
    };
    std::vector<Change> changes;
    TSpinEdit *size, *width, *corner, *coords;
    TButton* other;
};

class SpinEditTest : public ::testing::Test {
protected:
    FormPtr<TSpinForm> form = CreateForm<TSpinForm>();

    // Returns void because ASSERT_TRUE needs that. A failure ends this helper but not the test
    // that called it.
    void Focus(TSpinEdit* s) {
        s->SetFocus();
        Settle();
        ASSERT_TRUE(s->Focused());
    }
    void Key(Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(WindowOf(form.get()), k, m); }
    void Type(const std::string& text) {
        for (char ch : text) QTest::keyClick(WindowOf(form.get()), ch);
    }
    // Empties the focused field with the editing keys.
    void Erase() {
        // Backspace removes to the left, so the cursor must be at the end first. Twelve presses
        // cover a text of up to 12 characters, such as "-999999" with 7.
        Key(Qt::Key_End);
        for (int i = 0; i < 12; ++i) Key(Qt::Key_Backspace);
    }
    // A real click on the other control moves the focus there.
    void LeaveByMouse() {
        Click(form->other, 30, 12);
        Settle();
        ASSERT_TRUE(form->other->Focused());
    }
    // Takes the up button as the first QToolButton child and the down button as the second; the
    // arrow type check catches a change of that order. The button's centre is mapped to window
    // coordinates because the click is sent to the window.
    void ClickArrow(TSpinEdit* s, bool up) {
        QToolButton* b = s->Widget()->findChildren<QToolButton*>().at(up ? 0 : 1);
        ASSERT_EQ(b->arrowType(), up ? Qt::UpArrow : Qt::DownArrow);
        const QPoint p = b->mapTo(b->window(), b->rect().center());
        QTest::mouseClick(WindowOf(s), Qt::LeftButton, {}, p);
    }
    // Picks one control's entries, in the order they happened, from the list all four share.
    std::vector<std::string> TextsOfChanges(TSpinEdit* s) const {
        std::vector<std::string> t;
        for (const auto& c : form->changes)
            if (c.spin == s) t.push_back(c.text);
        return t;
    }
};
}  // namespace

// The second argument is what comes back for text that is no integer. No valid case here has the
// value -1, so -1 always means that fallback. A number one past the 32-bit range falls back too
// and is not cut to the nearest bound.
TEST(SpinEditRules, ValueOfText) {
    const struct { const char* text; int value; } cases[] = {
        {"8", 8}, {"+5", 5}, {"-12", -12}, {"007", 7}, {"0", 0}, {"-0", 0},
        {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
        {"", -1}, {"-", -1}, {"+", -1}, {"+-3", -1}, {"1.5", -1}, {"5-", -1}, {" 5", -1}, {"5 ", -1},
        {"abc", -1}, {"2147483648", -1}, {"-2147483649", -1}, {"99999999999999999999", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(spinedit::ValueOfText(c.text, -1), c.value) << '"' << c.text << '"';
}

TEST(SpinEditRules, LimitAndAcceptedCharacters) {
    // The arguments are value, min and max, and both bounds are themselves allowed.
    EXPECT_EQ(spinedit::Limit(100, 6, 72), 72);
    EXPECT_EQ(spinedit::Limit(3, 6, 72), 6);
    EXPECT_EQ(spinedit::Limit(50, 6, 72), 50);
    EXPECT_EQ(spinedit::Limit(1000000, -999999, 999999), 999999);
    EXPECT_EQ(spinedit::Limit(-1000000, -999999, 999999), -999999);
    // No range (min not below max): only the 32-bit range holds.
    EXPECT_EQ(spinedit::Limit(100, 0, 0), 100);
    // The value is wider than int: 2 to the power 40 arrives whole and is cut to INT_MAX instead
    // of wrapping round.
    EXPECT_EQ(spinedit::Limit(1LL << 40, 0, 0), INT_MAX);
    EXPECT_EQ(spinedit::Limit(-(1LL << 40), 5, 5), INT_MIN);
    // The second argument is the decimal separator: a comma is refused while it is '.', and
    // accepted once it is ','. The check sees one character without its place, so signs pass here
    // even where ValueOfText later refuses the text.
    for (char32_t ch : std::u32string(U"0123456789+-.")) EXPECT_TRUE(spinedit::AcceptsChar(ch, U'.')) << char(ch);
    for (char32_t ch : std::u32string(U"aZ ,e*/\u00e9")) EXPECT_FALSE(spinedit::AcceptsChar(ch, U'.')) << unsigned(ch);
    EXPECT_TRUE(spinedit::AcceptsChar(U',', U','));
}

TEST_F(SpinEditTest, ValuesGivenWhileTheFormIsBuiltRunNoChange) {
    EXPECT_EQ(form->size->Value(), 8);
    EXPECT_EQ(form->size->Text(), "8");
    EXPECT_EQ(form->coords->Value(), 300);
    EXPECT_TRUE(form->changes.empty());
}

TEST_F(SpinEditTest, TypedValueBeyondTheRangeHoldsUntilTheFieldLosesTheFocus) {
    Focus(form->size);
    Erase();
    Type("100");
    EXPECT_EQ(form->size->Text(), "100");
    EXPECT_EQ(form->size->Value(), 100);   // not limited while typing
    // Erasing "8" gives the empty text once; the further backspaces find nothing to remove and add
    // no entry. Then each typed digit adds one.
    EXPECT_EQ(TextsOfChanges(form->size), (std::vector<std::string>{"", "1", "10", "100"}));
    form->changes.clear();
    LeaveByMouse();
    EXPECT_EQ(form->size->Text(), "72");
    EXPECT_EQ(form->changes, (std::vector<TSpinForm::Change>{{form->size, "72", 72}}));

    // Below the range: the lower bound.
    Focus(form->size);
    Erase();
    Type("3");
    // Drops the entries from erasing and typing, so the one counted below comes from leaving the
    // field, where 3 became 6.
    form->changes.clear();
    LeaveByMouse();
    EXPECT_EQ(form->size->Text(), "6");
    EXPECT_EQ(form->changes.size(), 1u);
}

TEST_F(SpinEditTest, TextThatIsNotAnIntegerGivesTheMinimumAndStaysOnLeaving) {
    for (const std::string typed : {"", "-", "1.5", "+-"}) {
        Focus(form->size);
        Erase();
        Type(typed);
        EXPECT_EQ(form->size->Text(), typed);
        // Value() falls back to the minimum, here 6, while the text keeps what was typed.
        EXPECT_EQ(form->size->Value(), 6) << '"' << typed << '"';
        form->changes.clear();
        LeaveByMouse();
        // The minimum is in the range, so leaving changes nothing.
        EXPECT_EQ(form->size->Text(), typed);
        EXPECT_TRUE(form->changes.empty());
    }
    EXPECT_EQ(form->coords->MinValue(), -999999);
    form->coords->SetText("x");
    // The fallback is the control's own minimum even when it is negative, not zero.
    EXPECT_EQ(form->coords->Value(), -999999);
}

TEST_F(SpinEditTest, OtherCharactersBeepAndChangeNothing) {
    Focus(form->size);
    Erase();
    Type("1");
    form->changes.clear();
    const unsigned long before = BeepCount();
    Type("a ,*");
    Key(Qt::Key_Return);
    // One beep for each refused key: 'a', the space, the comma, the star and Return make five.
    EXPECT_EQ(BeepCount(), before + 5);
    EXPECT_EQ(form->size->Text(), "1");
    EXPECT_TRUE(form->changes.empty());
    // Accepted characters beep not at all.
    Type("+-.2");
    EXPECT_EQ(BeepCount(), before + 5);
    // Characters are accepted one by one, so a text that is no number can still be typed.
    EXPECT_EQ(form->size->Text(), "1+-.2");
}

TEST_F(SpinEditTest, ClipboardKeysWorkWhenTypingIsAllowed) {
    QGuiApplication::clipboard()->setText("42");
    Focus(form->size);
    // With everything selected the paste replaces the old "8"; without this step the new text
    // would be added to it.
    Key(Qt::Key_A, Qt::ControlModifier);   // select all
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form->size->Text(), "42");
    EXPECT_EQ(form->size->Value(), 42);
}

TEST_F(SpinEditTest, WithoutTypingOnlyTheArrowsAndUpDownKeysChangeIt) {
    TSpinEdit* w = form->width;
    Focus(w);
    const unsigned long before = BeepCount();
    Type("5");
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Delete);
    Key(Qt::Key_Home);
    Key(Qt::Key_Delete);
    // The four beeps are for 5, Backspace and the two Delete presses.
    EXPECT_EQ(BeepCount(), before + 4);   // Home moves the cursor and is no typing
    QGuiApplication::clipboard()->setText("7");
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_V, Qt::ControlModifier);
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(w->Text(), "1");
    EXPECT_TRUE(form->changes.empty());

    Key(Qt::Key_Up);
    EXPECT_EQ(w->Value(), 2);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);   // at the minimum: the text stays, no change
    EXPECT_EQ(w->Value(), 0);
    ClickArrow(w, true);
    EXPECT_EQ(w->Value(), 1);
    // From 1 the steps go to 2, 1 and 0; the third Down stays at 0 and logs nothing, and the arrow
    // then gives 1. That makes four entries for five steps.
    EXPECT_EQ(TextsOfChanges(w), (std::vector<std::string>{"2", "1", "0", "1"}));
}

TEST_F(SpinEditTest, StepsOfArrowsAndKeysAreLimitedToTheRange) {
    TSpinEdit* c = form->corner;   // 0 to 80 by 5
    // This call logs a change of its own, hence the clear that follows. From 78 a step of 5 would
    // reach 83, so the result is cut to 80.
    c->SetValue(78);
    form->changes.clear();
    ClickArrow(c, true);
    EXPECT_EQ(c->Value(), 80);
    ClickArrow(c, true);   // already at the top: no change
    EXPECT_EQ(TextsOfChanges(c), std::vector<std::string>{"80"});
    c->SetValue(3);
    // 3 less 5 is -2, which the range raises to 0.
    ClickArrow(c, false);
    EXPECT_EQ(c->Value(), 0);

    // A typed value beyond the range steps from itself and lands inside.
    Focus(c);
    Erase();
    Type("100");
    // The step is taken first and limited afterwards: 100 less 5 is 95, cut to 80. Limiting first
    // would give 75.
    Key(Qt::Key_Down);
    EXPECT_EQ(c->Text(), "80");
    Erase();
    Type("-");
    // The lone sign counts as the minimum 0, and one step of 5 makes it 5.
    Key(Qt::Key_Up);   // not a number: steps from the minimum
    EXPECT_EQ(c->Text(), "5");
    // The arrows give the field the focus.
    LeaveByMouse();
    ClickArrow(c, true);
    EXPECT_TRUE(c->Focused());
}

TEST_F(SpinEditTest, ValueFromCodeIsLimitedAndTheSameTextRunsNoChange) {
    TSpinEdit* s = form->size;
    s->SetValue(96);
    EXPECT_EQ(s->Value(), 72);
    s->SetValue(72);
    s->SetValue(100);
    s->SetValue(-5);
    EXPECT_EQ(s->Value(), 6);
    // Starting from 8, 96 is limited to 72 and logged. Then 72 and 100 both give the text already
    // there and log nothing, and -5 becomes 6, the second entry.
    EXPECT_EQ(TextsOfChanges(s), (std::vector<std::string>{"72", "6"}));
    form->coords->SetValue(-1000000);
    EXPECT_EQ(form->coords->Text(), "-999999");
    form->coords->SetValue(999999);
    EXPECT_EQ(form->coords->Text(), "999999");
}

TEST_F(SpinEditTest, KeyHandlerSeesTheKeyAfterTheStep) {
    std::vector<int> seen;
    form->width->OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
        seen.push_back(key);
        seen.push_back(form->width->Value());
    };
    Focus(form->width);
    Key(Qt::Key_Up);
    // The handler reads 2 and not the starting 1, so the step was complete before OnKeyDown ran.
    EXPECT_EQ(seen, (std::vector<int>{VK_UP, 2}));
}
