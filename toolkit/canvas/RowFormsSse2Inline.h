// The row fill's form for short runs on the baseline x86-64 processor, stored in line by
// FillPixels (see PixelRuns.h): the row runs of lines and the spans of small figures are so
// short that a call to the row fill's table would cost more than the stores.
#pragma once
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace raster {

#if defined(__SSE2__)
// Runs of up to 16 pixels: below four one at a time, then two or four 128-bit stores that
// overlap in the middle and never reach past the run.
inline void FillShortSse2(uint32_t* d, int count, uint32_t px) {
    if (count < 4) {
        if (count > 0) d[0] = px;
        if (count > 1) d[1] = px;
        if (count > 2) d[2] = px;
        return;
    }
    const __m128i v = _mm_set1_epi32(static_cast<int>(px));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + count - 4), v);
    if (count > 8) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + count - 8), v);
    }
}
#endif

}  // namespace raster
