// Text dropped on the memo and the spin edits, and the spin edits' context menu, go in within
// the same bounds as a paste by the keys: the memo takes at most 16,384 characters at a time and
// holds at most 32,768 (beyond, a message once the drop is over); a spin edit takes what its
// field holds (beyond, a beep). A refused drop is ignored whole, so a text dragged from
// elsewhere is not taken from there. Real drag, drop and context-menu events through the
// widgets, under the offscreen platform (whose clipboard is this program's own).
#include <gtest/gtest.h>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include "tests/support/FormTest.h"
#include "platform/forms/Memo.h"
#include "platform/forms/SpinEdit.h"
#include "platform/sound/Beep.h"

using namespace formtest;

namespace {
class TTextForm : public TForm {
public:
    explicit TTextForm(TComponent* owner) : TForm(owner) {
        SetClientSize(300, 200);
        memo = new TMemo(this);  // as narrow as Easel's
        memo->SetParent(this);
        memo->SetBounds(10, 10, 107, 43);
        spin = new TSpinEdit(this);
        spin->SetParent(this);
        spin->SetBounds(10, 100, 60, 22);
    }
    TMemo* memo;
    TSpinEdit* spin;
};

// A drag of `md` entering the control at its point (x, y), moving there and dropped, as the
// window system delivers one: to the widget under the point. Whether the drop was taken.
bool Drop(TControl* c, int x, int y, const QMimeData& md, Qt::DropAction action = Qt::CopyAction) {
    QWidget* top = c->Widget()->window();
    const QPoint at = WindowPoint(c, x, y);
    QWidget* target = top->childAt(at);
    EXPECT_NE(target, nullptr);
    if (target == nullptr) return false;
    const QPoint local = target->mapFrom(top, at);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(local, actions, &md, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(local, actions, &md, Qt::LeftButton, {});
    QApplication::sendEvent(target, &move);
    if (!move.isAccepted()) return false;
    QDropEvent drop(QPointF(local), actions, &md, Qt::LeftButton, {});
    drop.setDropAction(action);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted() && drop.dropAction() != Qt::IgnoreAction;
}
bool Drop(TControl* c, int x, int y, const QString& text, Qt::DropAction action = Qt::CopyAction) {
    QMimeData md;
    md.setText(text);
    return Drop(c, x, y, md, action);
}

// Text offered by a drag that counts how often its text is asked for, as another program's
// drag would be asked (and waited on) each time.
class TCountedText : public QMimeData {
public:
    explicit TCountedText(const QString& text) { setText(text); }
    mutable int reads = 0;

protected:
    QVariant retrieveData(const QString& type, QMetaType kind) const override {
        if (type == QLatin1String("text/plain")) ++reads;
        return QMimeData::retrieveData(type, kind);
    }
};

QString Chars(qsizetype n, char ch = 'x') { return QString(n, QLatin1Char(ch)); }

class TextDropTest : public ::testing::Test {
protected:
    FormPtr<TTextForm> form = CreateForm<TTextForm>();
    MessageBoxRecorder boxes;
};
}  // namespace

TEST_F(TextDropTest, TheMemoTakesADropWithinItsBoundsAndRefusesOneBeyondThemWhole) {
    const std::string kFull(16384 * 2, 'k');
    const struct {
        const char* what;
        std::string before;
        qsizetype dropped;
        bool taken;
    } cases[] = {
        {"a word", "", 4, true},
        {"the most at a time", "", 16384, true},
        {"one more than at a time", "", 16385, false},
        {"a line of a MiB", "", 1 << 20, false},
        {"up to the most it holds", std::string(16384 + 100, 'k'), 16384 - 100, true},
        {"past the most it holds", std::string(16384 + 100, 'k'), 16384 - 99, false},
        {"anything into a full memo", kFull, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        form->memo->SetText(c.before);
        boxes.shown.clear();
        const bool taken = Drop(form->memo, 4, 4, Chars(c.dropped));
        EXPECT_EQ(taken, c.taken);
        // The message waits until the drop is over.
        EXPECT_TRUE(boxes.shown.empty());
        Settle();
        if (c.taken) {
            EXPECT_EQ(form->memo->Text().size(), c.before.size() + static_cast<size_t>(c.dropped));
            EXPECT_TRUE(boxes.shown.empty());
        } else {
            EXPECT_EQ(form->memo->Text(), c.before);
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].Text,
                      "The text is too long to paste here: the memo takes 16384 characters at a time and holds 32768");
            EXPECT_EQ(boxes.shown[0].Icon, miWarning);
        }
    }
}

