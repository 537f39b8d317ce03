// Ellipses, rounded rectangles and arcs.
#include <cstdint>
#include "toolkit/canvas/Canvas.h"
#include "toolkit/canvas/internal/EllipseSpans.h"

namespace {

raster::RoundShape BoxShape(int x1, int y1, int x2, int y2, int64_t rx2, int64_t ry2) {
    const int64_t l = x1 < x2 ? x1 : x2, r = x1 < x2 ? x2 : x1;
    const int64_t t = y1 < y2 ? y1 : y2, b = y1 < y2 ? y2 : y1;
    return raster::RoundShape(l, t, r, b, rx2 < 0 ? r - l : rx2, ry2 < 0 ? b - t : ry2);
}

}  // namespace

// The ellipse inscribed in the box: corners as large as the box.
void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    if (recorder_) [[unlikely]] recorder_->Call(*this, "Ellipse", x1, y1, x2, y2);
    raster::DrawRoundFigure(*this, BoxShape(x1, y1, x2, y2, -1, -1));
}

// Corner sizes below zero count as zero (square corners); sizes beyond the box are cut to it.
void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight) {
    if (recorder_) [[unlikely]] recorder_->Call(*this, "RoundRect", x1, y1, x2, y2, cornerWidth, cornerHeight);
    raster::DrawRoundFigure(*this, BoxShape(x1, y1, x2, y2, cornerWidth < 0 ? 0 : cornerWidth,
                                            cornerHeight < 0 ? 0 : cornerHeight));
}

// The rays are taken from the box's centre to the points as given (box corners and these
// points share one grid), y pointing down on screen, so counterclockwise is as the user sees it.
void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    if (recorder_) [[unlikely]] recorder_->Call(*this, "Arc", x1, y1, x2, y2, x3, y3, x4, y4);
    const raster::RoundShape shape = BoxShape(x1, y1, x2, y2, -1, -1);
    const int64_t cx2 = int64_t(x1) + x2, cy2 = int64_t(y1) + y2;
    const raster::ArcSector sector(2 * int64_t(x3) - cx2, cy2 - 2 * int64_t(y3), 2 * int64_t(x4) - cx2,
                                   cy2 - 2 * int64_t(y4));
    raster::DrawRoundArc(*this, shape, sector);
}
