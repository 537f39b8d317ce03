// The Qt side of the controls (platform-internal: only platform sources include this).
//
// Every control wraps one Qt widget of class TBridgeWidget<Base>, which forwards the window
// system's events (resize, show, paint, mouse, keys, close) to TPlatformBridge, the one
// place that turns them into the control's events through the application's dispatch point.
#pragma once
#include <QCloseEvent>
#include <QColor>
#include <QFocusEvent>
#include <QFont>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QResizeEvent>
#include <QShowEvent>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>
#include "platform/forms/Form.h"
#include "platform/forms/qt/Screen.h"
#include "toolkit/canvas/Surface.h"

QFont ToQFont(const TFont& font);
QColor ToQColor(TColor color);
inline QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }
inline TRect ToTRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
// The palette of an edit control (memo, spin edit): `color` behind the text, the text in
// `textColor` while the control is enabled and in the desktop's grey text colour while it is
// disabled, as the desktop's own edit controls show it.
void ApplyEditPalette(QWidget* w, TColor color, TColor textColor);
// Fills r (clipped to the surface) with one pixel value.
void FillSurfaceRect(TSurface& s, const TRect& r, uint32_t px);
// The platform's own fill of r on a control's canvas in `colour` (a face, a bevel): the same
// fill, and one FillSurface line in the record of canvas calls while the canvas is watched.
void FillCanvasSurface(TCanvas& canvas, const TRect& r, TColor colour);

// The shift state of an input event; key events carry the modifier keys only.
TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
// The virtual-key code of a key event: letters are their upper-case ASCII codes.
WORD VirtualKeyOf(const QKeyEvent& e);

class TPlatformBridge {
public:
    static void Resized(TControl* c, QWidget* w);
    static void Shown(TControl* c);
    static void Paint(TControl* c, QWidget* w, QPaintEvent* e);
    static void MousePress(TControl* c, QMouseEvent* e);
    static void MouseMove(TControl* c, QMouseEvent* e);
    static void MouseRelease(TControl* c, QMouseEvent* e);
    static void MouseDoubleClick(TControl* c, QMouseEvent* e);
    static void Key(TControl* c, QWidget* w, QKeyEvent* e, bool up);
    // The control's widget took or lost the keyboard focus.
    static void Focus(TControl* c, bool in, Qt::FocusReason reason);
    static void Closed(TControl* c);
    // Events of a form's window, seen before its widgets: key preview and exposure.
    static bool WindowEvent(TForm* form, QEvent* e);
    // Marks every control with a canvas in the tree for the platform's paint.
    static void InvalidateTree(TControl* c);
    // Marks the part of every control in the tree under `region` (in c's coordinates) for the
    // platform's paint; the controls beside it are left alone.
    static void InvalidateTreeRegion(TControl* c, const QRegion& region);
    // Runs the platform's paint of every shown control in the tree over its invalid region
    // now, into its surface, and marks that region valid; the widgets' next paint events only
    // copy the result to the screen.
    static void FlushPaints(TControl* c);
    static TScreenCanvas* Screen(TControl* c) { return c->screen_.get(); }

    // The control holding the mouse capture (a left press on a capturing control).
    static TControl* capture;

private:
    // The control's own paint (PaintControl) through the dispatch point, for the screen.
    static std::function<void(const TRect& clip)> PlatformPaintOf(TControl* c);
    // The control's paint as the record of canvas calls names it, while its canvas is watched.
    static const char* PaintNameIfRecorded(TControl* c);
};

// Links a bridge widget to its control; cleared before the control deletes the widget.
struct TBridgeLink {
    TControl* control = nullptr;
    virtual ~TBridgeLink() = default;
};

// The control a widget shows (null for widgets that are not a control's own).
inline TControl* ControlOf(QWidget* w) {
    auto* link = dynamic_cast<TBridgeLink*>(w);
    return link ? link->control : nullptr;
}

template <class Base>
class TBridgeWidget : public Base, public TBridgeLink {
public:
    template <class... A>
    explicit TBridgeWidget(A&&... args) : Base(std::forward<A>(args)...) {}

protected:
    void resizeEvent(QResizeEvent* e) override {
        Base::resizeEvent(e);
        if (control) TPlatformBridge::Resized(control, this);
    }
    void showEvent(QShowEvent* e) override {
        Base::showEvent(e);
        if (control && !e->spontaneous()) TPlatformBridge::Shown(control);
    }
    void paintEvent(QPaintEvent* e) override {
        const TScreen::TWidgetPaint painting;
        if (control && TPlatformBridge::Screen(control)) TPlatformBridge::Paint(control, this, e);
        else Base::paintEvent(e);
    }
    void mousePressEvent(QMouseEvent* e) override {
        Base::mousePressEvent(e);
        e->accept();
        if (control) TPlatformBridge::MousePress(control, e);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        Base::mouseMoveEvent(e);
        e->accept();
        if (control) TPlatformBridge::MouseMove(control, e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        Base::mouseReleaseEvent(e);
        e->accept();
        if (control) TPlatformBridge::MouseRelease(control, e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        Base::mouseDoubleClickEvent(e);
        e->accept();
        if (control) TPlatformBridge::MouseDoubleClick(control, e);
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (control) TPlatformBridge::Key(control, this, e, false);
        Base::keyPressEvent(e);
    }
    void keyReleaseEvent(QKeyEvent* e) override {
        if (control) TPlatformBridge::Key(control, this, e, true);
        Base::keyReleaseEvent(e);
    }
    void focusInEvent(QFocusEvent* e) override {
        Base::focusInEvent(e);
        if (control) TPlatformBridge::Focus(control, true, e->reason());
    }
    void focusOutEvent(QFocusEvent* e) override {
        Base::focusOutEvent(e);
        if (control) TPlatformBridge::Focus(control, false, e->reason());
    }
    void closeEvent(QCloseEvent* e) override {
        Base::closeEvent(e);
        if (control) TPlatformBridge::Closed(control);
    }
};

using TCanvasWidget = TBridgeWidget<QWidget>;
