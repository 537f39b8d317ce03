// Flood fill: the region is found first on a mask of the clip rectangle, then painted with the
// brush, so a brush that does not cover its own colour (hatch, pattern, XOR) cannot make the
// fill run on or loop.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include "toolkit/canvas/Canvas.h"
#include "toolkit/canvas/internal/ChangeBands.h"
#include "toolkit/canvas/internal/Raster.h"
#include "toolkit/canvas/internal/SpanSet.h"

namespace {

// The mask: one bit per pixel of the clip rectangle, 1 where the pixel may be filled and has
// not been taken into the region yet. Each row is a whole number of 64-bit words, bit i of
// word k standing for column 64 k + i; the bits past the row's end are 0. At 1008 pixels a
// row is 16 words, so the whole mask of a drawing stays in the nearer caches while the
// finder scans it, 64 columns at a time.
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

// Clears the bits of [x0, x1), x0 < x1.
void ClearRun(Word* m, int x0, int x1) {
    const int k0 = x0 / kWordBits, k1 = (x1 - 1) / kWordBits;
    const Word first = From(x0 % kWordBits), last = UpTo((x1 - 1) % kWordBits);
    if (k0 == k1) {
        m[k0] &= ~(first & last);
        return;
    }
    m[k0] &= ~first;
    for (int k = k0 + 1; k < k1; ++k) m[k] = 0;
    m[k1] &= ~last;
}

// The bits of pixels [0, n) of p whose colour (the three low bytes) is `target`, n < 64.
Word MatchesTail(const uint32_t* p, int n, uint32_t target) {
    Word word = 0;
    for (int i = 0; i < n; ++i) word |= Word{(p[i] & 0x00FFFFFFu) == target} << i;
    return word;
}

// One row of the mask: set where the pixel's colour is `target`, or is not when `flip` is all
// ones. The forms are chosen once, when the program is loaded.
#if defined(__x86_64__)
__attribute__((target("default"))) void BuildMaskRow(const uint32_t* src, Word* m, int w, uint32_t target, Word flip) {
    const __m128i low = _mm_set1_epi32(0x00FFFFFF), want = _mm_set1_epi32(static_cast<int>(target));
    // Sixteen pixels: compare, narrow the 32-bit answers to bytes, take their top bits.
    auto match16 = [&](const uint32_t* p) {
        auto eq = [&](int k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
            return _mm_cmpeq_epi32(_mm_and_si128(v, low), want);
        };
        const __m128i lo = _mm_packs_epi32(eq(0), eq(4)), hi = _mm_packs_epi32(eq(8), eq(12));
        return Word{static_cast<uint16_t>(_mm_movemask_epi8(_mm_packs_epi16(lo, hi)))};
    };
    int k = 0;
    for (; (k + 1) * kWordBits <= w; ++k) {
        const uint32_t* p = src + k * kWordBits;
        m[k] = (match16(p) | match16(p + 16) << 16 | match16(p + 32) << 32 | match16(p + 48) << 48) ^ flip;
    }
    if (const int n = w - k * kWordBits; n > 0) {
        const uint32_t* p = src + k * kWordBits;
        Word word = 0;
        int i = 0;
        for (; i + 16 <= n; i += 16) word |= match16(p + i) << i;
        m[k] = ((word | MatchesTail(p + i, n - i, target) << i) ^ flip) & ((Word{1} << n) - 1);
    }
}

// Thirty-two pixels of p, as the default form's sixteen. The packs work within each 128-bit
// half; the permutation puts the groups of four pixels back in order.
__attribute__((target("avx2"), always_inline)) inline Word Matches32(const uint32_t* p, __m256i low, __m256i want) {
    const __m256i* v = reinterpret_cast<const __m256i*>(p);
    const __m256i e0 = _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_loadu_si256(v), low), want);
    const __m256i e1 = _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_loadu_si256(v + 1), low), want);
    const __m256i e2 = _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_loadu_si256(v + 2), low), want);
    const __m256i e3 = _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_loadu_si256(v + 3), low), want);
    const __m256i bytes = _mm256_packs_epi16(_mm256_packs_epi32(e0, e1), _mm256_packs_epi32(e2, e3));
    const __m256i ordered = _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
    return Word{static_cast<uint32_t>(_mm256_movemask_epi8(ordered))};
}

