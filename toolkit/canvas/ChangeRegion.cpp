#include "toolkit/canvas/ChangeRegion.h"
#include <algorithm>

namespace {
TRect Union(const TRect& a, const TRect& b) {
    if (IsRectEmpty(a)) return b;
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}
}  // namespace

namespace {
// One region's storage kept for the next: drawing calls report their changes one at a time.
thread_local std::vector<TRect> spare;
}  // namespace

std::vector<TRect> TChangeRegion::Storage() {
    std::vector<TRect> storage;
    storage.swap(spare);
    storage.clear();
    return storage;
}

void TChangeRegion::Recycle(TChangeRegion&& r) {
    // What a region of very many rectangles took (a flood fill of a maze) is not kept.
    constexpr size_t kKept = size_t(1) << 12;
    if (r.rects_.capacity() > spare.capacity() && r.rects_.capacity() <= kKept) spare.swap(r.rects_);
}

TChangeRegion::TChangeRegion(const TRect& r) : rects_(Storage()) {
    const TRect n = NormalizedRect(r);
    if (!IsRectEmpty(n)) Append(n);
}

TChangeRegion::TChangeRegion(std::vector<TRect>&& ordered) : rects_(std::move(ordered)) {
    if (rects_.empty()) return;
    // The first rectangle has the smallest top and the last the largest; sides need a pass.
    bounds_ = {rects_.front().Left, rects_.front().Top, rects_.front().Right, rects_.back().Bottom};
    for (const TRect& r : rects_) {
        bounds_.Left = std::min(bounds_.Left, r.Left);
        bounds_.Right = std::max(bounds_.Right, r.Right);
        bounds_.Bottom = std::max(bounds_.Bottom, r.Bottom);
    }
}

int64_t TChangeRegion::Area() const {
    int64_t a = 0;
    for (const TRect& r : rects_) a += int64_t(r.Width()) * r.Height();
    return a;
}

bool TChangeRegion::Contains(int x, int y) const {
    if (!PtInRect(bounds_, {x, y})) return false;
    for (const TRect& r : rects_)
        if (PtInRect(r, {x, y})) return true;
    return false;
}

void TChangeRegion::ClipTo(const TRect& clip) {
    if (Empty()) return;
    const TRect inner = IntersectRect(bounds_, clip);
    if (inner == bounds_) return;
    // Clipping keeps the rectangles apart and their tops in order (a top can only move down
    // to the clip's top, which every clipped rectangle then shares).
    std::vector<TRect> kept;
    kept.reserve(rects_.size());
    bounds_ = {};
    for (const TRect& r : rects_) {
        const TRect c = IntersectRect(r, clip);
        if (IsRectEmpty(c)) continue;
        kept.push_back(c);
        bounds_ = Union(bounds_, c);
    }
    // Rectangles whose tops became equal must be ordered left to right again.
    std::stable_sort(kept.begin(), kept.end(), ComesBefore);
    rects_ = std::move(kept);
}

void TChangeRegion::Append(const TRect& r) {
    rects_.push_back(r);
    bounds_ = Union(bounds_, r);
}
