// Row loops that come in a form for the baseline processor and one for wider vector units
// (internal to the canvas). Each caller runs the form UseWideVectors chooses; both are
// declared here so that tests can hold each against the pixel-by-pixel rule.
#pragma once
#include <cstdint>
#include "toolkit/canvas/VectorForms.h"

namespace raster {

// Copies `count` pixels from s to d, leaving out those whose colour (the three low bytes) is
// key's: the transparent draw of a bitmap.
void KeyedRowBaseline(uint32_t* d, const uint32_t* s, int count, uint32_t key);
#if defined(__x86_64__)
void KeyedRowAvx2(uint32_t* d, const uint32_t* s, int count, uint32_t key);
#endif

// One row of a flood fill's mask: bit x % 64 of m[x / 64] set where pixel x of the w at src
// has the colour `target` (the three low bytes), each bit inverted when `flip` is all ones;
// the bits past the row's end are clear.
void MaskRowBaseline(const uint32_t* src, uint64_t* m, int w, uint32_t target, uint64_t flip);
#if defined(__x86_64__)
void MaskRowAvx2(const uint32_t* src, uint64_t* m, int w, uint32_t target, uint64_t flip);
#endif

// Whether this processor can run the wider forms: ProcessorHasWideVectors.
inline bool HasAvx2() { return ProcessorHasWideVectors(); }

}  // namespace raster
