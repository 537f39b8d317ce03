// The walk of a shallow line's row runs taking each pixel from a dash pattern laid out along a
// row (internal to the canvas): shared by the painted-gap form (PatternRowRuns.cpp) and the
// masked-store form of the 256-bit vector units (PatternRowRunsAvx2.cpp), which differ only in
// how a piece of the row is stored (the Store parameter).
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "toolkit/canvas/PenStyles.h"
#include "toolkit/canvas/internal/LineMath.h"

namespace raster::pattern_rows {

#if defined(__SSE2__)
// A dash pattern laid out along a row: forward position k holds the pixel of pattern position
// k mod period, backward position k that of -k mod period. Every position stores its pixel,
// so a pixel given its position twice is as if given it once, and a run's two ends may be
// written overlapping, as a solid pen's are.
//
// The row is long enough for a line's runs to take their pixels from it kReach pixels on with
// no remainder by the period (see PatternRunEnds), and is laid out only as far as the
// segments drawn have needed.
struct PatternRow {
    static constexpr int64_t kReach = 2048;
    static constexpr int64_t kLength = kReach + 64;
    uint32_t forward[kLength], backward[kLength];
    uint32_t put[kMaxDashPeriod];
    int period = 0;
    int64_t laidOut = 0;  // the positions laid out so far
    uint64_t tables = 0;  // the pen tables it was last asked for with

    // Lays the row out up to `length` positions (at most kLength).
    void Reach(int64_t length) {
        for (int64_t k = laidOut; k < length; ++k) {
            const int f = static_cast<int>(k % period);
            forward[k] = put[f];
            backward[k] = put[(period - f) % period];
        }
        laidOut = std::max(laidOut, length);
    }
};

// The row of the pattern last laid out on this thread: one pen draws many segments, and its
// row is laid out once for them all. Made on a thread's first such line. Known again by the
// tables it was laid out for (see PatternRowRuns.h), else by its pixels: put[p], or ~put[p]
// when `inverted`.
PatternRow& PatternRowFor(const uint32_t* put, int period, bool inverted, uint64_t tables);

// W = 2, 4 or 8 pixels of the row from `from` to p.
template <int W>
inline void PutPattern(uint32_t* p, const uint32_t* from) {
    if constexpr (W == 2) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from)));
    } else {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
        if constexpr (W == 8)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 4), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4)));
    }
}

// How the row's W positions from `from` go to the W pixels from p (W = 1, 2, 4 or 8).
// Stored: the row holds the pixels (painted gaps).
struct StoredPixels {
    static constexpr int kLongPiece = 4;  // the pieces of long runs (see PatternRunEnds)
    template <int W>
    void Put(uint32_t* p, const uint32_t* from) const {
        if constexpr (W == 1) *p = *from;
        else PutPattern<W>(p, from);
    }
};

// `count` pixels from p upwards, pixel j from row position (k + j) mod P (k < P): pieces of
// four, the last ending where the span ends; fewer than four one by one.
template <int P, class Store>
void PatternSpan(uint32_t* p, int64_t count, const uint32_t* row, int k, const Store& store) {
    if (count < 4) {
        for (int j = 0; j < count; ++j) store.template Put<1>(p + j, row + k + j);
        return;
    }
    const int kLast = static_cast<int>((static_cast<uint64_t>(k) + static_cast<uint64_t>(count - 4)) % P);
    for (int64_t j = 0; j + 4 < count; j += 4) {
        store.template Put<4>(p + j, row + k);
        k = k + 4 >= P ? k + 4 - P : k + 4;
    }
    store.template Put<4>(p + count - 4, row + kLast);
}

// One row run of `count` pixels from `off` in direction `dir`, the first at pattern position
// `phase`, which moves on past the run. Leftwards the pixels lie below `off`, the lowest one
// last in the pattern: the backward row holds the positions in that order.
template <int P, class Store>
void PatternRun(uint32_t* data, ptrdiff_t off, int dir, int64_t count, int& phase, const PatternRow& row,
                const Store& store) {
    if (dir > 0) {
        PatternSpan<P>(data + off, count, row.forward, phase, store);
    } else {
        const int lowest = static_cast<int>((static_cast<uint64_t>(phase) + static_cast<uint64_t>(count - 1)) % P);
        PatternSpan<P>(data + off - count + 1, count, row.backward, (P - lowest) % P, store);
    }
    phase = static_cast<int>((static_cast<uint64_t>(phase) + static_cast<uint64_t>(count)) % P);
}

