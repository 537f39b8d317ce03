// Change regions from spans, boxes and segments, gathered into bands of rows.
#include "toolkit/canvas/internal/ChangeBands.h"
#include <algorithm>

namespace raster {

ChangeBands::~ChangeBands() {
    if (!lone_.empty()) TChangeRegion::Recycle(TChangeRegion(std::move(lone_), {}));
    if (!s_) return;
    Forget(*s_);
    // What a gathering of very many ranges took (a flood fill of a maze) is not kept.
    constexpr size_t kKeptRanges = size_t(1) << 14;
    if (s_->ranges.size() > kKeptRanges) std::vector<Range>().swap(s_->ranges);
    s_->busy = false;
}

ChangeBands::Storage& ChangeBands::Acquire() {
    static thread_local Storage scratch;
    if (!scratch.busy) {
        s_ = &scratch;
    } else {
        own_ = std::make_unique<Storage>();
        s_ = own_.get();
    }
    s_->busy = true;
    return *s_;
}

void ChangeBands::Grow(Storage& s, int32_t band) {
    if (static_cast<uint32_t>(band - s.base) < s.heads.size()) return;
    // The table grows to hold the band (and is kept for later gatherings, which mostly fit).
    const int64_t oldLo = s.base, oldHi = s.base + static_cast<int64_t>(s.heads.size()) - 1;
    const int64_t lo = s.heads.empty() ? std::min<int64_t>(band, 0) : std::min<int64_t>(oldLo, band);
    const int64_t hi = s.heads.empty() ? std::max<int64_t>(band, 63) : std::max<int64_t>(oldHi, band);
    std::vector<int32_t> grown(static_cast<size_t>(hi - lo + 1 + (hi - lo + 1) / 2), -1);
    std::copy(s.heads.begin(), s.heads.end(), grown.begin() + (oldLo - lo));
    s.heads.swap(grown);
    s.base = static_cast<int32_t>(lo);
}

void ChangeBands::Reserve(Storage& s, int32_t lo, int32_t hi) {
    Grow(s, lo);
    Grow(s, hi);
    const size_t need = s.count + static_cast<size_t>(hi - lo) + 1;
    if (need > s.ranges.size()) s.ranges.resize(std::max(need, 2 * s.ranges.size()));
}

inline ChangeBands::Range* ChangeBands::Prepare(int32_t bandA, int32_t bandB) {
    Storage& s = s_ ? *s_ : Acquire();
    const int32_t lo = std::min(bandA, bandB), hi = std::max(bandA, bandB);
    s.lo = std::min(s.lo, lo);
    s.hi = std::max(s.hi, hi);
    // The table must hold the bands, and the ranges room for a new one in each.
    if (static_cast<uint32_t>(lo - s.base) >= s.heads.size() || static_cast<uint32_t>(hi - s.base) >= s.heads.size() ||
        s.count + static_cast<size_t>(hi - lo) + 1 > s.ranges.size()) [[unlikely]]
        Reserve(s, lo, hi);
    return s.ranges.data();
}

namespace {

// Adds the piece p (within one band, whose first range `link` holds) to the ranges in use,
// which end at `free`: joined with the ranges it comes within the gap of, or a range of its
// own written at `free`.
template <class Range>
[[gnu::always_inline]] inline void Join(Range* ranges, int32_t* link, Range*& free, const Range& p, int32_t gap) {
    // Past the ranges lying more than the gap to the left.
    while (*link >= 0 && ranges[*link].x1 + gap < p.x0) link = &ranges[*link].next;
    if (*link < 0 || ranges[*link].x0 > p.x1 + gap) [[likely]] {
        // Apart from every range: a range of its own, before the one found.
        *free = {p.x0, p.x1, p.y0, p.y1, *link, -1};
        *link = static_cast<int32_t>(free++ - ranges);
        return;
    }
    // Joined with the range found, and with those after it the joined range now comes near.
    Range& r = ranges[*link];
    r.x0 = std::min(r.x0, p.x0);
    r.x1 = std::max(r.x1, p.x1);
    r.y0 = std::min(r.y0, p.y0);
    r.y1 = std::max(r.y1, p.y1);
    while (r.next >= 0 && ranges[r.next].x0 <= r.x1 + gap) {
        const Range& n = ranges[r.next];
        r.x1 = std::max(r.x1, n.x1);
        r.y0 = std::min(r.y0, n.y0);
        r.y1 = std::max(r.y1, n.y1);
        r.next = n.next;
    }
}

}  // namespace

void ChangeBands::Add(int32_t band, int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
    if (!lone_.empty()) [[unlikely]] Spill();
    Range* const ranges = Prepare(band, band);
    Range* free = ranges + s_->count;
    Join(ranges, &s_->heads[static_cast<size_t>(band - s_->base)], free, {x0, x1, y0, y1, -1, -1}, kJoinGap);
    s_->count = static_cast<uint32_t>(free - ranges);
}

void ChangeBands::AddBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (x0 >= x1 || y0 >= y1) return;
    for (int32_t band = y0 >> kBandShift; band <= (y1 - 1) >> kBandShift; ++band) {
        const int32_t top = std::max(y0, band << kBandShift);
        const int32_t bottom = std::min<int64_t>(y1, (int64_t(band) + 1) << kBandShift);
        Add(band, x0, x1, top, bottom);
    }
}

