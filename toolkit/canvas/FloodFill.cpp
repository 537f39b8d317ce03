// Flood fill: the region is found first on a mask of the clip rectangle, then painted with the
// brush, so a brush that does not cover its own colour (hatch, pattern, XOR) cannot make the
// fill run on or loop.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "toolkit/canvas/Canvas.h"
#include "toolkit/canvas/internal/ChangeBands.h"
#include "toolkit/canvas/internal/Raster.h"
#include "toolkit/canvas/internal/SpanSet.h"

namespace {

// Mask bytes: 0 not fillable, 1 fillable and not yet reached, 2 taken into the region.
// The scans below look at 16 bytes at a time; the mask carries 16 bytes of padding (value 0)
// before its first row and after its last, so a load may run over a row's end, and the
// results are clamped to the row.
constexpr int kPad = 16;

#if defined(__SSE2__)
inline unsigned OnesMask(const uint8_t* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(1))));
}
#else
inline unsigned OnesMask(const uint8_t* p) {
    unsigned m = 0;
    for (int i = 0; i < 16; ++i) m |= unsigned(p[i] == 1) << i;
    return m;
}
#endif

// The first x in [x, end) whose byte is not 1 (end if none).
int RunEnd(const uint8_t* m, int x, int end) {
    for (; x < end; x += 16) {
        const unsigned other = ~OnesMask(m + x) & 0xFFFFu;
        if (other) return std::min(end, x + __builtin_ctz(other));
    }
    return end;
}

// The smallest x' <= x with every byte of [x', x] equal to 1, given m[x] == 1; rows start at 0.
int RunStart(const uint8_t* m, int x) {
    int top = x + 1;  // bytes [top - 16, top) are looked at next
    while (top > 0) {
        const unsigned other = ~OnesMask(m + top - 16) & 0xFFFFu;
        if (other) return std::max(0, top - 16 + (31 - __builtin_clz(other)) + 1);
        top -= 16;
    }
    return 0;
}

// The first x in [x, end) whose byte is 1 (end if none).
int NextFillable(const uint8_t* m, int x, int end) {
    for (; x < end; x += 16) {
        const unsigned ones = OnesMask(m + x);
        if (ones) return std::min(end, x + __builtin_ctz(ones));
    }
    return end;
}

// One row of the mask: 1 where the pixel's colour is `target` (or is not, with flip = 1).
void BuildMaskRow(const uint32_t* src, uint8_t* m, int w, uint32_t target, uint8_t flip) {
    int i = 0;
#if defined(__SSE2__)
    // Sixteen pixels at a time: compare, then narrow the 32-bit answers to bytes.
    const __m128i low = _mm_set1_epi32(0x00FFFFFF), want = _mm_set1_epi32(static_cast<int>(target));
    const __m128i one = _mm_set1_epi8(1), flips = _mm_set1_epi8(static_cast<char>(flip));
    auto eq = [&](int k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + k));
        return _mm_cmpeq_epi32(_mm_and_si128(v, low), want);
    };
    for (; i + 16 <= w; i += 16) {
        const __m128i lo = _mm_packs_epi32(eq(0), eq(4)), hi = _mm_packs_epi32(eq(8), eq(12));
        const __m128i bytes = _mm_xor_si128(_mm_and_si128(_mm_packs_epi16(lo, hi), one), flips);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(m + i), bytes);
    }
#endif
    for (; i < w; ++i) m[i] = static_cast<uint8_t>(((src[i] & 0x00FFFFFFu) == target) ^ flip);
}

}  // namespace

void TCanvas::FloodFill(int x, int y, TColor color, TFillStyle style) {
    if (recorder_) [[unlikely]] recorder_->Call(*this, "FloodFill", x, y, TCallColour{color}, TCallFillStyle{style});
    const TRect clip = ClipRect();
    if (!surface_ || !PtInRect(clip, {x, y})) return;
    const uint32_t target = raster::DrawPixel(color) & 0x00FFFFFFu;
    const uint8_t flip = style == fsSurface ? 0 : 1;  // fsBorder fills what is NOT the colour
    if ((((surface_->ScanLine(y)[x] & 0x00FFFFFFu) == target) ^ flip) == 0) return;
    const raster::BrushPainter brush(*this, pmCopy);  // a brush-only fill: the pen mode does not apply
    if (!brush.Visible()) return;

    // Mask of the clip rectangle: which pixels may be filled.
    const int W = clip.Width(), H = clip.Height();
    const size_t area = static_cast<size_t>(W) * static_cast<size_t>(H);
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[area + 2 * kPad]);
    std::memset(buffer.get(), 0, kPad);
    std::memset(buffer.get() + kPad + area, 0, kPad);
    uint8_t* const mask = buffer.get() + kPad;
    for (int r = 0; r < H; ++r)
        BuildMaskRow(surface_->ScanLine(clip.Top + r) + clip.Left, mask + static_cast<size_t>(r) * W, W, target, flip);
    auto row = [&](int r) { return mask + static_cast<size_t>(r) * W; };

    // Scanline fill with an explicit stack of taken spans whose neighbour rows are still to be
    // looked at. A span is marked taken as soon as it is found, so each pixel is taken once and
    // the stack never holds more spans than the region has. A span found from a span of the
    // row above (or below) need not look at that row again where the two overlap: that part
    // of it is the finder's own span, taken already.
    struct Found {
        raster::Span span;
        int from, x0, x1;  // the finder's row and columns (an empty range for the first span)
    };
    std::vector<raster::Span> region;
    std::vector<Found> stack;
    region.reserve(256);
    stack.reserve(256);
    auto take = [&](int r, int at, int from, int fx0, int fx1) {
        uint8_t* m = row(r);
        const int x0 = RunStart(m, at), x1 = RunEnd(m, at, W);
        std::memset(m + x0, 2, static_cast<size_t>(x1 - x0));
        region.push_back({r, x0, x1});
        stack.push_back({{r, x0, x1}, from, fx0, fx1});
        return x1;
    };
    // Takes every run of fillable pixels of row r that meets [x0, x1), found from `s`.
    auto scan = [&](int r, int x0, int x1, const raster::Span& s) {
        if (r < 0 || r >= H || x0 >= x1) return;
        const uint8_t* m = row(r);
        for (int at = NextFillable(m, x0, x1); at < x1; at = NextFillable(m, at, x1)) at = take(r, at, s.y, s.x0, s.x1);
    };
    take(y - clip.Top, x - clip.Left, -1, 0, 0);
    while (!stack.empty()) {
        const Found f = stack.back();
        stack.pop_back();
        const raster::Span& s = f.span;
        for (int r : {s.y - 1, s.y + 1}) {
            if (r != f.from) {
                scan(r, s.x0, s.x1, s);
            } else {
                scan(r, s.x0, std::min(s.x1, f.x0), s);
                scan(r, std::max(s.x0, f.x1), s.x1, s);
            }
        }
    }

    // Paint.
    for (const raster::Span& s : region) brush.Span(s.y + clip.Top, s.x0 + clip.Left, s.x1 + clip.Left);
    // Report: the spans gathered into bands.
    if (!ReportsChanges()) return;
    raster::ChangeBands bands;
    for (const raster::Span& s : region) bands.AddSpan(s.y + clip.Top, s.x0 + clip.Left, s.x1 + clip.Left);
    Changed(bands.TakeRegion());
}
