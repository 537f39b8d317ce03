// The brush: colour, style and optional pattern bitmap used to fill figures.
#pragma once
#include "toolkit/canvas/Types.h"

class TBitmap;

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

// The brush rules: setting the colour or the style drops a pattern bitmap; the style bsClear
// turns the colour white; a colour set on a clear brush makes it solid; setting or clearing a
// pattern makes the brush solid white. The pattern bitmap is referred to, never owned: the
// owner clears it from the brush before freeing the bitmap.
class TBrush {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor c) {
        bitmap_ = nullptr;
        color_ = c;
        if (style_ == bsClear) style_ = bsSolid;
    }
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle s) {
        bitmap_ = nullptr;
        style_ = s;
        if (s == bsClear) color_ = clWhite;
    }
    const TBitmap* Bitmap() const { return bitmap_; }
    void SetBitmap(const TBitmap* b) {
        bitmap_ = b;
        color_ = clWhite;
        style_ = bsSolid;
    }
    // Copies colour, style and pattern bitmap.
    void Assign(const TBrush& other) { *this = other; }

private:
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
    const TBitmap* bitmap_ = nullptr;
};
