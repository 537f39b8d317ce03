// Flood fill: the region is found first on a mask of the clip rectangle, then painted with the
// brush, so a brush that does not cover its own colour (hatch, pattern, XOR) cannot make the
// fill run on or loop.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>
#include "Canvas.h"
#include "Raster.h"
#include "SpanSet.h"

namespace {

// Mask bytes: 0 not fillable, 1 fillable and not yet reached, 2 taken into the region.
// Bit 0 is set exactly for "fillable, not reached", so eight bytes are tested at once.
constexpr uint64_t kOnes = 0x0101010101010101ull;

uint64_t Load8(const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// The first x in [x, end) whose byte is not 1 (end if none).
int RunEnd(const uint8_t* m, int x, int end) {
    while (x + 8 <= end && Load8(m + x) == kOnes) x += 8;
    while (x < end && m[x] == 1) ++x;
    return x;
}

// The smallest x' <= x with every byte of [x', x] equal to 1, given m[x] == 1.
int RunStart(const uint8_t* m, int x) {
    while (x >= 8 && Load8(m + x - 8) == kOnes) x -= 8;
    while (x > 0 && m[x - 1] == 1) --x;
    return x;
}

// The first x in [x, end) whose byte is 1 (end if none).
int NextFillable(const uint8_t* m, int x, int end) {
    while (x + 8 <= end && (Load8(m + x) & kOnes) == 0) x += 8;
    while (x < end && m[x] != 1) ++x;
    return x;
}

}  // namespace

void TCanvas::FloodFill(int x, int y, TColor color, TFillStyle style) {
    const TRect clip = ClipRect();
    if (!surface_ || !PtInRect(clip, {x, y})) return;
    const uint32_t target = raster::DrawPixel(color) & 0x00FFFFFFu;
    const uint8_t flip = style == fsSurface ? 0 : 1;  // fsBorder fills what is NOT the colour
    if ((((surface_->ScanLine(y)[x] & 0x00FFFFFFu) == target) ^ flip) == 0) return;
    const raster::BrushPainter brush(*this);
    if (!brush.Visible()) return;

    // Mask of the clip rectangle: which pixels may be filled.
    const int W = clip.Width(), H = clip.Height();
    std::unique_ptr<uint8_t[]> mask(new uint8_t[static_cast<size_t>(W) * static_cast<size_t>(H)]);
    for (int r = 0; r < H; ++r) {
        const uint32_t* src = surface_->ScanLine(clip.Top + r) + clip.Left;
        uint8_t* m = mask.get() + static_cast<size_t>(r) * W;
        for (int i = 0; i < W; ++i) m[i] = static_cast<uint8_t>(((src[i] & 0x00FFFFFFu) == target) ^ flip);
    }
    auto row = [&](int r) { return mask.get() + static_cast<size_t>(r) * W; };

    // Scanline fill with an explicit stack of taken spans whose neighbour rows are still to be
    // looked at. A span is marked taken as soon as it is found, so each pixel is taken once and
    // the stack never holds more spans than the region has.
    std::vector<raster::Span> region, stack;
    auto take = [&](int r, int at) {
        uint8_t* m = row(r);
        const int x0 = RunStart(m, at), x1 = RunEnd(m, at, W);
        std::memset(m + x0, 2, static_cast<size_t>(x1 - x0));
        region.push_back({r, x0, x1});
        stack.push_back({r, x0, x1});
        return x1;
    };
    take(y - clip.Top, x - clip.Left);
    while (!stack.empty()) {
        const raster::Span s = stack.back();
        stack.pop_back();
        for (int r : {s.y - 1, s.y + 1}) {
            if (r < 0 || r >= H) continue;
            const uint8_t* m = row(r);
            for (int at = NextFillable(m, s.x0, s.x1); at < s.x1; at = NextFillable(m, at, s.x1)) at = take(r, at);
        }
    }

    // Paint, row by row from the top.
    std::sort(region.begin(), region.end(),
              [](const raster::Span& a, const raster::Span& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; });
    TRect bounds{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const raster::Span& s : region) {
        brush.Span(s.y + clip.Top, s.x0 + clip.Left, s.x1 + clip.Left);
        bounds.Left = std::min(bounds.Left, s.x0 + clip.Left);
        bounds.Right = std::max(bounds.Right, s.x1 + clip.Left);
        bounds.Top = std::min(bounds.Top, s.y + clip.Top);
        bounds.Bottom = std::max(bounds.Bottom, s.y + clip.Top + 1);
    }
    Changed(bounds);
}
