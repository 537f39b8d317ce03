// The row loops with forms for several processors (internal to the canvas), and their tables.
//
// Each loop has a plain form, pixel by pixel, which is its definition (RowFormsPlain.cpp), a
// form for the baseline x86-64 processor (RowFormsSse2.cpp) and one for processors with
// 256-bit integer vectors (RowFormsAvx2.cpp); its table (RowForms.cpp, see FormTable.h) says
// which runs. Callers go through the table; the tests hold every form to the plain one.
#pragma once
#include <cstdint>
#include "toolkit/canvas/PixelRuns.h"
#include "toolkit/canvas/VectorForms.h"
#include "toolkit/canvas/internal/FormTable.h"

namespace raster {

// Stores `count` copies of px.
using FillRowFn = void (*)(uint32_t* d, int count, uint32_t px);
// Copies `count` pixels from s to d (not overlapping).
using CopyRowFn = void (*)(uint32_t* __restrict d, const uint32_t* __restrict s, int count);
// Copies `count` pixels from s to d, leaving out those whose colour (the three low bytes) is
// key's: the transparent draw of a bitmap.
using KeyedRowFn = void (*)(uint32_t* __restrict d, const uint32_t* __restrict s, int count, uint32_t key);
// One row of a flood fill's mask: bit x % 64 of m[x / 64] set where pixel x of the w at src
// has the colour `target` (the three low bytes), each bit inverted when `flip` is all ones;
// the bits past the row's end are clear.
using MaskRowFn = void (*)(const uint32_t* src, uint64_t* m, int w, uint32_t target, uint64_t flip);

void FillRowPlain(uint32_t* d, int count, uint32_t px);
void CopyRowPlain(uint32_t* __restrict d, const uint32_t* __restrict s, int count);
void KeyedRowPlain(uint32_t* __restrict d, const uint32_t* __restrict s, int count, uint32_t key);
void MaskRowPlain(const uint32_t* src, uint64_t* m, int w, uint32_t target, uint64_t flip);
// The C library's copy (a fast form, for any processor).
void CopyRowLibrary(uint32_t* __restrict d, const uint32_t* __restrict s, int count);

#if defined(__x86_64__)
void FillRowStringStore(uint32_t* d, int count, uint32_t px);
void FillRowSse2(uint32_t* d, int count, uint32_t px);
void CopyRowSse2(uint32_t* __restrict d, const uint32_t* __restrict s, int count);
void CopyStreamedSse2(uint32_t* __restrict d, const uint32_t* __restrict s, int count);
void KeyedRowSse2(uint32_t* __restrict d, const uint32_t* __restrict s, int count, uint32_t key);
void MaskRowSse2(const uint32_t* src, uint64_t* m, int w, uint32_t target, uint64_t flip);

void FillRowAvx2(uint32_t* d, int count, uint32_t px);
void CopyRowAvx2(uint32_t* __restrict d, const uint32_t* __restrict s, int count);
void KeyedRowAvx2(uint32_t* __restrict d, const uint32_t* __restrict s, int count, uint32_t key);
void MaskRowAvx2(const uint32_t* src, uint64_t* m, int w, uint32_t target, uint64_t flip);
#endif

extern const TFormTable<FillRowFn> kFillRowForms;
extern const TFormTable<CopyRowFn> kCopyRowForms;       // for a row read again and again
extern const TFormTable<CopyRowFn> kStreamedCopyForms;  // for rows read once
extern const TFormTable<KeyedRowFn> kKeyedRowForms;
extern const TFormTable<MaskRowFn> kMaskRowForms;

// The per-pixel rules the forms finish their rows with.
inline void KeyedPixels(uint32_t* __restrict d, const uint32_t* __restrict s, int from, int count, uint32_t key) {
    for (int i = from; i < count; ++i) {
        const uint32_t p = s[i];
        d[i] = ((p & 0x00FFFFFFu) == key) ? d[i] : p;
    }
}

// The bits of pixels [0, n) of p whose colour (the three low bytes) is `target`, n <= 64.
inline uint64_t MatchBits(const uint32_t* p, int n, uint32_t target) {
    uint64_t word = 0;
    for (int i = 0; i < n; ++i) word |= uint64_t{(p[i] & 0x00FFFFFFu) == target} << i;
    return word;
}

inline void KeyedRow(uint32_t* d, const uint32_t* s, int count, uint32_t key) {
    kKeyedRowForms.For(count)(d, s, count, key);
}

inline void MaskRow(const uint32_t* src, uint64_t* m, int w, uint32_t target, uint64_t flip) {
    kMaskRowForms.For(w)(src, m, w, target, flip);
}

}  // namespace raster
