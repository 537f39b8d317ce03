#include "platform/forms/Memo.h"
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include "platform/clipboard/Clipboard.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/forms/Application.h"
#include "platform/forms/SymbolFont.h"
#include "platform/forms/qt/Bridge.h"
#include "platform/forms/qt/DropText.h"

namespace {
// The lines of a text, broken at CR LF, a lone CR or a lone LF.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\r' || ch == '\n') {
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += ch;
        }
    }
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += "\r\n";
        text += lines[i];
    }
    return text;
}

// The most a paste may bring, and the most the memo may hold after it. Laying out a long line
// without a break costs the text layout time that grows with the square of its length (a line of
// 32768 characters a quarter of a second, of a MiB minutes); within these it is laid out at once.
constexpr qsizetype kMaxPasteChars = 16384;
constexpr qsizetype kMaxMemoChars = 32768;

// The memo's Qt side. A paste (Ctrl+V, Shift+Insert, the context menu, the middle button, a
// drop) inserts the plain text of what is offered and nothing else: Qt's own insertion reads
// the first offered format without checking that there is one, and an empty clipboard (no
// owner, an owner that has gone or does not answer in time) offers none. Another program's
// clipboard text (and its selection, for the middle button) is read within the clipboard's own
// time and size bounds, not through Qt's (which waits five seconds for each type and holds a
// transfer whole); a text too long for the memo is not pasted, and a message says why. A drop
// too long for it is refused before anything changes (a text moved out of the memo itself is
// not taken out of it, one dragged from another program stays there), and the message comes
// once the drop is over, so the program it came from is not kept waiting on the box.
class TMemoWidget : public TBridgeWidget<QPlainTextEdit> {
public:
    TMemoWidget() { WatchForeignDrops(); }

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override {
        if (source == nullptr) return false;
        // Another program's clipboard is not asked here (the context menu asks whether Paste
        // may be offered): asking through Qt waits on an owner that does not answer. The paste
        // itself reads it within the bounds, and pastes nothing when it offers no text.
        if (ForeignClipboard(source)) return true;
        return source->hasText();
    }
    void insertFromMimeData(const QMimeData* source) override {
        if (source == nullptr || isReadOnly()) return;
        QString text;
        bool read = false;
        QClipboard* cb = QGuiApplication::clipboard();
        const bool clipboard = source == cb->mimeData(QClipboard::Clipboard);
        const bool selection = !clipboard && cb->supportsSelection() && source == cb->mimeData(QClipboard::Selection);
        if (clipboard || selection) {
            std::string utf8;
            switch (ReadForeignClipboardText(static_cast<size_t>(kMaxPasteChars) * 4, utf8, selection)) {
                case TClipboardText::Read:
                    text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
                    read = true;
                    break;
                case TClipboardText::None: return;
                case TClipboardText::TooLong: TooLong(); return;
                case TClipboardText::NotForeign: break;
            }
        }
        if (!read) {
            if (!source->hasText()) return;
            text = source->text();
        }
        if (text.isEmpty()) return;
        // A drop was judged before the text around it changed.
        if (!dropJudged_ && !Takes(text.size(), textCursor().selectedText().size())) {
            TooLong();
            return;
        }
        insertPlainText(text);
    }
    void dropEvent(QDropEvent* e) override {
        const QMimeData* md = e->mimeData();
        if (isReadOnly() || md == nullptr || !md->hasText()) {
            TBridgeWidget<QPlainTextEdit>::dropEvent(e);
            return;
        }
        // Read once, within bounds: another program's drag is asked again (and waited on) at every
        // read through Qt.
        QString text;
        const TDropText read = ReadDropText(e, static_cast<size_t>(kMaxPasteChars) * 4, text);
        // A move inside the memo takes its text out where it was: the memo does not grow.
        const bool within = e->source() == this || e->source() == viewport();
        const qsizetype moved = within && e->dropAction() == Qt::MoveAction ? textCursor().selectedText().size() : 0;
        const bool tooLong = read == TDropText::TooLong || (moved == 0 && !Takes(text.size(), 0));
        if (text.isEmpty() || tooLong) {
            e->setDropAction(Qt::IgnoreAction);
            e->ignore();
            if (tooLong) QMetaObject::invokeMethod(this, [] { TooLong(); }, Qt::QueuedConnection);
            return;
        }
        dropJudged_ = true;
        HandOnDrop(e, text, [this](QDropEvent* d) { TBridgeWidget<QPlainTextEdit>::dropEvent(d); });
        dropJudged_ = false;
    }

private:
    // Whether `source` is another program's clipboard or selection, which only the bounded
    // reader asks.
    static bool ForeignClipboard(const QMimeData* source) {
        QClipboard* cb = QGuiApplication::clipboard();
        if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
        if (source == cb->mimeData(QClipboard::Clipboard)) return !cb->ownsClipboard();
        if (cb->supportsSelection() && source == cb->mimeData(QClipboard::Selection)) return !cb->ownsSelection();
        return false;
    }
    // Whether `length` characters may go in, in place of `replaced` of those there.
    bool Takes(qsizetype length, qsizetype replaced) const {
        const qsizetype kept = document()->characterCount() - 1 - replaced;
        return length <= kMaxPasteChars && kept + length <= kMaxMemoChars;
    }
    static void TooLong() {
        ShowMessageBox(Application->Title(),
                       "The text is too long to paste here: the memo takes " + std::to_string(kMaxPasteChars) +
                           " characters at a time and holds " + std::to_string(kMaxMemoChars),
                       miWarning);
    }
    bool dropJudged_ = false;
};