__attribute__((target("avx2"))) void BuildMaskRow(const uint32_t* src, Word* m, int w, uint32_t target, Word flip) {
    const __m256i low = _mm256_set1_epi32(0x00FFFFFF), want = _mm256_set1_epi32(static_cast<int>(target));
    int k = 0;
    for (; (k + 1) * kWordBits <= w; ++k) {
        const uint32_t* p = src + k * kWordBits;
        m[k] = (Matches32(p, low, want) | Matches32(p + 32, low, want) << 32) ^ flip;
    }
    if (const int n = w - k * kWordBits; n > 0) {
        const uint32_t* p = src + k * kWordBits;
        Word word = 0;
        int i = 0;
        for (; i + 32 <= n; i += 32) word |= Matches32(p + i, low, want) << i;
        m[k] = ((word | MatchesTail(p + i, n - i, target) << i) ^ flip) & ((Word{1} << n) - 1);
    }
}
#else
void BuildMaskRow(const uint32_t* src, Word* m, int w, uint32_t target, Word flip) {
    for (int x0 = 0, k = 0; x0 < w; x0 += kWordBits, ++k) {
        const int n = std::min(kWordBits, w - x0);
        const Word word = n == kWordBits ? MatchesTail(src + x0, 32, target) | MatchesTail(src + x0 + 32, 32, target) << 32
                                         : MatchesTail(src + x0, n, target);
        m[k] = (word ^ flip) & (n == kWordBits ? ~Word{0} : (Word{1} << n) - 1);
    }
}
#endif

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

    // The mask of the clip rectangle, each row made when the finder first looks at it, so a
    // small region of a large surface reads only the rows it reaches. `fillable` keeps each
    // made row as it was made, so that what was taken is the difference of the two.
    const int W = clip.Width(), H = clip.Height();
    const Word flipBits = flip ? ~Word{0} : 0;
    const int words = WordsFor(W);
    const size_t size = static_cast<size_t>(words) * static_cast<size_t>(H);
    std::unique_ptr<Word[]> remaining(new Word[size]), fillable(new Word[size]);
    std::vector<uint8_t> made(static_cast<size_t>(H), 0);
    auto row = [&](int r) {
        Word* m = remaining.get() + static_cast<size_t>(r) * words;
        if (!made[static_cast<size_t>(r)]) [[unlikely]] {
            made[static_cast<size_t>(r)] = 1;
            BuildMaskRow(surface_->ScanLine(clip.Top + r) + clip.Left, m, W, target, flipBits);
            std::memcpy(fillable.get() + static_cast<size_t>(r) * words, m, sizeof(Word) * static_cast<size_t>(words));
        }
        return m;
    };

    // Scanline fill with an explicit stack of taken spans whose neighbour rows are still to be
    // looked at. A span is taken (cleared from the mask) as soon as it is found, so each pixel
    // is taken once and the stack never holds more spans than the region has. A span found
    // from a span of the row above (or below) need not look at that row again where the two
    // overlap: that part of it is the finder's own span, taken already.
    struct Found {
        raster::Span span;
        int from, x0, x1;  // the finder's row and columns (an empty range for the first span)
    };
    std::vector<Found> stack;
    stack.reserve(256);
    auto take = [&](Word* m, int r, int at, int from, int fx0, int fx1) {
        const int x0 = RunStart(m, at), x1 = NextClear(m, at, W);
        ClearRun(m, x0, x1);
        stack.push_back({{r, x0, x1}, from, fx0, fx1});
        return x1;
    };
    // Takes every run of fillable pixels of row r that meets [x0, x1), found from `s`.
    auto scan = [&](int r, int x0, int x1, const raster::Span& s) {
        if (r < 0 || r >= H || x0 >= x1) return;
        Word* m = row(r);
        for (int at = NextSet(m, x0, x1); at < x1; at = NextSet(m, at, x1)) at = take(m, r, at, s.y, s.x0, s.x1);
    };
    take(row(y - clip.Top), y - clip.Top, x - clip.Left, -1, 0, 0);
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

    // Paint the taken pixels row by row, each run once, and gather them into bands when
    // anything listens.
    const bool reports = ReportsChanges();
    const bool plain = brush.IsPlainCopy();  // then each run is one plain fill of the row
    const uint32_t px = brush.Pixel();
    raster::ChangeBands bands;
    std::unique_ptr<Word[]> taken(new Word[static_cast<size_t>(words)]);
    for (int r = 0; r < H; ++r) {
        if (!made[static_cast<size_t>(r)]) continue;
        const Word* now = remaining.get() + static_cast<size_t>(r) * words;
        const Word* was = fillable.get() + static_cast<size_t>(r) * words;
        for (int k = 0; k < words; ++k) taken[k] = was[k] ^ now[k];
        uint32_t* const line = surface_->ScanLine(r + clip.Top) + clip.Left;
        for (int x0 = NextSet(taken.get(), 0, W); x0 < W;) {
            const int x1 = NextClear(taken.get(), x0, W);
            if (plain) {
                ++raster::Work.spans;
                raster::FillPixels(line + x0, x1 - x0, px);
            } else {
                brush.Span(r + clip.Top, x0 + clip.Left, x1 + clip.Left);
            }
            if (reports) bands.AddSpan(r + clip.Top, x0 + clip.Left, x1 + clip.Left);
            x0 = NextSet(taken.get(), x1, W);
        }
    }
    if (reports) Changed(bands.TakeRegion());
}
