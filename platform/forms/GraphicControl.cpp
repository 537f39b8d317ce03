#include "platform/forms/GraphicControl.h"
#include "platform/forms/WinControl.h"
#include "platform/forms/qt/Bridge.h"

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner, new TCanvasWidget, true) {
    Widget()->setFocusPolicy(Qt::NoFocus);
}

void TGraphicControl::PaintControl(const TRect& clip) {
    // A graphic control has no background of its own: its parent's shows under it.
    const TColor under = Parent() ? Parent()->Color() : Color();
    FillSurfaceRect(*Canvas()->Surface(), clip, PixelOf(ColorToRGB(under)));
    Paint();
}
