// Gathering what an operation touched into a change region (internal to the canvas).
#pragma once
#include <cstdint>
#include <memory>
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
//
// Each band keeps its ranges joined and in column order as they are added, so nothing is
// sorted at the end, and the storage is reused from one operation to the next (a rubber band
// gathers two or four figures a mouse move): the first gathering of a thread keeps its
// storage for the next one; one started while another is under way gets storage of its own.
// Everything added lies on a surface (rows and columns from 0 up to its size).
class ChangeBands {
public:
    static constexpr int kBandShift = 3;
    static constexpr int kBandRows = 1 << kBandShift;
    static constexpr int kJoinGap = 4;

    ChangeBands() = default;
    ChangeBands(const ChangeBands&) = delete;
    ChangeBands& operator=(const ChangeBands&) = delete;
    ~ChangeBands();

    bool Empty() const { return lone_.empty() && (!s_ || s_->lo > s_->hi); }
    void AddSpan(int32_t y, int32_t x0, int32_t x1) {
        if (x0 < x1) Add(y >> kBandShift, x0, x1, y, y + 1);
    }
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
    // A column range of a band: columns [x0, x1), rows [y0, y1) (of the surface), the next
    // range to its right in the same band (-1 for none), and the rectangle TakeRegion made
    // of it.
    struct Range {
        int32_t x0, x1, y0, y1;
        int32_t next;
        int32_t rect;
    };
    struct Storage {
        // The first range of each band from `base` (never above band 0) on, -1 where a band
        // holds none.
        std::vector<int32_t> heads;
        int32_t base = 0;
        std::vector<Range> ranges;  // the first `count` in use
        uint32_t count = 0;
        int32_t lo = INT32_MAX, hi = INT32_MIN;  // the bands touched
        bool busy = false;
    };

    // The range [x0, x1) x [y0, y1) within `band`, joined with the ranges there it comes
    // within the gap of.
    void Add(int32_t band, int32_t x0, int32_t x1, int32_t y0, int32_t y1);
    // Takes the storage (on the first addition).
    Storage& Acquire();
    // The table grown to hold `band`, when it does not.
    static void Grow(Storage& s, int32_t band);
    // The storage ready for a new range in each band from a to b (either way round): the
    // ranges. Reserve makes room when there is none.
    Range* Prepare(int32_t a, int32_t b);
    static void Reserve(Storage& s, int32_t lo, int32_t hi);
    // Empties the storage for the next gathering (only the bands touched are reset).
    void Forget(Storage& s);
    // A segment added first: its pieces kept as the region's rectangles straight away
    // (in `lone_`, with their sides' extent), without the band table.
    void AddLoneSegment(const MajorWalk& w, bool xMajor, int64_t c0, int64_t m0, int sMajor, int sMinor, int64_t ks,
                        int64_t ke, int64_t r, int64_t e, int64_t rl, int32_t bandFirst, int32_t bandLast);
    // Something more added after a lone segment: its pieces go into the band table first.
    void Spill();

    Storage* s_ = nullptr;
    // A line or a rubber band's segment is most often all a gathering holds: one piece a band,
    // nothing to join, the rectangles known in order as they are walked.
    std::vector<TRect> lone_;
    int32_t loneLeft_ = INT32_MAX, loneRight_ = INT32_MIN;
    std::unique_ptr<Storage> own_;  // when the thread's storage was in use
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