namespace {

// r(k) of the walk's last pixel, k = major - 1: minor + floor((major - 2 minor - bias) /
// (2 major)), and that floor is 0 or -1.
int64_t LastMinor(const MajorWalk& w) { return 2 * w.minor + w.bias <= w.major ? w.minor : w.minor - 1; }

// Moves the walk's (r, e) on by `add` = n * 2 minor for n <= 8 pixels: r goes up by at most
// 8, found by halving instead of dividing.
inline void StepOn(int64_t& r, int64_t& e, int64_t add, int64_t lim) {
    e += add;
    for (const int64_t m : {8, 4, 2, 1}) {
        const bool over = e >= m * lim;
        r += over ? m : 0;
        e -= over ? m * lim : 0;
    }
}

// The pieces of AddSegment band by band, from its first pixel's band to its last's, given
// r and e at the first pixel and r at the last: put(band, x0, x1, y0, y1) with the columns
// [x0, x1) and rows [y0, y1) of the segment's pixels in the band, band after band in the
// order of the walk (every band between the two holds some of the segment's pixels).
template <class Put>
void WalkBands(const MajorWalk& w, bool xMajor, int64_t c0, int64_t m0, int sMajor, int sMinor, int64_t ks, int64_t ke,
               int64_t r, int64_t e, int64_t rl, Put& put) {
    constexpr int kShift = ChangeBands::kBandShift, kRows = ChangeBands::kBandRows;
    // The piece from pixel (xa, ya) to pixel (xb, yb).
    auto corners = [&](int64_t band, int64_t xa, int64_t ya, int64_t xb, int64_t yb) {
        put(band, std::min(xa, xb), std::max(xa, xb) + 1, std::min(ya, yb), std::max(ya, yb) + 1);
    };
    const bool small = w.major < MajorWalk::kSmall;
    const int64_t yFirst = xMajor ? m0 + sMinor * r : c0 + sMajor * ks;
    const int64_t yLast = xMajor ? m0 + sMinor * rl : c0 + sMajor * (ke - 1);
    const int64_t bandFirst = yFirst >> kShift, bandLast = yLast >> kShift;
    const int64_t step = yLast >= yFirst ? 1 : -1;
    if (xMajor) {
        const int64_t cFirst = c0 + sMajor * ks, cLast = c0 + sMajor * (ke - 1);
        if (bandFirst == bandLast) {
            corners(bandFirst, cFirst, yFirst, cLast, yLast);
            return;
        }
        // Rows are the minor axis: a band ends where r leaves it. Where r first reaches m is
        // ceil(n(m) / d) with n(m) = 2 major m - major + bias and d = 2 minor (FirstReaching,
        // here with 0 < m <= minor); the bands after the first are 8 values of m apart, so n
        // grows by 16 major = Q d + R from one to the next and the ceiling follows from the
        // last with its shortfall s < d.
        const int64_t d = 2 * w.minor;
        int64_t rEnd = sMinor > 0 ? ((bandFirst + 1) << kShift) - 1 - m0 : m0 - (bandFirst << kShift);
        int64_t q, s = 0;
        if (small) {
            const int64_t n = 2 * w.major * (rEnd + 1) - w.major + w.bias;
            q = (n + d - 1) / d;
            s = q * d - n;
        } else {
            q = w.FirstReaching(rEnd + 1);
        }
        corners(bandFirst, cFirst, yFirst, c0 + sMajor * (q - 1), m0 + sMinor * rEnd);
        int64_t col = c0 + sMajor * q;  // the next band's first column
        auto middle = [&](auto advance) {
            for (int64_t band = bandFirst + step; band != bandLast; band += step) {
                rEnd += kRows;
                advance();
                const int64_t next = c0 + sMajor * q, y = band << kShift;
                if (sMajor > 0) put(band, col, next, y, y + kRows);
                else put(band, next + 1, col + 1, y, y + kRows);
                col = next;
            }
        };
        if (small && bandFirst + step != bandLast) {
            const int64_t Q = 16 * w.major / d, R = 16 * w.major - Q * d;
            middle([&] {
                q += Q;
                s -= R;
                const bool carry = s < 0;
                q += carry;
                s += carry ? d : 0;
            });
        } else if (!small) {
            middle([&] { q = w.FirstReaching(rEnd + 1); });
        }
        corners(bandLast, col, m0 + sMinor * (rEnd + 1), cLast, yLast);
        return;
    }
    // Rows are the major axis: a band holds a run of k, at most 8, and its last pixel's column
    // follows from r at the run's end; the next run's first r is one step on from there.
    // After the first band every band but the last holds 8 pixels.
    const int64_t mFirst = m0 + sMinor * r, mLast = m0 + sMinor * rl;
    if (bandFirst == bandLast) {
        corners(bandFirst, mFirst, yFirst, mLast, yLast);
        return;
    }
    const int64_t lim = 2 * w.major, inc = 2 * w.minor;
    int64_t kEnd = sMajor > 0 ? ((bandFirst + 1) << kShift) - c0 : c0 - (bandFirst << kShift) + 1;
    int64_t rEnd = r, eEnd = e;
    StepOn(rEnd, eEnd, (kEnd - 1 - ks) * inc, lim);
    corners(bandFirst, mFirst, yFirst, m0 + sMinor * rEnd, c0 + sMajor * (kEnd - 1));
    // 8 steps add 16 minor = Q lim + R to the error term.
    int64_t Q = 0, R = 0;
    StepOn(Q, R, 8 * inc, lim);
    for (int64_t band = bandFirst + step; band != bandLast; band += step) {
        const int64_t from = m0 + sMinor * (rEnd + (eEnd + inc >= lim ? 1 : 0)), y = band << kShift;
        kEnd += kRows;
        rEnd += Q;
        eEnd += R;
        const bool carry = eEnd >= lim;
        rEnd += carry;
        eEnd -= carry ? lim : 0;
        const int64_t to = m0 + sMinor * rEnd;
        if (sMinor > 0) put(band, from, to + 1, y, y + kRows);
        else put(band, to, from + 1, y, y + kRows);
    }
    corners(bandLast, m0 + sMinor * (rEnd + (eEnd + inc >= lim ? 1 : 0)), c0 + sMajor * kEnd, mLast, yLast);
}

}  // namespace

