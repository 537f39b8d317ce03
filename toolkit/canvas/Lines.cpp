// LineTo and Polyline: pen strokes reported to the canvas as one change each.
#include "toolkit/canvas/Canvas.h"
#include "toolkit/canvas/internal/Stroke.h"

// What changed is reported as bands of rows along the path, and only gathered when someone
// listens.
void TCanvas::LineTo(int x, int y) {
    if (recorder_) [[unlikely]] recorder_->Call(*this, "LineTo", x, y);
    const TPoint from = PenPos;
    PenPos = {x, y};
    // Unwatched (most lines a program draws): no bands to set up and let go of.
    if (!ReportsChanges()) {
        raster::StrokeSegment(*this, from, {x, y});
        return;
    }
    raster::ChangeBands bands;
    const TRect changed = raster::StrokeSegment(*this, from, {x, y}, &bands);
    if (!IsRectEmpty(changed)) Changed(bands.TakeRegion());
}

void TCanvas::Polyline(const TPoint* points, int lastIndex) {
    if (recorder_) [[unlikely]] recorder_->Call(*this, "Polyline", TCallPoints{points, lastIndex + 1});
    if (!points || lastIndex < 1) return;
    raster::ChangeBands bands;
    const TRect changed = raster::StrokePath(*this, points, lastIndex + 1, false, ReportsChanges() ? &bands : nullptr);
    if (!IsRectEmpty(changed) && ReportsChanges()) Changed(bands.TakeRegion());
}
