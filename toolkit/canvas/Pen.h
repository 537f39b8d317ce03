// The pen: colour, width, style and raster mode used for lines and outlines.
#pragma once
#include "toolkit/canvas/CallLink.h"
#include "toolkit/canvas/Types.h"

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

// How a drawn pixel combines with the pixel already there.
enum TPenMode { pmCopy, pmXor, pmNot, pmNop };

class TPen {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor c) {
        if (link_.recorder) [[unlikely]] RecordProperty(link_, "Pen.Color", TCallArgKind::Colour, c);
        color_ = c;
    }
    int Width() const { return width_; }
    // Widths below 1 draw one pixel wide; the value is kept as given.
    void SetWidth(int w) {
        if (link_.recorder) [[unlikely]] RecordProperty(link_, "Pen.Width", TCallArgKind::Int, w);
        width_ = w;
    }
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle s) {
        if (link_.recorder) [[unlikely]] RecordProperty(link_, "Pen.Style", TCallArgKind::PenStyle, s);
        style_ = s;
    }
    TPenMode Mode() const { return mode_; }
    void SetMode(TPenMode m) {
        if (link_.recorder) [[unlikely]] RecordProperty(link_, "Pen.Mode", TCallArgKind::PenMode, m);
        mode_ = m;
    }
    // Copies colour, width, style and mode. A watched canvas records the properties that change.
    void Assign(const TPen& other) {
        if (link_.recorder) [[unlikely]] {
            if (other.color_ != color_) SetColor(other.color_);
            if (other.width_ != width_) SetWidth(other.width_);
            if (other.style_ != style_) SetStyle(other.style_);
            if (other.mode_ != mode_) SetMode(other.mode_);
        }
        *this = other;
    }

    // Set by the canvas that holds the pen while a recorder watches it.
    TCallLink& CallLink() { return link_; }

private:
    TCallLink link_;
    TColor color_ = clBlack;
    int width_ = 1;
    TPenStyle style_ = psSolid;
    TPenMode mode_ = pmCopy;
};
