// The kept-gap row runs with the masked stores of the 256-bit vector units: only the pen's
// pixels are written, so nothing is read from the surface. Called only where the processor
// has those units (KeptGapRowRuns, PatternRowRuns.cpp).
#include "toolkit/canvas/internal/PatternRowWalk.h"
#if defined(__x86_64__)
#include <immintrin.h>

namespace raster::pattern_rows {

namespace {

// Masked: the row holds a mask (~0 where the pen stores, 0 at the gaps left alone), and the
// pen's pixel is stored where it is set, by the 256-bit forms' masked stores. Only the pen's
// pixels are written, so nothing is read from the surface. Its loops are compiled for those
// forms (see KeptGapRowRunsWide).
struct MaskedPen {
    // A long run's pieces are 256-bit stores: half as many as of 128 bits, measured 2 % faster
    // (the plain stores of painted gaps gained nothing from the longer pieces).
    static constexpr int kLongPiece = 8;
    __m128i pen;
    template <int W>
    __attribute__((target("avx2"))) void Put(uint32_t* p, const uint32_t* from) const {
        if constexpr (W == 1) {
            if (*from != 0) *p = static_cast<uint32_t>(_mm_cvtsi128_si32(pen));
        } else if constexpr (W == 2) {
            // The load leaves the upper two lanes' mask clear.
            _mm_maskstore_epi32(reinterpret_cast<int*>(p), _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from)), pen);
        } else if constexpr (W == 4) {
            _mm_maskstore_epi32(reinterpret_cast<int*>(p), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)), pen);
        } else {
            _mm256_maskstore_epi32(reinterpret_cast<int*>(p), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)),
                                   _mm256_broadcastsi128_si256(pen));
        }
    }
};

}  // namespace

// The walk with masked stores, all of it compiled for the 256-bit forms: flattened, so that
// the loops take MaskedPen's stores in line.
__attribute__((target("avx2"), flatten)) void KeptGapRowRunsWide(uint32_t* data, ptrdiff_t off, int dir,
                                                                 ptrdiff_t stepRow, int64_t n, int64_t e, int64_t inc,
                                                                 int64_t lim, PatternRow& row, uint32_t px, int phase) {
    const MaskedPen store{_mm_set1_epi32(static_cast<int>(px))};
    if (row.period == 6) PatternRowRunsOf<6>(data, off, dir, stepRow, n, e, inc, lim, phase, row, store);
    else PatternRowRunsOf<24>(data, off, dir, stepRow, n, e, inc, lim, phase, row, store);
}

}  // namespace raster::pattern_rows
#endif
