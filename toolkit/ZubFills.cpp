// Solid fills, the linear and the pyramid gradients, and the shaded-strokes demonstration.
//
// The gradients are drawn as one-pixel strokes with the canvas's pen, so they honour the pen
// mode, the clip rectangle and the canvas's change notification like any other line. A
// gradient's strokes are drawn together row by row (StrokeBatch): walking a column stores into
// another cache line for every pixel, several times slower than filling rows.
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <vector>
#include "toolkit/ZubCommon.h"

using ZubDetail::Divide;
using ZubDetail::SavedBrush;
using ZubDetail::SavedPen;
using ZubDetail::WrapAdd;
using ZubDetail::WrapMul;
using ZubDetail::WrapSub;

namespace {

// One two-point stroke with the canvas's pen.
void Stroke(TCanvas& canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const TPoint points[2] = {{x0, y0}, {x1, y1}};
    canvas.Polyline(points, 1);
}

// A gradient fraction: the quotient in extended precision, handed on as a 32-bit real.
float Fraction(int32_t numerator, int32_t denominator) {
    return static_cast<float>(Divide(numerator, denominator));
}

// Stores n copies of px. The C library's wide-character fill stores 32-bit units with the
// widest stores the processor has, faster than a loop compiled for the baseline processor.
void FillRun(uint32_t* d, size_t n, uint32_t px) {
    if constexpr (sizeof(wchar_t) == sizeof(uint32_t)) {
        std::wmemset(reinterpret_cast<wchar_t*>(d), static_cast<wchar_t>(px), n);
    } else {
        std::fill(d, d + n, px);
    }
}

// One-pixel strokes of a gradient, each in the pen colour of the moment it is added: first
// vertical strokes from (x, y0) to (x, y1), all over the same rows, then horizontal ones,
// each end point left out as Polyline leaves it out. Flush draws them row by row and then
// reports each visible stroke to the canvas in the order added, with the pen in that stroke's
// colour, exactly as drawing them one by one with Polyline would have left the pixels and
// reported the changes. Every pen mode is a per-pixel step d = (d & keep) ^ put: the vertical
// strokes that share a column fold into one step, applied to every row they cover, and each
// row's horizontal strokes follow in their order.
//
// A pen that is not a solid one-pixel pen, or a canvas without a surface, draws each stroke
// through Polyline at once. Strokes outside the clip rectangle are not kept: they draw and
// report nothing.
class StrokeBatch {
public:
    StrokeBatch(TCanvas& canvas, int32_t y0, int32_t y1) : canvas_(canvas), y0_(y0), y1_(y1) {
        const TPen& pen = canvas.Pen;
        direct_ = pen.Width() > 1 || pen.Style() != psSolid || !canvas.Surface();
        if (direct_) return;
        clip_ = canvas.ClipRect();
        visible_ = !IsRectEmpty(clip_) && pen.Mode() != pmNop;
        int64_t top, bottom;
        Covered(y0, y1, top, bottom);
        columnTop_ = std::max<int64_t>(top, clip_.Top);
        columnBottom_ = std::min<int64_t>(bottom, clip_.Bottom);
    }
    StrokeBatch(const StrokeBatch&) = delete;
    StrokeBatch& operator=(const StrokeBatch&) = delete;

    // The vertical stroke from (x, y0) to (x, y1).
    void AddColumn(int32_t x) {
        if (direct_) return Stroke(canvas_, x, y0_, x, y1_);
        if (!rows_.empty()) Flush();  // columns fold under the rows, so they must come first
        if (visible_ && columnTop_ < columnBottom_ && x >= clip_.Left && x < clip_.Right)
            columns_.push_back(Entry{x, x + 1, 0, canvas_.Pen.Color()});
    }

    // The horizontal stroke from (x0, y) to (x1, y).
    void AddRow(int32_t x0, int32_t x1, int32_t y) {
        if (direct_) return Stroke(canvas_, x0, y, x1, y);
        int64_t left, right;
        Covered(x0, x1, left, right);
        left = std::max<int64_t>(left, clip_.Left);
        right = std::min<int64_t>(right, clip_.Right);
        if (visible_ && left < right && y >= clip_.Top && y < clip_.Bottom)
            rows_.push_back(Entry{static_cast<int32_t>(left), static_cast<int32_t>(right), y, canvas_.Pen.Color()});
    }

