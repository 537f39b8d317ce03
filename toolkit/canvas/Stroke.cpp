// One-pixel pen walking with dash patterns, and the dispatch between thin and wide pens.
#include "toolkit/canvas/internal/Stroke.h"
#include <algorithm>
#include <cstddef>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "toolkit/canvas/PenStyles.h"
#include "toolkit/canvas/VectorForms.h"
#include "toolkit/canvas/internal/FormTable.h"
#include "toolkit/canvas/internal/LineMath.h"
#include "toolkit/canvas/internal/PatternRowRuns.h"
#include "toolkit/canvas/internal/Raster.h"

namespace raster {

namespace {

// Per pattern position p, the pen's positions among the 64 from p on: bit t is set when
// position (p + t) mod period draws with the pen. Worked out when the program is built, for
// every style of the table (none for the unbroken ones).
struct OnMasks {
    uint64_t from[PenPlotter::kMaxPeriod];
};
constexpr OnMasks MasksOf(const TPenStyleRecord& style) {
    bool on[PenPlotter::kMaxPeriod] = {};
    int period = 0;
    for (int r = 0; r < style.runCount; ++r)
        for (int i = 0; i < style.runs[r]; ++i) on[period++] = r % 2 == 0;
    OnMasks m{};
    for (int p = 0; p < period; ++p)
        for (int t = 0; t < 64; ++t)
            if (on[(p + t) % period]) m.from[p] |= uint64_t(1) << t;
    return m;
}
struct StyleMasks {
    OnMasks of[kPenStyleCount];
};
constexpr StyleMasks MakeStyleMasks() {
    StyleMasks all{};
    for (size_t i = 0; i < kPenStyleCount; ++i) all.of[i] = MasksOf(kPenStyleRecords[i]);
    return all;
}
constexpr StyleMasks kStyleMasks = MakeStyleMasks();

// The (keep, put) pair that draws `px` in mode `m`: d = (d & keep) ^ put.
void OpFor(TPenMode m, uint32_t px, uint32_t& keep, uint32_t& put) {
    switch (m) {
        case pmCopy: keep = 0; put = px; break;
        case pmXor: keep = ~0u; put = px & 0x00FFFFFFu; break;
        case pmNot: keep = ~0u; put = 0x00FFFFFFu; break;
        default: keep = ~0u; put = 0; break;
    }
}

#if defined(__SSE2__)
// W = 2, 4 or 8 pixels from p: one or two stores.
template <int W>
inline void PutPixels(uint32_t* p, __m128i v) {
    if constexpr (W == 2) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
    } else {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
        if constexpr (W == 8) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 4), v);
    }
}

template <int W>
inline void LoadPixels(const uint32_t* p, __m128i& a, __m128i& b) {
    if constexpr (W == 2) {
        a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    } else {
        a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if constexpr (W == 8) b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4));
    }
}
template <int W>
inline void PutPixels(uint32_t* p, __m128i a, __m128i b) {
    PutPixels<(W == 8 ? 4 : W)>(p, a);
    if constexpr (W == 8) PutPixels<4>(p + 4, b);
}

// The whole row runs of a shallow line after its first, each q or q + 1 pixels long, written
// as W pixels at either end (W <= q, 2 W >= q + 1), overlapping in the middle: the same stores
// whichever of the two lengths the run has, so no branch on the length. From one run to the
// next the offset moves by one of two steps known before the loop. Writes `runs` runs, which
// the caller has made sure are whole; the first run and the last (which may be cut short) are
// the caller's. In XOR mode (Xor: px is the pixel XORed in) both ends are loaded before either
// is stored, so a pixel in the overlap gets the same value, its old one XOR px, from both
// stores: the overlap is written twice but changed once.
template <int W, bool Xor = false>
void CopyRunEnds(uint32_t* data, ptrdiff_t& off, int dir, ptrdiff_t stepRow, int64_t& n, int64_t q,
                 int64_t& e, int64_t inc, int64_t rem, int64_t runs, uint32_t px) {
    const __m128i v = _mm_set1_epi32(static_cast<int>(px));
    // The first of the W pixels at the run's near end, from the run's start; of the W at its
    // far end, from the next run's start.
    const ptrdiff_t nearEnd = dir > 0 ? 0 : 1 - W;
    const ptrdiff_t farEnd = -stepRow + (dir > 0 ? -W : 1);
    const ptrdiff_t stepShort = dir * q + stepRow, stepLong = stepShort + dir;
    const int64_t eShort = -rem, eLong = inc - rem;
    ptrdiff_t o = off;
    int64_t err = e;
#pragma GCC unroll 4
    for (int64_t k = runs; k > 0; --k) {
        // A branch, not a selection: it is mostly predicted, and then the next run's stores
        // need not wait for this run's error term.
        const bool longer = err < rem;
        const ptrdiff_t next = o + (longer ? stepLong : stepShort);
        err += longer ? eLong : eShort;
        if constexpr (Xor) {
            __m128i a0, a1 = v, b0, b1 = v;
            LoadPixels<W>(data + o + nearEnd, a0, a1);
            LoadPixels<W>(data + next + farEnd, b0, b1);
            PutPixels<W>(data + o + nearEnd, _mm_xor_si128(a0, v), _mm_xor_si128(a1, v));
            PutPixels<W>(data + next + farEnd, _mm_xor_si128(b0, v), _mm_xor_si128(b1, v));
        } else {
            PutPixels<W>(data + o + nearEnd, v);
            PutPixels<W>(data + next + farEnd, v);
        }
        o = next;
    }
    // The pixels walked: the distance moved, less the row steps.
    n -= dir * (o - off - runs * stepRow);
    off = o;
    e = err;
}

