#include "platform/forms/SpinEdit.h"
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMouseEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QToolButton>
#include <algorithm>
#include <climits>
#include "platform/clipboard/Clipboard.h"
#include "platform/forms/Application.h"
#include "platform/forms/qt/Bridge.h"
#include "platform/forms/qt/DropText.h"
#include "platform/forms/qt/LineEditMenu.h"
#include "platform/sound/Beep.h"

namespace spinedit {
// "+7" gives 7, while "-", "1.5" and " 7" give the fallback.
int ValueOfText(const std::string& text, int fallback) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return fallback;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return fallback;
        v = v * 10 + (text[i] - '0');
        // Checked at each digit so a long number cannot overflow v. The limit is one above INT_MAX
        // to let "-2147483648" through; the check after the sign is applied rejects the positive
        // 2147483648.
        if (v > static_cast<long long>(INT_MAX) + 1) return fallback;
    }
    if (negative) v = -v;
    if (v < INT_MIN || v > INT_MAX) return fallback;
    return static_cast<int>(v);
}

// Takes a long long so that a step past INT_MAX arrives unwrapped and is cut back here, even when
// min and max set no range.
int Limit(long long v, int min, int max) {
    if (min < max) v = std::clamp<long long>(v, min, max);
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// The position is not looked at: "1-2" can be typed, and Value then falls back to MinValue.
bool AcceptsChar(char32_t ch, char32_t decimalSeparator) {
    return (ch >= U'0' && ch <= U'9') || ch == U'+' || ch == U'-' || ch == decimalSeparator;
}
}  // namespace spinedit

// The spin edit's Qt side: a line edit with the two arrow buttons inside its frame on the right.
class TSpinEditWidget : public TBridgeWidget<QLineEdit> {
public:
    TSpinEditWidget() {
        WatchForeignDrops();
        for (QToolButton** b : {&up, &down}) {
            *b = new QToolButton(this);
            (*b)->setFocusPolicy(Qt::NoFocus);
            (*b)->setAutoRepeat(true);
            (*b)->setAutoRepeatDelay(400);
            (*b)->setAutoRepeatInterval(100);
            // A press on an arrow gives the field the focus, as a click in it would.
            QObject::connect(*b, &QToolButton::pressed, this, [this] { setFocus(Qt::MouseFocusReason); });
        }
        up->setArrowType(Qt::UpArrow);
        down->setArrowType(Qt::DownArrow);
        up->setAccessibleName(QStringLiteral("Up"));
        down->setAccessibleName(QStringLiteral("Down"));
        QObject::connect(up, &QToolButton::clicked, this, [this] { Step(true); });
        QObject::connect(down, &QToolButton::clicked, this, [this] { Step(false); });
        QObject::connect(this, &QLineEdit::textChanged, this, [this](const QString& t) {
            if (auto* spin = Spin()) {
                const std::string text = t.toStdString();
                Application->Dispatch([&] { spin->TextEdited(text); });
            }
        });
    }

    void PlaceButtons() {
        // At 121 by 22 the buttons are 15 wide at x = 104, each 9 high; an odd height gives the
        // spare pixel to the lower one.
        const int frame = 2, w = std::min(15, width() / 2), h = std::max(height() - 2 * frame, 2);
        const int x = width() - frame - w;
        up->setGeometry(x, frame, w, h / 2);
        down->setGeometry(x, frame + h / 2, w, h - h / 2);
        // Keeps the text from running under the buttons.
        setTextMargins(0, 0, w, 0);
    }

    QToolButton* up = nullptr;
    QToolButton* down = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override {
        TBridgeWidget<QLineEdit>::resizeEvent(e);
        PlaceButtons();
    }