QPlainTextEdit* EditOf(QWidget* w) { return static_cast<QPlainTextEdit*>(w); }
}  // namespace

TMemo::TMemo(TComponent* owner) : TWinControl(owner, new TMemoWidget, false) {
    QPlainTextEdit* edit = EditOf(Widget());
    // Tab moves the focus on; the memo shows no scroll bars and wraps at its width.
    edit->setTabChangesFocus(true);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    SetTabStop(true);
    SetColor(clWindow);
    Lines.OnChange = [this] { LinesChanged(); };
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [this, edit] {
        // Nothing is reported once the control has let go of its widget.
        if (ControlOf(edit)) Application->Dispatch([this] { TextEdited(); });
    });
    SetBounds(0, 0, 185, 89);
}

std::string TMemo::Text() const { return text_; }

void TMemo::SetText(const std::string& text) {
    const std::string joined = JoinLines(SplitLines(text));
    if (joined == text_) return;
    QString shown;
    const std::vector<std::string> lines = SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) shown += QLatin1Char('\n');
        shown += CaptionText(TFont(), lines[i]);
    }
    // The widget reports the change, which updates the text and the lines and runs OnChange.
    EditOf(Widget())->setPlainText(shown);
}

void TMemo::SetWordWrap(bool w) {
    wordWrap_ = w;
    EditOf(Widget())->setLineWrapMode(w ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TMemo::Change() {
    if (OnChange) OnChange(this);
}

void TMemo::TextEdited() {
    const std::string text = EditOf(Widget())->toPlainText().toStdString();
    const std::string joined = JoinLines(SplitLines(text));
    if (joined == text_) return;
    text_ = joined;
    // The lines of the list: a last line left empty by a final line break is not one.
    std::vector<std::string> lines = SplitLines(text_);
    if (lines.back().empty()) lines.pop_back();
    syncing_ = true;
    Lines.Assign(lines);
    syncing_ = false;
    if (!Loading()) Change();
}

void TMemo::LinesChanged() {
    if (syncing_) return;
    SetText(JoinLines(Lines.Items()));
}

void TMemo::ColorChanged() {
    TWinControl::ColorChanged();
    ApplyEditPalette(Widget(), Color(), Font().Color());
}

void TMemo::FontChanged() {
    TWinControl::FontChanged();
    ApplyEditPalette(Widget(), Color(), Font().Color());
}