// The same for runs of 16 pixels or more: q / 4 stores of four pixels from the near end
// (covering all but at most three of the shortest run) and four at the far end. In XOR mode
// the far end is loaded before the near end's pieces are stored, as in CopyRunEnds.
template <bool Xor = false>
void CopyLongRuns(uint32_t* data, ptrdiff_t& off, int dir, ptrdiff_t stepRow, int64_t& n, int64_t q,
                  int64_t& e, int64_t inc, int64_t rem, int64_t runs, uint32_t px) {
    const __m128i v = _mm_set1_epi32(static_cast<int>(px));
    const ptrdiff_t nearEnd = dir > 0 ? 0 : -3;
    const ptrdiff_t farEnd = -stepRow + (dir > 0 ? -4 : 1);
    const ptrdiff_t stepShort = dir * q + stepRow, stepLong = stepShort + dir;
    const ptrdiff_t chunk = 4 * dir;
    const int64_t chunks = q / 4;
    const int64_t eShort = -rem, eLong = inc - rem;
    ptrdiff_t o = off;
    int64_t err = e;
#pragma GCC unroll 4
    for (int64_t k = runs; k > 0; --k) {
        const bool longer = err < rem;
        const ptrdiff_t next = o + (longer ? stepLong : stepShort);
        err += longer ? eLong : eShort;
        ptrdiff_t p = o + nearEnd;
        if constexpr (Xor) {
            const __m128i far = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + next + farEnd));
            for (int64_t i = 0; i < chunks; ++i, p += chunk) {
                __m128i* piece = reinterpret_cast<__m128i*>(data + p);
                _mm_storeu_si128(piece, _mm_xor_si128(_mm_loadu_si128(piece), v));
            }
            PutPixels<4>(data + next + farEnd, _mm_xor_si128(far, v));
        } else {
            for (int64_t i = 0; i < chunks; ++i, p += chunk) PutPixels<4>(data + p, v);
            PutPixels<4>(data + next + farEnd, v);
        }
        o = next;
    }
    // The pixels walked: the distance moved, less the row steps.
    n -= dir * (o - off - runs * stepRow);
    off = o;
    e = err;
}

// The row runs past the first of a shallow line in copy mode, for runs of 2 pixels or more,
// as many as leave more than q + 1 pixels each time. Run j (from 0) starts T_j = ceil((j lim -
// e) / inc) pixels on, so that count is floor(((n - q - 2) inc + e) / lim) + 1, worked out
// once so that the loops count down, with no test on what is left. Xor: px is XORed in.
template <bool Xor = false>
void CopyMiddleRuns(uint32_t* data, ptrdiff_t& off, int dir, ptrdiff_t stepRow, int64_t& n, int64_t q,
                    int64_t& e, int64_t inc, int64_t lim, int64_t rem, uint32_t px) {
    // Past 32 bits (lines of 2^30 pixels and more, walked only where visible) the caller's loop
    // takes every run.
    if (q < 2 || lim > INT32_MAX || n < q + 2) return;
    const uint64_t num = static_cast<uint64_t>(n - q - 2) * static_cast<uint64_t>(inc) + static_cast<uint64_t>(e);
    const int64_t runs = static_cast<int64_t>(num <= UINT32_MAX ? static_cast<uint32_t>(num) / static_cast<uint32_t>(lim)
                                                                : num / static_cast<uint64_t>(lim)) + 1;
    if (q < 4) CopyRunEnds<2, Xor>(data, off, dir, stepRow, n, q, e, inc, rem, runs, px);
    else if (q < 8) CopyRunEnds<4, Xor>(data, off, dir, stepRow, n, q, e, inc, rem, runs, px);
    else if (q < 16) CopyRunEnds<8, Xor>(data, off, dir, stepRow, n, q, e, inc, rem, runs, px);
    else CopyLongRuns<Xor>(data, off, dir, stepRow, n, q, e, inc, rem, runs, px);
}
#endif

// Pixel operations for the walk; the solid ones carry no state. Run(data, off, dir, n) applies
// the operation to n pixels of one row from `off` in direction `dir` (+1 or -1). Copy has no
// Run: its row runs go through CopyRowRuns.
struct CopyOp {
    uint32_t px;
    void operator()(uint32_t& d) const { d = px; }
};
struct XorOp {
    uint32_t x;
    void operator()(uint32_t& d) const { d ^= x; }
    void Run(uint32_t* data, ptrdiff_t off, int dir, int64_t n) const {
        uint32_t* p = data + (dir > 0 ? off : off - n + 1);
        for (int64_t i = 0; i < n; ++i) p[i] ^= x;
    }
};
// Kind: 0 general; 1 every position keeps the whole pixel (XOR, NOT), so d ^= put; 2 none
// keeps anything (copy with painted gaps), so d = put.
template <int Kind>
struct PatternOp {
    const uint32_t* keep;
    const uint32_t* put;
    int period;
    int i;
    void operator()(uint32_t& d) {
        if constexpr (Kind == 1) d ^= put[i];
        else if constexpr (Kind == 2) d = put[i];
        else d = (d & keep[i]) ^ put[i];
        if (++i == period) i = 0;
    }
    void Run(uint32_t* data, ptrdiff_t off, int dir, int64_t n) {
        for (; n > 0; --n, off += dir) (*this)(data[off]);
    }
};

int PhaseAfter(int phase, int period, uint64_t n);

// Walks n pixels from offset `off`: one step along the major axis per pixel, one along the
// minor axis whenever the error term passes `lim`. Offsets rather than pointers, so the step
// past the last pixel never forms an address outside the surface.
template <class Op>
void Walk(uint32_t* data, ptrdiff_t off, ptrdiff_t stepMajor, ptrdiff_t stepMinor, int64_t n,
          int64_t e, int64_t inc, int64_t lim, Op op) {
    // Unrolled: a steep line's pixels each land on a cache line of their own, and the fewer
    // instructions a pixel takes, the more of its stores are under way at once.
#pragma GCC unroll 4
    for (; n > 0; --n) {
        op(data[off]);
        off += stepMajor;
        e += inc;
        if (e >= lim) {
            e -= lim;
            off += stepMinor;
        }
    }
}

