#include "platform/forms/PaintBox.h"
#include <QBitmap>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include "platform/forms/Application.h"
#include "platform/forms/qt/Bridge.h"

namespace {
// The keyboard pointer: a cross of four arms around a gap, so that the pixel it points at stays
// in sight, in black and white dashes, seen on every colour. A child widget shaped to the arms:
// it lies over the paint box's screen, never in its canvas, and lets the mouse through.
constexpr int kArm = 8, kGap = 2;

class TPointerCross : public QWidget {
public:
    explicit TPointerCross(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        const int side = 2 * kArm + 1;
        resize(side, side);
        QBitmap shape(side, side);
        shape.fill(Qt::color0);
        QPainter p(&shape);
        p.setPen(Qt::color1);
        p.drawLine(0, kArm, kArm - kGap - 1, kArm);
        p.drawLine(kArm + kGap + 1, kArm, side - 1, kArm);
        p.drawLine(kArm, 0, kArm, kArm - kGap - 1);
        p.drawLine(kArm, kArm + kGap + 1, kArm, side - 1);
        p.end();
        setMask(shape);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        for (int i = 0; i < width(); ++i) {
            const QColor c = (i / 2) % 2 ? Qt::white : Qt::black;
            p.setPen(c);
            p.drawPoint(i, kArm);
            p.drawPoint(kArm, i);
        }
    }
};
}  // namespace

TPaintBox::TPaintBox(TComponent* owner) : TGraphicControl(owner) {
    captureMouse_ = true;
    SetBounds(0, 0, 105, 105);
}

const char* TPaintBox::PaintName() const { return OnPaint.Name() ? OnPaint.Name() : TControl::PaintName(); }

void TPaintBox::Paint() {
    TCanvas* c = Canvas();
    c->Font.Assign(Font());
    c->Brush.SetColor(Color());
    if (OnPaint) OnPaint(this);
}

void TPaintBox::SetKeyboardPointer(bool on) {
    SetTabStop(on);
    SetAccessibleDescription(on ? "Arrows move the pointer, Space presses and lets go of the left button" : "");
}

bool TPaintBox::PointerShown() const { return cross_ && cross_->isVisible(); }

bool TPaintBox::MouseHeld() const { return TPlatformBridge::capture == this; }

void TPaintBox::BoundsChanged() {
    TGraphicControl::BoundsChanged();
    if (pointer_.X < 0) return;
    pointer_ = {std::clamp(pointer_.X, 0, std::max(Width() - 1, 0)), std::clamp(pointer_.Y, 0, std::max(Height() - 1, 0))};
    PlaceCross();
}

void TPaintBox::PlaceCross() {
    if (cross_) cross_->move(pointer_.X - kArm, pointer_.Y - kArm);
}

void TPaintBox::FocusChanged(bool focused, TFocusCause cause) {
    if (!KeyboardPointer()) return;
    // The cross shows the focus; the canvas is not painted again for it.
    if (focused) {
        if (pointer_.X < 0) pointer_ = {Width() / 2, Height() / 2};
        if (!cross_) cross_ = new TPointerCross(Widget());
        PlaceCross();
        cross_->show();
        return;
    }
    // The focus moved to another control: the button the keyboard holds is let go. A window
    // that only went behind another (a dialog a shortcut opened) keeps it held, and gets the
    // focus back where it was.
    if (holding_ && cause != fcWindow) ReleaseAtPointer();
    if (cross_) cross_->hide();
}

void TPaintBox::MovePointer(int dx, int dy) {
    const TPoint to{std::clamp(pointer_.X + dx, 0, std::max(Width() - 1, 0)),
                    std::clamp(pointer_.Y + dy, 0, std::max(Height() - 1, 0))};
    if (to.X == pointer_.X && to.Y == pointer_.Y) return;
    pointer_ = to;
    PlaceCross();
    const TShiftState held = holding_ ? TShiftState{ssLeft} : TShiftState{0};
    Application->Dispatch([&] { TGraphicControl::MouseMove(held, pointer_.X, pointer_.Y); });
}

void TPaintBox::PressAtPointer() {
    holding_ = true;
    Application->Dispatch([&] { TGraphicControl::MouseDown(mbLeft, ssLeft, pointer_.X, pointer_.Y); });
}

void TPaintBox::ReleaseAtPointer() {
    holding_ = false;
    Application->Dispatch([&] { Click(); });
    Application->Dispatch([&] { TGraphicControl::MouseUp(mbLeft, 0, pointer_.X, pointer_.Y); });
}

bool TPaintBox::KeyPressed(WORD key, TShiftState shift, bool repeat) {
    if (!KeyboardPointer() || (shift & ssAlt)) return false;
    const int step = shift & ssCtrl ? 50 : shift & ssShift ? 10 : 1;
    switch (key) {
        case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
            if (MouseHeld()) return true;
            MovePointer(key == VK_LEFT ? -step : key == VK_RIGHT ? step : 0,
                        key == VK_UP ? -step : key == VK_DOWN ? step : 0);
            return true;
        case VK_SPACE:
        case VK_RETURN:
        case VK_APPS:
            if (shift & ssCtrl) return false;
            // A held key repeats its press: only the first one counts.
            if (repeat || MouseHeld()) return true;
            if (key == VK_APPS || (key == VK_SPACE && (shift & ssShift))) {
                const TShiftState held = holding_ ? TShiftState{ssLeft} : TShiftState{0};
                const TPoint at = pointer_;
                Application->Dispatch([&] { TGraphicControl::MouseDown(mbRight, held | ssRight, at.X, at.Y); });
                Application->Dispatch([&] { TGraphicControl::MouseUp(mbRight, held, at.X, at.Y); });
            } else if (holding_) {
                ReleaseAtPointer();
            } else {
                PressAtPointer();
                if (key == VK_RETURN) ReleaseAtPointer();
            }
            return true;
        default:
            return false;
    }
}

bool TPaintBox::KeyReleased(WORD key, TShiftState) {
    return KeyboardPointer() && (key == VK_SPACE || key == VK_RETURN || key == VK_APPS);
}

// While the keyboard holds the left button, the mouse's own buttons and moves would interleave
// a second press or release with it: the keyboard keeps the paint box until it lets go.
void TPaintBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (!holding_) TGraphicControl::MouseDown(button, shift, x, y);
}
void TPaintBox::MouseMove(TShiftState shift, int x, int y) {
    if (!holding_) TGraphicControl::MouseMove(shift, x, y);
}
void TPaintBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (!holding_) TGraphicControl::MouseUp(button, shift, x, y);
}
void TPaintBox::Click() {
    if (!holding_) TGraphicControl::Click();
}
