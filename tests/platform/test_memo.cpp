// Memo: the text with CR LF line breaks and its lines, OnChange on every change (typing,
// clipboard keys, code) and never without one, and keys reaching the form's key preview too.
#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>
#include "tests/support/FormTest.h"
#include "platform/forms/Memo.h"

using namespace formtest;

namespace {
// Checks a memo's text, lines and change event under typing, clipboard keys and calls from code.
// The form logs the whole text at each OnChange, and separately collects the Ctrl keys its key
// preview sees. Text() breaks lines with CR LF, while the Qt widget and the clipboard are expected
// to hold a bare LF, so both forms appear below. Typing tests start with FocusEmpty, because keys
// are sent to the window and not to the memo itself.
class TMemoForm : public TForm {
public:
    explicit TMemoForm(TComponent* owner) : TForm(owner) {
        SetClientSize(300, 200);
        SetKeyPreview(true);
        OnKeyUp = [this](TObject*, WORD& key, TShiftState shift) {
            // Exact equality keeps plain typing, and Ctrl combined with another modifier, out of
            // `keys`.
            if (shift == ssCtrl) keys.push_back(static_cast<char>(key));
        };
        memo = new TMemo(this);
        memo->SetParent(this);
        memo->SetBounds(91, 20, 107, 43);
        memo->SetText("while built");   // no change event while the form is built
        memo->OnChange = [this](TObject* sender) {
            EXPECT_EQ(sender, memo);
            texts.push_back(memo->Text());
        };
    }
    TMemo* memo;
    std::vector<std::string> texts;
    std::string keys;
};

class MemoTest : public ::testing::Test {
protected:
    FormPtr<TMemoForm> form = CreateForm<TMemoForm>();
    TMemo* memo() { return form->memo; }
    // A key click is a press and a release, so the form's OnKeyUp gets its turn as well.
    void Key(Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(WindowOf(form.get()), k, m); }
    void Type(const std::string& text) {
        for (char ch : text) QTest::keyClick(WindowOf(form.get()), ch);
    }
    void FocusEmpty() {
        memo()->Clear();
        memo()->SetFocus();
        Settle();
        ASSERT_TRUE(memo()->Focused());
        // Emptied last, because clearing the memo is itself a change that OnChange may have
        // logged.
        form->texts.clear();
    }
};
}  // namespace

TEST_F(MemoTest, TextFromCodeJoinsItsLinesWithCrLf) {
    EXPECT_EQ(memo()->Text(), "while built");
    EXPECT_TRUE(form->texts.empty());
    // A lone LF or a lone CR counts as a full break. A single break is one empty line, whereas
    // empty text has no lines at all.
    const struct { const char* set; const char* text; std::vector<std::string> lines; } cases[] = {
        {"one\r\ntwo", "one\r\ntwo", {"one", "two"}},
        {"a\nb\rc", "a\r\nb\r\nc", {"a", "b", "c"}},
        {"end\r\n", "end\r\n", {"end"}},              // a final break makes no extra line
        {"\r\n", "\r\n", {""}},
        {"gap\r\n\r\nx", "gap\r\n\r\nx", {"gap", "", "x"}},
        {"", "", {}},
    };
    for (const auto& c : cases) {
        form->texts.clear();
        memo()->SetText(c.set);
        EXPECT_EQ(memo()->Text(), c.text) << c.set;
        EXPECT_EQ(memo()->Lines.Items(), c.lines) << c.set;
        // One entry means one event per SetText, however many lines it holds. This relies on each
        // case differing from the text before it, since setting equal text fires nothing.
        EXPECT_EQ(form->texts, std::vector<std::string>{c.text}) << c.set;
    }
    // The same text again, in either line-break form: no change.
    memo()->SetText("p\r\nq");
    form->texts.clear();
    memo()->SetText("p\r\nq");
    memo()->SetText("p\nq");
    EXPECT_TRUE(form->texts.empty());
    // The widget keeps LF, so comparing it directly with Text() would fail on multi-line text.
    EXPECT_EQ(memo()->Widget()->property("plainText").toString(), QString("p\nq"));
}