// Walk for a dash pattern whose every position stores (Kind 2: d = put) or XORs (Kind 1: d ^=
// put) a pixel, with the pattern's period P as a constant: after the pixels up to the
// pattern's start, whole periods are walked with each position's pixel fixed in the unrolled
// loop, so no pixel steps the pattern's index. For steep lines, walked pixel by pixel.
template <int Kind, int P>
void WalkPeriods(uint32_t* data, ptrdiff_t off, ptrdiff_t stepMajor, ptrdiff_t stepMinor, int64_t n, int64_t e,
                 int64_t inc, int64_t lim, const uint32_t* put, int phase) {
    auto apply = [&](uint32_t px) {
        if constexpr (Kind == 1) data[off] ^= px;
        else data[off] = px;
        off += stepMajor;
        e += inc;
        if (e >= lim) {
            e -= lim;
            off += stepMinor;
        }
    };
    for (; phase != 0 && n > 0; --n) {
        apply(put[phase]);
        if (++phase == P) phase = 0;
    }
    uint32_t v[P];
    for (int j = 0; j < P; ++j) v[j] = put[j];
    for (; n >= P; n -= P) {
#pragma GCC unroll 24
        for (int j = 0; j < P; ++j) apply(v[j]);
    }
    for (int j = 0; n > 0; --n, ++j) apply(v[j]);
}

// The same pixels of a shallow line (major along x, at least two pixels a row on average),
// row run by row run. Runs after the first start with e in [0, inc) and are q or q + 1 long,
// q = lim div inc: one comparison per run instead of one per pixel.
template <class Op>
void WalkRuns(uint32_t* data, ptrdiff_t off, int dir, ptrdiff_t stepRow, int64_t n, int64_t e,
              int64_t inc, int64_t lim, Op op) {
    if (inc == 0) {
        op.Run(data, off, dir, n);
        return;
    }
    int64_t run, q;
    SplitRuns(e, inc, lim, run, q);
    const int64_t rem = lim - q * inc;
    e += run * inc - lim;
    while (n > 0) {
        if (run > n) run = n;
        op.Run(data, off, dir, run);
        n -= run;
        off += dir * run + stepRow;
        const bool longer = e < rem;
        run = q + longer;
        e += (longer ? inc : 0) - rem;
    }
}

// The pixels of a shallow line in copy mode, as WalkRuns walks them. Kept out of line: inlined
// into Segment, its loops run short of registers and measured slower.
[[gnu::noinline]] void CopyRowRuns(uint32_t* data, ptrdiff_t off, int dir, ptrdiff_t stepRow, int64_t n,
                                   int64_t e, int64_t inc, int64_t lim, uint32_t px) {
    // The row runs of a shallow line: mostly a few pixels long, of one or two lengths per line.
    auto put = [&](int64_t r) { FillPixels(data + (dir > 0 ? off : off - r + 1), static_cast<int>(r), px); };
    if (inc == 0) {
        put(n);
        return;
    }
    int64_t run, q;
    SplitRuns(e, inc, lim, run, q);
    const int64_t rem = lim - q * inc;
    e += run * inc - lim;
    if (run > n) run = n;
    put(run);
    n -= run;
    off += dir * run + stepRow;
#if defined(__SSE2__)
    CopyMiddleRuns(data, off, dir, stepRow, n, q, e, inc, lim, rem, px);
#endif
    while (n > 0) {
        const bool longer = e < rem;
        run = q + longer;
        e += (longer ? inc : 0) - rem;
        if (run > n) run = n;
        put(run);
        n -= run;
        off += dir * run + stepRow;
    }
}

// The pixels of a shallow line in XOR mode (and NOT, which XORs in white), as WalkRuns walks
// them: the middle runs as CopyRowRuns's, loaded and XORed.
[[gnu::noinline]] void XorRowRuns(uint32_t* data, ptrdiff_t off, int dir, ptrdiff_t stepRow, int64_t n,
                                  int64_t e, int64_t inc, int64_t lim, uint32_t px) {
    const XorOp op{px};
    if (inc == 0) {
        op.Run(data, off, dir, n);
        return;
    }
    int64_t run, q;
    SplitRuns(e, inc, lim, run, q);
    const int64_t rem = lim - q * inc;
    e += run * inc - lim;
    if (run > n) run = n;
    op.Run(data, off, dir, run);
    n -= run;
    off += dir * run + stepRow;
#if defined(__SSE2__)
    CopyMiddleRuns<true>(data, off, dir, stepRow, n, q, e, inc, lim, rem, px);
#endif
    while (n > 0) {
        const bool longer = e < rem;
        run = q + longer;
        e += (longer ? inc : 0) - rem;
        if (run > n) run = n;
        op.Run(data, off, dir, run);
        n -= run;
        off += dir * run + stepRow;
    }
}

// What decides the form of a pen's segments: the pen, and whether the segment goes by row runs.
struct SegmentCase {
    bool styled, runs;
    bool changesAll, changesSome;  // which positions of a pattern change something
    int allKind;                   // see PenPlotter::Pen::allKind
    int period;
    bool copy;                     // copy mode
    bool penChanges;               // a solid pen's operation changes something
};

