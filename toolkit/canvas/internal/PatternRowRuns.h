// The row runs of shallow one-pixel lines with a copy-mode dash pattern (internal to the
// canvas).
#pragma once
#include <cstddef>
#include <cstdint>

namespace raster {

// The pixels of a shallow line (major along x, at least two pixels a row) walked as the
// solid pen's row runs are, each pixel set to put[p] for its pattern position p: a copy-mode
// pen with painted gaps. `phase` is the position of the first pixel; the walk is described
// as for Walk in Stroke.cpp (n pixels from `off`, error e, inc and lim), `dir` the step along
// a row and `stepRow` the step to the next row. `tables` names the pen's tables: a number
// that no other tables of the thread have had (0 for none), by which the row laid out for
// them is known again without comparing them.
void PatternRowRuns(uint32_t* data, ptrdiff_t off, int dir, ptrdiff_t stepRow, int64_t n, int64_t e, int64_t inc,
                    int64_t lim, const uint32_t* put, int period, int phase, uint64_t tables);

// The same walk for a copy-mode pen whose gaps are left alone: pattern position p stores `px`
// where keep[p] is 0 and leaves the pixel as it is where keep[p] is ~0. Its fast form needs
// the 256-bit forms' masked stores (see VectorForms.h); without them it walks pixel by pixel.
void KeptGapRowRuns(uint32_t* data, ptrdiff_t off, int dir, ptrdiff_t stepRow, int64_t n, int64_t e, int64_t inc,
                    int64_t lim, const uint32_t* keep, uint32_t px, int period, int phase, uint64_t tables);

}  // namespace raster