    void keyPressEvent(QKeyEvent* e) override {
        TSpinEdit* spin = Spin();
        if (!spin) {
            QLineEdit::keyPressEvent(e);
            return;
        }
        // The control's key-down (its handler and the Up and Down steps) comes first.
        TPlatformBridge::Key(spin, this, e, false);
        if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
            e->accept();
            return;
        }
        if (!Accepted(*spin, *e)) {
            MessageBeep();
            e->accept();
            return;
        }
        if (e->matches(QKeySequence::Paste) && !isReadOnly()) {
            Paste();
            e->accept();
            return;
        }
        QLineEdit::keyPressEvent(e);
    }

    // The middle button pastes the selection, as Qt's line edit does (at the pressed place),
    // the same bounded way. The control still sees the release, as after any other button.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::MiddleButton && !isReadOnly() && QGuiApplication::clipboard()->supportsSelection()) {
            deselect();
            Paste(true);
            e->accept();
            if (control) TPlatformBridge::MouseRelease(control, e);
            return;
        }
        TBridgeWidget<QLineEdit>::mouseReleaseEvent(e);
    }

    // The context menu's Paste is the bounded one too.
    void contextMenuEvent(QContextMenuEvent* e) override {
        QMenu* menu = CreateLineEditMenu(this, [this] { Paste(); });
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(e->globalPos());
        e->accept();
    }

    // A drop the field cannot hold is refused whole (a text dragged from elsewhere stays where
    // it was), with the beep of a paste too long for it.
    void dropEvent(QDropEvent* e) override {
        const QMimeData* md = e->mimeData();
        if (isReadOnly() || md == nullptr || !md->hasText()) {
            TBridgeWidget<QLineEdit>::dropEvent(e);
            return;
        }
        // Read once, within bounds: another program's drag is asked again (and waited on) at every
        // read through Qt.
        QString text;
        const TDropText read = ReadDropText(e, static_cast<size_t>(maxLength()) * 4, text);
        const bool movedWithin = e->source() == this && e->dropAction() == Qt::MoveAction;
        const bool tooLong =
            read == TDropText::TooLong || !Holds(text.size(), movedWithin ? selectedText().size() : 0);
        if (text.isEmpty() || tooLong) {
            if (tooLong) MessageBeep();
            e->setDropAction(Qt::IgnoreAction);
            e->ignore();
            return;
        }
        HandOnDrop(e, text, [this](QDropEvent* d) { TBridgeWidget<QLineEdit>::dropEvent(d); });
    }

    void focusOutEvent(QFocusEvent* e) override {
        TBridgeWidget<QLineEdit>::focusOutEvent(e);
        // Only a move of the focus to another control ends the typing; the window losing the
        // activation or a popup menu does not.
        if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
        if (TSpinEdit* spin = Spin()) Application->Dispatch([spin] { spin->Exit(); });
    }

private:
    TSpinEdit* Spin() const { return static_cast<TSpinEdit*>(control); }

    // Whether `length` characters fit in the field in place of `replaced` of those there.
    bool Holds(qsizetype length, qsizetype replaced) const { return text().size() - replaced + length <= maxLength(); }

    // A paste of the clipboard's text (or, with `selection`, the selection's), inserted as the
    // line edit's own paste would. Another program's text is read within the clipboard's own
    // bounds rather than through Qt's (five seconds of waiting for each type asked for). A text
    // the field cannot hold is not cut short: it beeps and nothing goes in.
    void Paste(bool selection = false) {
        QString text;
        std::string utf8;
        switch (ReadForeignClipboardText(static_cast<size_t>(maxLength()) * 4, utf8, selection)) {
            case TClipboardText::Read: text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); break;
            case TClipboardText::None: return;
            case TClipboardText::TooLong: MessageBeep(); return;
            case TClipboardText::NotForeign:
                text = QGuiApplication::clipboard()->text(selection ? QClipboard::Selection : QClipboard::Clipboard);
                break;
        }
        if (text.isEmpty()) return;
        if (!Holds(text.size(), selectedText().size())) {
            MessageBeep();
            return;
        }
        insert(text);
    }

    void Step(bool upwards) {
        if (TSpinEdit* spin = Spin()) Application->Dispatch([&] { upwards ? spin->UpClick() : spin->DownClick(); });
    }

    // Whether a key's character may reach the field. Keys with Ctrl or Alt are commands (the
    // clipboard keys among them), not typing.
    static bool Accepted(const TSpinEdit& spin, const QKeyEvent& e) {
        // These pass even with EditorEnabled off; the read-only state set by SetEditorEnabled is
        // what stops a cut or paste then.
        if (e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return true;
        switch (e.key()) {
            case Qt::Key_Return: case Qt::Key_Enter: return false;
            case Qt::Key_Backspace: case Qt::Key_Delete: return spin.EditorEnabled();
            default: break;
        }
        const QList<uint> chars = e.text().toUcs4();
        if (chars.isEmpty()) return true;
        const char32_t ch = chars.front();
        if (ch == U'\r' || ch == U'\n') return false;
        if (ch == U'\b' || ch == 0x7F) return spin.EditorEnabled();
        // Other control characters, such as Tab and Escape, are not typing and go on without a
        // beep.
        if (ch < 0x20) return true;
        const QString sep = QLocale().decimalPoint();
        const char32_t decimal = sep.isEmpty() ? U'.' : sep.toUcs4().value(0, U'.');
        return spin.EditorEnabled() && spinedit::AcceptsChar(ch, decimal);
    }
};