// The forms of a segment, fastest first; the first that applies (and that the level of forms
// allows) walks it. The plain form applies to every pen.
constexpr TCaseForm<SegmentCase, SegmentForm> kSegmentForms[] = {
    {"pattern-row-runs", TCanvasForms::Baseline,
     [](const SegmentCase& c) { return c.styled && c.runs && c.changesAll && c.allKind == 2; }, SegmentForm::PatternRowRuns},
    // Gaps left alone in copy mode, shallow: only the 256-bit forms have the masked stores.
    {"kept-gap-row-runs", TCanvasForms::Wide,
     [](const SegmentCase& c) { return c.styled && c.runs && c.changesSome && c.copy; }, SegmentForm::KeptGapRowRuns},
    // Without them, the dotted pen's pieces of three pixels, one piece at a time.
    {"kept-gap-pieces", TCanvasForms::Baseline,
     [](const SegmentCase& c) { return c.styled && c.runs && c.changesSome && c.copy && c.period == 6; },
     SegmentForm::KeptGapPieces},
    {"changing-only", TCanvasForms::Baseline, [](const SegmentCase& c) { return c.styled && c.changesSome; },
     SegmentForm::ChangingOnly},
    // Every pattern of the pen styles is 6 or 24 pixels long.
    {"pattern-periods", TCanvasForms::Baseline,
     [](const SegmentCase& c) {
         return c.styled && !c.runs && c.changesAll && (c.allKind == 1 || c.allKind == 2) && (c.period == 6 || c.period == 24);
     },
     SegmentForm::PatternPeriods},
    {"pattern-walk", TCanvasForms::Baseline, [](const SegmentCase& c) { return c.styled && c.changesAll; },
     SegmentForm::PatternWalk},
    {"nothing", TCanvasForms::Baseline,
     [](const SegmentCase& c) { return c.styled ? !c.changesAll && !c.changesSome : !c.copy && !c.penChanges; },
     SegmentForm::Nothing},
    {"copy-row-runs", TCanvasForms::Baseline, [](const SegmentCase& c) { return !c.styled && c.copy && c.runs; },
     SegmentForm::CopyRowRuns},
    {"copy-walk", TCanvasForms::Baseline, [](const SegmentCase& c) { return !c.styled && c.copy; }, SegmentForm::CopyWalk},
    {"xor-row-runs", TCanvasForms::Baseline, [](const SegmentCase& c) { return !c.styled && !c.copy && c.runs; },
     SegmentForm::XorRowRuns},
    {"xor-walk", TCanvasForms::Baseline, [](const SegmentCase& c) { return !c.styled; }, SegmentForm::XorWalk},
    {"plain", TCanvasForms::Plain, [](const SegmentCase&) { return true; }, SegmentForm::Plain},
};

// The table's choice for every case and level, worked out when the program is built, so that
// a pen's choice is one load: a case is known by its bits (the period only as whether the
// unrolled walk has it).
constexpr int kSegmentCaseBits = 10;
constexpr int CaseKey(const SegmentCase& c) {
    return int{c.styled} | int{c.runs} << 1 | int{c.changesAll} << 2 | int{c.changesSome} << 3 | (c.allKind & 3) << 4 |
           int{c.period == 6 || c.period == 24} << 6 | int{c.copy} << 7 | int{c.penChanges} << 8 | int{c.period == 6} << 9;
}
struct SegmentChoices {
    SegmentForm of[3][1 << kSegmentCaseBits];
};
constexpr SegmentChoices MakeSegmentChoices() {
    SegmentChoices t{};
    for (int level = 0; level < 3; ++level)
        for (int key = 0; key < (1 << kSegmentCaseBits); ++key) {
            const SegmentCase c{(key & 1) != 0,  (key & 2) != 0,         (key & 4) != 0,   (key & 8) != 0,
                                (key >> 4) & 3,  (key & 512) != 0 ? 6 : (key & 64) != 0 ? 24 : 1, (key & 128) != 0, (key & 256) != 0};
            t.of[level][key] = ChooseForm(kSegmentForms, c, static_cast<TCanvasForms>(level));
        }
    return t;
}
constexpr SegmentChoices kSegmentChoices = MakeSegmentChoices();

SegmentForm ChooseSegmentForm(const SegmentCase& c, TCanvasForms level) {
    return kSegmentChoices.of[static_cast<int>(level)][CaseKey(c)];
}

// The pixel of a colour: in line for the usual plain colours, through the table for system ones
// (which the program may change, so a pen is known by its pixels, not its colours).
uint32_t PixelOfColour(TColor c) { return c >= 0 ? PixelOf(c & 0xFFFFFF) : DrawPixel(c); }

// What a pen is made of besides its pixels, as one word.
constexpr uint32_t MakeOf(TPenStyle style, TPenMode mode, bool dashed, bool opaque, TCanvasForms forms) {
    return static_cast<uint32_t>(style) | static_cast<uint32_t>(mode) << 8 | uint32_t{dashed} << 16 |
           uint32_t{opaque} << 17 | static_cast<uint32_t>(forms) << 24;
}

// The pen last worked out on this thread (none at first: it draws nothing), and how many
// plotters use it.
constinit thread_local PenPlotter::Pen keptPen{};
constinit thread_local int keptPenUsers = 0;
// The number of the last pen tables set up on this thread (see PatternRowRuns.h).
constinit thread_local uint64_t lastTables = 0;

}  // namespace

PenPlotter::PenPlotter(TCanvas& c, ChangeBands* bands) : s_(c.Surface()), bands_(bands) {
    if (!s_ || s_->Empty()) return;
    clip_ = c.ClipRect();
    clipWidth_ = static_cast<uint64_t>(int64_t(clip_.Right) - clip_.Left);
    clipHeight_ = static_cast<uint64_t>(int64_t(clip_.Bottom) - clip_.Top);
    const TPenStyle style = c.Pen.Style();
    const TPenMode mode = c.Pen.Mode();
    if (style == psClear || mode == pmNop || IsRectEmpty(clip_)) return;
    visible_ = true;
    // What the pen is made of; the rest is worked out only when it differs from the kept one.
    const bool dashed = IsDashedPen(c.Pen);
    const bool opaque = dashed && OpaqueBackground(c);
    const uint64_t pixels = PixelOfColour(c.Pen.Color()) | uint64_t{opaque ? PixelOfColour(c.Brush.Color()) : 0} << 32;
    const uint32_t make = MakeOf(style, mode, dashed, opaque, CanvasForms());
    if (keptPen.draws && keptPen.pixels == pixels && keptPen.make == make) {
        pen_ = &keptPen;
    } else {
        Pen& pen = keptPenUsers == 0 ? keptPen : own_;
        pen.pixels = pixels;
        pen.make = make;
        pen.SetUp();
        pen_ = &pen;
        if (&pen == &own_) return;
    }
    sharesKept_ = true;
    ++keptPenUsers;
}

PenPlotter::~PenPlotter() {
    if (sharesKept_) --keptPenUsers;
}

