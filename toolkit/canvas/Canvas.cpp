// Canvas state, pixel access, rectangle fills and the focus rectangle.
#include "toolkit/canvas/Canvas.h"
#include <algorithm>
#include <cstring>
#include "toolkit/canvas/internal/FormTable.h"
#include "toolkit/canvas/internal/Raster.h"

namespace {

// How FillRect paints its box. Rows, the definition: each row through the brush's painter. One
// run, for a solid brush over whole rows of a surface whose rows follow one another with
// nothing between them (the whole drawing, as a clear does): the rows are one contiguous run
// of pixels, filled in one go.
enum class FillRectForm { OneRun, Rows };
struct FillRectCase {
    bool plainBrush, wholeRows;
};
constexpr raster::TCaseForm<FillRectCase, FillRectForm> kFillRectForms[] = {
    {"one-run", TCanvasForms::Baseline, [](const FillRectCase& c) { return c.plainBrush && c.wholeRows; },
     FillRectForm::OneRun},
    {"rows", TCanvasForms::Plain, [](const FillRectCase&) { return true; }, FillRectForm::Rows},
};
static_assert(raster::PlainFormLast(kFillRectForms));

}  // namespace

TRect TCanvas::ClipRect() const {
    if (!surface_) return {};
    return clipped_ ? IntersectRect(clip_, surface_->Bounds()) : surface_->Bounds();
}

void TCanvas::Changed(const TRect& r) {
    if (!OnChange) return;
    const TRect c = IntersectRect(NormalizedRect(r), ClipRect());
    if (IsRectEmpty(c)) return;
    TChangeRegion region(c);
    OnChange(region);
    TChangeRegion::Recycle(std::move(region));
}

void TCanvas::Changed(TChangeRegion region) {
    if (!OnChange) return;
    region.ClipTo(ClipRect());
    if (!region.Empty()) OnChange(region);
    TChangeRegion::Recycle(std::move(region));
}

TColor TCanvas::Pixel(int x, int y) const {
    const bool recorded = recorder_ && recorder_->Call(*this, "Pixels", x, y);
    const TColor c = !surface_ || !PtInRect(surface_->Bounds(), {x, y}) ? -1 : ColorOf(surface_->ScanLine(y)[x]);
    if (recorded) [[unlikely]] recorder_->Result(TCallColour{c});
    return c;
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    if (recorder_) [[unlikely]] recorder_->Property(*this, "Pixels", x, y, TCallColour{color});
    if (!PtInRect(ClipRect(), {x, y})) return;
    surface_->ScanLine(y)[x] = raster::DrawPixel(color);
    Changed({x, y, x + 1, y + 1});
}

void TCanvas::FillRect(const TRect& r) {
    if (recorder_) [[unlikely]] recorder_->Call(*this, "FillRect", r);
    const TRect box = IntersectRect(NormalizedRect(r), ClipRect());
    if (IsRectEmpty(box)) return;
    raster::BrushPainter brush(*this, pmCopy);  // the brush alone: the pen mode does not apply
    if (!brush.Visible()) return;
    const FillRectCase call{brush.IsPlainCopy(), box.Left == 0 && box.Right == surface_->Stride()};
    if (raster::ChooseForm(kFillRectForms, call) == FillRectForm::OneRun) {
        raster::FillPixels(surface_->ScanLine(box.Top), box.Width() * box.Height(), brush.Pixel());
    } else {
        for (int y = box.Top; y < box.Bottom; ++y) brush.Span(y, box.Left, box.Right);
    }
    Changed(box);
}

// The frame's pixels are those of the rectangle's outermost rows and columns; every other one
// of them, by the parity of x + y, is inverted:
//
//   #.#.#.      Each frame pixel is visited once (corners included), so a second call
//   .    #      restores the surface exactly. An empty rectangle draws nothing.
//   #.#.#.
void TCanvas::DrawFocusRect(const TRect& r) {
    if (recorder_) [[unlikely]] recorder_->Call(*this, "DrawFocusRect", r);
    if (IsRectEmpty(r) || !surface_) return;
    const TRect clip = ClipRect();
    auto invertRow = [&](int64_t y, int64_t x0, int64_t x1) {
        if (y < clip.Top || y >= clip.Bottom) return;
        if (x0 < clip.Left) x0 = clip.Left;
        if (x1 > clip.Right) x1 = clip.Right;
        if (x0 >= x1) return;
        uint32_t* row = surface_->ScanLine(static_cast<int>(y));
        // Pixel pairs from an even column as 64-bit words, so the loop vectorises: the pixel
        // inverted in each pair is the one where x + y is even.
        const uint64_t mask = (y & 1) ? 0x00FFFFFF00000000ull : 0x0000000000FFFFFFull;
        int64_t x = x0;
        if (x & 1) {
            if (((x + y) & 1) == 0) row[x] ^= 0x00FFFFFFu;
            ++x;
        }
        const int64_t pairs = (x1 - x) / 2;
        uint32_t* p = row + x;
        for (int64_t i = 0; i < pairs; ++i) {
            uint64_t v;
            std::memcpy(&v, p + 2 * i, 8);
            v ^= mask;
            std::memcpy(p + 2 * i, &v, 8);
        }
        x += 2 * pairs;
        if (x < x1 && ((x + y) & 1) == 0) row[x] ^= 0x00FFFFFFu;
    };
    auto invertColumn = [&](int64_t x, int64_t y0, int64_t y1) {
        if (x < clip.Left || x >= clip.Right) return;
        if (y0 < clip.Top) y0 = clip.Top;
        if (y1 > clip.Bottom) y1 = clip.Bottom;
        const int64_t first = y0 + ((x + y0) & 1);
        if (first >= y1) return;
        // Every other row down the column: one pointer, two strides a step.
        const ptrdiff_t step = 2 * static_cast<ptrdiff_t>(surface_->Stride());
        uint32_t* p = surface_->ScanLine(static_cast<int>(first)) + x;
        for (int64_t y = first; y < y1; y += 2, p += step) *p ^= 0x00FFFFFFu;
    };
    const int64_t L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
    invertRow(T, L, R);
    if (B - 1 > T) invertRow(B - 1, L, R);
    if (B - 1 > T + 1) {
        invertColumn(L, T + 1, B - 1);
        if (R - 1 > L) invertColumn(R - 1, T + 1, B - 1);
    }
    if (!ReportsChanges()) return;
    // What changed is the four edges: top row, the two sides between, bottom row.
    TChangeRegion edges(TChangeRegion::Storage());
    auto edge = [&](int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
        x0 = std::max<int64_t>(x0, clip.Left);
        y0 = std::max<int64_t>(y0, clip.Top);
        x1 = std::min<int64_t>(x1, clip.Right);
        y1 = std::min<int64_t>(y1, clip.Bottom);
        if (x0 < x1 && y0 < y1)
            edges.Append({static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x1), static_cast<int32_t>(y1)});
    };
    edge(L, T, R, T + 1);
    if (B - 1 > T + 1) {
        edge(L, T + 1, L + 1, B - 1);
        if (R - 1 > L) edge(R - 1, T + 1, R, B - 1);
    }
    if (B - 1 > T) edge(L, B - 1, R, B);
    Changed(std::move(edges));
}
