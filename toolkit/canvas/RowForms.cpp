// The tables of the row loops' forms (see internal/FormTable.h): fastest first, the plain form
// last.
#include "toolkit/canvas/internal/RowKernels.h"

namespace raster {

namespace {

constexpr TCanvasForms kWide = TCanvasForms::Wide, kBaseline = TCanvasForms::Baseline, kPlain = TCanvasForms::Plain;

constexpr std::array kFills{
#if defined(__x86_64__)
    // Whole drawings at once: see FillRowStringStore.
    TForm<FillRowFn>{"string-store", kBaseline, 16384, FillRowStringStore},
    TForm<FillRowFn>{"avx2", kWide, 0, FillRowAvx2},
    TForm<FillRowFn>{"sse2", kBaseline, 0, FillRowSse2},
#endif
    TForm<FillRowFn>{"plain", kPlain, 0, FillRowPlain},
};

// A row read again and again (a row of colours copied down a drawing): 256-bit stores, which
// measured faster than the C library's copy (gradient along x: 1.46 x memset, 1.75 with the
// library's). Without them, rows of a drawing's length go through the library's copy, which
// uses whatever the processor has (gradient along x: 1.76-1.77 x memset against 2.04-2.12 with
// 128-bit stores); runs under 256 pixels keep the 128-bit stores, as the fills do.
constexpr std::array kCopies{
#if defined(__x86_64__)
    TForm<CopyRowFn>{"avx2", kWide, 0, CopyRowAvx2},
    TForm<CopyRowFn>{"c-library", kBaseline, 256, CopyRowLibrary},
    TForm<CopyRowFn>{"sse2", kBaseline, 0, CopyRowSse2},
#endif
    TForm<CopyRowFn>{"plain", kPlain, 0, CopyRowPlain},
};

// Rows streamed once (a picture's): 128-bit stores with the source prefetched, then the C
// library's copy, which measured faster than vector stores without the prefetch (copy of a
// picture: 0.90 x memcpy, 1.02 with the AVX2 stores; see CopyStreamedSse2).
constexpr std::array kStreamedCopies{
#if defined(__x86_64__)
    TForm<CopyRowFn>{"sse2-prefetch", kBaseline, 0, CopyStreamedSse2},
#endif
    TForm<CopyRowFn>{"c-library", kBaseline, 0, CopyRowLibrary},
    TForm<CopyRowFn>{"plain", kPlain, 0, CopyRowPlain},
};

constexpr std::array kKeyed{
#if defined(__x86_64__)
    TForm<KeyedRowFn>{"avx2", kWide, 0, KeyedRowAvx2},
    TForm<KeyedRowFn>{"sse2", kBaseline, 0, KeyedRowSse2},
#endif
    TForm<KeyedRowFn>{"plain", kPlain, 0, KeyedRowPlain},
};

constexpr std::array kMasks{
#if defined(__x86_64__)
    TForm<MaskRowFn>{"avx2", kWide, 0, MaskRowAvx2},
    TForm<MaskRowFn>{"sse2", kBaseline, 0, MaskRowSse2},
#endif
    TForm<MaskRowFn>{"plain", kPlain, 0, MaskRowPlain},
};

}  // namespace

constinit const TFormTable<FillRowFn> kFillRowForms{kFills};
constinit const TFormTable<CopyRowFn> kCopyRowForms{kCopies};
constinit const TFormTable<CopyRowFn> kStreamedCopyForms{kStreamedCopies};
constinit const TFormTable<KeyedRowFn> kKeyedRowForms{kKeyed};
constinit const TFormTable<MaskRowFn> kMaskRowForms{kMasks};

void FillRun(uint32_t* d, int count, uint32_t px) { kFillRowForms.For(count)(d, count, px); }

void CopyRun(uint32_t* __restrict d, const uint32_t* __restrict s, int count, TRowSource source) {
    (source == TRowSource::Repeated ? kCopyRowForms : kStreamedCopyForms).For(count)(d, s, count);
}

}  // namespace raster