TEST_F(MemoTest, ChangingTheLinesChangesTheText) {
    memo()->Lines.Assign({"first", "second"});
    EXPECT_EQ(memo()->Text(), "first\r\nsecond");
    memo()->Lines.Add("third");
    EXPECT_EQ(memo()->Text(), "first\r\nsecond\r\nthird");
    memo()->Lines.Clear();
    EXPECT_EQ(memo()->Text(), "");
    // Three calls give three events: Assign reports once for both lines, not once per line.
    EXPECT_EQ(form->texts, (std::vector<std::string>{"first\r\nsecond", "first\r\nsecond\r\nthird", ""}));
}

TEST_F(MemoTest, TypingChangesOnEveryKeyAndEnterBreaksTheLine) {
    FocusEmpty();
    Type("ab");
    Key(Qt::Key_Return);
    Type("c");
    EXPECT_EQ(memo()->Text(), "ab\r\nc");
    EXPECT_EQ(memo()->Lines.Items(), (std::vector<std::string>{"ab", "c"}));
    EXPECT_EQ(form->texts, (std::vector<std::string>{"a", "ab", "ab\r\n", "ab\r\nc"}));
    // The first Backspace removes "c", the second the whole line break, so no stray CR stays
    // behind "ab".
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(memo()->Text(), "ab");
    // Keys that change nothing run nothing.
    form->texts.clear();
    Key(Qt::Key_Left);
    Key(Qt::Key_Home);
    EXPECT_TRUE(form->texts.empty());
}

TEST_F(MemoTest, ClipboardKeysCutCopyAndPasteAndStillReachTheFormsKeyPreview) {
    FocusEmpty();
    Type("hi");
    Key(Qt::Key_Return);
    Type("yo");
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("hi\nyo"));
    // Drops the entries from typing, so what follows records the cut and the two pastes alone.
    form->texts.clear();
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(memo()->Text(), "");
    Key(Qt::Key_V, Qt::ControlModifier);
    Key(Qt::Key_V, Qt::ControlModifier);
    // The second paste starts right after the first one's "yo", which joins it to "hi" on one
    // line: three lines, not four.
    EXPECT_EQ(memo()->Text(), "hi\r\nyohi\r\nyo");
    EXPECT_EQ(form->texts, (std::vector<std::string>{"", "hi\r\nyo", "hi\r\nyohi\r\nyo"}));
    // `keys` was not cleared along with `texts`, so the select-all and the copy are in it too,
    // although neither changed the text.
    EXPECT_EQ(form->keys, "ACXVV");
}

TEST_F(MemoTest, TabMovesTheFocusOnInsteadOfTyping) {
    // Owned by the form, which destroys it; it gives Tab another memo to move to.
    auto* other = new TMemo(form.get());
    other->SetParent(form.get());
    other->SetBounds(10, 100, 80, 40);
    FocusEmpty();
    Key(Qt::Key_Tab);
    EXPECT_EQ(memo()->Text(), "");
    EXPECT_TRUE(other->Focused());
}

TEST_F(MemoTest, EightBitTextRoundTrips) {
    memo()->SetText("caf\xC3\xA9");   // UTF-8
    EXPECT_EQ(memo()->Text(), "caf\xC3\xA9");
    EXPECT_EQ(memo()->Widget()->property("plainText").toString(), QString::fromUtf8("caf\xC3\xA9"));
    // 0xEF followed by "v" is not valid UTF-8, so the byte is taken as U+00EF, which is C3 AF in
    // UTF-8.
    memo()->SetText("na\xEFve");       // a Latin-1 byte reads as its letter
    EXPECT_EQ(memo()->Widget()->property("plainText").toString(), QString::fromUtf8("na\xC3\xAFve"));
}
