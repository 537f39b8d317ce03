// Solid fills, the linear and the pyramid gradients, and the shaded-strokes demonstration.
//
// The gradients are drawn as one-pixel strokes through the canvas's Polyline, so they honour
// the pen mode, the clip rectangle and the canvas's change notification like any other line.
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
        for (int32_t i = 0; i < w; ++i) {
            canvas.Pen.SetColor(BlendColour(fromColour, toColour, Fraction(i, w)));
            const int32_t x = WrapAdd(rect.Left, i);
            Stroke(canvas, x, rect.Top, x, rect.Bottom);
        }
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

    // Sides: a rectangle under 2 wide makes the first fraction 0 / 0, an invalid operation.
    if (hw >= 0) {
        for (int32_t i = 0; i <= hw; ++i) {
            canvas.Pen.SetColor(BlendColour(fromColour, toColour, Fraction(i, hw)));
            const int32_t xl = WrapAdd(rect.Left, i);
            const int32_t xr = WrapSub(rect.Right, i);
            Stroke(canvas, xl, rect.Top, xl, rect.Bottom);
            Stroke(canvas, xr, rect.Top, xr, rect.Bottom);
            if (i == hw) break;  // hw may be the largest 32-bit value
        }
    }

    // Centre of an odd width, in the pen colour the sides left behind.
    if (WrapMul(2, hw) != w) {
        const int32_t xc = WrapAdd(WrapAdd(rect.Left, hw), 1);
        Stroke(canvas, xc, rect.Top, xc, rect.Bottom);
    }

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