TEST_F(TextDropTest, ADropGoesWhereItIsDroppedAndAMovedOneIsRefusedWithoutLoss) {
    form->memo->SetText("ab");
    EXPECT_TRUE(Drop(form->memo, 2, 4, "12"));
    EXPECT_EQ(form->memo->Text(), "12ab");
    // Dropped past the end of the text, at the end.
    form->memo->SetText("ab");
    auto* edit = static_cast<QPlainTextEdit*>(WidgetOf(form->memo));
    QTextCursor end = edit->textCursor();
    end.movePosition(QTextCursor::End);
    const QPoint past = edit->viewport()->mapTo(edit, edit->cursorRect(end).center()) + QPoint(6, 0);
    EXPECT_TRUE(Drop(form->memo, past.x(), past.y(), "12"));
    EXPECT_EQ(form->memo->Text(), "ab12");
    // A move another program offers is refused without anything taken out here, and the program
    // is told so (its text stays with it).
    form->memo->SetText("ab");
    EXPECT_FALSE(Drop(form->memo, 2, 4, Chars(20000), Qt::MoveAction));
    EXPECT_EQ(form->memo->Text(), "ab");
}

// A drag from another program is asked for its text once a drop: each read of it waits on that
// program.
TEST_F(TextDropTest, ADropAsksTheDragForItsTextOnce) {
    for (TControl* c : {static_cast<TControl*>(form->memo), static_cast<TControl*>(form->spin)}) {
        SCOPED_TRACE(c == form->memo ? "memo" : "spin edit");
        for (const char* text : {"12", ""}) {
            TCountedText md{QString::fromLatin1(text)};
            Drop(c, 4, 5, md);
            EXPECT_EQ(md.reads, 1);
        }
    }
    EXPECT_EQ(form->memo->Text(), "12");
}

TEST_F(TextDropTest, ASpinEditTakesADropItsFieldHoldsAndBeepsAtALongerOne) {
    auto* field = static_cast<QLineEdit*>(WidgetOf(form->spin));
    const int most = field->maxLength();
    const struct {
        const char* what;
        int before;
        qsizetype dropped;
        bool taken;
    } cases[] = {
        {"a number", 1, 2, true},
        {"up to what the field holds", 1, most - 1, true},
        {"one more", 1, most, false},
        {"a line of a MiB", 1, 1 << 20, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        form->spin->SetText(std::string(static_cast<size_t>(c.before), '5'));
        const unsigned long beeps = BeepCount();
        EXPECT_EQ(Drop(form->spin, 3, 5, Chars(c.dropped, '7')), c.taken);
        EXPECT_EQ(form->spin->Text().size(), static_cast<size_t>(c.before + (c.taken ? c.dropped : 0)));
        EXPECT_EQ(BeepCount(), beeps + (c.taken ? 0 : 1));
    }
    EXPECT_TRUE(boxes.shown.empty());
}

namespace {
// The context menu a right click on `w` opens, once it shows.
QMenu* OpenContextMenu(QWidget* w) {
    const QPoint at(4, 4);
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &e);
    Settle();
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}
// The entries of a menu as "text" or "text (off)", separators as "-".
std::vector<std::string> Entries(const QMenu* menu) {
    std::vector<std::string> entries;
    for (const QAction* a : menu->actions())
        entries.push_back(a->isSeparator() ? "-" : a->text().toStdString() + (a->isEnabled() ? "" : " (off)"));
    return entries;
}
QAction* EntryOf(const QMenu* menu, const char* text) {
    for (QAction* a : menu->actions())
        if (a->text().startsWith(QLatin1String(text))) return a;
    return nullptr;
}
}  // namespace

