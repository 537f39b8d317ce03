// Pen stroking shared by lines and outlines (internal to the canvas).
#pragma once
#include "Canvas.h"

namespace raster {

// Plots one-pixel pen pixels in order along a path, applying the pen's dash pattern (which
// runs on from pixel to pixel across calls) and drawing the gaps in the brush colour when the
// background is opaque; clear pens plot nothing. Clipped to the canvas.
class PenPlotter {
public:
    explicit PenPlotter(TCanvas& c);
    void Plot(int x, int y);
private:
    TCanvas& c_;
    TRect clip_;
    uint32_t on_, off_;
    bool drawGaps_, visible_;
    const unsigned char* pattern_;  // run lengths: on, off, on, off ... ; 0 ends
    int patternIndex_ = 0, runLeft_ = 0;
};

// Strokes a path with the canvas's pen. Width 1 (or less) walks the pixels with the dash
// pattern, leaving out the last point unless `closed`; wider pens draw solid with round caps
// and joins, as one span set so that each pixel is painted once.
void StrokePath(TCanvas& c, const TPoint* points, int count, bool closed);

}  // namespace raster
