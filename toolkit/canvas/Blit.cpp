// Bitmap drawing and rectangle copies.
#include <cstring>
#include <vector>
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/internal/Raster.h"

namespace {

// Copies `count` pixels leaving out those equal (in colour) to `key`. Written as a select so the
// compiler vectorises it: no branch per pixel.
void KeyedRow(uint32_t* __restrict d, const uint32_t* __restrict s, int count, uint32_t key) {
    key &= 0x00FFFFFFu;
    for (int i = 0; i < count; ++i) {
        const uint32_t p = s[i];
        d[i] = ((p & 0x00FFFFFFu) == key) ? d[i] : p;
    }
}

}  // namespace

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
    if (bitmap.Empty() || !surface_) return;
    const TRect clip = ClipRect();
    const int64_t x0 = std::max<int64_t>(x, clip.Left), y0 = std::max<int64_t>(y, clip.Top);
    const int64_t x1 = std::min<int64_t>(int64_t{x} + bitmap.Width(), clip.Right);
    const int64_t y1 = std::min<int64_t>(int64_t{y} + bitmap.Height(), clip.Bottom);
    if (x0 >= x1 || y0 >= y1) return;
    const int count = static_cast<int>(x1 - x0);
    const int sx = static_cast<int>(x0 - x);
    const bool keyed = bitmap.Transparent();
    const uint32_t key = keyed ? PixelOf(ColorToRGB(bitmap.TransparentColor())) : 0;
    for (int64_t row = y0; row < y1; ++row) {
        uint32_t* d = surface_->ScanLine(static_cast<int>(row)) + x0;
        const uint32_t* s = bitmap.ScanLine(static_cast<int>(row - y)) + sx;
        if (keyed) KeyedRow(d, s, count, key);
        else std::memmove(d, s, static_cast<size_t>(count) * 4);
    }
    Changed({static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1)});
}

// Nearest-pixel stretch: destination pixel i of a span of n takes source pixel
// floor((2i + 1) * m / 2n) of a span of m. A negative width or height on one side mirrors.
void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect) {
    const TSurface* src = source.Surface();
    if (!surface_ || !src || src->Empty()) return;
    const int64_t dw = int64_t{dest.Right} - dest.Left, dh = int64_t{dest.Bottom} - dest.Top;
    const int64_t sw = int64_t{sourceRect.Right} - sourceRect.Left;
    const int64_t sh = int64_t{sourceRect.Bottom} - sourceRect.Top;
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return;
    // Normalise the destination; a flip there becomes a flip of the source walk.
    const bool flipX = (dw < 0) != (sw < 0), flipY = (dh < 0) != (sh < 0);
    const TRect d = NormalizedRect(dest);
    const TRect s = NormalizedRect(sourceRect);
    const int64_t nW = d.Right - int64_t{d.Left}, nH = d.Bottom - int64_t{d.Top};
    const int64_t mW = s.Right - int64_t{s.Left}, mH = s.Bottom - int64_t{s.Top};
    const TRect box = IntersectRect(d, ClipRect());
    if (IsRectEmpty(box)) return;

    // Reading and writing one surface: work from a copy of the source rows.
    std::vector<uint32_t> copy;
    const TSurface* from = src;
    TSurface temp;
    if (src == surface_) {
        temp.Resize(src->Width(), src->Height(), 0);
        std::memcpy(temp.Data(), src->Data(), src->StrideBytes() * static_cast<size_t>(src->Height()));
        from = &temp;
    }
    const TRect srcBounds = from->Bounds();
    std::vector<int64_t> columns(static_cast<size_t>(box.Right - box.Left));
    for (int64_t x = box.Left; x < box.Right; ++x) {
        int64_t i = x - d.Left;
        if (flipX) i = nW - 1 - i;
        columns[static_cast<size_t>(x - box.Left)] = s.Left + (2 * i + 1) * mW / (2 * nW);
    }
    for (int64_t y = box.Top; y < box.Bottom; ++y) {
        int64_t j = y - d.Top;
        if (flipY) j = nH - 1 - j;
        const int64_t sy = s.Top + (2 * j + 1) * mH / (2 * nH);
        if (sy < srcBounds.Top || sy >= srcBounds.Bottom) continue;
        const uint32_t* srow = from->ScanLine(static_cast<int>(sy));
        uint32_t* drow = surface_->ScanLine(static_cast<int>(y));
        for (int64_t x = box.Left; x < box.Right; ++x) {
            const int64_t sx = columns[static_cast<size_t>(x - box.Left)];
            if (sx >= srcBounds.Left && sx < srcBounds.Right) drow[x] = srow[sx];
        }
    }
    Changed(box);
}
