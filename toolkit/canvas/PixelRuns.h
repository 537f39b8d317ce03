// Filling and copying runs of pixels: the one row fill and the one row copy of the canvas and
// of the routines built on it. Each goes through its table of forms (see
// internal/RowKernels.h), so that a run takes the fastest form the processor and the level of
// VectorForms.h allow; FillPixels keeps its short runs' form in line (kInlineFill).
#pragma once
#include <cstdint>
#include "toolkit/canvas/RowFormsSse2Inline.h"
#include "toolkit/canvas/VectorForms.h"

namespace raster {

// Stores `count` copies of px.
void FillRun(uint32_t* d, int count, uint32_t px);

// How a copy reads its source, which decides the fastest way to copy: rows read once, one
// after another (a picture's), or one row read again and again (a row of colours copied down
// a drawing).
enum class TRowSource { Streamed, Repeated };

// Copies `count` pixels from s to d (not overlapping).
void CopyRun(uint32_t* __restrict d, const uint32_t* __restrict s, int count, TRowSource source);

// A form of the row fill stored in line: for runs of up to `longest` pixels, at the levels of
// forms from `needs` on (see VectorForms.h).
struct TInlineFillForm {
    const char* name;
    TCanvasForms needs;
    int longest;
    void (*fn)(uint32_t* d, int count, uint32_t px);
};

// Without 128-bit stores the runs below four pixels are stored one at a time.
inline void FillShortScalar(uint32_t* d, int count, uint32_t px) {
    for (int i = 0; i < count; ++i) d[i] = px;
}

#if defined(__SSE2__)
inline constexpr TInlineFillForm kInlineFill{"short-stores", TCanvasForms::Baseline, 16, FillShortSse2};
#else
inline constexpr TInlineFillForm kInlineFill{"short-scalar", TCanvasForms::Baseline, 3, FillShortScalar};
#endif

// Whether FillPixels stores a run of `count` in line, at the level in force; the other runs go
// through the row fill's table, which at the plain level holds only the plain form.
inline bool FillsInLine(int count) { return count <= kInlineFill.longest && CanvasForms() >= kInlineFill.needs; }

// FillRun, with the short runs (the row runs of lines, the spans of small shapes) stored in
// line where the level allows it: the longer ones cost the call, which the stores then hide.
inline void FillPixels(uint32_t* d, int count, uint32_t px) {
    if (FillsInLine(count)) kInlineFill.fn(d, count, px);
    else FillRun(d, count, px);
}

}  // namespace raster
