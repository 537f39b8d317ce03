#include "platform/forms/GraphicControl.h"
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

void TGraphicControl::PaintControl(const TRect& clip) {
    // A graphic control has no background of its own: its parent's shows under it.
    const TColor under = Parent() ? Parent()->Color() : Color();
    FillSurfaceRect(*Canvas()->Surface(), clip, PixelOf(ColorToRGB(under)));
    Paint();
}
