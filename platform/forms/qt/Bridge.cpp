#include "platform/forms/qt/Bridge.h"
#include <QApplication>
#include <QWindow>
#include <algorithm>
#include <vector>
#include "platform/forms/Application.h"
#include "platform/forms/qt/KeyReleases.h"

TControl* TPlatformBridge::capture = nullptr;

QFont ToQFont(const TFont& font) {
    // The designed font is the classic sans-serif; fontconfig's metric-compatible sans stands
    // in for it, as it does in the canvas's own text engine.
    QString family = QString::fromStdString(font.Name());
    if (family == QLatin1String("MS Sans Serif")) family = QStringLiteral("Liberation Sans");
    QFont f(family);
    const int h = font.Height() == 0 ? 11 : std::abs(font.Height());
    f.setPixelSize(h);
    f.setBold(font.Style() & fsBold);
    f.setItalic(font.Style() & fsItalic);
    f.setUnderline(font.Style() & fsUnderline);
    f.setStrikeOut(font.Style() & fsStrikeOut);
    return f;
}

QColor ToQColor(TColor color) {
    const TColor c = ColorToRGB(color);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

void FillSurfaceRect(TSurface& s, const TRect& r, uint32_t px) {
    const TRect c = IntersectRect(r, s.Bounds());
    for (int y = c.Top; y < c.Bottom; ++y) std::fill(s.ScanLine(y) + c.Left, s.ScanLine(y) + c.Right, px);
}

void FillCanvasSurface(TCanvas& canvas, const TRect& r, TColor colour) {
    if (IsRectEmpty(r)) return;
    if (TCanvasRecorder* rec = canvas.Recorder()) [[unlikely]] rec->PlatformFill(canvas, r, colour);
    FillSurfaceRect(*canvas.Surface(), r, PixelOf(ColorToRGB(colour)));
}

void ApplyEditPalette(QWidget* w, TColor color, TColor textColor) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, ToQColor(color));
    pal.setColor(QPalette::Active, QPalette::Text, ToQColor(textColor));
    pal.setColor(QPalette::Inactive, QPalette::Text, ToQColor(textColor));
    pal.setColor(QPalette::Disabled, QPalette::Text, ToQColor(clGrayText));
    w->setPalette(pal);
}

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    TShiftState s = 0;
    if (modifiers & Qt::ShiftModifier) s |= ssShift;
    if (modifiers & Qt::AltModifier) s |= ssAlt;
    if (modifiers & Qt::ControlModifier) s |= ssCtrl;
    if (buttons & Qt::LeftButton) s |= ssLeft;
    if (buttons & Qt::RightButton) s |= ssRight;
    if (buttons & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

WORD VirtualKeyOf(const QKeyEvent& e) {
    const int k = e.key();
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<WORD>('A' + (k - Qt::Key_A));
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return static_cast<WORD>('0' + (k - Qt::Key_0));
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return static_cast<WORD>(VK_F1 + (k - Qt::Key_F1));
    switch (k) {
        case Qt::Key_Backspace: return VK_BACK;
        case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
        case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
        case Qt::Key_Shift: return VK_SHIFT;
        case Qt::Key_Control: return VK_CONTROL;
        case Qt::Key_Alt: return VK_MENU;
        case Qt::Key_Escape: return VK_ESCAPE;
        case Qt::Key_Space: return VK_SPACE;
        case Qt::Key_PageUp: return VK_PRIOR;
        case Qt::Key_PageDown: return VK_NEXT;
        case Qt::Key_End: return VK_END;
        case Qt::Key_Home: return VK_HOME;
        case Qt::Key_Left: return VK_LEFT;
        case Qt::Key_Up: return VK_UP;
        case Qt::Key_Right: return VK_RIGHT;
        case Qt::Key_Down: return VK_DOWN;
        case Qt::Key_Insert: return VK_INSERT;
        case Qt::Key_Delete: return VK_DELETE;
        case Qt::Key_Menu: return VK_APPS;
        default: return k > 0 && k < 0x80 ? static_cast<WORD>(k) : 0;
    }
}

void TPlatformBridge::Resized(TControl* c, QWidget* w) {
    // Only a window is resized by the window system; children follow the layout, which has
    // already set the model.
    if (w->isWindow() && (w->width() != c->width_ || w->height() != c->height_))
        c->UpdateBounds(c->left_, c->top_, w->width(), w->height(), true);
}

void TPlatformBridge::Shown(TControl* c) {
    if (c->screen_) c->Invalidate();
    // A window is given its size when it is first shown. Qt shows the children first, so
    // they are in place, and nothing is painted before the window is on the screen.
    if (auto* f = dynamic_cast<TForm*>(c); f && !f->sized_ && !f->Loading()) {
        f->sized_ = true;
        Application->Dispatch([f] { f->Resize(); });
    }
}

const char* TPlatformBridge::PaintNameIfRecorded(TControl* c) {
    return c->screen_->Canvas().Recorder() ? c->PaintName() : nullptr;
}

std::function<void(const TRect& clip)> TPlatformBridge::PlatformPaintOf(TControl* c) {
    return [c](const TRect& clip) { Application->Dispatch([&] { c->PaintControl(clip); }); };
}

void TPlatformBridge::Paint(TControl* c, QWidget*, QPaintEvent* e) {
    TScreen::Instance().PaintEvent(*c->screen_, e->region(), PlatformPaintOf(c), PaintNameIfRecorded(c));
}

namespace {
bool ButtonOf(Qt::MouseButton qb, TMouseButton& b) {
    switch (qb) {
        case Qt::LeftButton: b = mbLeft; return true;
        case Qt::RightButton: b = mbRight; return true;
        case Qt::MiddleButton: b = mbMiddle; return true;
        default: return false;
    }
}
bool Inside(QWidget* w, QMouseEvent* e) { return w->rect().contains(e->position().toPoint()); }
}  // namespace

// Qt grabs the mouse for the widget that got a press, whatever the button. The rules here
// are narrower: only a left press on a capturing control captures; otherwise an event outside
// the control does not reach it.
void TPlatformBridge::MousePress(TControl* c, QMouseEvent* e) {
    TMouseButton b;
    if (!ButtonOf(e->button(), b) || (capture != c && !Inside(c->widget_, e))) return;
    const QPoint p = e->position().toPoint();
    const TShiftState shift = ShiftOf(e->modifiers(), e->buttons());
    if (b == mbLeft) {
        c->leftPressed_ = true;
        if (c->captureMouse_) capture = c;
    }
    Application->Dispatch([&] { c->MouseDown(b, shift, p.x(), p.y()); });
}

void TPlatformBridge::MouseMove(TControl* c, QMouseEvent* e) {
    if (capture != c && !Inside(c->widget_, e)) return;
    const QPoint p = e->position().toPoint();
    const TShiftState shift = ShiftOf(e->modifiers(), e->buttons());
    Application->Dispatch([&] { c->MouseMove(shift, p.x(), p.y()); });
}

void TPlatformBridge::MouseRelease(TControl* c, QMouseEvent* e) {
    TMouseButton b;
    if (!ButtonOf(e->button(), b)) return;
    const bool inside = Inside(c->widget_, e);
    const bool reaches = capture == c || inside;
    const QPoint p = e->position().toPoint();
    const TShiftState shift = ShiftOf(e->modifiers(), e->buttons());
    bool click = false;
    if (b == mbLeft) {
        click = c->leftPressed_ && inside && c->clickOnRelease_;
        c->leftPressed_ = false;
        if (capture == c) capture = nullptr;
    }
    if (!reaches) return;
    if (click) Application->Dispatch([&] { c->Click(); });
    Application->Dispatch([&] { c->MouseUp(b, shift, p.x(), p.y()); });
}

// Qt sends the second press of a double click as a press, then this event. The double click
// takes the place of the click that the release would otherwise fire.
void TPlatformBridge::MouseDoubleClick(TControl* c, QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !Inside(c->widget_, e)) return;
    c->leftPressed_ = false;
    Application->Dispatch([&] { c->DblClick(); });
}