void PenPlotter::Pen::SetUp() {
    draws = true;
    tables = ++lastTables;
    px = static_cast<uint32_t>(pixels);
    const uint32_t gapPx = static_cast<uint32_t>(pixels >> 32);
    const auto style = static_cast<TPenStyle>(make & 0xFF);
    const auto mode = static_cast<TPenMode>((make >> 8) & 0xFF);
    const bool dashed = (make >> 16) & 1, opaque = (make >> 17) & 1;
    const auto forms = static_cast<TCanvasForms>(make >> 24);
    // A kept pen is set up again for another: nothing of the one before stays.
    changing = Changing::All;
    allKind = 0;
    onFrom = nullptr;
    changingFlip = 0;
    someKeep = ~0u;
    somePut = 0;
    uint32_t penKeep, penPut, gapKeep = ~0u, gapPut = 0;
    OpFor(mode, px, penKeep, penPut);
    // Styles exist only for one-pixel pens; a wider styled pen is solid (and not walked here).
    styled = dashed;
    if (!dashed) {
        keep[0] = penKeep;
        put[0] = penPut;
        period = 1;
    } else {
        if (opaque) OpFor(mode, gapPx, gapKeep, gapPut);
        const TPenStyleRecord& pattern = *PenStyleRecord(style);
        period = 0;
        for (int r = 0; r < pattern.runCount; ++r) {
            const bool on = (r % 2) == 0;
            for (int i = 0; i < pattern.runs[r]; ++i, ++period) {
                keep[period] = on ? penKeep : gapKeep;
                put[period] = on ? penPut : gapPut;
            }
        }
        // A position that keeps the whole pixel and XORs in nothing changes nothing: a black
        // XOR pen, gaps left alone. Whether the pen's or the gaps' positions are such holds for
        // every path the pen draws, so it is settled here rather than segment by segment.
        const bool penChanges = penKeep != ~0u || penPut != 0;
        const bool gapChanges = gapKeep != ~0u || gapPut != 0;
        if (penChanges && gapChanges) {
            // Copy keeps nothing at the pen's positions, and at the gaps only when they are left
            // alone; every other mode keeps the whole pixel everywhere.
            changing = Changing::All;
            allKind = mode != pmCopy ? 1 : gapKeep == 0 ? 2 : 0;
        } else if (penChanges || gapChanges) {
            changing = Changing::Some;
            onFrom = kStyleMasks.of[style].from;
            changingFlip = penChanges ? 0 : ~uint64_t(0);
            someKeep = penChanges ? penKeep : gapKeep;
            somePut = penChanges ? penPut : gapPut;
        } else {
            changing = Changing::None;
        }
    }
    // The forms, at the level the pen was made at.
    SegmentCase c{styled, false, changing == Changing::All, changing == Changing::Some, allKind, period,
                  mode == pmCopy, put[0] != 0};
    walkForm = ChooseSegmentForm(c, forms);
    c.runs = true;
    runsForm = ChooseSegmentForm(c, forms);
}

void PenPlotter::Include(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    // The bounds start empty the other way round, so the first pixels need no test.
    bl_ = std::min(bl_, x0);
    bt_ = std::min(bt_, y0);
    br_ = std::max(br_, x1);
    bb_ = std::max(bb_, y1);
}

TRect PenPlotter::Bounds() const {
    if (br_ <= bl_) return {};
    return {static_cast<int32_t>(bl_), static_cast<int32_t>(bt_), static_cast<int32_t>(br_),
            static_cast<int32_t>(bb_)};
}

void PenPlotter::Plot(int x, int y) {
    if (!visible_) return;
    const Pen& pen = *pen_;
    const int i = phase_;
    if (++phase_ == pen.period) phase_ = 0;
    if (!PtInRect(clip_, {x, y})) return;
    uint32_t& d = s_->ScanLine(y)[x];
    d = (d & pen.keep[i]) ^ pen.put[i];
    Include(x, y, int64_t(x) + 1, int64_t(y) + 1);
    if (bands_) bands_->AddSpan(y, x, x + 1);
}

namespace {

// Walks the pixels t = first, first + stride, first + 2 stride ... (below n) of a line whose
// walk from `off` with error `e` is described as for Walk: only these pixels are visited, each
// stride pixels past the one before. Used for the positions of a dash pattern that change
// something, when others change nothing (a black XOR pen, gaps left alone): the skipped
// positions cost no step at all. Two positions are walked side by side, so their two chains of
// steps overlap. Its set-up walks the first stride pixels: for lines several periods long.
// Out of line: its tables and registers then stay out of the short chords' walk, and its call
// is paid once for many pixels. Aligned to a cache line: placed 16 bytes further on by
// unrelated code, its loop measured 8 % slower.
template <class Op>
[[gnu::noinline, gnu::aligned(64)]] void WalkStrided(uint32_t* data, ptrdiff_t off, ptrdiff_t stepMajor, ptrdiff_t stepMinor,
                                   int64_t n, int64_t e, int64_t inc, int64_t lim, const int* firsts, int count,
                                   int stride, Op op) {
    // The start of every position, reached by stepping pixel by pixel from the first (all
    // kept, so no branch on which positions are walked), and the step of stride pixels at
    // once (stride * inc = qs * lim + rs, 0 <= rs < lim), read off the first stride steps.
    ptrdiff_t starts[PenPlotter::kMaxPeriod];
    int64_t errs[PenPlotter::kMaxPeriod];
    const ptrdiff_t off0 = off;
    const int64_t e0 = e;
    for (int t = 0; t < stride; ++t) {
        starts[t] = off;
        errs[t] = e;
        off += stepMajor;
        e += inc;
        if (e >= lim) {
            e -= lim;
            off += stepMinor;
        }
    }
    const bool wrapped = e < e0;
    const int64_t rs = wrapped ? e - e0 + lim : e - e0;
    const ptrdiff_t bigStep = (off - off0) - (wrapped ? stepMinor : 0);
    // Each position walks while its pixel index t is below n; counting t instead of dividing
    // n by the stride keeps division out of the many short segments of curved outlines.
    int j = 0;
    for (; j + 1 < count; j += 2) {
        // The pair: the first position has as many pixels as the second or one more.
        ptrdiff_t oa = starts[firsts[j]], ob = starts[firsts[j + 1]];
        int64_t ea = errs[firsts[j]], eb = errs[firsts[j + 1]];
        int64_t tb = firsts[j + 1];
        for (; tb < n; tb += stride) {
            op(data[oa]);
            op(data[ob]);
            oa += bigStep;
            ob += bigStep;
            ea += rs;
            eb += rs;
            if (ea >= lim) {
                ea -= lim;
                oa += stepMinor;
            }
            if (eb >= lim) {
                eb -= lim;
                ob += stepMinor;
            }
        }
        if (tb - (firsts[j + 1] - firsts[j]) < n) op(data[oa]);
    }
    if (j < count) {
        ptrdiff_t o = starts[firsts[j]];
        int64_t ej = errs[firsts[j]];
        for (int64_t t = firsts[j]; t < n; t += stride) {
            op(data[o]);
            o += bigStep;
            ej += rs;
            if (ej >= lim) {
                ej -= lim;
                o += stepMinor;
            }
        }
    }
}

// The pattern position n pixels on from `phase`, without division for the usual short steps.
int PhaseAfter(int phase, int period, uint64_t n) {
    // The periods of the patterns as constants, so the remainders are multiplications; none
    // at all for a step shorter than the period.
    if (n < static_cast<uint64_t>(period)) {
        const int p = phase + static_cast<int>(n);
        return p >= period ? p - period : p;
    }
    switch (period) {
        case 1: return 0;
        case 6: n %= 6; break;
        case 24: n %= 24; break;
        default: n %= static_cast<uint64_t>(period); break;
    }
    int p = phase + static_cast<int>(n);
    if (p >= period) p -= period;
    return p;
}

// Where a segment's visible pixels start and how the walk steps from one to the next (see
// Walk), and whether it goes by row runs (a shallow line, at least two pixels a row).
struct WalkPlan {
    uint32_t* data;
    ptrdiff_t off, stepMajor, stepMinor;
    int64_t n, e, inc, lim;
    int dir;  // the step along a row run, +1 or -1
    bool runs;