void ChangeBands::AddSegment(const MajorWalk& w, bool xMajor, int64_t c0, int64_t m0, int sMajor, int sMinor,
                             int64_t ks, int64_t ke) {
    // The walk's ends are known without division when the segment is not clipped there.
    int64_t r = 0, e = w.major - w.bias, rl, el;
    if (ks > 0) w.At(ks, r, e);
    if (ke == w.major) rl = LastMinor(w);
    else w.At(ke - 1, rl, el);
    // The first and last pixels' rows, and the bands they lie in.
    const int64_t yFirst = xMajor ? m0 + sMinor * r : c0 + sMajor * ks;
    const int64_t yLast = xMajor ? m0 + sMinor * rl : c0 + sMajor * (ke - 1);
    const int32_t bandFirst = static_cast<int32_t>(yFirst >> kBandShift);
    const int32_t bandLast = static_cast<int32_t>(yLast >> kBandShift);
    if (Empty()) {
        AddLoneSegment(w, xMajor, c0, m0, sMajor, sMinor, ks, ke, r, e, rl, bandFirst, bandLast);
        return;
    }
    if (!lone_.empty()) [[unlikely]] Spill();
    Range* const ranges = Prepare(bandFirst, bandLast);
    int32_t* const heads = s_->heads.data() - s_->base;
    Range* free = ranges + s_->count;
    auto put = [&](int64_t band, int64_t x0, int64_t x1, int64_t y0, int64_t y1) {
        const Range piece{static_cast<int32_t>(x0), static_cast<int32_t>(x1), static_cast<int32_t>(y0),
                          static_cast<int32_t>(y1), -1, -1};
        Join(ranges, &heads[band], free, piece, kJoinGap);
    };
    WalkBands(w, xMajor, c0, m0, sMajor, sMinor, ks, ke, r, e, rl, put);
    s_->count = static_cast<uint32_t>(free - ranges);
}