void TPlatformBridge::Key(TControl* c, QWidget* w, QKeyEvent* e, bool up) {
    auto* wc = dynamic_cast<TWinControl*>(c);
    if (!wc || (up && !IsPhysicalKeyRelease(*e))) return;
    // Qt hands an unhandled key on to the parents; only its first receiver sees it here.
    QWidget* target = QApplication::focusWidget();
    if (target ? target != w : !w->isWindow()) return;
    // A form with key preview has seen the key already.
    if (auto* f = dynamic_cast<TForm*>(c); f && f->KeyPreview()) return;
    WORD key = VirtualKeyOf(*e);
    const TShiftState shift = ShiftOf(e->modifiers(), Qt::NoButton);
    Application->Dispatch([&] { up ? wc->KeyUp(key, shift) : wc->KeyDown(key, shift); });
}

void TPlatformBridge::Focus(TControl* c, bool in, Qt::FocusReason reason) {
    const TFocusCause cause = reason == Qt::MouseFocusReason ? fcMouse
                              : reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ? fcWindow
                                                                                                         : fcKeyboard;
    c->FocusChanged(in, cause);
}

void TPlatformBridge::Closed(TControl* c) {
    if (c == Application->MainForm()) Application->Terminate();
}

bool TPlatformBridge::WindowEvent(TForm* form, QEvent* e) {
    switch (e->type()) {
        case QEvent::Expose: {
            QWindow* window = form->widget_->windowHandle();
            if (!window || !window->isExposed()) {
                form->exposedWidth_ = form->exposedHeight_ = -1;
                return false;
            }
            // The window was mapped or uncovered. The exposure that follows a change of the
            // window's size belongs to that change: it made every control it touched due, and
            // what the resize handler drew after those paints must stay.
            const bool shown = form->exposedWidth_ >= 0;
            const bool resized = shown && (form->exposedWidth_ != form->width_ || form->exposedHeight_ != form->height_);
            form->exposedWidth_ = form->width_;
            form->exposedHeight_ = form->height_;
            if (resized) return false;
            // Of a window that was on the screen, the part uncovered is due for the platform's
            // paint, feedback drawn on it included, and the rest keeps what it shows. A window
            // that comes onto the screen, or is uncovered whole, is painted anew.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
            const QRegion exposed = static_cast<QExposeEvent*>(e)->region();
#pragma GCC diagnostic pop
            const QRect client(0, 0, form->width_, form->height_);
            if (!shown || exposed.isEmpty() || (QRegion(client) - exposed).isEmpty()) InvalidateTree(form);
            else InvalidateTreeRegion(form, exposed & client);
            return false;
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* ke = static_cast<QKeyEvent*>(e);
            const bool up = e->type() == QEvent::KeyRelease;
            if (!form->KeyPreview() || (up && !IsPhysicalKeyRelease(*ke))) return false;
            const WORD original = VirtualKeyOf(*ke);
            WORD key = original;
            const TShiftState shift = ShiftOf(ke->modifiers(), Qt::NoButton);
            Application->Dispatch([&] { up ? form->KeyUp(key, shift) : form->KeyDown(key, shift); });
            return original != 0 && key == 0;
        }
        default:
            return false;
    }
}