    template <class Op>
    void With(Op op) const {
        if (runs) WalkRuns(data, off, dir, stepMinor, n, e, inc, lim, op);
        else Walk(data, off, stepMajor, stepMinor, n, e, inc, lim, op);
    }
};

// Segments up to this many pixels are walked pixel by pixel with a mask of the positions that
// change something; longer ones by WalkStrided, whose set-up then pays.
constexpr int64_t kMaskedWalkMax = 64;

// Walks a line as Walk does, applying `op` to the pixels whose bit is set in `changing` (bit t
// for pixel t), and stops after the last such pixel.
template <class Op>
[[gnu::always_inline]] inline void WalkMasked(uint32_t* data, ptrdiff_t off, ptrdiff_t stepMajor, ptrdiff_t stepMinor,
                                              uint64_t changing, int64_t e, int64_t inc, int64_t lim, Op op) {
    // The minor step is a branch: spelt as a mask it makes one chain of dependent steps from
    // pixel to pixel, which measured slower than the branch's mispredictions.
    for (; changing != 0; changing >>= 1) {
        if (changing & 1) op(data[off]);
        off += stepMajor;
        e += inc;
        if (e >= lim) {
            e -= lim;
            off += stepMinor;
        }
    }
}

// Reciprocals for dividing by small walk limits without a division: for 2 <= d <= kReciprocalMax
// and 0 <= x <= 64 d, floor(x / d) = (x * kReciprocal.of[d]) >> 32, with of[d] = floor((2^32 - 1)
// / d) + 1 (the error x (of[d] - 2^32 / d) / 2^32 stays below 1 / d, and is 0 when d is a
// power of two).
constexpr int64_t kReciprocalMax = 256;
struct Reciprocals {
    uint32_t of[kReciprocalMax + 1];
};
constexpr Reciprocals MakeReciprocals() {
    Reciprocals r{};
    for (uint32_t d = 2; d <= kReciprocalMax; ++d) r.of[d] = 0xFFFFFFFFu / d + 1;
    return r;
}
constexpr Reciprocals kReciprocal = MakeReciprocals();

// The pixels t of a line walked as Walk walks it whose bit is set in `changing` (t < 64), each
// found on its own: its minor offset is floor((e + t inc) / lim), by the reciprocal `recip`
// of lim (lim <= kReciprocalMax). Pixels whose bit is clear cost nothing, and no pixel waits
// for the one before it or for a branch on the line's slope.
template <class Op>
[[gnu::always_inline]] inline void WalkSetPixels(uint32_t* data, ptrdiff_t off, ptrdiff_t stepMajor,
                                                 ptrdiff_t stepMinor, uint64_t changing, uint32_t e, uint32_t inc,
                                                 uint32_t recip, Op op) {
    for (; changing != 0; changing &= changing - 1) {
        const uint32_t t = static_cast<uint32_t>(__builtin_ctzll(changing));
        const uint32_t r = static_cast<uint32_t>((uint64_t(e + t * inc) * recip) >> 32);
        op(data[off + static_cast<ptrdiff_t>(t) * stepMajor + static_cast<ptrdiff_t>(r) * stepMinor]);
    }
}

// The walk of a styled pen some of whose positions change nothing, from the one whose bit is
// bit 0 of `changing` (see PenPlotter::Pen::onFrom): only the others are visited, with `op`.
// Kept inline: out of line, the call and its plan cost the short chords of curved outlines
// more than the solid pens gain.
template <class Op>
[[gnu::always_inline]] inline void WalkChanging(const WalkPlan& w, uint64_t changing, int period, Op op) {
    if (w.n <= kMaskedWalkMax) {
        if (w.n < 64) changing &= (uint64_t(1) << w.n) - 1;
        if (w.lim <= kReciprocalMax)
            WalkSetPixels(w.data, w.off, w.stepMajor, w.stepMinor, changing, static_cast<uint32_t>(w.e),
                          static_cast<uint32_t>(w.inc), kReciprocal.of[w.lim], op);
        else
            WalkMasked(w.data, w.off, w.stepMajor, w.stepMinor, changing, w.e, w.inc, w.lim, op);
        return;
    }
    int firsts[PenPlotter::kMaxPeriod];
    int count = 0;
    for (uint64_t m = changing & ((uint64_t(1) << period) - 1); m != 0; m &= m - 1)
        firsts[count++] = __builtin_ctzll(m);
    WalkStrided(w.data, w.off, w.stepMajor, w.stepMinor, w.n, w.e, w.inc, w.lim, firsts, count, period, op);
}

// The dotted pen (period 6, positions 0 to 2 drawn) in copy mode with its gaps left alone,
// along a shallow line (2 inc <= lim): from pattern position `phase`, n pixels walked as
// Walk walks them. Past the first pixels up to a period's start, each piece of three is found
// from the one before by one step of six pixels; its second and third pixels are on the
// piece's row or the next (never further: a shallow line changes rows at most once in three
// pixels), chosen without a branch, so a line has one branch a piece.
[[gnu::noinline]] void KeptGapPieces(uint32_t* data, ptrdiff_t off, int dir, ptrdiff_t stepRow, int64_t n, int64_t e,
                                     int64_t inc, int64_t lim, uint32_t px, int phase) {
    auto step = [&] {
        off += dir;
        e += inc;
        if (e >= lim) {
            e -= lim;
            off += stepRow;
        }
    };
    // Up to the first period's start, pixel by pixel.
    for (; phase != 0 && n > 0; --n) {
        if (phase < 3) data[off] = px;
        step();
        if (++phase == 6) phase = 0;
    }
    // The pieces of even and of odd periods walked side by side, twelve pixels a step (12 inc
    // = q12 lim + r12), so that the two chains of steps overlap; the minor step spelt as a
    // mask, since a shallow line's row changes from piece to piece follow no pattern a
    // branch would learn.
    const int64_t inc2 = 2 * inc;
    auto piece = [&](ptrdiff_t o, int64_t err) {
        // All ones where the pixel is on the next row.
        const int64_t next1 = (lim - 1 - (err + inc)) >> 63, next2 = (lim - 1 - (err + inc2)) >> 63;
        data[o] = px;
        data[o + dir + (stepRow & next1)] = px;
        data[o + 2 * dir + (stepRow & next2)] = px;
    };
    auto advance = [&](ptrdiff_t& o, int64_t& err, ptrdiff_t bigStep, int64_t rest) {
        err += rest;
        const int64_t wrap = (lim - 1 - err) >> 63;
        o += bigStep + (stepRow & wrap);
        err -= lim & wrap;
    };
    const int64_t q6 = 6 * inc / lim, r6 = 6 * inc - q6 * lim;
    const int64_t q12 = 12 * inc / lim, r12 = 12 * inc - q12 * lim;
    const ptrdiff_t step6 = 6 * dir + q6 * stepRow, step12 = 12 * dir + q12 * stepRow;
    if (n >= 6) {
        ptrdiff_t odd = off;
        int64_t eOdd = e;
        advance(odd, eOdd, step6, r6);
        for (; n >= 12; n -= 12) {
            piece(off, e);
            piece(odd, eOdd);
            advance(off, e, step12, r12);
            advance(odd, eOdd, step12, r12);
        }
        if (n >= 6) {
            piece(off, e);
            off = odd;
            e = eOdd;
            n -= 6;
        }
    }
    for (int t = 0; t < n && t < 3; ++t) {
        data[off] = px;
        step();
    }
}

}  // namespace

