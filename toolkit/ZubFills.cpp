// Solid fills, the linear and the pyramid gradients, and the shaded-strokes demonstration.
//
// The gradients are drawn as one-pixel strokes with the canvas's pen, so they honour the pen
// mode, the clip rectangle and the canvas's change notification like any other line. Runs of
// vertical strokes over the same rows are drawn row by row (ColumnStrokes): a column walk
// stores into another cache line for every pixel, several times slower than a row.
#include <algorithm>
#include <cstring>
#include <vector>
#include "ZubCommon.h"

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

// Vertical one-pixel strokes from (x, y0) to (x, y1), (x, y1) left out, all over the same
// rows, each in the pen colour of the moment it is added. Flush draws them row by row and
// then reports each visible stroke to the canvas in the order added, with the pen in that
// stroke's colour, exactly as drawing them one by one with Polyline would have left the
// pixels and reported the changes. Every pen mode is a per-pixel step d = (d & keep) ^ put,
// so the strokes that share a column fold into one step, applied to every row.
//
// A pen that is not a solid one-pixel pen, or a canvas without a surface, draws each stroke
// through Polyline at once. Strokes outside the clip rectangle are not kept: they draw and
// report nothing.
class ColumnStrokes {
public:
    ColumnStrokes(TCanvas& canvas, int32_t y0, int32_t y1) : canvas_(canvas), y0_(y0), y1_(y1) {
        const TPen& pen = canvas.Pen;
        direct_ = pen.Width() > 1 || pen.Style() != psSolid || !canvas.Surface();
        if (direct_) return;
        clip_ = canvas.ClipRect();
        // The rows the strokes cover: from y0 on towards y1, y1 itself left out.
        const int64_t top = y0 <= y1 ? int64_t{y0} : int64_t{y1} + 1;
        const int64_t bottom = y0 <= y1 ? int64_t{y1} : int64_t{y0} + 1;
        rowTop_ = std::max<int64_t>(top, clip_.Top);
        rowBottom_ = std::min<int64_t>(bottom, clip_.Bottom);
        visible_ = rowTop_ < rowBottom_ && clip_.Left < clip_.Right && pen.Mode() != pmNop;
    }
    ColumnStrokes(const ColumnStrokes&) = delete;
    ColumnStrokes& operator=(const ColumnStrokes&) = delete;

    void Add(int32_t x) {
        if (direct_) {
            Stroke(canvas_, x, y0_, x, y1_);
            return;
        }
        if (visible_ && x >= clip_.Left && x < clip_.Right) strokes_.push_back({x, canvas_.Pen.Color()});
    }

    void Flush() {
        if (strokes_.empty()) return;
        const int32_t left = clip_.Left;
        const size_t n = static_cast<size_t>(int64_t{clip_.Right} - left);
        // Per column of the clip: bits of the old pixel kept, and the bits XORed in.
        std::vector<uint32_t> keep(n, ~0u), put(n, 0);
        int32_t first = clip_.Right, last = clip_.Left;
        const TPenMode mode = canvas_.Pen.Mode();
        for (const Entry& e : strokes_) {
            uint32_t k = ~0u, p = 0;
            const uint32_t px = PixelOf(ColorToRGB(e.colour));
            if (mode == pmCopy) k = 0, p = px;
            else if (mode == pmXor) p = px & 0x00FFFFFFu;
            else if (mode == pmNot) p = 0x00FFFFFFu;
            const size_t i = static_cast<size_t>(int64_t{e.x} - left);
            put[i] = (put[i] & k) ^ p;
            keep[i] &= k;
            first = std::min(first, e.x);
            last = std::max(last, e.x);
        }
        const size_t from = static_cast<size_t>(int64_t{first} - left);
        const size_t count = static_cast<size_t>(int64_t{last} - first + 1);
        const uint32_t* k = keep.data() + from;
        const uint32_t* p = put.data() + from;
        bool copies = true;
        for (size_t i = 0; i < count; ++i) copies = copies && k[i] == 0;
        TSurface& surface = *canvas_.Surface();
        for (int64_t y = rowTop_; y < rowBottom_; ++y) {
            uint32_t* row = surface.ScanLine(static_cast<int>(y)) + first;
            if (copies) {
                std::memcpy(row, p, count * 4);
            } else {
                for (size_t i = 0; i < count; ++i) row[i] = (row[i] & k[i]) ^ p[i];
            }
        }
        const int32_t top = static_cast<int32_t>(rowTop_), bottom = static_cast<int32_t>(rowBottom_);
        const TColor current = canvas_.Pen.Color();
        for (const Entry& e : strokes_) {
            canvas_.Pen.SetColor(e.colour);
            canvas_.Changed({e.x, top, e.x + 1, bottom});
        }
        canvas_.Pen.SetColor(current);
        strokes_.clear();
    }

private:
    struct Entry {
        int32_t x;
        TColor colour;
    };
    TCanvas& canvas_;
    int32_t y0_, y1_;
    bool direct_ = true;
    bool visible_ = false;
    TRect clip_{};
    int64_t rowTop_ = 0, rowBottom_ = 0;
    std::vector<Entry> strokes_;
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
    if (horizontal) {
        // Vertical strokes, left to right; the last one stops a step short of toColour.
        ColumnStrokes columns(canvas, rect.Top, rect.Bottom);
        try {
            for (int32_t i = 0; i < w; ++i) {
                canvas.Pen.SetColor(BlendColour(fromColour, toColour, Fraction(i, w)));
                columns.Add(WrapAdd(rect.Left, i));
            }
        } catch (...) {
            columns.Flush();  // the strokes before the failure stay drawn
            throw;
        }
        columns.Flush();
    } else {
        for (int32_t i = 0; i < h; ++i) {
            canvas.Pen.SetColor(BlendColour(fromColour, toColour, Fraction(i, h)));
            const int32_t y = WrapAdd(rect.Top, i);
            Stroke(canvas, rect.Left, y, rect.Right, y);
        }
    }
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

    ColumnStrokes columns(canvas, rect.Top, rect.Bottom);
    try {
        // Sides: a rectangle under 2 wide makes the first fraction 0 / 0, an invalid operation.
        if (hw >= 0) {
            for (int32_t i = 0; i <= hw; ++i) {
                canvas.Pen.SetColor(BlendColour(fromColour, toColour, Fraction(i, hw)));
                columns.Add(WrapAdd(rect.Left, i));
                columns.Add(WrapSub(rect.Right, i));
                if (i == hw) break;  // hw may be the largest 32-bit value
            }
        }

        // Centre of an odd width, in the pen colour the sides left behind.
        if (WrapMul(2, hw) != w) columns.Add(WrapAdd(WrapAdd(rect.Left, hw), 1));
    } catch (...) {
        columns.Flush();  // the strokes before the failure stay drawn
        throw;
    }
    columns.Flush();

    // Top and bottom: the inset's division comes first, so a rectangle under 2 high stops on
    // its 0 / 0 before any of these strokes.
    if (hh >= 0) {
        for (int32_t j = 0; j <= hh; ++j) {
            const int32_t inset = RoundOff(Divide(WrapMul(j, hw), hh));
            canvas.Pen.SetColor(BlendColour(fromColour, toColour, Fraction(j, hh)));
            const int32_t xl = WrapAdd(rect.Left, inset);
            const int32_t xr = WrapSub(rect.Right, inset);
            const int32_t yt = WrapAdd(rect.Top, j);
            const int32_t yb = WrapSub(rect.Bottom, j);
            Stroke(canvas, xl, yt, xr, yt);
            Stroke(canvas, xl, yb, xr, yb);
            if (j == hh) break;
        }
    }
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