void TPlatformBridge::InvalidateTree(TControl* c) {
    if (c->screen_) c->Invalidate();
    if (auto* wc = dynamic_cast<TWinControl*>(c))
        for (TControl* child : wc->controls_) InvalidateTree(child);
}

void TPlatformBridge::InvalidateTreeRegion(TControl* c, const QRegion& region) {
    if (TScreenCanvas* s = c->screen_.get())
        TScreen::Instance().Invalidate(*s, region & QRect(0, 0, s->Surface().Width(), s->Surface().Height()));
    if (auto* wc = dynamic_cast<TWinControl*>(c)) {
        for (TControl* child : wc->controls_) {
            const QRect place = child->widget_->geometry();
            if (region.intersects(place)) InvalidateTreeRegion(child, region.translated(-place.topLeft()));
        }
    }
}

void TPlatformBridge::FlushPaints(TControl* c) {
    // A hidden control paints when it is shown again, which makes all of it due.
    if (!c->widget_->isVisible()) return;
    if (TScreenCanvas* s = c->screen_.get()) {
        TScreen& screen = TScreen::Instance();
        const QRegion due = screen.TakeInvalid(*s);
        if (!due.isEmpty()) {
            screen.RunPlatformPaint(*s, due, PlatformPaintOf(c), PaintNameIfRecorded(c));
            c->widget_->update(due);
        }
    }
    if (auto* wc = dynamic_cast<TWinControl*>(c)) {
        // By index: a paint handler that adds or removes controls leaves the walk valid (a
        // control it skips paints in its own paint event, as usual).
        for (size_t i = 0; i < wc->controls_.size(); ++i) FlushPaints(wc->controls_[i]);
    }
}
