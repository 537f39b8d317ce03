// The pen: colour, width, style and raster mode used for lines and outlines.
#pragma once
#include "toolkit/canvas/Types.h"

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

// How a drawn pixel combines with the pixel already there.
enum TPenMode { pmCopy, pmXor, pmNot, pmNop };

class TPen {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor c) { color_ = c; }
    int Width() const { return width_; }
    // Widths below 1 draw one pixel wide; the value is kept as given.
    void SetWidth(int w) { width_ = w; }
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle s) { style_ = s; }
    TPenMode Mode() const { return mode_; }
    void SetMode(TPenMode m) { mode_ = m; }
    // Copies colour, width, style and mode.
    void Assign(const TPen& other) { *this = other; }

private:
    TColor color_ = clBlack;
    int width_ = 1;
    TPenStyle style_ = psSolid;
    TPenMode mode_ = pmCopy;
};
