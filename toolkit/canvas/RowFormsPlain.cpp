// The plain forms of the row loops: one pixel at a time, the definition the faster forms are
// held to (see internal/RowKernels.h).
#include <algorithm>
#include <cstring>
#include "toolkit/canvas/internal/RowKernels.h"

namespace raster {

void FillRowPlain(uint32_t* d, int count, uint32_t px) {
    for (int i = 0; i < count; ++i) d[i] = px;
}

void CopyRowPlain(uint32_t* __restrict d, const uint32_t* __restrict s, int count) {
    for (int i = 0; i < count; ++i) d[i] = s[i];
}

// Not a plain form: the C library's copy, for rows read once (see kStreamedCopyForms).
void CopyRowLibrary(uint32_t* __restrict d, const uint32_t* __restrict s, int count) {
    std::memcpy(d, s, static_cast<size_t>(count) * 4);
}

void KeyedRowPlain(uint32_t* __restrict d, const uint32_t* __restrict s, int count, uint32_t key) {
    KeyedPixels(d, s, 0, count, key & 0x00FFFFFFu);
}

void MaskRowPlain(const uint32_t* src, uint64_t* m, int w, uint32_t target, uint64_t flip) {
    for (int x0 = 0, k = 0; x0 < w; x0 += 64, ++k) {
        const int n = std::min(64, w - x0);
        const uint64_t word = MatchBits(src + x0, n, target) ^ flip;
        m[k] = n == 64 ? word : word & ((uint64_t{1} << n) - 1);
    }
}

}  // namespace raster