// The whole row runs of a shallow line after its first, each q or q + 1 pixels long, as
// CopyRunEnds (Stroke.cpp) writes them: W pixels at either end (W <= q, 2 W >= q + 1), taken
// from the pattern row. W = 0 is for runs of 16 pixels or more: q / L pieces of L from the
// near end and L at the far end, L the store's long piece (4 or 8). At most kReach pixels'
// worth of runs.
//
// The row is read at the same distance from a base as the run's pixels lie from their row's
// start: `x`, the pixels walked (leftwards, their negative), indexes both, so a run costs the
// solid pen's stores and a load for each, with no remainder by the period from one run to the
// next. Rightwards the base is the row's position of the first pixel's phase; leftwards a
// position of the same phase at least kReach along, from which the backward row is read
// downwards.
template <int W, int Dir, int P, class Store>
void PatternRunEnds(uint32_t* data, ptrdiff_t& off, ptrdiff_t stepRow, int64_t& n, int64_t q, int64_t& e,
                    int64_t inc, int64_t rem, int64_t runs, int& phase, PatternRow& row, const Store& store) {
    constexpr int kEnd = W == 0 ? Store::kLongPiece : W;  // the pixels written at either end
    // From a run's start, and from the next run's start, to the lowest pixel of either end.
    constexpr ptrdiff_t nearEnd = Dir > 0 ? 0 : 1 - kEnd;
    constexpr ptrdiff_t farEnd = Dir > 0 ? -kEnd : 1;
    const int64_t reach = runs * (q + 1);
    const int64_t base = Dir > 0 ? phase : reach + 8 + (P - (reach + 8 + phase) % P) % P;
    row.Reach((Dir > 0 ? base + reach : base) + 8);
    const uint32_t* const from = (Dir > 0 ? row.forward : row.backward) + base;
    const ptrdiff_t stepShort = Dir * q, stepLong = stepShort + Dir;
    const int64_t pieces = q / kEnd;
    const int64_t eShort = -rem, eLong = inc - rem;
    uint32_t* rowAt = data + off;  // the run's row, where x = 0
    ptrdiff_t x = 0;
    int64_t err = e;
#pragma GCC unroll 2
    for (int64_t k = runs; k > 0; --k) {
        // A branch, not a selection: it is mostly predicted, and then the next run's stores
        // need not wait for this run's error term.
        const bool longer = err < rem;
        const ptrdiff_t xNext = x + (longer ? stepLong : stepShort);
        err += longer ? eLong : eShort;
        if constexpr (W == 0) {
            for (ptrdiff_t i = 0, p = x + nearEnd; i < pieces; ++i, p += kEnd * Dir)
                store.template Put<kEnd>(rowAt + p, from + p);
        } else {
            store.template Put<W>(rowAt + x + nearEnd, from + x + nearEnd);
        }
        store.template Put<kEnd>(rowAt + xNext + farEnd, from + xNext + farEnd);
        rowAt += stepRow;
        x = xNext;
    }
    const int64_t walked = Dir * x;
    off = (rowAt - data) + x;
    n -= walked;
    e = err;
    phase = static_cast<int>((static_cast<uint64_t>(phase) + static_cast<uint64_t>(walked)) % P);
}

template <int W, int P, class Store>
void PatternRunEndsFor(int dir, uint32_t* data, ptrdiff_t& off, ptrdiff_t stepRow, int64_t& n, int64_t q, int64_t& e,
                       int64_t inc, int64_t rem, int64_t runs, int& phase, PatternRow& row, const Store& store) {
    if (dir > 0) PatternRunEnds<W, 1, P>(data, off, stepRow, n, q, e, inc, rem, runs, phase, row, store);
    else PatternRunEnds<W, -1, P>(data, off, stepRow, n, q, e, inc, rem, runs, phase, row, store);
}

// The walk of PatternRowRuns for a pattern of period P: the first and the last runs through
// PatternRun, the others (as many as leave more than q + 1 pixels, see CopyMiddleRuns in
// Stroke.cpp) through PatternRunEnds, kReach pixels' worth at a time.
template <int P, class Store>
void PatternRowRunsOf(uint32_t* data, ptrdiff_t off, int dir, ptrdiff_t stepRow, int64_t n, int64_t e, int64_t inc,
                      int64_t lim, int phase, PatternRow& row, const Store& store) {
    if (inc == 0) {
        PatternRun<P>(data, off, dir, n, phase, row, store);
        return;
    }
    int64_t run, q;
    SplitRuns(e, inc, lim, run, q);
    const int64_t rem = lim - q * inc;
    e += run * inc - lim;
    if (run > n) run = n;
    PatternRun<P>(data, off, dir, run, phase, row, store);
    n -= run;
    off += dir * run + stepRow;
    // Runs of more than half the row's reach are few enough to take one by one.
    if (q >= 2 && q < PatternRow::kReach / 2 && lim <= INT32_MAX && n >= q + 2) {
        const uint64_t num = static_cast<uint64_t>(n - q - 2) * static_cast<uint64_t>(inc) + static_cast<uint64_t>(e);
        int64_t runs = static_cast<int64_t>(num <= UINT32_MAX ? static_cast<uint32_t>(num) / static_cast<uint32_t>(lim)
                                                              : num / static_cast<uint64_t>(lim)) + 1;
        // Most lines fit the reach at once; the division is for those that do not.
        const int64_t perReach = runs * (q + 1) <= PatternRow::kReach ? runs : PatternRow::kReach / (q + 1);
        while (runs > 0) {
            const int64_t some = std::min(runs, perReach);
            if (q < 4) PatternRunEndsFor<2, P>(dir, data, off, stepRow, n, q, e, inc, rem, some, phase, row, store);
            else if (q < 8) PatternRunEndsFor<4, P>(dir, data, off, stepRow, n, q, e, inc, rem, some, phase, row, store);
            else if (q < 16) PatternRunEndsFor<8, P>(dir, data, off, stepRow, n, q, e, inc, rem, some, phase, row, store);
            else PatternRunEndsFor<0, P>(dir, data, off, stepRow, n, q, e, inc, rem, some, phase, row, store);
            runs -= some;
        }
    }
    while (n > 0) {
        const bool longer = e < rem;
        run = q + longer;
        e += (longer ? inc : 0) - rem;
        if (run > n) run = n;
        PatternRun<P>(data, off, dir, run, phase, row, store);
        n -= run;
        off += dir * run + stepRow;
    }
}

// The walk with the 256-bit forms' masked stores, for a pen whose gaps are left alone (the row
// holds ~0 where the pen stores): PatternRowRunsAvx2.cpp.
void KeptGapRowRunsWide(uint32_t* data, ptrdiff_t off, int dir, ptrdiff_t stepRow, int64_t n, int64_t e, int64_t inc,
                        int64_t lim, PatternRow& row, uint32_t px, int phase);
#endif

}  // namespace raster::pattern_rows
