// Filling and copying runs of pixels: the one row fill and the one row copy of the canvas and
// of the routines built on it. Each goes through its table of forms (see
// internal/RowKernels.h), so that a run takes the fastest form the processor and the level of
// VectorForms.h allow.
#pragma once
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace raster {

// Stores `count` copies of px.
void FillRun(uint32_t* d, int count, uint32_t px);

// How a copy reads its source, which decides the fastest way to copy: rows read once, one
// after another (a picture's), or one row read again and again (a row of colours copied down
// a drawing).
enum class TRowSource { Streamed, Repeated };

// Copies `count` pixels from s to d (not overlapping).
void CopyRun(uint32_t* __restrict d, const uint32_t* __restrict s, int count, TRowSource source);

// FillRun, with the short runs (the row runs of lines, the spans of small shapes) stored in
// line: below four pixels one at a time, up to sixteen as two or four 128-bit stores that
// overlap in the middle and never reach past the run. Longer ones cost the call, which the
// stores then hide.
inline void FillPixels(uint32_t* d, int count, uint32_t px) {
    if (count < 4) {
        if (count > 0) d[0] = px;
        if (count > 1) d[1] = px;
        if (count > 2) d[2] = px;
        return;
    }
#if defined(__SSE2__)
    if (count <= 16) {
        const __m128i v = _mm_set1_epi32(static_cast<int>(px));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + count - 4), v);
        if (count > 8) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4), v);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + count - 8), v);
        }
        return;
    }
#endif
    FillRun(d, count, px);
}

}  // namespace raster
