// Bitmap drawing and rectangle copies.
#include <cstring>
#include <vector>
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/internal/FormTable.h"
#include "toolkit/canvas/internal/Raster.h"
#include "toolkit/canvas/internal/RowKernels.h"

namespace {

// Copies a block of `rows` rows of `count` pixels between two different surfaces, a row at a
// time even where the rows run on one from the other: one copy of a whole drawing is past the
// C library's threshold for stores that bypass the cache, which makes it slower than its rows
// copied one by one (by 5 % here and 7-8 % on another processor) when the pixels are used next.
void CopyBlock(TSurface& to, int64_t toX, int64_t toY, const TSurface& from, int64_t fromX, int64_t fromY,
               int64_t count, int64_t rows) {
    // The form is chosen once for the block: its rows are all alike.
    const raster::CopyRowFn copy = raster::kStreamedCopyForms.For(count);
    for (int64_t r = 0; r < rows; ++r)
        copy(to.ScanLine(static_cast<int>(toY + r)) + toX, from.ScanLine(static_cast<int>(fromY + r)) + fromX,
             static_cast<int>(count));
}

// floor((2i + 1) m / 2n) for 0 <= i < n: the source pixel of destination pixel i when a span
// of m pixels is stretched over n. Spans reach 2^32 pixels, so a large product is taken in
// 128 bits (a slower division, for spans no surface holds).
int64_t Nearest(int64_t i, int64_t m, int64_t n) {
    constexpr int64_t kSmall = int64_t{1} << 30;
    if (m < kSmall && n < kSmall) return (2 * i + 1) * m / (2 * n);
    __extension__ typedef __int128 Wide;
    return static_cast<int64_t>((Wide{2} * i + 1) * m / (Wide{2} * n));
}

// The forms of Draw: whole rows copied between two surfaces, key-colour rows, rows moved
// within one surface; the plain form takes one pixel at a time.
enum class DrawForm { Block, KeyedRows, RowMoves, Plain };
struct DrawCase {
    bool keyed, sameSurface;
};
constexpr raster::TCaseForm<DrawCase, DrawForm> kDrawForms[] = {
    {"block", TCanvasForms::Baseline, [](const DrawCase& c) { return !c.keyed && !c.sameSurface; }, DrawForm::Block},
    {"keyed-rows", TCanvasForms::Baseline, [](const DrawCase& c) { return c.keyed; }, DrawForm::KeyedRows},
    {"row-moves", TCanvasForms::Baseline, [](const DrawCase&) { return true; }, DrawForm::RowMoves},
    {"plain", TCanvasForms::Plain, [](const DrawCase&) { return true; }, DrawForm::Plain},
};
static_assert(raster::PlainFormLast(kDrawForms));

// The forms of CopyRect: a copy of the same size, not mirrored left to right (and not flipped
// within one surface), as whole rows; the plain form stretches pixel by pixel, which for the
// same size takes the same pixels.
enum class CopyForm { Rows, Plain };
struct CopyCase {
    bool sameSize, flipX, flipY, sameSurface;
};
constexpr raster::TCaseForm<CopyCase, CopyForm> kCopyForms[] = {
    {"rows", TCanvasForms::Baseline,
     [](const CopyCase& c) { return c.sameSize && !c.flipX && !(c.sameSurface && c.flipY); }, CopyForm::Rows},
    {"plain", TCanvasForms::Plain, [](const CopyCase&) { return true; }, CopyForm::Plain},
};
static_assert(raster::PlainFormLast(kCopyForms));

}  // namespace

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
    if (recorder_) [[unlikely]] recorder_->Call(*this, "Draw", x, y, bitmap);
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
    const DrawCase call{keyed, &bitmap.Surface() == surface_};
    const DrawForm form = raster::ChooseForm(kDrawForms, call);
    if (form == DrawForm::Block) {
        CopyBlock(*surface_, x0, y0, bitmap.Surface(), sx, y0 - y, count, y1 - y0);
        Changed({static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1)});
        return;
    }
    std::vector<uint32_t> copy(form == DrawForm::Plain ? static_cast<size_t>(count) : 0);
    const raster::KeyedRowFn keyedRow = raster::kKeyedRowForms.For(count);
    for (int64_t row = y0; row < y1; ++row) {
        uint32_t* d = surface_->ScanLine(static_cast<int>(row)) + x0;
        const uint32_t* s = bitmap.ScanLine(static_cast<int>(row - y)) + sx;
        switch (form) {
            case DrawForm::KeyedRows: keyedRow(d, s, count, key); break;
            case DrawForm::Block:
            case DrawForm::RowMoves: std::memmove(d, s, static_cast<size_t>(count) * 4); break;
            case DrawForm::Plain:
                // Each row read whole before it is written, as a move within one surface is.
                for (int i = 0; i < count; ++i) copy[static_cast<size_t>(i)] = s[i];
                for (int i = 0; i < count; ++i) {
                    const uint32_t p = copy[static_cast<size_t>(i)];
                    if (!keyed || (p & 0x00FFFFFFu) != (key & 0x00FFFFFFu)) d[i] = p;
                }
                break;
        }
    }
    Changed({static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1)});
}

