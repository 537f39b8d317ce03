/*
 * Turns a Qt push button into a form control. Qt's `clicked` signal is the one path from user
 * input to Click(), and it runs through Dispatch, so what a handler throws is reported there.
 * Caption and font changes both end in ShowCaption.
 */
#include "platform/forms/Button.h"
#include <QPushButton>
#include "platform/forms/Application.h"
#include "platform/forms/SymbolFont.h"
#include "platform/forms/qt/Bridge.h"

namespace {
// Enter clicks the focused button as Space does (Qt leaves Enter to dialogs' default buttons).
class TButtonWidget : public TBridgeWidget<QPushButton> {
protected:
    void keyPressEvent(QKeyEvent* e) override {
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        TBridgeWidget<QPushButton>::keyPressEvent(e);
        // Keypad Enter carries KeypadModifier, so that bit is masked out; Shift+Enter does not
        // click. A held key's repeats are accepted without clicking again.
        if (enter && (e->modifiers() & ~Qt::KeypadModifier) == 0) {
            e->accept();
            if (!e->isAutoRepeat() && isEnabled()) click();
        }
    }
};
}  // namespace

TButton::TButton(TComponent* owner) : TWinControl(owner, new TButtonWidget, false) {
    // The push button reports its own clicks (mouse, Space, Enter) through `clicked`.
    clickOnRelease_ = false;
    captureMouse_ = true;
    SetTabStop(true);
    auto* button = static_cast<QPushButton*>(Widget());
    // With auto-default on, Qt's own key handling could click on Enter too, running Click() twice
    // for one press.
    button->setAutoDefault(false);
    QObject::connect(button, &QAbstractButton::clicked, button, [this] { Application->Dispatch([this] { Click(); }); });
    SetBounds(0, 0, 75, 25);
    GreyWhenDisabled(button);
    ShowCaption();
}

void TButton::CaptionChanged() { ShowCaption(); }

void TButton::ColorChanged() {
    TWinControl::ColorChanged();
    GreyWhenDisabled(Widget());
}

void TButton::FontChanged() {
    TWinControl::FontChanged();
    GreyWhenDisabled(Widget());
    // The shown text depends on the font as well as the caption, so it is rebuilt here too.
    ShowCaption();
}

void TButton::ShowCaption() {
    auto* button = static_cast<QPushButton*>(Widget());
    button->setFont(CaptionFont(Font()));
    button->setText(CaptionText(Font(), Caption()));
}
