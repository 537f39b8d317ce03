// A set of horizontal spans normalised so that each pixel is covered once (internal).
// Wide lines and outlines are built as span sets, so that XOR drawing touches each pixel
// exactly once and undoes itself.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>
#include "toolkit/canvas/Types.h"

namespace raster {

struct Span {
    int32_t y, x0, x1;  // [x0, x1)
};

class SpanSet {
public:
    void Add(int32_t y, int32_t x0, int32_t x1) {
        if (x0 < x1) spans_.push_back({y, x0, x1});
        normalised_ = false;
    }
    void Clear() { spans_.clear(); normalised_ = true; }
    bool Empty() const { return spans_.empty(); }
    // Sorts and merges overlapping or touching spans of each row.
    void Normalise();
    template <class F>
    void ForEach(F&& f) {
        Normalise();
        for (const Span& s : spans_) f(s.y, s.x0, s.x1);
    }
    const std::vector<Span>& Spans() { Normalise(); return spans_; }
    // Bounds of all spans (empty rect when none).
    TRect Bounds();

private:
    std::vector<Span> spans_;
    bool normalised_ = true;
};

}  // namespace raster
