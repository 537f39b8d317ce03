// LineTo and Polyline: pen strokes reported to the canvas as one change each.
#include "toolkit/canvas/Canvas.h"
#include "toolkit/canvas/internal/Stroke.h"

void TCanvas::LineTo(int x, int y) {
    if (recorder_) [[unlikely]] recorder_->Call(*this, "LineTo", x, y);
    const TPoint points[2] = {PenPos, {x, y}};
    const TRect changed = raster::StrokePath(*this, points, 2, false);
    PenPos = {x, y};
    if (!IsRectEmpty(changed)) Changed(changed);
}

void TCanvas::Polyline(const TPoint* points, int lastIndex) {
    if (recorder_) [[unlikely]] recorder_->Call(*this, "Polyline", TCallPoints{points, lastIndex + 1});
    if (!points || lastIndex < 1) return;
    const TRect changed = raster::StrokePath(*this, points, lastIndex + 1, false);
    if (!IsRectEmpty(changed)) Changed(changed);
}