    void Flush() {
        if (columns_.empty() && rows_.empty()) return;
        const TPenMode mode = canvas_.Pen.Mode();
        TSurface& surface = *canvas_.Surface();

        // Per column of the clip: bits of the old pixel kept, and the bits XORed in.
        const int32_t left = clip_.Left;
        std::vector<uint32_t> keep, put;
        int32_t first = clip_.Right, last = clip_.Left;
        if (!columns_.empty()) {
            keep.assign(static_cast<size_t>(int64_t{clip_.Right} - left), ~0u);
            put.assign(keep.size(), 0);
            for (const Entry& e : columns_) {
                const Step op = StepOf(mode, e.colour);
                const size_t i = static_cast<size_t>(int64_t{e.x0} - left);
                put[i] = (put[i] & op.keep) ^ op.put;
                keep[i] &= op.keep;
                first = std::min(first, e.x0);
                last = std::max(last, e.x0);
            }
        }
        const size_t from = static_cast<size_t>(int64_t{first} - left);
        const size_t count = first <= last ? static_cast<size_t>(int64_t{last} - first + 1) : 0;
        const uint32_t* k = keep.data() + (count ? from : 0);
        const uint32_t* p = put.data() + (count ? from : 0);
        bool copies = true;
        for (size_t i = 0; i < count; ++i) copies = copies && k[i] == 0;

        // The horizontal strokes by row, each row's in the order added.
        std::vector<const Entry*> byRow(rows_.size());
        for (size_t i = 0; i < rows_.size(); ++i) byRow[i] = &rows_[i];
        std::stable_sort(byRow.begin(), byRow.end(), [](const Entry* a, const Entry* b) { return a->y < b->y; });

        int64_t y = count ? columnTop_ : INT64_MAX;
        int64_t end = count ? columnBottom_ : INT64_MIN;
        if (!byRow.empty()) {
            y = std::min<int64_t>(y, byRow.front()->y);
            end = std::max<int64_t>(end, int64_t{byRow.back()->y} + 1);
        }
        size_t next = 0;
        for (; y < end; ++y) {
            uint32_t* row = surface.ScanLine(static_cast<int>(y));
            const bool columns = count && y >= columnTop_ && y < columnBottom_;
            size_t stop = next;
            while (stop < byRow.size() && byRow[stop]->y == y) ++stop;
            // A copied row with one horizontal stroke over the columns: each pixel written once.
            if (columns && copies && stop == next + 1 && byRow[next]->x0 >= first && byRow[next]->x1 <= int64_t{last} + 1) {
                const Entry& e = *byRow[next++];
                const size_t a = static_cast<size_t>(e.x0 - first), b = static_cast<size_t>(e.x1 - first);
                std::memcpy(row + first, p, a * 4);
                FillRun(row + e.x0, b - a, StepOf(mode, e.colour).put);
                std::memcpy(row + e.x1, p + b, (count - b) * 4);
                continue;
            }
            if (columns) {
                uint32_t* d = row + first;
                if (copies) {
                    std::memcpy(d, p, count * 4);
                } else {
                    for (size_t i = 0; i < count; ++i) d[i] = (d[i] & k[i]) ^ p[i];
                }
            }
            for (; next < stop; ++next) {
                const Entry& e = *byRow[next];
                const Step op = StepOf(mode, e.colour);
                if (op.keep == 0) FillRun(row + e.x0, static_cast<size_t>(e.x1 - e.x0), op.put);
                else for (int32_t x = e.x0; x < e.x1; ++x) row[x] = (row[x] & op.keep) ^ op.put;
            }
        }

        const TColor current = canvas_.Pen.Color();
        const int32_t top = static_cast<int32_t>(columnTop_), bottom = static_cast<int32_t>(columnBottom_);
        for (const Entry& e : columns_) {
            canvas_.Pen.SetColor(e.colour);
            canvas_.Changed({e.x0, top, e.x1, bottom});
        }
        for (const Entry& e : rows_) {
            canvas_.Pen.SetColor(e.colour);
            canvas_.Changed({e.x0, e.y, e.x1, e.y + 1});
        }
        canvas_.Pen.SetColor(current);
        columns_.clear();
        rows_.clear();
    }

private:
    // A stroke's visible pixels: columns [x0, x1) of row y (a vertical stroke's rows are the
    // batch's).
    struct Entry {
        int32_t x0, x1, y;
        TColor colour;
    };
    struct Step {
        uint32_t keep, put;
    };

    static Step StepOf(TPenMode mode, TColor colour) {
        switch (mode) {
            case pmCopy: return {0, PixelOf(ColorToRGB(colour))};
            case pmXor: return {~0u, PixelOf(ColorToRGB(colour)) & 0x00FFFFFFu};
            case pmNot: return {~0u, 0x00FFFFFFu};
            default: return {~0u, 0};
        }
    }

    // The coordinates [lo, hi) a stroke covers from a on towards b, b itself left out.
    static void Covered(int32_t a, int32_t b, int64_t& lo, int64_t& hi) {
        lo = a <= b ? int64_t{a} : int64_t{b} + 1;
        hi = a <= b ? int64_t{b} : int64_t{a} + 1;
    }

    TCanvas& canvas_;
    int32_t y0_, y1_;
    bool direct_ = true;
    bool visible_ = false;
    TRect clip_{};
    int64_t columnTop_ = 0, columnBottom_ = 0;
    std::vector<Entry> columns_, rows_;
};

}  // namespace

