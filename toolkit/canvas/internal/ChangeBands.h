// Gathering what an operation touched into a change region (internal to the canvas).
#pragma once
#include <cstdint>
#include <vector>
#include "toolkit/canvas/ChangeRegion.h"
#include "toolkit/canvas/internal/LineMath.h"

namespace raster {

// Collects the pixels an operation touched, as row spans, boxes or one-pixel segments, and
// makes the change region of them. Rows are grouped in bands of kBandRows (aligned to the
// surface's top); in each band the touched column ranges are kept apart where they lie more
// than kJoinGap columns apart, and each range becomes one rectangle from the band's first row
// it touches to its last. A range the band below continues with the same columns, row after
// row, extends the same rectangle (the sides of a frame are two tall rectangles).
//
//   band 0   ..####....##..    a diagonal and a vertical line: one rectangle per band
//   band 0   ...###....##..    for the diagonal, one tall one for the vertical line
//   band 1   .....###..##..
class ChangeBands {
public:
    static constexpr int kBandShift = 3;
    static constexpr int kBandRows = 1 << kBandShift;
    static constexpr int kJoinGap = 4;

    bool Empty() const { return pieces_.empty(); }
    void AddSpan(int32_t y, int32_t x0, int32_t x1);
    // The box [x0, x1) x [y0, y1), split at the band boundaries it crosses.
    void AddBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    // The pixels k in [ks, ke) (ks < ke) of the one-pixel segment walked by `w` from
    // (c0, m0) along the major axis (x when xMajor) in direction sMajor, the minor one in
    // direction sMinor: in each band the pixels of the segment there, as one box.
    void AddSegment(const MajorWalk& w, bool xMajor, int64_t c0, int64_t m0, int sMajor, int sMinor,
                    int64_t ks, int64_t ke);
    // The region of everything added (which is then forgotten).
    TChangeRegion TakeRegion();

private:
    struct Piece {
        int32_t band, x0, x1, y0, y1;  // columns [x0, x1), rows [y0, y1) within the band
    };
    void Add(int32_t band, int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
        if (pieces_.capacity() == 0) pieces_.reserve(64);
        pieces_.push_back({band, x0, x1, y0, y1});
    }
    void SortPieces();
    std::vector<Piece> pieces_;
};

// A painter that also adds every span it paints to `bands`, when there are bands.
template <class Painter>
struct BandedPainter {
    const Painter& painter;
    ChangeBands* bands;
    void Span(int y, int x0, int x1) const {
        painter.Span(y, x0, x1);
        if (bands) bands->AddSpan(y, x0, x1);
    }
};

}  // namespace raster
