// Change regions from spans, boxes and segments, gathered into bands of rows.
#include "toolkit/canvas/internal/ChangeBands.h"
#include <algorithm>

namespace raster {

ChangeBands::~ChangeBands() {
    if (!s_) return;
    Forget(*s_);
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

int32_t* ChangeBands::Prepare(int32_t bandA, int32_t bandB) {
    Storage& s = s_ ? *s_ : Acquire();
    if (bandA > bandB) std::swap(bandA, bandB);
    s.lo = std::min(s.lo, bandA);
    s.hi = std::max(s.hi, bandB);
    if (static_cast<uint32_t>(bandA - s.base) >= s.heads.size() || static_cast<uint32_t>(bandB - s.base) >= s.heads.size())
        [[unlikely]] {
        Grow(s, bandA);
        Grow(s, bandB);
    }
    return s.heads.data() - s.base;
}

void ChangeBands::Insert(int32_t* heads, int32_t band, int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
    std::vector<Range>& all = s_->ranges;
    int32_t* link = &heads[band];
    Range* ranges = all.data();
    // Past the ranges lying more than the gap to the left.
    while (*link >= 0 && ranges[*link].x1 + kJoinGap < x0) link = &ranges[*link].next;
    if (*link < 0 || ranges[*link].x0 > x1 + kJoinGap) [[likely]] {
        // Apart from every range: a range of its own, before the one found.
        const int32_t next = *link;
        *link = static_cast<int32_t>(all.size());  // before the push, which may move `link`
        all.push_back({x0, x1, y0, y1, next, -1});
        return;
    }
    // Joined with the range found, and with those after it the joined range now comes near.
    Range& r = ranges[*link];
    r.x0 = std::min(r.x0, x0);
    r.x1 = std::max(r.x1, x1);
    r.y0 = std::min(r.y0, y0);
    r.y1 = std::max(r.y1, y1);
    while (r.next >= 0 && ranges[r.next].x0 <= r.x1 + kJoinGap) {
        const Range& n = ranges[r.next];
        r.x1 = std::max(r.x1, n.x1);
        r.y0 = std::min(r.y0, n.y0);
        r.y1 = std::max(r.y1, n.y1);
        r.next = n.next;
    }
}

void ChangeBands::Add(int32_t band, int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
    Insert(Prepare(band, band), band, x0, x1, y0, y1);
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

}  // namespace

void ChangeBands::AddSegment(const MajorWalk& w, bool xMajor, int64_t c0, int64_t m0, int sMajor, int sMinor,
                             int64_t ks, int64_t ke) {
    // The walk's ends are known without division when the segment is not clipped there.
    int64_t r, e, rl, el;
    if (ks == 0) {
        r = 0;
        e = w.major - w.bias;
    } else {
        w.At(ks, r, e);
    }
    if (ke == w.major) rl = LastMinor(w);
    else w.At(ke - 1, rl, el);
    const bool small = w.major < MajorWalk::kSmall;
    // The first and last pixels' rows, and the bands they lie in.
    const int64_t yFirst = xMajor ? m0 + sMinor * r : c0 + sMajor * ks;
    const int64_t yLast = xMajor ? m0 + sMinor * rl : c0 + sMajor * (ke - 1);
    const int32_t bandFirst = static_cast<int32_t>(yFirst >> kBandShift);
    const int32_t bandLast = static_cast<int32_t>(yLast >> kBandShift);
    int32_t* const heads = Prepare(bandFirst, bandLast);
    auto box = [&](int32_t band, int64_t xa, int64_t ya, int64_t xb, int64_t yb) {
        Insert(heads, band, static_cast<int32_t>(std::min(xa, xb)), static_cast<int32_t>(std::max(xa, xb) + 1),
               static_cast<int32_t>(std::min(ya, yb)), static_cast<int32_t>(std::max(ya, yb) + 1));
    };
    const int32_t step = yLast >= yFirst ? 1 : -1;
    if (xMajor) {
        const int64_t cFirst = c0 + sMajor * ks, cLast = c0 + sMajor * (ke - 1);
        if (bandFirst == bandLast) {
            box(bandFirst, cFirst, yFirst, cLast, yLast);
            return;
        }
        // Rows are the minor axis: a band ends where r leaves it. Where r first reaches m is
        // ceil(n(m) / d) with n(m) = 2 major m - major + bias and d = 2 minor; the bands after
        // the first are 8 values of m apart, so n grows by 16 major = Q d + R from one to
        // the next and the ceiling follows from the last with its shortfall s < d.
        const int64_t d = 2 * w.minor;
        // The last r in the first band; every band after it holds 8 values of r.
        int64_t rEnd = sMinor > 0 ? ((int64_t(bandFirst) + 1) << kBandShift) - 1 - m0 : m0 - (int64_t(bandFirst) << kBandShift);
        int64_t q, s = 0, Q = 0, R = 0;
        if (small) {
            const int64_t n = 2 * w.major * (rEnd + 1) - w.major + w.bias;
            q = (n + d - 1) / d;
            s = q * d - n;
            Q = 16 * w.major / d;
            R = 16 * w.major - Q * d;
        } else {
            q = w.FirstReaching(rEnd + 1);
        }
        box(bandFirst, cFirst, yFirst, c0 + sMajor * (q - 1), m0 + sMinor * rEnd);
        for (int32_t band = bandFirst + step; band != bandLast; band += step) {
            // Here 0 < rEnd + 1 <= rl <= minor: the formula of FirstReaching, unclamped.
            const int64_t k = q;
            r = rEnd + 1;
            rEnd += kBandRows;
            if (small) {
                q += Q;
                s -= R;
                const bool carry = s < 0;
                q += carry;
                s += carry ? d : 0;
            } else {
                q = w.FirstReaching(rEnd + 1);
            }
            box(band, c0 + sMajor * k, m0 + sMinor * r, c0 + sMajor * (q - 1), m0 + sMinor * rEnd);
        }
        box(bandLast, c0 + sMajor * q, m0 + sMinor * (rEnd + 1), cLast, yLast);
        return;
    }
    // Rows are the major axis: a band holds a run of k, and its last pixel's column follows
    // from r at the run's end; the next run's first r is one step on from there. After the
    // first band every band but the last holds 8 pixels, and 8 steps add 16 minor = Q lim + R
    // to the error term.
    const int64_t mFirst = m0 + sMinor * r, mLast = m0 + sMinor * rl;
    if (bandFirst == bandLast) {
        box(bandFirst, mFirst, yFirst, mLast, yLast);
        return;
    }
    const int64_t lim = 2 * w.major, inc = 2 * w.minor;
    int64_t kEnd = sMajor > 0 ? ((int64_t(bandFirst) + 1) << kBandShift) - c0 : c0 - (int64_t(bandFirst) << kBandShift) + 1;
    int64_t rEnd, eEnd;
    w.At(kEnd - 1, rEnd, eEnd);
    const int64_t Q = small ? 8 * inc / lim : 0, R = 8 * inc - Q * lim;
    box(bandFirst, mFirst, yFirst, m0 + sMinor * rEnd, c0 + sMajor * (kEnd - 1));
    for (int32_t band = bandFirst + step; band != bandLast; band += step) {
        const int64_t k = kEnd;
        r = rEnd + (eEnd + inc >= lim ? 1 : 0);
        kEnd += kBandRows;
        if (small) {
            rEnd += Q;
            eEnd += R;
            const bool carry = eEnd >= lim;
            rEnd += carry;
            eEnd -= carry ? lim : 0;
        } else {
            w.At(kEnd - 1, rEnd, eEnd);
        }
        box(band, m0 + sMinor * r, c0 + sMajor * k, m0 + sMinor * rEnd, c0 + sMajor * (kEnd - 1));
    }
    r = rEnd + (eEnd + inc >= lim ? 1 : 0);
    box(bandLast, m0 + sMinor * r, c0 + sMajor * kEnd, mLast, yLast);
}

void ChangeBands::Forget(Storage& s) {
    for (int32_t band = s.lo; band <= s.hi; ++band) s.heads[static_cast<size_t>(band - s.base)] = -1;
    s.ranges.clear();
    s.lo = INT32_MAX;
    s.hi = INT32_MIN;
}

TChangeRegion ChangeBands::TakeRegion() {
    if (Empty()) return {};
    Storage& s = *s_;
    std::vector<TRect> rects(s.ranges.size());
    size_t count = 0;
    Range* ranges = s.ranges.data();
    TRect bounds{INT32_MAX, 0, INT32_MIN, INT32_MIN};
    // A range starting at its band's top row extends the rectangle of the range of the band
    // above with the same columns that reaches that band's bottom. Both bands' ranges are in
    // column order, so the one above is found by walking along with them.
    int32_t above = -1;
    for (int32_t band = s.lo; band <= s.hi; ++band) {
        const int32_t head = s.heads[static_cast<size_t>(band - s.base)];
        const int32_t top = band << kBandShift;
        int32_t p = above;
        for (int32_t i = head; i >= 0; i = ranges[i].next) {
            Range& m = ranges[i];
            m.rect = -1;
            if (m.y0 == top) {
                while (p >= 0 && ranges[p].x0 < m.x0) p = ranges[p].next;
                if (p >= 0 && ranges[p].x0 == m.x0 && ranges[p].x1 == m.x1 && ranges[p].y1 == top) m.rect = ranges[p].rect;
            }
            if (m.rect >= 0) {
                rects[static_cast<size_t>(m.rect)].Bottom = m.y1;
            } else {
                m.rect = static_cast<int32_t>(count);
                rects[count++] = {m.x0, m.y0, m.x1, m.y1};
            }
            bounds.Left = std::min(bounds.Left, m.x0);
            bounds.Right = std::max(bounds.Right, m.x1);
            bounds.Bottom = std::max(bounds.Bottom, m.y1);
        }
        above = head;
    }
    Forget(s);
    rects.resize(count);
    // The rectangles a band starts begin on its rows, below the tops of all those earlier
    // bands started; among themselves they are in column order but may start on different
    // rows. Each moves back past the few of its band that start lower.
    for (size_t j = 1; j < count; ++j) {
        if (rects[j - 1].Top <= rects[j].Top) continue;
        const TRect q = rects[j];
        size_t k = j;
        for (; k > 0 && rects[k - 1].Top > q.Top; --k) rects[k] = rects[k - 1];
        rects[k] = q;
    }
    bounds.Top = rects.front().Top;
    return TChangeRegion(std::move(rects), bounds);
}

}  // namespace raster
