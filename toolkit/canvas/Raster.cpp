/*
 * Paints horizontal spans of a surface row in a solid pixel, an eight-by-eight hatch or a tiled
 * bitmap. The BrushPainter constructor settles the kind of paint once, and Span then picks the row
 * loop for it. The mode is a template argument of those loops, so it is chosen once a span, not
 * once a pixel.
 */
#include "toolkit/canvas/internal/Raster.h"
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/BrushStyles.h"

namespace raster {

// One set of counts a thread; initial-exec reaches it without a call to the thread-local lookup.
thread_local WorkCounts Work __attribute__((tls_model("initial-exec")));

void SolidSpan(TSurface& s, int y, int x0, int x1, uint32_t px, TPenMode m) {
    ++Work.spans;
    uint32_t* row = s.ScanLine(y);
    switch (m) {
        case pmCopy: SpanOp<pmCopy>(row, x0, x1, px); break;
        case pmXor: SpanOp<pmXor>(row, x0, x1, px); break;
        case pmNot: SpanOp<pmNot>(row, x0, x1, px); break;
        case pmNop: break;
    }
}

namespace {

template <TPenMode M>
void PatternSpan(uint32_t* row, int x0, int x1, const uint32_t* tile, int tileW) {
    // Tiles are anchored at x = 0, so neighbouring spans join: x0 = 10 with tileW = 8 starts at
    // tile[2]. A negative x0 would index before the tile.
    int tx = x0 % tileW;
    for (int x = x0; x < x1; ++x) {
        PixelOp<M>(row[x], tile[tx]);
        if (++tx == tileW) tx = 0;
    }
}

template <TPenMode M>
void HatchSpan(uint32_t* row, int x0, int x1, uint8_t bits, uint32_t px) {
    // The lowest bit is the leftmost pixel: bits 0x05 paint x = 0, 2, 8, 10; clear bits leave
    // pixels untouched.
    for (int x = x0; x < x1; ++x)
        if ((bits >> (x & 7)) & 1) PixelOp<M>(row[x], px);
}

}  // namespace

BrushPainter::BrushPainter(TCanvas& c, TPenMode mode) : s_(*c.Surface()), mode_(mode) {
    const TBitmap* pattern = c.Brush.Bitmap();
    // Only the pointer is kept, so the bitmap must outlive the painter.
    if (pattern && !pattern->Empty()) {
        kind_ = Kind::Pattern;
        pattern_ = pattern;
    } else {
        const TBrushStyleRecord* style = BrushStyleRecord(c.Brush.Style());
        const TBrushStyleRecord::Paints paints = style ? style->paints : TBrushStyleRecord::Nothing;
        kind_ = paints == TBrushStyleRecord::Solid ? Kind::Solid
                : paints == TBrushStyleRecord::Hatch ? Kind::Hatch
                                                     : Kind::None;
        px_ = DrawPixel(c.Brush.Color());
        if (kind_ == Kind::Hatch) std::copy(style->tile, style->tile + 8, hatch_);
    }
    // Must come last, overriding any kind: Span takes every mode but copy and xor for pmNot.
    if (mode_ == pmNop) kind_ = Kind::None;
}

void BrushPainter::Span(int y, int x0, int x1) const {
    if (kind_ == Kind::Solid) {
        SolidSpan(s_, y, x0, x1, px_, mode_);  // counts the span
        return;
    }
    ++Work.spans;
    uint32_t* row = s_.ScanLine(y);
    switch (kind_) {
        case Kind::None: return;
        case Kind::Solid: return;
        case Kind::Hatch: {
            const uint8_t bits = hatch_[y & 7];
            if (!bits) return;
            if (mode_ == pmCopy) HatchSpan<pmCopy>(row, x0, x1, bits, px_);
            else if (mode_ == pmXor) HatchSpan<pmXor>(row, x0, x1, bits, px_);
            else HatchSpan<pmNot>(row, x0, x1, bits, px_);
            return;
        }
        case Kind::Pattern: {
            const int h = pattern_->Height(), w = pattern_->Width();
            const uint32_t* tile = pattern_->ScanLine(y % h);
            if (mode_ == pmCopy) PatternSpan<pmCopy>(row, x0, x1, tile, w);
            else if (mode_ == pmXor) PatternSpan<pmXor>(row, x0, x1, tile, w);
            else PatternSpan<pmNot>(row, x0, x1, tile, w);
            return;
        }
    }
}

}  // namespace raster
