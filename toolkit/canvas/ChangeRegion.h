// What one drawing call changed: a few rectangles, carried by the canvas's OnChange.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "toolkit/canvas/Types.h"

// Rectangles that do not overlap, ordered by their top rows and, on the same top row, from
// left to right. Every pixel the call changed lies in one of them; pixels it left alone may
// too, but few: a focus rectangle reports its four edges, lines and outlines bands of a few
// rows along them, filled figures their rows gathered into such bands, everything else its
// clipped bounds.
// The order of a region's rectangles: by top row, then from left to right.
inline bool ComesBefore(const TRect& a, const TRect& b) { return a.Top != b.Top ? a.Top < b.Top : a.Left < b.Left; }

class TChangeRegion {
public:
    TChangeRegion() = default;
    // The rectangle r (normalised); nothing when it is empty.
    explicit TChangeRegion(const TRect& r);

    bool Empty() const { return rects_.empty(); }
    int Count() const { return static_cast<int>(rects_.size()); }
    const TRect& operator[](int i) const { return rects_[static_cast<size_t>(i)]; }
    std::vector<TRect>::const_iterator begin() const { return rects_.begin(); }
    std::vector<TRect>::const_iterator end() const { return rects_.end(); }

    // The smallest rectangle holding the region (empty when the region is).
    TRect Bounds() const { return bounds_; }
    // Pixels in the region.
    int64_t Area() const;
    bool Contains(int x, int y) const;
    // Keeps only what lies inside `clip`.
    void ClipTo(const TRect& clip);

    // A handler that only wants to know where the change is sees its bounds.
    operator TRect() const { return bounds_; }

    // Adds a non-empty rectangle that overlaps none of the region and does not come before
    // the last one in the order above (the canvas builds regions this way).
    void Append(const TRect& r);
    // The region of rectangles already kept that way, and the same with their bounds known.
    explicit TChangeRegion(std::vector<TRect>&& ordered);
    TChangeRegion(std::vector<TRect>&& ordered, const TRect& bounds) : rects_(std::move(ordered)), bounds_(bounds) {}

    // Storage for the rectangles of a region about to be built, empty: the storage of a region
    // recycled earlier on this thread where there is one, so that the drawing calls of a
    // rubber-band step allocate nothing once the first has run.
    static std::vector<TRect> Storage();
    // Keeps the storage of `r`, which is done with, for the next region built on this thread.
    static void Recycle(TChangeRegion&& r);

private:
    std::vector<TRect> rects_;
    TRect bounds_{};
};