void ChangeBands::AddLoneSegment(const MajorWalk& w, bool xMajor, int64_t c0, int64_t m0, int sMajor, int sMinor,
                                 int64_t ks, int64_t ke, int64_t r, int64_t e, int64_t rl, int32_t bandFirst,
                                 int32_t bandLast) {
    // One piece a band, in the order of the walk: a piece with the columns of the one before
    // continues its rectangle (the bands' pieces are contiguous rows), as TakeRegion would.
    lone_ = TChangeRegion::Storage();
    lone_.reserve(static_cast<size_t>(bandLast > bandFirst ? bandLast - bandFirst : bandFirst - bandLast) + 1);
    const bool down = bandLast >= bandFirst;
    auto put = [&](int64_t, int64_t x0, int64_t x1, int64_t y0, int64_t y1) {
        const TRect piece{static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x1),
                          static_cast<int32_t>(y1)};
        if (!lone_.empty() && lone_.back().Left == piece.Left && lone_.back().Right == piece.Right) {
            if (down) lone_.back().Bottom = piece.Bottom;
            else lone_.back().Top = piece.Top;
            return;
        }
        loneLeft_ = std::min(loneLeft_, piece.Left);
        loneRight_ = std::max(loneRight_, piece.Right);
        lone_.push_back(piece);
    };
    loneLeft_ = INT32_MAX;
    loneRight_ = INT32_MIN;
    WalkBands(w, xMajor, c0, m0, sMajor, sMinor, ks, ke, r, e, rl, put);
    if (!down) std::reverse(lone_.begin(), lone_.end());
}

void ChangeBands::Spill() {
    // Added again piece by piece: each band's piece a range of its own, as AddSegment makes.
    TChangeRegion pieces(std::move(lone_), {});
    lone_.clear();
    for (const TRect& p : pieces) AddBox(p.Left, p.Top, p.Right, p.Bottom);
    TChangeRegion::Recycle(std::move(pieces));
}

void ChangeBands::Forget(Storage& s) {
    for (int32_t band = s.lo; band <= s.hi; ++band) s.heads[static_cast<size_t>(band - s.base)] = -1;
    s.count = 0;
    s.lo = INT32_MAX;
    s.hi = INT32_MIN;
}

TChangeRegion ChangeBands::TakeRegion() {
    if (!lone_.empty()) {
        const TRect bounds{loneLeft_, lone_.front().Top, loneRight_, lone_.back().Bottom};
        return TChangeRegion(std::move(lone_), bounds);
    }
    if (Empty()) return {};
    Storage& s = *s_;
    std::vector<TRect> rects = TChangeRegion::Storage();
    rects.reserve(s.count);
    Range* const ranges = s.ranges.data();
    int32_t* const heads = s.heads.data() - s.base;
    const int32_t lo = s.lo, hi = s.hi;
    int32_t left = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    // A range starting at its band's top row extends the rectangle of the range of the band
    // above with the same columns that reaches that band's bottom. Both bands' ranges are in
    // column order, so the one above is found by walking along with them.
    int32_t above = -1;
    bool ordered = true;  // whether every band's rectangles start on the same row or lower, left to right
    for (int32_t band = lo; band <= hi; ++band) {
        const int32_t head = heads[band];
        heads[band] = -1;
        const int32_t top = band << kBandShift;
        int32_t p = above, lastTop = INT32_MIN;
        for (int32_t i = head; i >= 0; i = ranges[i].next) {
            Range& m = ranges[i];
            int32_t rect = -1;
            if (m.y0 == top) {
                while (p >= 0 && ranges[p].x0 < m.x0) p = ranges[p].next;
                if (p >= 0) {
                    const Range& a = ranges[p];
                    if (a.x0 == m.x0 && a.x1 == m.x1 && a.y1 == top) rect = a.rect;
                }
            }
            if (rect >= 0) {
                rects[static_cast<size_t>(rect)].Bottom = m.y1;
            } else {
                rect = static_cast<int32_t>(rects.size());
                rects.push_back({m.x0, m.y0, m.x1, m.y1});
                ordered &= m.y0 >= lastTop;
                lastTop = m.y0;
            }
            m.rect = rect;
            left = std::min(left, m.x0);
            right = std::max(right, m.x1);
            bottom = std::max(bottom, m.y1);
        }
        above = head;
    }
    s.count = 0;
    s.lo = INT32_MAX;
    s.hi = INT32_MIN;
    // The rectangles a band starts begin on its rows, below the tops of all those earlier
    // bands started; among themselves they are in column order but may start on different
    // rows. Each moves back past the few of its band that start lower.
    TRect* const q = rects.data();
    for (size_t j = 1; !ordered && j < rects.size(); ++j) {
        if (q[j - 1].Top <= q[j].Top) continue;
        const TRect moving = q[j];
        size_t k = j;
        for (; k > 0 && q[k - 1].Top > moving.Top; --k) q[k] = q[k - 1];
        q[k] = moving;
    }
    const TRect bounds{left, q[0].Top, right, bottom};
    return TChangeRegion(std::move(rects), bounds);
}

}  // namespace raster
