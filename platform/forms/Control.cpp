/*
 * Keeps a control's stored state and its Qt widget in step: a setter stores the new value, then
 * passes it to the widget and, where the control has one, to its canvas surface. Every geometry
 * change ends in UpdateBounds, whether it comes from code or the window system. Colour and font
 * changes also run down the tree to child controls that still follow their parent. Anchors and
 * visibility set while there is no parent are only stored; SetParent puts them into effect.
 */
#include "platform/forms/Control.h"
#include <QApplication>
#include <QPalette>
#include <QRadioButton>
#include "platform/forms/Application.h"
#include "platform/forms/WinControl.h"
#include "platform/forms/qt/Bridge.h"

TControl::TControl(TComponent* owner, QWidget* widget, bool hasCanvas) : TComponent(owner), widget_(widget) {
    // Links the widget back to its control, for widgets that carry a link; the destructor undoes
    // it.
    if (auto* link = dynamic_cast<TBridgeLink*>(widget_)) link->control = this;
    widget_->setMouseTracking(true);
    if (hasCanvas) {
        screen_ = std::make_unique<TScreenCanvas>(widget_);
        // Every pixel of the widget comes from the surface.
        widget_->setAttribute(Qt::WA_OpaquePaintEvent);
        widget_->setAttribute(Qt::WA_NoSystemBackground);
    } else {
        widget_->setAutoFillBackground(true);
    }
    // Runs the base version even for a derived control, whose own part is not constructed yet; for
    // the same reason the cast to TWinControl inside gives null and no children are visited.
    FontChanged();  // also applies the palette
}

// The order matters. Owned components go while the widget still exists: deleting a Qt widget
// deletes its child widgets too, so an owned control placed here would otherwise be left with a
// dangling widget_ to delete again. The link is cleared before the delete, so the dying widget no
// longer points to this control. The component list is then empty when the base destructor goes
// through it again.
TControl::~TControl() {
    if (screen_) TScreen::Instance().Forget(*screen_);
    if (TPlatformBridge::capture == this) TPlatformBridge::capture = nullptr;
    DestroyComponents();
    if (parent_) parent_->RemoveControl(this);
    if (auto* link = dynamic_cast<TBridgeLink*>(widget_)) link->control = nullptr;
    delete widget_;
}

TCanvas* TControl::ScreenCanvas() const { return screen_ ? &screen_->Canvas() : nullptr; }

void TControl::SetName(const std::string& name) {
    TComponent::SetName(name);
    if (screen_) screen_->Canvas().SetName(name);
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    if (parent_) {
        parent_->InvalidateRect(BoundsRect());
        parent_->RemoveControl(this);
    }
    parent_ = parent;
    // Qt hides a widget when its parent changes and does not keep its place, so geometry and
    // visibility are applied again below. Without a parent the widget stays hidden, but visible_
    // keeps its value for the next parent.
    widget_->setParent(parent ? parent->widget_ : nullptr);
    if (!parent) {
        widget_->hide();
        return;
    }
    parent->InsertControl(this);
    widget_->setGeometry(left_, top_, width_, height_);
    ApplyParentColor();
    ApplyParentFont();
    widget_->setVisible(visible_);
    RecordAnchorOrigin();
    parent->Realign();
}

// A place set here becomes the one the anchors keep, unlike a direct call of UpdateBounds. An
// aligned control then has its parent lay it out again.
void TControl::SetBounds(int left, int top, int width, int height) {
    UpdateBounds(left, top, width, height, false);
    RecordAnchorOrigin();
    if (parent_ && align_ != alNone) parent_->Realign();
}

void TControl::UpdateBounds(int left, int top, int width, int height, bool fromWindowSystem) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    // Taken before the fields change, since the parent must repaint the area being left.
    const TRect oldBounds = BoundsRect();
    const bool resized = width != width_ || height != height_;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (!fromWindowSystem) {
        // A top-level window only takes the size; left and top are stored without moving it.
        if (widget_->isWindow()) widget_->resize(width, height);
        else widget_->setGeometry(left, top, width, height);
    }
    // The parent's background shows again where the control was.
    if (parent_ && visible_) parent_->InvalidateRect(oldBounds);
    // The surface gets its new size before ClientResized, BoundsChanged and Resize run, so a
    // handler that draws finds a canvas of the new size.
    if (resized) {
        if (screen_) {
            if (TCanvasRecorder* r = screen_->Canvas().Recorder()) [[unlikely]]
                r->PlatformResize(screen_->Canvas(), ClientWidth(), ClientHeight(), color_,
                                  TCanvasRecorder::Intern(Name() + ".SetBounds"));
            screen_->Resize(ClientWidth(), ClientHeight(), PixelOf(ColorToRGB(color_)));
            Invalidate();
        }
        if (auto* wc = dynamic_cast<TWinControl*>(this)) wc->ClientResized();
    }
    BoundsChanged();
    // No Resize while the form is loading. A resize by the window system goes through the dispatch
    // point; one made from code runs directly in the caller.
    if (resized && !Loading()) {
        if (fromWindowSystem) Application->Dispatch([this] { Resize(); });
        else Resize();
    }
}

