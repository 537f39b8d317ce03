// The row loops for processors with 256-bit integer vectors (see internal/RowKernels.h). Each
// function carries the instruction set itself, rather than the file a compiler option: code
// the compiler emits from shared headers then stays fit for every processor.
#include "toolkit/canvas/internal/RowKernels.h"
#if defined(__x86_64__)
#include <immintrin.h>

namespace raster {

__attribute__((target("avx2"))) void FillRowAvx2(uint32_t* d, int count, uint32_t px) {
    if (count < 8) {
        for (int i = 0; i < count; ++i) d[i] = px;
        return;
    }
    const __m256i v = _mm256_set1_epi32(static_cast<int>(px));
    int i = 0;
    for (; i + 32 <= count; i += 32)
        for (int j = 0; j < 32; j += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i + j), v);
    for (; i + 8 <= count; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), v);
    // The last (partial) vector ends where the run ends, overlapping the one before.
    if (i < count) _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + count - 8), v);
}

__attribute__((target("avx2"))) void CopyRowAvx2(uint32_t* __restrict d, const uint32_t* __restrict s, int count) {
    int i = 0;
    for (; i + 32 <= count; i += 32)
        for (int j = 0; j < 32; j += 8)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i + j),
                                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + j)));
    for (; i + 4 <= count; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
    for (; i < count; ++i) d[i] = s[i];
}

// Thirty-two pixels a block, as the baseline form's sixteen.
__attribute__((target("avx2"))) void KeyedRowAvx2(uint32_t* __restrict d, const uint32_t* __restrict s, int count,
                                                  uint32_t key) {
    key &= 0x00FFFFFFu;
    const __m256i want = _mm256_set1_epi32(static_cast<int>(key << 8));
    int i = 0;
    for (; i + 32 <= count; i += 32) {
        // The source a kilobyte ahead asked for now, as the baseline form does: blocky picture
        // 0.79-0.85 x memcpy against 0.89-0.95 without; with the destination too after mixed
        // blocks, a noisy one 0.93-0.99 against 1.05-1.06 (1.05-1.23 with the source alone).
        _mm_prefetch(reinterpret_cast<const char*>(s + i + 256), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(s + i + 256 + 16), _MM_HINT_T0);
        __m256i p[4], k[4];
        for (int j = 0; j < 4; ++j) {
            p[j] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + 8 * j));
            k[j] = _mm256_cmpeq_epi32(_mm256_slli_epi32(p[j], 8), want);
        }
        const __m256i any = _mm256_or_si256(_mm256_or_si256(k[0], k[1]), _mm256_or_si256(k[2], k[3]));
        const __m256i all = _mm256_and_si256(_mm256_and_si256(k[0], k[1]), _mm256_and_si256(k[2], k[3]));
        if (_mm256_testz_si256(any, any)) {
            for (int j = 0; j < 4; ++j) _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i + 8 * j), p[j]);
        } else if (_mm256_movemask_epi8(all) != -1) {
            // Mixed blocks come together and read the destination: it too is asked for ahead.
            _mm_prefetch(reinterpret_cast<const char*>(d + i + 256), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(d + i + 256 + 16), _MM_HINT_T0);
            for (int j = 0; j < 4; ++j) {
                __m256i* q = reinterpret_cast<__m256i*>(d + i + 8 * j);
                _mm256_storeu_si256(q, _mm256_blendv_epi8(p[j], _mm256_loadu_si256(q), k[j]));
            }
        }
    }
    KeyedPixels(d, s, i, count, key);
}

namespace {

// Thirty-two pixels of p, as the baseline form's sixteen. The packs work within each 128-bit
// half; the permutation puts the groups of four pixels back in order.
__attribute__((target("avx2"), always_inline)) inline uint64_t Matches32(const uint32_t* p, __m256i low, __m256i want) {
    const __m256i* v = reinterpret_cast<const __m256i*>(p);
    const __m256i e0 = _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_loadu_si256(v), low), want);
    const __m256i e1 = _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_loadu_si256(v + 1), low), want);
    const __m256i e2 = _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_loadu_si256(v + 2), low), want);
    const __m256i e3 = _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_loadu_si256(v + 3), low), want);
    const __m256i bytes = _mm256_packs_epi16(_mm256_packs_epi32(e0, e1), _mm256_packs_epi32(e2, e3));
    const __m256i ordered = _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
    return uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(ordered))};
}

}  // namespace

__attribute__((target("avx2"))) void MaskRowAvx2(const uint32_t* src, uint64_t* m, int w, uint32_t target,
                                                 uint64_t flip) {
    constexpr int kWordBits = 64;
    const __m256i low = _mm256_set1_epi32(0x00FFFFFF), want = _mm256_set1_epi32(static_cast<int>(target));
    int k = 0;
    for (; (k + 1) * kWordBits <= w; ++k) {
        const uint32_t* p = src + k * kWordBits;
        m[k] = (Matches32(p, low, want) | Matches32(p + 32, low, want) << 32) ^ flip;
    }
    if (const int n = w - k * kWordBits; n > 0) {
        const uint32_t* p = src + k * kWordBits;
        uint64_t word = 0;
        int i = 0;
        for (; i + 32 <= n; i += 32) word |= Matches32(p + i, low, want) << i;
        m[k] = ((word | MatchBits(p + i, n - i, target) << i) ^ flip) & ((uint64_t{1} << n) - 1);
    }
}

}  // namespace raster
#endif
