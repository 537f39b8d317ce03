/*
 * Keeps a list of child controls and places them when the client size changes or a child leaves.
 * ClientResized first moves the unaligned children by their anchors, then Realign deals the area
 * out to the visible aligned ones. List order decides which of several children with the same
 * alignment is placed first.
 */
#include "platform/forms/WinControl.h"
#include <algorithm>
#include "platform/forms/qt/Bridge.h"

namespace {
// a * b / c rounded to the nearest integer (c > 0).
int MulDiv(int a, int b, int c) {
    // The product is widened so that it cannot overflow int. Half of c is added away from zero: 5
    // * 1 / 2 gives 3, and -5 * 1 / 2 gives -3.
    const long long n = static_cast<long long>(a) * b;
    return static_cast<int>(n >= 0 ? (n + c / 2) / c : (n - c / 2) / c);
}
}  // namespace

TWinControl::TWinControl(TComponent* owner, QWidget* widget, bool hasCanvas)
    : TControl(owner, widget, hasCanvas) {}

TWinControl::~TWinControl() {
    // Set first, so that a child leaving the list no longer triggers Realign on a control being
    // torn down.
    destroying_ = true;
    DestroyComponents();
    // Children owned elsewhere keep their widgets: take them off this one before Qt would
    // delete them with it.
    while (!controls_.empty()) controls_.back()->SetParent(nullptr);
}

void TWinControl::InsertControl(TControl* c) { controls_.push_back(c); }

void TWinControl::RemoveControl(TControl* c) {
    controls_.erase(std::remove(controls_.begin(), controls_.end(), c), controls_.end());
    if (!destroying_) Realign();
}

void TWinControl::Realign() {
    TRect r = AlignRect();
    // Top and bottom children take the full width before left and right ones get the height that
    // remains: in a 200 by 100 area, an alTop child 20 high leaves an alLeft child 80.
    for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (TControl* c : controls_) {
            if (c->align_ != pass || !c->visible_) continue;
            const int w = std::max(r.Width(), 0), h = std::max(r.Height(), 0);
            switch (pass) {
                case alTop:
                    c->UpdateBounds(r.Left, r.Top, w, c->height_, false);
                    r.Top += c->height_;
                    break;
                case alBottom:
                    c->UpdateBounds(r.Left, r.Bottom - c->height_, w, c->height_, false);
                    r.Bottom -= c->height_;
                    break;
                case alLeft:
                    c->UpdateBounds(r.Left, r.Top, c->width_, h, false);
                    r.Left += c->width_;
                    break;
                case alRight:
                    c->UpdateBounds(r.Right - c->width_, r.Top, c->width_, h, false);
                    r.Right -= c->width_;
                    break;
                case alClient:
                    c->UpdateBounds(r.Left, r.Top, w, h, false);
                    break;
                case alNone:
                    break;
            }
        }
    }
}

void TWinControl::ClientResized() {
    const int W = ClientWidth(), H = ClientHeight();
    for (TControl* c : controls_) {
        if (c->align_ != alNone) continue;
        int l = c->left_, t = c->top_, w = c->width_, h = c->height_;
        const TAnchors a = c->anchors_;
        // With the right side anchored, anchorX_ is the gap to the parent's right edge. With
        // neither side it is the child's centre at parent width originParentW_: centre 50 of 200
        // becomes 75 at width 300, so a child 20 wide goes to 65.
        if ((a & akLeft) && (a & akRight)) w = W - c->anchorX_ - l;
        else if (a & akRight) l = W - c->anchorX_ - w;
        else if (!(a & akLeft) && c->originParentW_ > 0) l = MulDiv(c->anchorX_, W, c->originParentW_) - w / 2;
        if ((a & akTop) && (a & akBottom)) h = H - c->anchorY_ - t;
        else if (a & akBottom) t = H - c->anchorY_ - h;
        else if (!(a & akTop) && c->originParentH_ > 0) t = MulDiv(c->anchorY_, H, c->originParentH_) - h / 2;
        c->UpdateBounds(l, t, w, h, false);
    }
    Realign();
}

void TWinControl::SetFocus() { Widget()->setFocus(Qt::OtherFocusReason); }

bool TWinControl::Focused() const { return Widget()->hasFocus(); }

void TWinControl::SetTabStop(bool t) {
    tabStop_ = t;
    Widget()->setFocusPolicy(t ? Qt::StrongFocus : Qt::ClickFocus);
}

// A handler may set key to 0, which WindowEvent reports as handled for a form with key preview.
void TWinControl::KeyDown(WORD& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(WORD& key, TShiftState shift) {
    if (OnKeyUp) OnKeyUp(this, key, shift);
}
