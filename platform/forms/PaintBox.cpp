/*
 * Draws nothing of its own: a paint readies the canvas, then leaves the picture to OnPaint.
 */
#include "platform/forms/PaintBox.h"

TPaintBox::TPaintBox(TComponent* owner) : TGraphicControl(owner) {
    captureMouse_ = true;
    SetBounds(0, 0, 105, 105);
}

void TPaintBox::Paint() {
    TCanvas* c = Canvas();
    c->Font.Assign(Font());
    c->Brush.SetColor(Color());
    if (OnPaint) OnPaint(this);
}