void SolidFill(TCanvas& canvas, const TRect& rect, TColor colour) {
    SavedBrush keep(canvas);
    // Setting the style and the colour drops any pattern, so the fill is plain.
    canvas.Brush.SetStyle(bsSolid);
    canvas.Brush.SetColor(colour);
    canvas.FillRect(rect);
}

void GradientFill(TCanvas& canvas, const TRect& rect, TColor fromColour, TColor toColour, bool horizontal) {
    SavedPen keep(canvas);
    canvas.Pen.SetWidth(1);
    canvas.Pen.SetStyle(psSolid);
    const int32_t w = WrapSub(rect.Right, rect.Left);
    const int32_t h = WrapSub(rect.Bottom, rect.Top);
    // A rectangle without width or height has nothing to fill. Without this test an inverted
    // one would still get strokes in the other direction, drawn backwards from Left (or Top).
    if (w <= 0 || h <= 0) return;
    StrokeBatch strokes(canvas, rect.Top, rect.Bottom);
    try {
        if (horizontal) {
            // Vertical strokes, left to right; the last one stops a step short of toColour.
            for (int32_t i = 0; i < w; ++i) {
                canvas.Pen.SetColor(BlendColour(fromColour, toColour, Fraction(i, w)));
                strokes.AddColumn(WrapAdd(rect.Left, i));
            }
        } else {
            for (int32_t i = 0; i < h; ++i) {
                canvas.Pen.SetColor(BlendColour(fromColour, toColour, Fraction(i, h)));
                strokes.AddRow(rect.Left, rect.Right, WrapAdd(rect.Top, i));
            }
        }
    } catch (...) {
        strokes.Flush();  // the strokes before the failure stay drawn
        throw;
    }
    strokes.Flush();
}

// Side strokes pair up from the left and right edges inwards, then the top and bottom strokes,
// shortened by an inset that grows along the diagonals, overdraw them. A pixel ends with the
// smaller of its two fractions. For a 5 x 4 rectangle at (0, 0), each pixel's fraction x 2,
// x = 5 being the right-hand stroke one column beyond the rectangle:
//
//   x: 0 1 2 3 4 5
//      0 0 0 0 0 0     y = 0: top row, j = 0, inset 0
//      0 1 1 1 1 0     y = 1: j = 1, inset 1, over x = 1 .. 3
//      0 1 2 2 1 0     y = 2: j = 2, inset 2, over x = 2; x = 3 is the centre stroke
//      0 1 1 1 1 0     y = 3: the bottom stroke of j = 1
//
// and the bottom stroke of j = 0 on y = 4, one row beyond the rectangle.
void PyramidFill(TCanvas& canvas, const TRect& rect, TColor fromColour, TColor toColour) {
    SavedPen keep(canvas);
    canvas.Pen.SetWidth(1);
    canvas.Pen.SetStyle(psSolid);
    const int32_t w = WrapSub(rect.Right, rect.Left);
    const int32_t h = WrapSub(rect.Bottom, rect.Top);
    const int32_t hw = w / 2;
    const int32_t hh = h / 2;

    StrokeBatch strokes(canvas, rect.Top, rect.Bottom);
    try {
        // Sides: a rectangle under 2 wide makes the first fraction 0 / 0, an invalid operation.
        if (hw >= 0) {
            for (int32_t i = 0; i <= hw; ++i) {
                canvas.Pen.SetColor(BlendColour(fromColour, toColour, Fraction(i, hw)));
                strokes.AddColumn(WrapAdd(rect.Left, i));
                strokes.AddColumn(WrapSub(rect.Right, i));
                if (i == hw) break;  // hw may be the largest 32-bit value
            }
        }

        // Centre of an odd width, in the pen colour the sides left behind.
        if (WrapMul(2, hw) != w) strokes.AddColumn(WrapAdd(WrapAdd(rect.Left, hw), 1));

        // Top and bottom: the inset's division comes first, so a rectangle under 2 high stops
        // on its 0 / 0 before any of these strokes.
        if (hh >= 0) {
            for (int32_t j = 0; j <= hh; ++j) {
                const int32_t inset = RoundOff(Divide(WrapMul(j, hw), hh));
                canvas.Pen.SetColor(BlendColour(fromColour, toColour, Fraction(j, hh)));
                const int32_t xl = WrapAdd(rect.Left, inset);
                const int32_t xr = WrapSub(rect.Right, inset);
                strokes.AddRow(xl, xr, WrapAdd(rect.Top, j));
                strokes.AddRow(xl, xr, WrapSub(rect.Bottom, j));
                if (j == hh) break;
            }
        }
    } catch (...) {
        strokes.Flush();  // the strokes before the failure stay drawn
        throw;
    }
    strokes.Flush();
}

void ShadedLines(TCanvas& canvas) {
    canvas.Pen.SetWidth(2);
    int32_t x = 50, y = 50, grey = 10;
    for (int n = 0; n < 100; ++n) {
        x += 2;
        y += 2;
        grey += 2;
        canvas.Pen.SetColor(RGB(grey, grey, grey));
        Stroke(canvas, x, y, x + 100, y);
    }
}
