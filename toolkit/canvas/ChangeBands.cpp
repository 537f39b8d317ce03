// Change regions from spans, boxes and segments, gathered into bands of rows.
#include "toolkit/canvas/internal/ChangeBands.h"
#include <algorithm>

namespace raster {

void ChangeBands::AddSpan(int32_t y, int32_t x0, int32_t x1) {
    if (x0 >= x1) return;
    const int32_t band = y >> kBandShift;
    // Figures add their rows in order: a span next to the last piece of its band joins it.
    if (!pieces_.empty()) {
        Piece& last = pieces_.back();
        if (last.band == band && x0 <= last.x1 + kJoinGap && x1 + kJoinGap >= last.x0) {
            last.x0 = std::min(last.x0, x0);
            last.x1 = std::max(last.x1, x1);
            last.y0 = std::min(last.y0, y);
            last.y1 = std::max(last.y1, y + 1);
            return;
        }
    }
    Add(band, x0, x1, y, y + 1);
}

void ChangeBands::AddBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (x0 >= x1 || y0 >= y1) return;
    for (int32_t band = y0 >> kBandShift; band <= (y1 - 1) >> kBandShift; ++band) {
        const int32_t top = std::max(y0, band << kBandShift);
        const int32_t bottom = std::min<int64_t>(y1, (int64_t(band) + 1) << kBandShift);
        Add(band, x0, x1, top, bottom);
    }
}

void ChangeBands::AddSegment(const MajorWalk& w, bool xMajor, int64_t c0, int64_t m0, int sMajor, int sMinor,
                             int64_t ks, int64_t ke) {
    auto box = [&](int64_t xa, int64_t ya, int64_t xb, int64_t yb) {
        const int32_t y = static_cast<int32_t>(std::min(ya, yb));
        Add(y >> kBandShift, static_cast<int32_t>(std::min(xa, xb)), static_cast<int32_t>(std::max(xa, xb) + 1), y,
            static_cast<int32_t>(std::max(ya, yb) + 1));
    };
    int64_t r, e;
    w.At(ks, r, e);
    if (xMajor) {
        // Rows are the minor axis: a band ends where r leaves it, found by FirstReaching.
        int64_t rl, el;
        w.At(ke - 1, rl, el);
        for (int64_t k = ks;;) {
            const int64_t y = m0 + sMinor * r;
            const int64_t band = y >> kBandShift;
            int64_t rEnd = sMinor > 0 ? ((band + 1) << kBandShift) - 1 - m0 : m0 - (band << kBandShift);
            const bool last = rEnd >= rl;
            if (last) rEnd = rl;
            const int64_t kNext = last ? ke : w.FirstReaching(rEnd + 1);
            box(c0 + sMajor * k, y, c0 + sMajor * (kNext - 1), m0 + sMinor * rEnd);
            if (last) break;
            r = rEnd + 1;
            k = kNext;
        }
        return;
    }
    // Rows are the major axis: a band holds a run of k, and its last pixel's column follows
    // from r at the run's end; the next run's first r is one step on from there.
    for (int64_t k = ks; k < ke;) {
        const int64_t y = c0 + sMajor * k;
        const int64_t band = y >> kBandShift;
        const int64_t kEnd = std::min(ke, sMajor > 0 ? ((band + 1) << kBandShift) - c0 : c0 - (band << kBandShift) + 1);
        int64_t rEnd, eEnd;
        w.At(kEnd - 1, rEnd, eEnd);
        box(m0 + sMinor * r, y, m0 + sMinor * rEnd, c0 + sMajor * (kEnd - 1));
        r = rEnd + (eEnd + 2 * w.minor >= 2 * w.major ? 1 : 0);
        k = kEnd;
    }
}

void ChangeBands::SortPieces() {
    // By band with a counting sort (the bands lie within the surface), then by column within
    // each band, which holds a few pieces.
    int32_t lo = pieces_[0].band, hi = lo;
    for (const Piece& p : pieces_) {
        lo = std::min(lo, p.band);
        hi = std::max(hi, p.band);
    }
    std::vector<uint32_t> starts(static_cast<size_t>(hi - lo) + 2, 0);
    for (const Piece& p : pieces_) ++starts[static_cast<size_t>(p.band - lo) + 1];
    for (size_t b = 1; b < starts.size(); ++b) starts[b] += starts[b - 1];
    std::vector<Piece> sorted(pieces_.size());
    for (const Piece& p : pieces_) sorted[starts[static_cast<size_t>(p.band - lo)]++] = p;
    for (size_t i = 1; i < sorted.size(); ++i) {
        const Piece p = sorted[i];
        size_t j = i;
        for (; j > 0 && sorted[j - 1].band == p.band && sorted[j - 1].x0 > p.x0; --j) sorted[j] = sorted[j - 1];
        sorted[j] = p;
    }
    pieces_.swap(sorted);
}

TChangeRegion ChangeBands::TakeRegion() {
    if (pieces_.empty()) return {};
    SortPieces();
    std::vector<TRect> rects;
    rects.reserve(pieces_.size());
    // Rectangles that reach the bottom of the band above, which a piece of this band starting
    // at its top row with the same columns extends.
    std::vector<size_t> open, reaching;
    int32_t openBand = 0;
    for (size_t i = 0; i < pieces_.size();) {
        const int32_t band = pieces_[i].band;
        const int32_t top = band << kBandShift, bottom = static_cast<int32_t>((int64_t(band) + 1) << kBandShift);
        if (openBand != band) open.clear();
        reaching.clear();
        while (i < pieces_.size() && pieces_[i].band == band) {
            // The ranges of this band closer than the gap, joined.
            Piece m = pieces_[i++];
            while (i < pieces_.size() && pieces_[i].band == band && pieces_[i].x0 <= m.x1 + kJoinGap) {
                m.x1 = std::max(m.x1, pieces_[i].x1);
                m.y0 = std::min(m.y0, pieces_[i].y0);
                m.y1 = std::max(m.y1, pieces_[i].y1);
                ++i;
            }
            size_t at = rects.size();
            if (m.y0 == top) {
                for (size_t o : open)
                    if (rects[o].Left == m.x0 && rects[o].Right == m.x1) at = o;
            }
            if (at < rects.size()) rects[at].Bottom = m.y1;
            else rects.push_back({m.x0, m.y0, m.x1, m.y1});
            if (m.y1 == bottom) reaching.push_back(at);
        }
        open.swap(reaching);
        openBand = band + 1;
    }
    pieces_.clear();
    // Within a band the rectangles may start on different rows.
    auto before = [](const TRect& a, const TRect& b) { return a.Top != b.Top ? a.Top < b.Top : a.Left < b.Left; };
    if (!std::is_sorted(rects.begin(), rects.end(), before)) std::sort(rects.begin(), rects.end(), before);
    return TChangeRegion(std::move(rects));
}

}  // namespace raster
