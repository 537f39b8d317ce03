#include "toolkit/canvas/internal/Raster.h"
#include <cwchar>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/BrushStyles.h"
#include "toolkit/canvas/VectorForms.h"

namespace raster {

namespace {

// The forms of FillRun; callers go through the one UseWideVectors chooses.
#if defined(__x86_64__)
// Long runs through the C library's wide-character fill, which picks the widest stores the
// processor has; shorter ones by 128-bit stores, four an iteration, the last one ending where
// the run ends. (The compiler's own loop for std::fill stores half as fast here.)
void FillRunBaseline(uint32_t* d, int count, uint32_t px) {
    if (count < 4) return std::fill(d, d + count, px);
    if (count >= 256) {
        std::wmemset(reinterpret_cast<wchar_t*>(d), static_cast<wchar_t>(px), static_cast<size_t>(count));
        return;
    }
    const __m128i v = _mm_set1_epi32(static_cast<int>(px));
    int i = 0;
    for (; i + 16 <= count; i += 16)
        for (int j = 0; j < 16; j += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + j), v);
    for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), v);
    if (i < count) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + count - 4), v);
}
#else
void FillRunBaseline(uint32_t* d, int count, uint32_t px) { std::fill(d, d + count, px); }
#endif

#if defined(__x86_64__)
__attribute__((target("avx2"))) void FillRunAvx2(uint32_t* d, int count, uint32_t px) {
    if (count < 8) return std::fill(d, d + count, px);
    const __m256i v = _mm256_set1_epi32(static_cast<int>(px));
    int i = 0;
    for (; i + 32 <= count; i += 32)
        for (int j = 0; j < 32; j += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i + j), v);
    for (; i + 8 <= count; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), v);
    // The last (partial) vector ends where the run ends, overlapping the one before.
    if (i < count) _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + count - 8), v);
}
#endif

}  // namespace

void FillRun(uint32_t* d, int count, uint32_t px) {
#if defined(__x86_64__)
    static const auto form = UseWideVectors() ? FillRunAvx2 : FillRunBaseline;
    form(d, count, px);
#else
    FillRunBaseline(d, count, px);
#endif
}

thread_local WorkCounts Work __attribute__((tls_model("initial-exec")));

void SolidSpan(TSurface& s, int y, int x0, int x1, uint32_t px, TPenMode m) {
    ++Work.spans;
    uint32_t* row = s.ScanLine(y);
    switch (m) {
        case pmCopy: SpanOp<pmCopy>(row, x0, x1, px); break;
        case pmXor: SpanOp<pmXor>(row, x0, x1, px); break;
        case pmNot: SpanOp<pmNot>(row, x0, x1, px); break;
        case pmNop: break;
    }
}

namespace {

template <TPenMode M>
void PatternSpan(uint32_t* row, int x0, int x1, const uint32_t* tile, int tileW) {
    int tx = x0 % tileW;
    for (int x = x0; x < x1; ++x) {
        PixelOp<M>(row[x], tile[tx]);
        if (++tx == tileW) tx = 0;
    }
}

template <TPenMode M>
void HatchSpan(uint32_t* row, int x0, int x1, uint8_t bits, uint32_t px) {
    for (int x = x0; x < x1; ++x)
        if ((bits >> (x & 7)) & 1) PixelOp<M>(row[x], px);
}

}  // namespace

BrushPainter::BrushPainter(TCanvas& c, TPenMode mode) : s_(*c.Surface()), mode_(mode) {
    const TBitmap* pattern = c.Brush.Bitmap();
    if (pattern && !pattern->Empty()) {
        kind_ = Kind::Pattern;
        pattern_ = pattern;
    } else {
        const TBrushStyleRecord* style = BrushStyleRecord(c.Brush.Style());
        const TBrushStyleRecord::Paints paints = style ? style->paints : TBrushStyleRecord::Nothing;
        kind_ = paints == TBrushStyleRecord::Solid ? Kind::Solid
                : paints == TBrushStyleRecord::Hatch ? Kind::Hatch
                                                     : Kind::None;
        px_ = DrawPixel(c.Brush.Color());
        if (kind_ == Kind::Hatch) std::copy(style->tile, style->tile + 8, hatch_);
    }
    if (mode_ == pmNop) kind_ = Kind::None;
}

void BrushPainter::Span(int y, int x0, int x1) const {
    if (kind_ == Kind::Solid) {
        SolidSpan(s_, y, x0, x1, px_, mode_);  // counts the span
        return;
    }
    ++Work.spans;
    uint32_t* row = s_.ScanLine(y);
    switch (kind_) {
        case Kind::None: return;
        case Kind::Solid: return;
        case Kind::Hatch: {
            const uint8_t bits = hatch_[y & 7];
            if (!bits) return;
            if (mode_ == pmCopy) HatchSpan<pmCopy>(row, x0, x1, bits, px_);
            else if (mode_ == pmXor) HatchSpan<pmXor>(row, x0, x1, bits, px_);
            else HatchSpan<pmNot>(row, x0, x1, bits, px_);
            return;
        }
        case Kind::Pattern: {
            const int h = pattern_->Height(), w = pattern_->Width();
            const uint32_t* tile = pattern_->ScanLine(y % h);
            if (mode_ == pmCopy) PatternSpan<pmCopy>(row, x0, x1, tile, w);
            else if (mode_ == pmXor) PatternSpan<pmXor>(row, x0, x1, tile, w);
            else PatternSpan<pmNot>(row, x0, x1, tile, w);
            return;
        }
    }
}

}  // namespace raster
