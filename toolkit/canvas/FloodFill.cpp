// Flood fill: the region is found first on a mask of the clip rectangle, then painted with the
// brush, so a brush that does not cover its own colour (hatch, pattern, XOR) cannot make the
// fill run on or loop.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>
#include "toolkit/canvas/Canvas.h"
#include "toolkit/canvas/internal/ChangeBands.h"
#include "toolkit/canvas/internal/FormTable.h"
#include "toolkit/canvas/internal/Raster.h"
#include "toolkit/canvas/internal/RowKernels.h"
#include "toolkit/canvas/internal/SpanSet.h"

namespace {

// The mask: one bit per pixel of the clip rectangle, 1 where the pixel may be filled (the
// pixels reached are kept alike). Each row is a whole number of 64-bit words, bit i of word k
// standing for column 64 k + i; the bits past the row's end are 0. At 1008 pixels a row is 16
// words, so the whole mask of a drawing stays in the nearer caches while the finder works on
// it, 64 columns at a time.
using Word = uint64_t;
constexpr int kWordBits = 64;

inline int WordsFor(int w) { return (w + kWordBits - 1) / kWordBits; }
// The bits of a word from bit b on.
inline Word From(int b) { return ~Word{0} << b; }
// The bits of a word up to bit b, b included.
inline Word UpTo(int b) { return ~Word{0} >> (kWordBits - 1 - b); }

// The first x in [x, end) whose bit is set (end if none).
int NextSet(const Word* m, int x, int end) {
    if (x >= end) return end;
    int k = x / kWordBits;
    Word word = m[k] & From(x % kWordBits);
    const int lastWord = (end - 1) / kWordBits;
    while (word == 0) {
        if (++k > lastWord) return end;
        word = m[k];
    }
    return std::min(end, k * kWordBits + __builtin_ctzll(word));
}

// The first x in [x, end) whose bit is clear (end if none).
int NextClear(const Word* m, int x, int end) {
    if (x >= end) return end;
    int k = x / kWordBits;
    Word word = ~m[k] & From(x % kWordBits);
    const int lastWord = (end - 1) / kWordBits;
    while (word == 0) {
        if (++k > lastWord) return end;
        word = ~m[k];
    }
    return std::min(end, k * kWordBits + __builtin_ctzll(word));
}

// The smallest x' <= x with every bit of [x', x] set, given bit x is; rows start at 0.
int RunStart(const Word* m, int x) {
    int k = x / kWordBits;
    Word word = ~m[k] & UpTo(x % kWordBits);
    while (word == 0) {
        if (k == 0) return 0;
        word = ~m[--k];
    }
    return k * kWordBits + (kWordBits - 1 - __builtin_clzll(word)) + 1;
}

// Sets the bits of [x0, x1), x0 < x1.
void SetRun(Word* m, int x0, int x1) {
    const int k0 = x0 / kWordBits, k1 = (x1 - 1) / kWordBits;
    const Word first = From(x0 % kWordBits), last = UpTo((x1 - 1) % kWordBits);
    if (k0 == k1) {
        m[k0] |= first & last;
        return;
    }
    m[k0] |= first;
    for (int k = k0 + 1; k < k1; ++k) m[k] = ~Word{0};
    m[k1] |= last;
}

// Reaches, in a row of `words` words with fillable bits m, every run of fillable pixels that
// holds a bit of `reached` or lies under or over a bit of `above` or `below` (rows whose
// pixels are reached); `reached` becomes those runs, whole. Returns whether it grew.
//
// With the seeds x (a part of m), the sum m + x carries from each seed through the fillable
// bits above it, to the end of its run: the carries into the bits, (m + x) ^ m ^ x, give each
// seeded run from its lowest seed on, in a few operations a word and no branches. The part
// below the lowest seed is rarely there (a run is mostly seeded from its first pixel on) and
// is walked back bit by bit.
bool ReachRow(const Word* m, Word* reached, const Word* above, const Word* below, int words) {
    Word carry = 0, lastUp = 0, lastM = 0, grown = 0, extend = 0;
    for (int k = 0; k < words; ++k) {
        const Word x = (reached[k] | above[k] | below[k]) & m[k];
        const Word partial = m[k] + x;
        const Word sum = partial + carry;
        carry = Word{partial < m[k]} | Word{sum < partial};
        const Word up = x | ((sum ^ m[k] ^ x) & m[k]);
        // Where a reached piece begins on a fillable pixel whose left neighbour is fillable.
        const Word begins = up & ~((up << 1) | (lastUp >> (kWordBits - 1)));
        extend |= begins & ((m[k] << 1) | (lastM >> (kWordBits - 1)));
        lastUp = up;
        lastM = m[k];
        grown |= up ^ reached[k];
        reached[k] = up;
    }
    if (extend) [[unlikely]] {
        grown = 1;  // the bits below a piece's start were not reached, or it would not start there
        for (int k = 0; k < words; ++k) {
            const Word up = reached[k];
            Word b = up & ~((up << 1) | (k > 0 ? reached[k - 1] >> (kWordBits - 1) : 0));
            b &= (m[k] << 1) | (k > 0 ? m[k - 1] >> (kWordBits - 1) : 0);
            while (b) {
                const int x = k * kWordBits + __builtin_ctzll(b);
                b &= b - 1;
                SetRun(reached, RunStart(m, x - 1), x);
            }
        }
    }
    return grown != 0;
}

void BuildMaskRow(const uint32_t* src, Word* m, int w, uint32_t target, Word flip) {
    raster::MaskRow(src, m, w, target, flip);
}

// How the region is found. Plain: a scanline fill from the seed's run, span by span. Sweeps:
// first whole sweeps down and up the rows, which find the region around scattered obstacles
// with hardly a branch, then the scanline fill for whatever they left.
struct FillCase {
    bool plainBrush;  // a solid brush, which the fill always copies
};
enum class FinderForm { Sweeps, Plain };
constexpr raster::TCaseForm<FillCase, FinderForm> kFinderForms[] = {
    {"sweeps", TCanvasForms::Baseline, [](const FillCase&) { return true; }, FinderForm::Sweeps},
    {"plain", TCanvasForms::Plain, [](const FillCase&) { return true; }, FinderForm::Plain},
};
static_assert(raster::PlainFormLast(kFinderForms));

// How the reached runs are painted. Plain: each run through the brush's painter. Row fills,
// for a solid brush: each run one fill of the row, without the painter's call and row lookup.
enum class PaintForm { RowFills, Brush };
constexpr raster::TCaseForm<FillCase, PaintForm> kPaintForms[] = {
    {"row-fills", TCanvasForms::Baseline, [](const FillCase& c) { return c.plainBrush; }, PaintForm::RowFills},
    {"brush", TCanvasForms::Plain, [](const FillCase&) { return true; }, PaintForm::Brush},
};
static_assert(raster::PlainFormLast(kPaintForms));

}  // namespace

