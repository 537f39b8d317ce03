/*
 * Sorts spans by row and left edge, merges them in place, and derives the bounding box from that
 * order.
 */
#include "toolkit/canvas/internal/SpanSet.h"

namespace raster {

void SpanSet::Normalise() {
    if (normalised_) return;
    std::sort(spans_.begin(), spans_.end(), [](const Span& a, const Span& b) {
        return a.y != b.y ? a.y < b.y : a.x0 < b.x0;
    });
    size_t out = 0;
    for (size_t i = 0; i < spans_.size(); ++i) {
        // x1 is exclusive, so touching spans merge too: [2,5) and [5,9) become [2,9).
        if (out > 0 && spans_[out - 1].y == spans_[i].y && spans_[i].x0 <= spans_[out - 1].x1) {
            if (spans_[i].x1 > spans_[out - 1].x1) spans_[out - 1].x1 = spans_[i].x1;
        } else {
            spans_[out++] = spans_[i];
        }
    }
    spans_.resize(out);
    normalised_ = true;
}

TRect SpanSet::Bounds() {
    Normalise();
    if (spans_.empty()) return {};
    // Rows are sorted, so front and back give top and bottom; only x needs the scan.
    TRect r{spans_.front().x0, spans_.front().y, spans_.front().x1, spans_.back().y + 1};
    for (const Span& s : spans_) {
        if (s.x0 < r.Left) r.Left = s.x0;
        if (s.x1 > r.Right) r.Right = s.x1;
    }
    return r;
}

}  // namespace raster
