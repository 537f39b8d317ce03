// The brush: colour, style and optional pattern bitmap used to fill figures.
#pragma once
#include <memory>
#include "toolkit/canvas/CallLink.h"
#include "toolkit/canvas/Types.h"

class TBitmap;

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

// The brush rules: setting the colour or the style drops a pattern bitmap; the style bsClear
// turns the colour white; a colour set on a clear brush makes it solid; setting or clearing a
// pattern makes the brush solid white. The pattern bitmap is referred to, never owned, and
// the reference ends with the bitmap: once the bitmap is freed, the brush (and every copy of
// it) has no pattern, so it can never fill from freed pixels.
class TBrush {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor c) {
        if (link_.recorder) [[unlikely]] RecordProperty(link_, "Brush.Color", TCallArgKind::Colour, c);
        bitmap_.reset();
        color_ = c;
        if (style_ == bsClear) style_ = bsSolid;
    }
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle s) {
        if (link_.recorder) [[unlikely]] RecordProperty(link_, "Brush.Style", TCallArgKind::BrushStyle, s);
        bitmap_.reset();
        style_ = s;
        if (s == bsClear) color_ = clWhite;
    }
    // The pattern, or null when there is none or its bitmap has been freed.
    const TBitmap* Bitmap() const { return bitmap_.lock().get(); }
    void SetBitmap(const TBitmap* b);
    // Copies colour, style and pattern bitmap. A watched canvas records the properties that
    // change, in the order that gives the same brush by the rules above.
    void Assign(const TBrush& other) {
        if (link_.recorder) [[unlikely]] {
            const TBitmap* pattern = Bitmap();
            if (const TBitmap* theirs = other.Bitmap()) {
                if (theirs != pattern) SetBitmap(theirs);
            } else if (other.style_ != style_ || other.color_ != color_ || pattern) {
                if (other.style_ != style_ || pattern) SetStyle(other.style_);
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
    std::weak_ptr<const TBitmap> bitmap_;
};