void TCanvas::FloodFill(int x, int y, TColor color, TFillStyle style) {
    if (recorder_) [[unlikely]] recorder_->Call(*this, "FloodFill", x, y, TCallColour{color}, TCallFillStyle{style});
    const TRect clip = ClipRect();
    if (!surface_ || !PtInRect(clip, {x, y})) return;
    const uint32_t target = raster::DrawPixel(color) & 0x00FFFFFFu;
    const uint8_t flip = style == fsSurface ? 0 : 1;  // fsBorder fills what is NOT the colour
    if ((((surface_->ScanLine(y)[x] & 0x00FFFFFFu) == target) ^ flip) == 0) return;
    const raster::BrushPainter brush(*this, pmCopy);  // a brush-only fill: the pen mode does not apply
    if (!brush.Visible()) return;
    const FillCase call{brush.IsPlainCopy()};

    // The mask of the clip rectangle, each row made when the finder first looks at it, so a
    // small region of a large surface reads only the rows it reaches; and the pixels reached.
    const int W = clip.Width(), H = clip.Height();
    const Word flipBits = flip ? ~Word{0} : 0;
    const int words = WordsFor(W);
    const size_t size = static_cast<size_t>(words) * static_cast<size_t>(H);
    std::unique_ptr<Word[]> fillable(new Word[size]), reached(new Word[size]()), none(new Word[words]());
    std::vector<uint8_t> made(static_cast<size_t>(H), 0);
    auto mask = [&](int r) {
        Word* m = fillable.get() + static_cast<size_t>(r) * words;
        if (!made[static_cast<size_t>(r)]) [[unlikely]] {
            made[static_cast<size_t>(r)] = 1;
            BuildMaskRow(surface_->ScanLine(clip.Top + r) + clip.Left, m, W, target, flipBits);
        }
        return m;
    };
    auto done = [&](int r) { return reached.get() + static_cast<size_t>(r) * words; };
    auto reach = [&](int r) {
        const Word* above = r > 0 ? done(r - 1) : none.get();
        const Word* below = r + 1 < H ? done(r + 1) : none.get();
        return ReachRow(mask(r), done(r), above, below, words);
    };

    // Sweeps down and up the rows reached so far (and on past them while rows keep being
    // reached), each row taking what its neighbours reached, until a sweep over every row
    // next to a reached one reaches nothing new. Around scattered obstacles two sweeps find
    // the region, with hardly a branch that depends on the picture; a maze that winds up and
    // down needs a sweep for each turn, so after a few the span fill below takes over.
    const int sy = y - clip.Top, sx = x - clip.Left;
    done(sy)[sx / kWordBits] = Word{1} << (sx % kWordBits);
    reach(sy);
    int top = sy, bottom = sy;  // rows [top, bottom] hold every reached pixel
    // Whether row r, having grown, reaches fillable pixels of row `next` not reached yet: the
    // row the sweep has already passed, which must then be looked at again.
    auto grewInto = [&](int r, int next) {
        if (!reach(r)) return false;
        top = std::min(top, r);
        bottom = std::max(bottom, r);
        if (next < 0 || next >= H) return false;
        const Word *d = done(r), *m = mask(next), *n = done(next);
        Word open = 0;
        for (int k = 0; k < words; ++k) open |= d[k] & m[k] & ~n[k];
        return open != 0;
    };
    // A sweep leaves every row it passed settled, but for rows the next one grew into behind
    // it: with none of those, every row is settled (a row that did not grow gave nothing new).
    const int sweeps = raster::ChooseForm(kFinderForms, call) == FinderForm::Sweeps ? 4 : 0;
    bool settled = false;
    for (int sweep = 0; sweep < sweeps && !settled; ++sweep) {
        bool behind = false;
        if (sweep % 2 == 0) {
            for (int r = std::max(0, top - 1); r < H && r <= bottom + 1; ++r) behind |= grewInto(r, r - 1);
        } else {
            for (int r = std::min(H - 1, bottom + 1); r >= 0 && r >= top - 1; --r) behind |= grewInto(r, r + 1);
        }
        settled = !behind;
    }

    if (!settled) {
        // Scanline fill with an explicit stack of spans whose neighbour rows are still to be
        // looked at, starting from every reached run: each run the sweeps left out touches
        // one of them above or below. A span is taken (marked reached) as soon as it is found,
        // so each pixel is taken once and the stack never holds more spans than the region
        // has. A span found from a span of the row above (or below) need not look at that
        // row again where the two overlap: that part of it is the finder's own span.
        struct Found {
            raster::Span span;
            int from, x0, x1;  // the finder's row and columns (an empty range for a start)
        };
        std::vector<Found> stack;
        stack.reserve(256);
        for (int r = top; r <= bottom; ++r) {
            const Word* d = done(r);
            for (int a = NextSet(d, 0, W); a < W;) {
                const int b = NextClear(d, a, W);
                stack.push_back({{r, a, b}, -1, 0, 0});
                a = NextSet(d, b, W);
            }
        }
        // Takes every run of fillable pixels of row r not reached yet that meets [x0, x1).
        std::unique_ptr<Word[]> open(new Word[words]);  // the fillable pixels of a row not reached yet
        auto scan = [&](int r, int x0, int x1, const raster::Span& s) {
            if (r < 0 || r >= H || x0 >= x1) return;
            const Word* m = mask(r);
            Word* d = done(r);
            for (int k = x0 / kWordBits; k <= (x1 - 1) / kWordBits; ++k) open[k] = m[k] & ~d[k];
            for (int at = NextSet(open.get(), x0, x1); at < x1; at = NextSet(open.get(), at, x1)) {
                // The whole run holding `at`, on the fillable pixels (none of them reached).
                const int a = RunStart(m, at), b = NextClear(m, at, W);
                SetRun(d, a, b);
                stack.push_back({{r, a, b}, s.y, s.x0, s.x1});
                if (b >= x1) break;
                at = b;
            }
        };
        while (!stack.empty()) {
            const Found f = stack.back();
            stack.pop_back();
            const raster::Span& s = f.span;
            for (int r : {s.y - 1, s.y + 1}) {
                if (r != f.from) {
                    scan(r, s.x0, s.x1, s);
                } else {
                    scan(r, s.x0, std::min(s.x1, f.x0), s);
                    scan(r, std::max(s.x0, f.x1), s.x1, s);
                }
            }
        }
        top = 0;
        bottom = H - 1;
    }

    // Paint the reached pixels row by row, each run once, and gather them into bands when
    // anything listens.
    const bool reports = ReportsChanges();
    const bool rowFills = raster::ChooseForm(kPaintForms, call) == PaintForm::RowFills;
    const uint32_t px = brush.Pixel();
    raster::ChangeBands bands;
    for (int r = top; r <= bottom; ++r) {
        if (!made[static_cast<size_t>(r)]) continue;
        const Word* d = done(r);
        uint32_t* const line = surface_->ScanLine(r + clip.Top) + clip.Left;
        for (int x0 = NextSet(d, 0, W); x0 < W;) {
            const int x1 = NextClear(d, x0, W);
            if (rowFills) {
                ++raster::Work.spans;
                raster::FillPixels(line + x0, x1 - x0, px);
            } else {
                brush.Span(r + clip.Top, x0 + clip.Left, x1 + clip.Left);
            }
            if (reports) bands.AddSpan(r + clip.Top, x0 + clip.Left, x1 + clip.Left);
            x0 = NextSet(d, x1, W);
        }
    }
    if (reports) Changed(bands.TakeRegion());
}