void PenPlotter::Segment(TPoint a, TPoint b) {
    if (!visible_) return;
    const Pen& pen = *pen_;
    const int64_t dx = int64_t(b.X) - a.X, dy = int64_t(b.Y) - a.Y;
    if (dx == 0 && dy == 0) return;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    const bool xMajor = adx >= ady;

    // The walk along the major axis, and where each axis starts.
    MajorWalk w;
    w.major = xMajor ? adx : ady;
    w.minor = xMajor ? ady : adx;
    const int sMajor = xMajor ? sx : sy, sMinor = xMajor ? sy : sx;
    w.bias = (w.minor > 0 && sMinor > 0) ? 1 : 0;
    const int64_t c0 = xMajor ? a.X : a.Y, m0 = xMajor ? a.Y : a.X;

    // Clip: the pixels k in [ks, ke) are the ones inside the clip rectangle. A segment whose
    // two ends lie inside has all its pixels inside (they lie in the box of its ends), and its
    // first and last pixels follow without division; otherwise the range is found from the
    // two axes separately (the minor coordinate never decreases along k, so its range is a
    // range of k too).
    int64_t ks, ke, r, e, rLast;
    if (Inside(a) && Inside(b)) {
        ks = 0;
        ke = w.major;
        r = 0;
        e = w.major - w.bias;
        // r(major - 1) = minor + floor((major - 2 minor - bias) / (2 major)), and that floor
        // is 0 or -1.
        rLast = 2 * w.minor + w.bias <= w.major ? w.minor : w.minor - 1;
    } else {
        int64_t k0, k1, r0, r1;
        AxisRange(c0, sMajor, xMajor ? clip_.Left : clip_.Top, xMajor ? clip_.Right : clip_.Bottom, k0, k1);
        AxisRange(m0, sMinor, xMajor ? clip_.Top : clip_.Left, xMajor ? clip_.Bottom : clip_.Right, r0, r1);
        ks = std::max({int64_t(0), k0, w.FirstReaching(r0)});
        ke = std::min({w.major, k1, w.FirstReaching(r1)});
        if (ks < ke) {
            int64_t eLast;
            w.At(ks, r, e);
            w.At(ke - 1, rLast, eLast);
        }
    }
    const int startPhase = phase_;
    if (ks < ke) {
        const int64_t cs = c0 + sMajor * ks, ms = m0 + sMinor * r;
        const int64_t cl = c0 + sMajor * (ke - 1), ml = m0 + sMinor * rLast;
        const int64_t xs = xMajor ? cs : ms, ys = xMajor ? ms : cs;
        const int64_t xl = xMajor ? cl : ml, yl = xMajor ? ml : cl;
        Include(std::min(xs, xl), std::min(ys, yl), std::max(xs, xl) + 1, std::max(ys, yl) + 1);
        if (bands_) bands_->AddSegment(w, xMajor, c0, m0, sMajor, sMinor, ks, ke);

        const ptrdiff_t stride = s_->Stride();
        const ptrdiff_t stepMajor = xMajor ? sMajor : sMajor * stride;
        const ptrdiff_t stepMinor = xMajor ? sMinor * stride : sMinor;
        const ptrdiff_t off = static_cast<ptrdiff_t>(ys) * stride + static_cast<ptrdiff_t>(xs);
        uint32_t* data = s_->Data();
        const int64_t n = ke - ks, inc = 2 * w.minor, lim = 2 * w.major;
        Work.walked += static_cast<uint64_t>(n);
        const bool runs = xMajor && 2 * w.minor <= w.major;
        if (pen.styled && ks > 0) phase_ = PhaseAfter(phase_, pen.period, static_cast<uint64_t>(ks));
        const WalkPlan plan{data, off, stepMajor, stepMinor, n, e, inc, lim, sMajor, runs};
        switch (runs ? pen.runsForm : pen.walkForm) {
            case SegmentForm::PatternRowRuns:
                // Painted gaps in copy mode: the row runs take the pattern's pixels as the
                // solid pen's take its colour.
                PatternRowRuns(data, off, sMajor, stepMinor, n, e, inc, lim, pen.put, pen.period, phase_, pen.tables);
                break;
            case SegmentForm::KeptGapRowRuns:
                // Only the pen's positions store, its pixel where the pattern row's mask is set;
                // short chords go as ChangingOnly, whose masked walk costs them less.
                if (n > kMaskedWalkMax) {
                    KeptGapRowRuns(data, off, sMajor, stepMinor, n, e, inc, lim, pen.keep, pen.px, pen.period, phase_, pen.tables);
                    break;
                }
                [[fallthrough]];
            case SegmentForm::KeptGapPieces:
                // Short chords go as ChangingOnly, as for KeptGapRowRuns.
                if (n > kMaskedWalkMax) {
                    KeptGapPieces(data, off, sMajor, stepMinor, n, e, inc, lim, pen.px, phase_);
                    break;
                }
                [[fallthrough]];
            case SegmentForm::ChangingOnly: {
                // The one operation is a copy or an XOR: every mode keeps all of the pixel or none.
                const uint64_t changing = pen.onFrom[phase_] ^ pen.changingFlip;
                if (pen.someKeep == 0) WalkChanging(plan, changing, pen.period, CopyOp{pen.somePut});
                else WalkChanging(plan, changing, pen.period, XorOp{pen.somePut});
                break;
            }
            case SegmentForm::PatternPeriods: {
                auto walk = [&]<int Kind>() {
                    if (pen.period == 6) WalkPeriods<Kind, 6>(data, off, stepMajor, stepMinor, n, e, inc, lim, pen.put, phase_);
                    else WalkPeriods<Kind, 24>(data, off, stepMajor, stepMinor, n, e, inc, lim, pen.put, phase_);
                };
                if (pen.allKind == 1) walk.template operator()<1>();
                else walk.template operator()<2>();
                break;
            }
            case SegmentForm::PatternWalk:
                if (pen.allKind == 1) plan.With(PatternOp<1>{pen.keep, pen.put, pen.period, phase_});
                else if (pen.allKind == 2) plan.With(PatternOp<2>{pen.keep, pen.put, pen.period, phase_});
                else plan.With(PatternOp<0>{pen.keep, pen.put, pen.period, phase_});
                break;
            case SegmentForm::Nothing: break;
            case SegmentForm::CopyRowRuns: CopyRowRuns(data, off, sMajor, stepMinor, n, e, inc, lim, pen.px); break;
            case SegmentForm::CopyWalk: Walk(data, off, stepMajor, stepMinor, n, e, inc, lim, CopyOp{pen.px}); break;
            case SegmentForm::XorRowRuns: XorRowRuns(data, off, sMajor, stepMinor, n, e, inc, lim, pen.put[0]); break;
            case SegmentForm::XorWalk: plan.With(XorOp{pen.put[0]}); break;
            case SegmentForm::Plain:
                Walk(data, off, stepMajor, stepMinor, n, e, inc, lim, PatternOp<0>{pen.keep, pen.put, pen.period, phase_});
                break;
        }
    }
    // The pattern runs on over the whole segment, visible or not; a solid pen has one position.
    if (pen.styled) phase_ = PhaseAfter(startPhase, pen.period, static_cast<uint64_t>(w.major));
}