void TControl::SetAlign(TAlign a) {
    if (a == align_) return;
    align_ = a;
    if (parent_) parent_->Realign();
}

void TControl::SetAnchors(TAnchors a) {
    anchors_ = a;
    RecordAnchorOrigin();
}

void TControl::RecordAnchorOrigin() {
    if (!parent_) return;
    originParentW_ = parent_->ClientWidth();
    originParentH_ = parent_->ClientHeight();
    // In a parent 400 wide, a control at left 300 with width 80 stores a right margin of 20 with
    // akRight, even if akLeft is set too. With neither it stores its centre, 340, to be read
    // against originParentW_. With akLeft alone anchorX_ is not used for a new value.
    if (anchors_ & akRight) anchorX_ = originParentW_ - (left_ + width_);
    else if (!(anchors_ & akLeft)) anchorX_ = left_ + width_ / 2;
    if (anchors_ & akBottom) anchorY_ = originParentH_ - (top_ + height_);
    else if (!(anchors_ & akTop)) anchorY_ = top_ + height_ / 2;
}

void TControl::SetVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    VisibleChanged();
}

void TControl::VisibleChanged() {
    if (!parent_) return;
    widget_->setVisible(visible_);
    if (!visible_) parent_->InvalidateRect(BoundsRect());
    parent_->Realign();
}

namespace {
// Whether Space on `w`, focused, would do nothing by itself. The items of a radio group are
// widgets of their own: the selected item is inert, another would select itself.
bool InertOnSpace(QWidget* w) {
    // A radio item has no TControl of its own, so it is judged by its checked state.
    if (auto* item = qobject_cast<QRadioButton*>(w); item && !ControlOf(w)) return item->isChecked();
    const TControl* c = ControlOf(w);
    return c && !c->ActsOnSpace();
}

// The widget the focus goes to when `leaving` (which holds the focus at `from`) is disabled,
// or null for none: see TControl::SetEnabled.
QWidget* FocusAfterDisabling(QWidget* leaving, QWidget* from) {
    QWidget* window = leaving->window();
    // Goes once round Qt's circular focus chain and returns the first widget that passes; Tab
    // stops that would act on Space are passed over.
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if (w == leaving || leaving->isAncestorOf(w) || w->window() != window) continue;
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(window)) continue;
        // A widget with a proxy hands its focus to another widget, so it is not a target itself.
        if (w->focusProxy()) continue;
        if (InertOnSpace(w)) return w;
    }
    return nullptr;
}
}  // namespace

void TControl::SetEnabled(bool e) {
    QWidget* focus = QApplication::focusWidget();
    // Must run before the widget is disabled below, because Qt moves the focus at that moment.
    if (!e && enabled_ && focus && (focus == widget_ || widget_->isAncestorOf(focus))) {
        // Qt would move the focus to the next control in its chain, whatever it does on Space.
        if (QWidget* next = FocusAfterDisabling(widget_, focus)) next->setFocus(Qt::OtherFocusReason);
        else if (QWidget* window = widget_->window()) {
            focus->clearFocus();
            window->setFocus(Qt::OtherFocusReason);
        }
    }
    enabled_ = e;
    widget_->setEnabled(e);
}

void TControl::SetColor(TColor c) {
    parentColor_ = false;
    if (c == color_) return;
    color_ = c;
    ColorChanged();
}

void TControl::SetParentColor(bool p) {
    parentColor_ = p;
    if (p) ApplyParentColor();
}

void TControl::ApplyParentColor() {
    // The comparison ends the cascade at a child that already has the colour.
    if (parentColor_ && parent_ && parent_->color_ != color_) {
        color_ = parent_->color_;
        ColorChanged();
    }
}