// The spin edits build their context menu themselves (Qt's own would read another program's
// clipboard whole before it opens): the same entries in the same states as Qt's.
TEST_F(TextDropTest, TheSpinEditsContextMenuIsTheLineEditsOwn) {
    auto* field = static_cast<QLineEdit*>(WidgetOf(form->spin));
    const struct {
        const char* what;
        const char* text;
        const char* clipboard;
        bool selectAll, editable;
    } states[] = {
        {"empty, nothing to paste", "", "", false, true},
        {"a number, text to paste", "12", "3", false, true},
        {"all selected", "12", "3", true, true},
        {"not editable", "12", "3", true, false},
    };
    for (const auto& s : states) {
        SCOPED_TRACE(s.what);
        form->spin->SetEditorEnabled(s.editable);
        form->spin->SetText(s.text);
        QGuiApplication::clipboard()->setText(QString::fromLatin1(s.clipboard));
        if (s.selectAll) field->selectAll();
        else field->deselect();
        std::unique_ptr<QMenu> qts(field->createStandardContextMenu());
        QMenu* ours = OpenContextMenu(field);
        ASSERT_NE(ours, nullptr);
        EXPECT_EQ(Entries(ours), Entries(qts.get()));
        ours->close();
        Settle();
    }
    form->spin->SetEditorEnabled(true);
}

TEST_F(TextDropTest, TheContextMenusPasteIsBoundedLikeTheKeys) {
    auto* field = static_cast<QLineEdit*>(WidgetOf(form->spin));
    auto* memo = static_cast<QPlainTextEdit*>(WidgetOf(form->memo));
    const int most = field->maxLength();
    const struct {
        const char* what;
        QString clipboard;
        bool intoSpin, intoMemo;
        bool overSpinText = false;  // the field's text selected, so the paste takes its place
    } cases[] = {
        {"a number", "42", true, true},
        {"more than the memo takes at a time", Chars(16385, '4'), true, false},
        {"more than the field holds", Chars(most + 1, '4'), false, false},
        {"the most the field holds, in place of its text", Chars(most, '4'), true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QGuiApplication::clipboard()->setText(c.clipboard);
        const std::string pasted = c.clipboard.toStdString();

        form->spin->SetText("5");
        field->end(false);
        if (c.overSpinText) field->selectAll();
        const unsigned long beeps = BeepCount();
        QMenu* menu = OpenContextMenu(field);
        ASSERT_NE(menu, nullptr);
        QAction* paste = EntryOf(menu, "&Paste");
        ASSERT_NE(paste, nullptr);
        EXPECT_TRUE(paste->isEnabled());
        paste->trigger();
        menu->close();
        Settle();
        EXPECT_EQ(form->spin->Text(), !c.intoSpin ? "5" : c.overSpinText ? pasted : std::string("5").append(pasted));
        EXPECT_EQ(BeepCount(), beeps + (c.intoSpin ? 0 : 1));

        form->memo->SetText("ab");
        memo->moveCursor(QTextCursor::End);
        boxes.shown.clear();
        menu = OpenContextMenu(memo->viewport());
        ASSERT_NE(menu, nullptr);
        paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"));
        ASSERT_NE(paste, nullptr);
        paste->trigger();
        menu->close();
        Settle();
        EXPECT_EQ(form->memo->Text(), c.intoMemo ? std::string("ab").append(pasted) : "ab");
        EXPECT_EQ(boxes.shown.size(), c.intoMemo ? 0u : 1u);
    }
}

