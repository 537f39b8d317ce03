// The brush: colour, style and optional pattern bitmap used to fill figures.
#pragma once
#include "toolkit/canvas/CallLink.h"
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
        if (link_.recorder) [[unlikely]] RecordProperty(link_, "Brush.Color", TCallArgKind::Colour, c);
        bitmap_ = nullptr;
        color_ = c;
        if (style_ == bsClear) style_ = bsSolid;
    }
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle s) {
        if (link_.recorder) [[unlikely]] RecordProperty(link_, "Brush.Style", TCallArgKind::BrushStyle, s);
        bitmap_ = nullptr;
        style_ = s;
        if (s == bsClear) color_ = clWhite;
    }
    const TBitmap* Bitmap() const { return bitmap_; }
    void SetBitmap(const TBitmap* b) {
        if (link_.recorder) [[unlikely]] RecordProperty(link_, "Brush.Bitmap", b);
        bitmap_ = b;
        color_ = clWhite;
        style_ = bsSolid;
    }
    // Copies colour, style and pattern bitmap. A watched canvas records the properties that
    // change, in the order that gives the same brush by the rules above.
    void Assign(const TBrush& other) {
        if (link_.recorder) [[unlikely]] {
            if (other.bitmap_) {
                if (other.bitmap_ != bitmap_) SetBitmap(other.bitmap_);
            } else if (other.style_ != style_ || other.color_ != color_ || bitmap_) {
                if (other.style_ != style_ || bitmap_) SetStyle(other.style_);
                if (other.color_ != color_ && other.style_ != bsClear) SetColor(other.color_);
            }
        }
        *this = other;
    }

    // Set by the canvas that holds the brush while a recorder watches it.
    TCallLink& CallLink() { return link_; }

private:
    TCallLink link_;
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
    const TBitmap* bitmap_ = nullptr;
};
