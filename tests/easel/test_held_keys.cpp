// Shortcuts with keys held on a window system that repeats a held key as release/press pairs
// and flags only some of them as repeats (an X server without detectable auto-repeat). The
// platform asks it whether the key is still down; here a model keyboard answers. Each command
// runs once, when its key is let go, whatever else is pressed or let go meanwhile.
#include <QGuiApplication>
#include <QKeyEvent>
#include <set>
#include "tests/easel/EaselTest.h"
#include "platform/dialogs/SaveDialog.h"
#include "platform/forms/qt/KeyReleases.h"

using namespace easeltest;

namespace {

// The keys a user holds, and the events the window system sends for them.
class Keyboard {
public:
    explicit Keyboard(TForm* form) : form_(form) {
        SetKeyHeldQuery([this](quint32 code) { return down_.count(code) != 0; });
    }
    ~Keyboard() { SetKeyHeldQuery(nullptr); }

    void Down(Qt::Key k) {
        down_.insert(Code(k));
        Send(QEvent::KeyPress, k, false);
    }
    void Up(Qt::Key k) {
        down_.erase(Code(k));
        Send(QEvent::KeyRelease, k, false);
    }
    // One beat of the server's auto-repeat of `k` (the key pressed last): a release and a
    // press with one time stamp, flagged as a repeat or not.
    void Repeat(Qt::Key k, bool flagged) {
        Send(QEvent::KeyRelease, k, flagged);
        Send(QEvent::KeyPress, k, flagged);
    }

private:
    static quint32 Code(Qt::Key k) { return k == Qt::Key_Control ? 37 : 100 + (k - Qt::Key_A); }
    Qt::KeyboardModifiers Modifiers(QEvent::Type type, Qt::Key k) const {
        // The state an X key event carries is the one before the event.
        const bool ctrl = down_.count(Code(Qt::Key_Control)) != 0;
        if (k == Qt::Key_Control) return type == QEvent::KeyPress ? Qt::NoModifier : Qt::ControlModifier;
        return ctrl ? Qt::ControlModifier : Qt::NoModifier;
    }
    void Send(QEvent::Type type, Qt::Key k, bool repeat) {
        QKeyEvent e(type, k, Modifiers(type, k), Code(k), 0, 0, QString(), repeat);
        QGuiApplication::sendEvent(WindowOf(form_), &e);
        QGuiApplication::processEvents();
    }

    TForm* form_;
    std::set<quint32> down_;
};

class HeldKeys : public EaselTest {
protected:
    void SetUp() override {
        EaselTest::SetUp();
        SetSaveDialogHook([this](TSaveDialog&) {
            ++saves;
            return false;
        });
    }
    void TearDown() override {
        SetSaveDialogHook(nullptr);
        EaselTest::TearDown();
    }
    int saves = 0;
};

TEST_F(HeldKeys, CtrlSHeldWithUnflaggedRepeatsSavesOnceOnTheRelease) {
    for (const bool flagged : {false, true}) {
        SCOPED_TRACE(flagged ? "repeats flagged" : "repeats not flagged");
        saves = 0;
        Keyboard kb(form.get());
        kb.Down(Qt::Key_Control);
        kb.Down(Qt::Key_S);
        for (int i = 0; i < 25; ++i) kb.Repeat(Qt::Key_S, flagged);
        EXPECT_EQ(saves, 0) << "Save ran while S was held";
        kb.Up(Qt::Key_S);
        EXPECT_EQ(saves, 1);
        kb.Up(Qt::Key_Control);
        EXPECT_EQ(saves, 1);
    }
}

// Every sequence holds S long enough to repeat; the letters are S (Save) and Z (Undo).
TEST_F(HeldKeys, EachReleaseRunsOneCommandOrNoneWhateverElseIsHeld) {
    using Step = std::function<void(Keyboard&)>;
    const auto down = [](Qt::Key k) -> Step { return [k](Keyboard& kb) { kb.Down(k); }; };
    const auto up = [](Qt::Key k) -> Step { return [k](Keyboard& kb) { kb.Up(k); }; };
    const auto repeat = [](Qt::Key k) -> Step {
        return [k](Keyboard& kb) { for (int i = 0; i < 10; ++i) kb.Repeat(k, false); };
    };
    const Qt::Key ctrl = Qt::Key_Control, s = Qt::Key_S, z = Qt::Key_Z;
    const struct {
        const char* name;
        std::vector<Step> steps;
        int saves;
    } cases[] = {
        {"Ctrl let go before S", {down(ctrl), down(s), repeat(s), up(ctrl), repeat(s), up(s)}, 0},
        {"Ctrl pressed while S repeats", {down(s), repeat(s), down(ctrl), repeat(s), up(s), up(ctrl)}, 1},
        {"Z pressed while S is held, let go first",
         {down(ctrl), down(s), repeat(s), down(z), repeat(z), up(z), up(s), up(ctrl)}, 1},
        {"S pressed while Z is held, let go first",
         {down(ctrl), down(z), repeat(z), down(s), repeat(s), up(s), repeat(z), up(z), up(ctrl)}, 1},
        {"S alone", {down(s), repeat(s), up(s)}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        saves = 0;
        Keyboard kb(form.get());
        for (const Step& step : c.steps) step(kb);
        EXPECT_EQ(saves, c.saves);
    }
}

}  // namespace
