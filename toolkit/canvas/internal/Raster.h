// Span painting shared by the drawing operations (internal to the canvas).
//
// Every primitive clips once, then hands horizontal spans [x0, x1) of one row to a painter
// chosen once for the primitive: the pen painter (one pixel value, a raster mode) or the brush
// painter (solid, hatch or pattern, in the pen's raster mode or in copy mode). The mode is a template
// parameter of the inner loops, never tested per pixel.
#pragma once
#include <algorithm>
#include <cstdint>
#include "toolkit/canvas/Canvas.h"
#include "toolkit/canvas/PixelRuns.h"
#include "toolkit/canvas/Surface.h"

class TBitmap;

namespace raster {

// The pixel value of a colour as drawn (system colours resolved).
inline uint32_t DrawPixel(TColor c) { return PixelOf(ColorToRGB(c)); }

// Writes `px` over [x0, x1) of a row with raster mode M. XOR and NOT leave the fourth byte.
template <TPenMode M>
inline void SpanOp(uint32_t* row, int x0, int x1, uint32_t px) {
    if constexpr (M == pmCopy) {
        FillPixels(row + x0, x1 - x0, px);
    } else if constexpr (M == pmXor) {
        const uint32_t x = px & 0x00FFFFFFu;
        for (int i = x0; i < x1; ++i) row[i] ^= x;
    } else if constexpr (M == pmNot) {
        for (int i = x0; i < x1; ++i) row[i] ^= 0x00FFFFFFu;
    }
}

template <TPenMode M>
inline void PixelOp(uint32_t& d, uint32_t px) {
    if constexpr (M == pmCopy) d = px;
    else if constexpr (M == pmXor) d ^= (px & 0x00FFFFFFu);
    else if constexpr (M == pmNot) d ^= 0x00FFFFFFu;
}

// Fills [x0, x1) of row y (already clipped) with px in mode m.
void SolidSpan(TSurface& s, int y, int x0, int x1, uint32_t px, TPenMode m);

// One pixel value in one raster mode: the pen, the gaps of a styled pen.
class SolidPainter {
public:
    SolidPainter(TSurface& s, uint32_t px, TPenMode m) : s_(s), px_(px), mode_(m) {}
    void Span(int y, int x0, int x1) const { SolidSpan(s_, y, x0, x1, px_, mode_); }
    void Pixel(int x, int y) const { Span(y, x, x + 1); }
private:
    TSurface& s_;
    uint32_t px_;
    TPenMode mode_;
};

// The canvas's brush in a raster mode; hatches and patterns are tiled from the canvas origin.
// The fill of a closed figure takes the pen's mode; the operations that use the brush alone
// (FillRect, FloodFill) copy it, whatever the pen's mode. Spans must be clipped by the caller.
class BrushPainter {
public:
    BrushPainter(TCanvas& c, TPenMode mode);
    // False for a clear brush: nothing to paint.
    bool Visible() const { return kind_ != Kind::None; }
    void Span(int y, int x0, int x1) const;
    // A solid brush drawn in copy mode: every pixel becomes Pixel().
    bool IsPlainCopy() const { return kind_ == Kind::Solid && mode_ == pmCopy; }
    uint32_t Pixel() const { return px_; }
private:
    enum class Kind { None, Solid, Hatch, Pattern };
    TSurface& s_;
    Kind kind_;
    TPenMode mode_;
    uint32_t px_ = 0;
    uint8_t hatch_[8] = {};   // bit x of row y set where the hatch line is
    const TBitmap* pattern_ = nullptr;
};

// The work the painters and the pen walk were given on this thread, for tests that hold a
// primitive to the cost of what it shows: spans painted or dropped by the clip, and pixels the
// one-pixel pen walked. One addition per span or per walked segment; drawing never reads them.
struct WorkCounts {
    uint64_t spans = 0;
    uint64_t walked = 0;
};
extern thread_local WorkCounts Work __attribute__((tls_model("initial-exec")));

// Clips [x0, x1) on row y to `clip` and paints it. Returns nothing; empty spans are skipped.
template <class Painter>
inline void ClippedSpan(const Painter& p, const TRect& clip, int y, int64_t x0, int64_t x1) {
    if (x0 < clip.Left) x0 = clip.Left;
    if (x1 > clip.Right) x1 = clip.Right;
    if (y < clip.Top || y >= clip.Bottom || x0 >= x1) {
        ++Work.spans;
        return;
    }
    p.Span(y, static_cast<int>(x0), static_cast<int>(x1));
}

// Whether the canvas's background is opaque (styled pen gaps, hatch spaces and text cells are
// painted in the brush colour): exactly when the brush style is solid.
inline bool OpaqueBackground(const TCanvas& c) { return c.Brush.Style() == bsSolid; }

}  // namespace raster
