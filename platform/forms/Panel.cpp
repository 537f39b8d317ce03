#include "platform/forms/Panel.h"
#include "platform/forms/qt/Bridge.h"

TPanel::TPanel(TComponent* owner) : TWinControl(owner, new TCanvasWidget, true) {
    SetBounds(0, 0, 185, 41);
}

void TPanel::SetBevelOuter(TPanelBevel b) { bevelOuter_ = b; BevelsChanged(); }
void TPanel::SetBevelInner(TPanelBevel b) { bevelInner_ = b; BevelsChanged(); }
void TPanel::SetBevelWidth(int w) { bevelWidth_ = std::max(w, 1); BevelsChanged(); }
void TPanel::SetBorderWidth(int w) { borderWidth_ = std::max(w, 0); BevelsChanged(); }

void TPanel::BevelsChanged() {
    Invalidate();
    Realign();
}

TRect TPanel::AlignRect() const {
    int inset = borderWidth_;
    if (bevelOuter_ != bvNone) inset += bevelWidth_;
    if (bevelInner_ != bvNone) inset += bevelWidth_;
    TRect r = ClientRect();
    return {r.Left + inset, r.Top + inset, r.Right - inset, r.Bottom - inset};
}

namespace {
// `width` rings inside r, shrinking r: each ring's top and left edges in `topLeft`, its right
// and bottom edges in `bottomRight`; the top-right and bottom-left corner pixels belong to
// the bottom-right colour.
//
//   T T T B
//   T . . B
//   B B B B
// Only pixels inside `clip` change.
void Frame3D(TCanvas& s, const TRect& clip, TRect& r, TColor topLeft, TColor bottomRight, int width) {
    auto fill = [&](const TRect& part, TColor colour) { FillCanvasSurface(s, IntersectRect(part, clip), colour); };
    for (int i = 0; i < width && !IsRectEmpty(r); ++i) {
        const int right = r.Right - 1, bottom = r.Bottom - 1;
        fill({r.Left, r.Top, right, r.Top + 1}, topLeft);
        fill({r.Left, r.Top, r.Left + 1, bottom}, topLeft);
        fill({right, r.Top, right + 1, bottom}, bottomRight);
        fill({r.Left, bottom, right + 1, bottom + 1}, bottomRight);
        r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    }
}

void Bevel(TCanvas& s, const TRect& clip, TRect& r, TPanelBevel b, int width) {
    if (b == bvNone) return;
    const TColor light = clBtnHighlight, dark = clBtnShadow;
    if (b == bvRaised) Frame3D(s, clip, r, light, dark, width);
    else Frame3D(s, clip, r, dark, light, width);
}
}  // namespace

void TPanel::PaintControl(const TRect& clip) {
    TCanvas& c = *Canvas();
    TRect r = ClientRect();
    Bevel(c, clip, r, bevelOuter_, bevelWidth_);
    // The border between the bevels is face: fill inside the outer bevel, then bevel again.
    FillCanvasSurface(c, IntersectRect(r, clip), Color());
    r = {r.Left + borderWidth_, r.Top + borderWidth_, r.Right - borderWidth_, r.Bottom - borderWidth_};
    Bevel(c, clip, r, bevelInner_, bevelWidth_);
    if (!Caption().empty()) {
        // The caption centred in the area inside the bevels, on the face.
        const TBrush brush = c.Brush;
        c.Brush.SetStyle(bsClear);
        c.Font.Assign(Font());
        const TSize size = c.TextExtent(Caption());
        c.TextOut(r.Left + (r.Width() - size.cx) / 2, r.Top + (r.Height() - size.cy) / 2, Caption());
        c.Brush.Assign(brush);
    }
}
