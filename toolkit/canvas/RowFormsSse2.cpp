// The row loops for the baseline x86-64 processor: 128-bit vectors (see internal/RowKernels.h).
#include "toolkit/canvas/internal/RowKernels.h"
#if defined(__x86_64__)
#include <immintrin.h>
#include <algorithm>
#include <cwchar>

namespace raster {

// Long runs (a whole drawing at once) through the processor's string store, which moves whole
// cache lines as memset does. It is microcoded and slow to start, so shorter runs use stores.
void FillRowStringStore(uint32_t* d, int count, uint32_t px) {
    size_t n = static_cast<size_t>(count);
    asm volatile("rep stosl" : "+D"(d), "+c"(n) : "a"(px) : "memory");
}

// Long runs through the C library's wide-character fill, which picks the widest stores the
// processor has; shorter ones by 128-bit stores, four an iteration, the last one ending where
// the run ends. (The compiler's own loop for std::fill stores half as fast here.)
void FillRowSse2(uint32_t* d, int count, uint32_t px) {
    if (count < 4) return std::fill(d, d + count, px);
    if (count >= 256) {
        std::wmemset(reinterpret_cast<wchar_t*>(d), static_cast<wchar_t>(px), static_cast<size_t>(count));
        return;
    }
    const __m128i v = _mm_set1_epi32(static_cast<int>(px));
    int i = 0;
    for (; i + 16 <= count; i += 16)
        for (int j = 0; j < 16; j += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + j), v);
    for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), v);
    if (i < count) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + count - 4), v);
}

// Copies with vector stores. The C library's copy moves rows of a drawing's length with the
// processor's string move, which is slower than plain stores here whenever source and
// destination lie at certain distances apart, as a row buffer and the rows of a surface do.
void CopyRowSse2(uint32_t* __restrict d, const uint32_t* __restrict s, int count) {
    int i = 0;
    for (; i + 16 <= count; i += 16)
        for (int j = 0; j < 16; j += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + j), _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + j)));
    for (; i < count; ++i) d[i] = s[i];
}

// Copies a row read once (a picture's) with 128-bit stores, asking for the source a kilobyte
// ahead: copy of a picture 0.86-0.92 x memcpy, against 0.97-1.03 without the prefetch and
// 0.87-0.98 through the C library, which moves these rows with the string move; 256-bit stores
// with the same prefetch measured 0.93-0.95 (rows of 16 mod 64 bytes split every other one
// across two cache lines).
void CopyStreamedSse2(uint32_t* __restrict d, const uint32_t* __restrict s, int count) {
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        _mm_prefetch(reinterpret_cast<const char*>(s + i + 256), _MM_HINT_T0);
        for (int j = 0; j < 16; j += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + j), _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + j)));
    }
    for (; i < count; ++i) d[i] = s[i];
}

namespace {

// Four pixels of d become p's, except where p's are key pixels (k all ones there).
inline void Blend(uint32_t* d, __m128i p, __m128i k) {
    __m128i* q = reinterpret_cast<__m128i*>(d);
    _mm_storeu_si128(q, _mm_or_si128(_mm_and_si128(k, _mm_loadu_si128(q)), _mm_andnot_si128(k, p)));
}

// n pixels (a multiple of 16) of a key-colour row blended without the test for uniform blocks.
// Out of line, so that the tested loop keeps its shape.
__attribute__((noinline)) void BlendUntested(uint32_t* __restrict d, const uint32_t* __restrict s, int n, __m128i want) {
    for (int i = 0; i < n; i += 16) {
        __m128i p[4], k[4];
        for (int j = 0; j < 4; ++j) {
            p[j] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 4 * j));
            k[j] = _mm_cmpeq_epi32(_mm_slli_epi32(p[j], 8), want);
        }
        for (int j = 0; j < 4; ++j) Blend(d + i + 4 * j, p[j], k[j]);
    }
}

}  // namespace

// Sixteen pixels a block in four 128-bit vectors. A block with no key pixel is stored as it is
// and one of key pixels only is not touched at all, so the large runs of a picture with a
// background cost a copy or nothing; only mixed blocks read the destination. A pixel is a key
// pixel when its three colour bytes equal the key's: shifted up a byte, the fourth byte drops
// out of the comparison. Mixed blocks come together (a noisy picture, an edge), and there the
// test costs about as much as the blend: a mixed block and the sixteen after it are blended
// untested (key-colour draw of a noisy picture: 1.59-1.68 x memcpy, 1.89-1.95 testing every
// block; a blocky picture, whose blocks are uniform, unchanged).
//
// On uniform blocks the loop is short of instruction slots, not of memory: a loop that moved the
// same bytes deciding by one pixel a block ran the blocky picture at 0.71-0.77 x memcpy, the
// tested one at 1.03-1.07, and every instruction added to the test made it slower. So the test
// leaves nothing live: the shifts work on loads of their own and the masks are narrowed in
// place (the blend recomputes them), and a block without key pixels is loaded again to be
// stored, through a pointer the compiler cannot see to be s, as otherwise it keeps the pixels
// of every block by copying them before the shifts (blocky 0.89-0.92 x memcpy this way).
// Left after measuring: a loop of its own for each kind of run, leaving on the first block of
// another kind, 1.17-1.19; the test as two movemasks of the ORed and ANDed masks, 1.14-1.19;
// the destination asked for two blocks ahead before a copied block, no change.
void KeyedRowSse2(uint32_t* __restrict d, const uint32_t* __restrict s, int count, uint32_t key) {
    constexpr int kUntested = 17 * 16;
    key &= 0x00FFFFFFu;
    const __m128i want = _mm_set1_epi32(static_cast<int>(key << 8));
    while (count >= 16) {
        // The source a kilobyte ahead asked for now: the processor's own prefetch fell behind
        // this loop (blocky picture 1.14-1.17 x memcpy without, 1.04-1.07 with; the distance
        // from 512 bytes to 4 KB made no difference).
        _mm_prefetch(reinterpret_cast<const char*>(s + 256), _MM_HINT_T0);
        __m128i k[4];
        for (int j = 0; j < 4; ++j)
            k[j] = _mm_cmpeq_epi32(_mm_slli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * j)), 8), want);
        // One bit a byte of the four masks narrowed to one: 0 no key pixel, 0xFFFF all key.
        const int keys = _mm_movemask_epi8(_mm_packs_epi16(_mm_packs_epi32(k[0], k[1]), _mm_packs_epi32(k[2], k[3])));
        int n = 16;
        if (keys == 0) {
            const uint32_t* again = s;
            asm("" : "+r"(again));
            for (int j = 0; j < 4; ++j)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * j), _mm_loadu_si128(reinterpret_cast<const __m128i*>(again + 4 * j)));
        } else if (keys != 0xFFFF) {
            n = std::min(kUntested, count & ~15);
            BlendUntested(d, s, n, want);
        }
        d += n;
        s += n;
        count -= n;
    }
    KeyedPixels(d, s, 0, count, key);
}

void MaskRowSse2(const uint32_t* src, uint64_t* m, int w, uint32_t target, uint64_t flip) {
    using Word = uint64_t;
    constexpr int kWordBits = 64;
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
        m[k] = ((word | MatchBits(p + i, n - i, target) << i) ^ flip) & ((Word{1} << n) - 1);
    }
}

}  // namespace raster
#endif