TSpinEdit::TSpinEdit(TComponent* owner) : TWinControl(owner, new TSpinEditWidget, false) {
    SetTabStop(true);
    SetColor(clWindow);
    // Equal to text_ already, so this first text does not run OnChange.
    static_cast<QLineEdit*>(Widget())->setText(QString::fromStdString(text_));
    SetBounds(0, 0, 121, 22);
}

int TSpinEdit::Value() const { return spinedit::ValueOfText(text_, minValue_); }

void TSpinEdit::SetValue(int v) { SetText(std::to_string(spinedit::Limit(v, minValue_, maxValue_))); }

void TSpinEdit::SetEditorEnabled(bool e) {
    editorEnabled_ = e;
    // Not editable: no typing, deleting, cutting or pasting, by keys or the context menu.
    static_cast<QLineEdit*>(Widget())->setReadOnly(!e);
}

void TSpinEdit::SetText(const std::string& text) {
    // Compares text, not numbers: SetValue(7) on "007" rewrites it as "7" and runs OnChange.
    if (text == text_) return;
    // The widget reports the change, which records the text and runs OnChange.
    static_cast<QLineEdit*>(Widget())->setText(QString::fromStdString(text));
}

void TSpinEdit::TextEdited(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    // While loading, the text is still recorded, but OnChange stays silent.
    if (!Loading()) Change();
}

void TSpinEdit::Change() {
    if (OnChange) OnChange(this);
}

// Text that is not an integer counts as MinValue, so with a range of 5 to 10 an empty field steps
// up to 6.
void TSpinEdit::UpClick() { SetValue(spinedit::Limit(static_cast<long long>(Value()) + increment_, minValue_, maxValue_)); }

void TSpinEdit::DownClick() { SetValue(spinedit::Limit(static_cast<long long>(Value()) - increment_, minValue_, maxValue_)); }

void TSpinEdit::KeyDown(WORD& key, TShiftState shift) {
    // The step comes before the base call, so code run from there sees the new value.
    if (key == VK_UP) UpClick();
    else if (key == VK_DOWN) DownClick();
    TWinControl::KeyDown(key, shift);
}

// With a range of 1 to 10, "50" becomes "10". An empty field reads as 1, which is in range, so it
// stays empty.
void TSpinEdit::Exit() {
    const int v = Value();
    if (spinedit::Limit(v, minValue_, maxValue_) != v) SetValue(v);
}

void TSpinEdit::ColorChanged() {
    TWinControl::ColorChanged();
    ApplyEditPalette(Widget(), Color(), Font().Color());
}

void TSpinEdit::FontChanged() {
    TWinControl::FontChanged();
    ApplyEditPalette(Widget(), Color(), Font().Color());
}

// Qt holds back resize events for a hidden widget, so the buttons are placed here as well as in
// resizeEvent.
void TSpinEdit::BoundsChanged() { static_cast<TSpinEditWidget*>(Widget())->PlaceButtons(); }