// Reaches grandchildren through each child's own ColorChanged; a child with ParentColor off stops
// it for its branch.
void TControl::ColorChanged() {
    ApplyWidgetPalette();
    Invalidate();
    if (auto* wc = dynamic_cast<TWinControl*>(this))
        for (TControl* child : wc->controls_) child->ApplyParentColor();
}

void TControl::SetFont(const TFont& f) {
    parentFont_ = false;
    if (f == font_) return;
    font_ = f;
    FontChanged();
}

void TControl::SetParentFont(bool p) {
    parentFont_ = p;
    if (p) ApplyParentFont();
}

void TControl::ApplyParentFont() {
    if (parentFont_ && parent_ && !(parent_->font_ == font_)) {
        font_ = parent_->font_;
        FontChanged();
    }
}

// The canvas font is reset to the control's font here, and the palette is rebuilt because the text
// colour comes from the font.
void TControl::FontChanged() {
    widget_->setFont(ToQFont(font_));
    if (screen_) screen_->Canvas().Font.Assign(font_);
    ApplyWidgetPalette();
    if (auto* wc = dynamic_cast<TWinControl*>(this))
        for (TControl* child : wc->controls_) child->ApplyParentFont();
}

void TControl::ApplyWidgetPalette() {
    QPalette pal = widget_->palette();
    pal.setColor(QPalette::Window, ToQColor(color_));
    // Text in the font's colour while the control is enabled; a disabled control's text
    // (its own and its Qt-drawn parts, such as radio items) in the desktop's grey text colour.
    const QColor text = ToQColor(font_.Color()), grey = ToQColor(clGrayText);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText}) {
        pal.setColor(QPalette::Active, role, text);
        pal.setColor(QPalette::Inactive, role, text);
        pal.setColor(QPalette::Disabled, role, grey);
    }
    pal.setColor(QPalette::Disabled, QPalette::Text, grey);
    widget_->setPalette(pal);
}

void TControl::PlaceInTabOrderAfter(const TControl* before) { QWidget::setTabOrder(before->widget_, widget_); }

void TControl::SetAccessibleName(const std::string& name) { widget_->setAccessibleName(QString::fromStdString(name)); }

void TControl::SetAccessibleDescription(const std::string& description) {
    widget_->setAccessibleDescription(QString::fromStdString(description));
}

void TControl::SetCaption(const std::string& c) {
    if (c == caption_) return;
    caption_ = c;
    CaptionChanged();
}

void TControl::Invalidate() {
    if (screen_) TScreen::Instance().InvalidateAll(*screen_);
    else widget_->update();
}

void TControl::InvalidateRect(const TRect& r) {
    // An empty rectangle is normal, such as the old bounds of a control not yet sized.
    if (IsRectEmpty(r)) return;
    if (screen_) TScreen::Instance().Invalidate(*screen_, ToQRect(r));
    else widget_->update(ToQRect(r));
}

void TControl::Repaint() {
    Invalidate();
    widget_->repaint();
}

// Needs a control created with a canvas, as screen_ is used unchecked.
void TControl::PaintControl(const TRect& clip) { FillCanvasSurface(screen_->Canvas(), clip, color_); }

// Interned because the joined string is a temporary, while the caller gets a bare pointer.
const char* TControl::PaintName() const { return TCanvasRecorder::Intern(Name() + ".Paint"); }

namespace {
TShiftState HeldState(TMouseButton b) { return b == mbLeft ? ssLeft : b == mbRight ? ssRight : ssMiddle; }
}  // namespace

// The press reports its button as held and the release reports none. A right click from the
// keyboard thus gives MouseDown with ssRight, then MouseUp with 0, and no Click. The lambdas
// capture by reference, so they rely on being run before Dispatch returns.
void TControl::KeyboardClick(TMouseButton button, int x, int y) {
    Application->Dispatch([&] { MouseDown(button, HeldState(button), x, y); });
    if (button == mbLeft && clickOnRelease_) Application->Dispatch([&] { Click(); });
    Application->Dispatch([&] { MouseUp(button, 0, x, y); });
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}
void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}
// An override chooses its order by where it calls this: TColorGrid calls it before selecting, so
// the program's handler runs first.
void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}
void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}
void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}
void TControl::Resize() {
    if (OnResize) OnResize(this);
}
