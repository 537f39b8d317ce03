/*
 * Draws one of six figures with a pen and brush the shape owns. Each setter of TShapeBrush and
 * TShapePen changes the base object first and then calls StyleChanged, which invalidates the
 * shape. Paint later copies both to the canvas, works out the figure's box and runs OnPaint last,
 * over the finished figure.
 */
#include "platform/forms/Shape.h"
#include <algorithm>

void TShapeBrush::SetColor(TColor c) { TBrush::SetColor(c); owner_->StyleChanged(); }
void TShapeBrush::SetStyle(TBrushStyle s) { TBrush::SetStyle(s); owner_->StyleChanged(); }
void TShapeBrush::SetBitmap(const TBitmap* b) { TBrush::SetBitmap(b); owner_->StyleChanged(); }
void TShapeBrush::Assign(const TBrush& other) { TBrush::Assign(other); owner_->StyleChanged(); }

void TShapePen::SetColor(TColor c) { TPen::SetColor(c); owner_->StyleChanged(); }
void TShapePen::SetWidth(int w) { TPen::SetWidth(w); owner_->StyleChanged(); }
void TShapePen::SetStyle(TPenStyle s) { TPen::SetStyle(s); owner_->StyleChanged(); }
void TShapePen::SetMode(TPenMode m) { TPen::SetMode(m); owner_->StyleChanged(); }
void TShapePen::Assign(const TPen& other) { TPen::Assign(other); owner_->StyleChanged(); }

TShape::TShape(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 65, 65); }

void TShape::SetShape(TShapeType s) {
    if (s == shape_) return;
    shape_ = s;
    Invalidate();
}

void TShape::Paint() {
    TCanvas& c = *Canvas();
    c.Pen.Assign(pen_);
    c.Brush.Assign(brush_);
    // The figure's outline runs along the middle of the pen, so a wide pen stays inside the
    // control: a pen of width 1 outlines the whole client rectangle.
    const int pw = std::max(pen_.Width(), 0);
    // In a control 65 wide, a pen of 3 gives x = 1 and w = 63, so the stroke covers pixels 0 to 2
    // and 62 to 64.
    int x = pw / 2, y = pw / 2;
    int w = Width() - pw + 1, h = Height() - pw + 1;
    // Width 0 would make the box one pixel too large; this gives it the same box as width 1.
    if (pw == 0) {
        --w;
        --h;
    }
    if (shape_ == stSquare || shape_ == stRoundSquare || shape_ == stCircle) {
        // The largest square centred in the control.
        if (w < h) {
            // A box 60 by 100 moves down 20 and becomes 60 by 60.
            y += (h - w) / 2;
            h = w;
        } else {
            x += (w - h) / 2;
            w = h;
        }
    }
    switch (shape_) {
        case stRectangle:
        case stSquare:
            c.Rectangle(x, y, x + w, y + h);
            break;
        case stRoundRect:
        case stRoundSquare: {
            const int corner = std::min(w, h) / 4;
            c.RoundRect(x, y, x + w, y + h, corner, corner);
            break;
        }
        case stEllipse:
        case stCircle:
            c.Ellipse(x, y, x + w, y + h);
            break;
    }
    // The canvas still holds the shape's pen and brush here, so a handler starts with them.
    if (OnPaint) OnPaint(this);
}