// Nearest-pixel stretch: destination pixel i of a span of n takes source pixel
// floor((2i + 1) * m / 2n) of a span of m. A negative width or height on one side mirrors.
void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect) {
    if (recorder_) [[unlikely]] recorder_->Call(*this, "CopyRect", dest, source, sourceRect);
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

    // Same size, not mirrored left to right: each row is one run of source pixels. On one
    // surface, rows moving down are copied from the bottom up and rows moving up from the top
    // down, so every row is read before it is overwritten, as if from a copy (a flip there
    // takes the copy below).
    const bool sameSurface = src == surface_;
    const CopyCase call{mW == nW && mH == nH, flipX, flipY, sameSurface};
    if (raster::ChooseForm(kCopyForms, call) == CopyForm::Rows) {
        const TRect sb = src->Bounds();
        const int64_t shiftX = s.Left - int64_t{d.Left};
        const int64_t x0 = std::max<int64_t>(box.Left, sb.Left - shiftX);
        const int64_t x1 = std::min<int64_t>(box.Right, sb.Right - shiftX);
        // Destination rows [y0, y1) whose source row lies on the source surface.
        int64_t y0 = box.Top, y1 = box.Bottom;
        auto sourceRow = [&](int64_t y) { return flipY ? s.Top + (nH - 1 - (y - d.Top)) : s.Top + (y - d.Top); };
        if (flipY) {
            y0 = std::max<int64_t>(y0, d.Top + nH - 1 - (sb.Bottom - 1 - s.Top));
            y1 = std::min<int64_t>(y1, d.Top + nH - (sb.Top - s.Top));
        } else {
            y0 = std::max<int64_t>(y0, sb.Top - s.Top + d.Top);
            y1 = std::min<int64_t>(y1, sb.Bottom - s.Top + d.Top);
        }
        if (x0 < x1 && y0 < y1) {
            const size_t bytes = static_cast<size_t>(x1 - x0) * 4;
            auto copyRow = [&](int64_t y) {
                std::memmove(surface_->ScanLine(static_cast<int>(y)) + x0,
                             src->ScanLine(static_cast<int>(sourceRow(y))) + (x0 + shiftX), bytes);
            };
            if (!sameSurface && !flipY) {
                CopyBlock(*surface_, x0, y0, *src, x0 + shiftX, sourceRow(y0), x1 - x0, y1 - y0);
            } else if (sameSurface && s.Top < d.Top) {
                for (int64_t y = y1 - 1; y >= y0; --y) copyRow(y);
            } else {
                for (int64_t y = y0; y < y1; ++y) copyRow(y);
            }
        }
        Changed(box);
        return;
    }

    // Reading and writing one surface: work from a copy of the source rows.
    const TSurface* from = src;
    TSurface temp;
    if (sameSurface) {
        temp.Resize(src->Width(), src->Height(), 0, src->Stride());
        std::memcpy(temp.Data(), src->Data(), src->StrideBytes() * static_cast<size_t>(src->Height()));
        from = &temp;
    }
    const TRect srcBounds = from->Bounds();
    std::vector<int64_t> columns(static_cast<size_t>(box.Right - box.Left));
    for (int64_t x = box.Left; x < box.Right; ++x) {
        int64_t i = x - d.Left;
        if (flipX) i = nW - 1 - i;
        columns[static_cast<size_t>(x - box.Left)] = s.Left + Nearest(i, mW, nW);
    }
    for (int64_t y = box.Top; y < box.Bottom; ++y) {
        int64_t j = y - d.Top;
        if (flipY) j = nH - 1 - j;
        const int64_t sy = s.Top + Nearest(j, mH, nH);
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
