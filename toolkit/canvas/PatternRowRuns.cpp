// The row runs of shallow one-pixel lines with a copy-mode dash pattern: the pattern laid out
// along a row, and each run's pixels taken from it in pieces of a few pixels, as the solid
// pen's runs take its colour (see CopyRowRuns in Stroke.cpp). With painted gaps the row holds
// the pixels; with gaps left alone, where the processor has masked stores, it holds which
// pixels the pen stores.
#include "toolkit/canvas/internal/PatternRowRuns.h"
#include <memory>
#include "toolkit/canvas/VectorForms.h"
#include "toolkit/canvas/internal/PatternRowWalk.h"

namespace raster {

namespace pattern_rows {
#if defined(__SSE2__)
// The row of the pattern last laid out on this thread: one pen draws many segments, and its
// row is laid out once for them all. Made on a thread's first such line. Known again by the
// tables it was laid out for (see PatternRowRuns.h), else by its pixels: put[p], or ~put[p]
// when `inverted`.
PatternRow& PatternRowFor(const uint32_t* put, int period, bool inverted, uint64_t tables) {
    static thread_local std::unique_ptr<PatternRow> cache;
    if (!cache) cache = std::make_unique<PatternRow>();
    PatternRow& r = *cache;
    if (tables != 0 && r.tables == tables) return r;
    const uint32_t flip = inverted ? ~0u : 0u;
    // Compared in line: the C library's comparison costs a short segment more than its walk.
    bool same = r.period == period;
    for (int p = 0; p < period; ++p) same = same && r.put[p] == (put[p] ^ flip);
    r.tables = tables;
    if (!same) {
        for (int p = 0; p < period; ++p) r.put[p] = put[p] ^ flip;
        r.period = period;
        r.laidOut = 0;
        // Two periods and a piece past any start, for the first and last runs (PatternSpan).
        r.Reach(2 * kMaxDashPeriod + 8);
    }
    return r;
}
#endif
}  // namespace pattern_rows

namespace {

using namespace pattern_rows;

// The same pixels one by one, for patterns of other periods and processors without 128-bit
// vectors: pattern position p stores put[p] where keep[p] is 0 and leaves the pixel alone
// otherwise (keep[p] is 0 or ~0).
void PatternPixelByPixel(uint32_t* data, ptrdiff_t off, int dir, ptrdiff_t stepRow, int64_t n, int64_t e, int64_t inc,
                         int64_t lim, const uint32_t* keep, const uint32_t* put, int period, int phase) {
    for (; n > 0; --n) {
        data[off] = (data[off] & keep[phase]) | put[phase];
        if (++phase == period) phase = 0;
        off += dir;
        e += inc;
        if (e >= lim) {
            e -= lim;
            off += stepRow;
        }
    }
}

}  // namespace

void PatternRowRuns(uint32_t* data, ptrdiff_t off, int dir, ptrdiff_t stepRow, int64_t n, int64_t e, int64_t inc,
                    int64_t lim, const uint32_t* put, int period, int phase, uint64_t tables) {
#if defined(__SSE2__)
    // Every pattern of the pen styles is 6 or 24 pixels long.
    if (period == 6)
        return PatternRowRunsOf<6>(data, off, dir, stepRow, n, e, inc, lim, phase, PatternRowFor(put, period, false, tables), StoredPixels{});
    if (period == 24)
        return PatternRowRunsOf<24>(data, off, dir, stepRow, n, e, inc, lim, phase, PatternRowFor(put, period, false, tables), StoredPixels{});
#endif
    static constexpr uint32_t kNone[kMaxDashPeriod] = {};
    PatternPixelByPixel(data, off, dir, stepRow, n, e, inc, lim, kNone, put, period, phase);
}

void KeptGapRowRuns(uint32_t* data, ptrdiff_t off, int dir, ptrdiff_t stepRow, int64_t n, int64_t e, int64_t inc,
                    int64_t lim, const uint32_t* keep, uint32_t px, int period, int phase, uint64_t tables) {
#if defined(__x86_64__)
    // The row holds which pixels the pen stores: ~keep.
    if ((period == 6 || period == 24) && ProcessorHasWideVectors())
        return KeptGapRowRunsWide(data, off, dir, stepRow, n, e, inc, lim, PatternRowFor(keep, period, true, tables), px, phase);
#endif
    uint32_t put[kMaxDashPeriod];
    for (int p = 0; p < period; ++p) put[p] = keep[p] == 0 ? px : 0;
    PatternPixelByPixel(data, off, dir, stepRow, n, e, inc, lim, keep, put, period, phase);
}

}  // namespace raster
