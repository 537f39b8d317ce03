#include "platform/forms/Label.h"
#include "toolkit/canvas/Text.h"
#include "platform/forms/WinControl.h"
#include "platform/forms/qt/Bridge.h"

namespace {
// Mapped case by case, since here 1 means right and 2 centre, the reverse of the usual DT_ codes.
unsigned FormatOf(TAlignment a) {
    switch (a) {
        case taCenter: return DT_CENTER;
        case taRightJustify: return DT_RIGHT;
        case taLeftJustify: break;
    }
    return DT_LEFT;
}
}  // namespace

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 65, 17);
    AdjustSize();
}

void TLabel::SetAutoSize(bool a) {
    if (a == autoSize_) return;
    autoSize_ = a;
    AdjustSize();
}

void TLabel::SetAlignment(TAlignment a) {
    if (a == alignment_) return;
    alignment_ = a;
    Invalidate();
}

void TLabel::SetTransparent(bool t) {
    if (t == transparent_) return;
    transparent_ = t;
    Invalidate();
}

void TLabel::CaptionChanged() {
    AdjustSize();
    Invalidate();
}

void TLabel::FontChanged() {
    TGraphicControl::FontChanged();
    AdjustSize();
    Invalidate();
}

void TLabel::AdjustSize() {
    if (!autoSize_) return;
    TCanvas& c = *Canvas();
    c.Font.Assign(Font());
    TRect r{};
    // An empty caption still keeps the height of one line.
    if (Caption().empty()) r.Bottom = c.TextHeight(" ");
    else DrawText(c, Caption(), r, DT_CALCRECT | FormatOf(alignment_));
    // The top-left corner stays, so a longer caption grows to the right whatever the alignment.
    SetBounds(Left(), Top(), r.Width(), r.Height());
}

void TLabel::PaintControl(const TRect& clip) {
    const TColor under = transparent_ && Parent() ? Parent()->Color() : Color();
    FillSurfaceRect(*Canvas()->Surface(), clip, PixelOf(ColorToRGB(under)));
    Paint();
}

void TLabel::Paint() {
    TCanvas& c = *Canvas();
    c.Font.Assign(Font());
    if (!Enabled()) c.Font.SetColor(clGrayText);
    c.Brush.SetStyle(bsClear);
    TRect r = ClientRect();
    DrawText(c, Caption(), r, FormatOf(alignment_));
    if (Focused()) c.DrawFocusRect(ClientRect());
}
