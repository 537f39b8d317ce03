#include "platform/forms/GraphicControl.h"
#include "platform/forms/Application.h"
#include "platform/forms/WinControl.h"
#include "platform/forms/qt/Bridge.h"
#include "platform/forms/qt/KeyReleases.h"

// The widget of a graphic control: the keys of a focused one go to the control.
class TGraphicWidget : public TCanvasWidget {
protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (auto* g = static_cast<TGraphicControl*>(control);
            g && g->KeyPressed(VirtualKeyOf(*e), ShiftOf(e->modifiers(), Qt::NoButton), e->isAutoRepeat())) {
            e->accept();
            return;
        }
        TCanvasWidget::keyPressEvent(e);
    }
    void keyReleaseEvent(QKeyEvent* e) override {
        if (auto* g = static_cast<TGraphicControl*>(control);
            g && IsPhysicalKeyRelease(*e) && g->KeyReleased(VirtualKeyOf(*e), ShiftOf(e->modifiers(), Qt::NoButton))) {
            e->accept();
            return;
        }
        TCanvasWidget::keyReleaseEvent(e);
    }
};

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner, new TGraphicWidget, true) {
    Widget()->setFocusPolicy(Qt::NoFocus);
}

void TGraphicControl::SetTabStop(bool t) {
    tabStop_ = t;
    Widget()->setFocusPolicy(t ? Qt::TabFocus : Qt::NoFocus);
}

bool TGraphicControl::Focused() const { return Widget()->hasFocus(); }

void TGraphicControl::SetFocus() { Widget()->setFocus(Qt::OtherFocusReason); }

bool TGraphicControl::KeyPressed(WORD key, TShiftState shift, bool repeat) {
    if (!tabStop_ || (shift & (ssCtrl | ssAlt))) return false;
    if (key == VK_SPACE) {
        if (!repeat) spaceDown_ = true;
        return true;
    }
    if (key != VK_RETURN) return false;
    if (!repeat) Application->Dispatch([this] { Activate(); });
    return true;
}

bool TGraphicControl::KeyReleased(WORD key, TShiftState shift) {
    if (!tabStop_ || key != VK_SPACE) return false;
    const bool pressedHere = spaceDown_;
    spaceDown_ = false;
    if (pressedHere && !(shift & (ssCtrl | ssAlt))) Application->Dispatch([this] { Activate(); });
    return true;
}

void TGraphicControl::FocusChanged(bool, TFocusCause) {
    spaceDown_ = false;
    // A Tab stop shows whether it has the focus.
    if (tabStop_) Invalidate();
}

void TGraphicControl::PaintControl(const TRect& clip) {
    // A graphic control has no background of its own: its parent's shows under it.
    const TColor under = Parent() ? Parent()->Color() : Color();
    FillCanvasSurface(*Canvas(), clip, under);
    Paint();
}