TRect StrokeSegment(TCanvas& c, TPoint a, TPoint b, ChangeBands* bands) {
    if (c.Pen.Width() > 1) {
        const TPoint points[2] = {a, b};
        return StrokePath(c, points, 2, false, bands);
    }
    PenPlotter plotter(c, bands);
    plotter.Segment(a, b);
    return plotter.Bounds();
}

TRect StrokePath(TCanvas& c, const TPoint* points, int count, bool closed, ChangeBands* bands) {
    TSurface* s = c.Surface();
    if (!s || !points || count < 2) return {};
    if (c.Pen.Style() == psClear || c.Pen.Mode() == pmNop) return {};
    if (c.Pen.Width() > 1) {
        const TRect clip = c.ClipRect();
        if (IsRectEmpty(clip)) return {};
        SpanSet spans;
        WideStrokeSpans(points, count, closed, c.Pen.Width(), clip, spans);
        const SolidPainter painter(*s, DrawPixel(c.Pen.Color()), c.Pen.Mode());
        spans.ForEach([&](int32_t y, int32_t x0, int32_t x1) {
            painter.Span(y, x0, x1);
            if (bands) bands->AddSpan(y, x0, x1);
        });
        return spans.Bounds();
    }
    PenPlotter plotter(c, bands);
    if (!plotter.Visible()) return {};
    for (int i = 0; i + 1 < count; ++i) plotter.Segment(points[i], points[i + 1]);
    if (closed) plotter.Segment(points[count - 1], points[0]);
    return plotter.Bounds();
}

}  // namespace raster
