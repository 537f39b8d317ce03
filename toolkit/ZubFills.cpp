// Solid fills, the linear and the pyramid gradients, and the shaded-strokes demonstration.
//
// The gradients are drawn as one-pixel strokes with the canvas's pen, so they honour the pen
// mode, the clip rectangle and the canvas's change notification like any other line. A
// gradient's strokes are drawn together row by row (the canvas's TStrokeBatch): walking a column
// stores into another cache line for every pixel, several times slower than filling rows.
#include <algorithm>
#include <vector>
#include "toolkit/ZubCommon.h"
#include "toolkit/canvas/StrokeBatch.h"

using ZubDetail::Divide;
using ZubDetail::GradientFraction;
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


// BlendColour from one colour to another, for fraction after fraction, with each channel's
// start and difference converted once (see GradientColour).
//
// With f of 24 significant bits, 0 or at least 2^-21, each channel's diff * f + from (diff and
// from integers below 2^9) and that plus the half of RoundOff are multiples of 2^-44 below
// 2^9: 53 bits, exact in double precision, so the extended-precision mix, its conversion and
// its rounding give the same integer. For f in [0, 1] the mix lies between the two channels,
// so no clamping is needed. Anything else, and system colours, go to BlendColour itself.
class GradientMix {
public:
    GradientMix(TColor first, TColor second) : first_(first), second_(second), plain_(first >= 0 && second >= 0) {
        for (int c = 0; c < 3; ++c) {
            const int32_t from = (first >> (8 * c)) & 0xFF;
            from_[c] = from + 0.5;
            diff_[c] = ((second >> (8 * c)) & 0xFF) - from;
        }
    }
    // Both colours plain (no system colours): no fraction can make the mix fail.
    bool Plain() const { return plain_; }

    TColor operator()(float fraction) const {
        const bool exact = fraction == 0.0f || (fraction >= 0x1p-21f && fraction <= 1.0f);
        if (!plain_ || !exact) return BlendColour(first_, second_, fraction);
        const double f = fraction;
        const int32_t red = static_cast<int32_t>(diff_[0] * f + from_[0]);
        const int32_t green = static_cast<int32_t>(diff_[1] * f + from_[1]);
        const int32_t blue = static_cast<int32_t>(diff_[2] * f + from_[2]);
        return red + green * 256 + blue * 65536;
    }

    // colours[k] = (*this)(GradientFraction(from + k, denominator)) for k in [0, count), made
    // counting the colours in place: on a failure, those before the failing one.
    void Colours(int32_t from, int32_t count, int32_t denominator, TColor* colours, int32_t& made) const {
        int32_t k = 0;
        made = 0;
        // In the range where every fraction is 0 or from 2^-21 to 1 (GradientMix's exact range)
        // and GradientFraction's fast range holds, below 2^21 steps, the colours are the same
        // operations written out without a branch: the quotient rounded to a 32-bit real, each
        // channel's mix and its truncation. The compiler then works out several at a time, so
        // that their divisions overlap. The quotient is taken in single precision, four to a
        // vector division rather than two: numerator and denominator are exact there, and a
        // quotient rounded to 53 bits and then to 24 is the one rounded to 24 directly (the
        // wider format has more than twice the bits and two more), so the reals are the same
        // (1008 colours: 0.74 us against 1.02).
        const int64_t last = int64_t{from} + count - 1;
        if (plain_ && denominator > 0 && denominator < (int32_t{1} << 21) && from >= 0 && last <= denominator) {
            const float d = static_cast<float>(denominator);
            const double fr = from_[0], fg = from_[1], fb = from_[2];
            const double dr = diff_[0], dg = diff_[1], db = diff_[2];
            for (; k < count; ++k) {
                const double f = static_cast<float>(from + k) / d;
                const int32_t red = static_cast<int32_t>(dr * f + fr);
                const int32_t green = static_cast<int32_t>(dg * f + fg);
                const int32_t blue = static_cast<int32_t>(db * f + fb);
                colours[k] = red | green << 8 | blue << 16;
            }
            made = k;
        }
        for (; made < count; ++made) colours[made] = (*this)(GradientFraction(from + made, denominator));
    }

private:
    TColor first_, second_;
    bool plain_;
    double from_[3], diff_[3];  // each channel's start (plus the half of RoundOff) and difference
};

// Calls each(i, colour) for i = 0 .. last in order, colour being mix(GradientFraction(i,
// denominator)). The colours are worked out a batch ahead of the calls, so that their
// divisions overlap instead of waiting on each other; when one fails, every call before it has
// been made, as in a plain loop.
template <class Each>
void ForEachColour(const GradientMix& mix, int32_t last, int32_t denominator, Each each) {
    constexpr int kBatch = 64;
    TColor colours[kBatch];
    for (int64_t i0 = 0; i0 <= last; i0 += kBatch) {
        const int n = static_cast<int>(std::min<int64_t>(kBatch, int64_t{last} - i0 + 1));
        int32_t made = 0;
        try {
            mix.Colours(static_cast<int32_t>(i0), n, denominator, colours, made);
        } catch (...) {
            for (int j = 0; j < made; ++j) each(static_cast<int32_t>(i0 + j), colours[j]);
            throw;
        }
        for (int j = 0; j < n; ++j) each(static_cast<int32_t>(i0 + j), colours[j]);
    }
}

}  // namespace

float ZubDetail::ExtendedFraction(int32_t numerator, int32_t denominator) {
    return static_cast<float>(Divide(numerator, denominator));
}

TColor ZubDetail::GradientColour(TColor first, TColor second, float fraction) {
    return GradientMix(first, second)(fraction);
}

void ZubDetail::GradientColours(TColor first, TColor second, int32_t from, int32_t count, int32_t denominator,
                                TColor* out) {
    int32_t made = 0;
    GradientMix(first, second).Colours(from, count, denominator, out, made);
}

void SolidFill(TCanvas& canvas, const TRect& rect, TColor colour) {
    const TCallScope call(canvas, "SolidFill", canvas, rect, TCallColour{colour});
    SavedBrush keep(canvas);
    // Setting the style and the colour drops any pattern, so the fill is plain.
    canvas.Brush.SetStyle(bsSolid);
    canvas.Brush.SetColor(colour);
    canvas.FillRect(rect);
}

void GradientFill(TCanvas& canvas, const TRect& rect, TColor fromColour, TColor toColour, bool horizontal) {
    const TCallScope call(canvas, "GradientFill", canvas, rect, TCallColour{fromColour}, TCallColour{toColour}, horizontal);
    SavedPen keep(canvas);
    canvas.Pen.SetWidth(1);
    canvas.Pen.SetStyle(psSolid);
    const int32_t w = WrapSub(rect.Right, rect.Left);
    const int32_t h = WrapSub(rect.Bottom, rect.Top);
    // A rectangle without width or height has nothing to fill. Without this test an inverted
    // one would still get strokes in the other direction, drawn backwards from Left (or Top).
    if (w <= 0 || h <= 0) return;
    const GradientMix mix(fromColour, toColour);
    // Plain colours below 2^21 steps: the mix cannot fail, and GradientMix::Colours takes the
    // colours two at a time.
    const bool plain = mix.Plain() && (horizontal ? w : h) < (int32_t{1} << 21);
    if (horizontal && plain && StrokeColumns(canvas, rect, [&](int32_t from, int32_t count, TColor* out) {
            int32_t made = 0;
            mix.Colours(from, count, w, out, made);
        }))
        return;
    TStrokeBatch strokes(canvas, rect.Top, rect.Bottom);
    if (horizontal) strokes.Reserve(static_cast<size_t>(w), 0);
    else strokes.Reserve(0, static_cast<size_t>(h));
    try {
        if (horizontal) {
            // Vertical strokes, left to right; the last one stops a step short of toColour.
            ForEachColour(mix, w - 1, w, [&](int32_t i, TColor colour) {
                canvas.Pen.SetColor(colour);
                strokes.AddColumn(WrapAdd(rect.Left, i));
            });
        } else if (plain && rect.Top <= INT32_MAX - h) {
            // Each row's colour on its own, just before its row is stored: its division
            // overlaps the stores of the row before. (The rows do not wrap past the 32-bit
            // limits.)
            strokes.AddRows(rect.Left, rect.Right, rect.Top, h, [&](int32_t i) { return mix(GradientFraction(i, h)); });
        } else {
            ForEachColour(mix, h - 1, h, [&](int32_t i, TColor colour) {
                canvas.Pen.SetColor(colour);
                strokes.AddRow(rect.Left, rect.Right, WrapAdd(rect.Top, i));
            });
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
    const TCallScope call(canvas, "PyramidFill", canvas, rect, TCallColour{fromColour}, TCallColour{toColour});
    SavedPen keep(canvas);
    canvas.Pen.SetWidth(1);
    canvas.Pen.SetStyle(psSolid);
    const int32_t w = WrapSub(rect.Right, rect.Left);
    const int32_t h = WrapSub(rect.Bottom, rect.Top);
    const int32_t hw = w / 2;
    const int32_t hh = h / 2;

    const GradientMix mix(fromColour, toColour);
    // With hw * hh below 2^31 no inset's product wraps: each inset lies in [0, hw].
    if (mix.Plain() && hw >= 1 && hh >= 1 && hw < (int32_t{1} << 21) && hh < (int32_t{1} << 21) &&
        int64_t{hw} * hh < (int64_t{1} << 31) && rect.Right > rect.Left && rect.Bottom > rect.Top) {
        std::vector<TColor> sides(static_cast<size_t>(hw) + 1), bands(static_cast<size_t>(hh) + 1);
        int32_t made = 0;
        mix.Colours(0, hw + 1, hw, sides.data(), made);
        mix.Colours(0, hh + 1, hh, bands.data(), made);
        std::vector<int32_t> insets(bands.size());
        for (int32_t j = 0; j <= hh; ++j) insets[static_cast<size_t>(j)] = RoundOff(Divide(WrapMul(j, hw), hh));
        if (StrokeConcentric(canvas, rect, sides.data(), bands.data(), insets.data())) return;
    }
    TStrokeBatch strokes(canvas, rect.Top, rect.Bottom);
    if (hw >= 0 && hh >= 0) strokes.Reserve(2 * static_cast<size_t>(hw) + 3, 2 * static_cast<size_t>(hh) + 2);
    try {
        // Sides: a rectangle under 2 wide makes the first fraction 0 / 0, an invalid operation.
        if (hw >= 0) {
            ForEachColour(mix, hw, hw, [&](int32_t i, TColor colour) {
                canvas.Pen.SetColor(colour);
                strokes.AddColumn(WrapAdd(rect.Left, i));
                strokes.AddColumn(WrapSub(rect.Right, i));
            });
        }

        // Centre of an odd width, in the pen colour the sides left behind.
        if (WrapMul(2, hw) != w) strokes.AddColumn(WrapAdd(WrapAdd(rect.Left, hw), 1));

        // Top and bottom: the inset's division comes first, so a rectangle under 2 high stops
        // on its 0 / 0 before any of these strokes.
        if (hh >= 0) {
            for (int32_t j = 0; j <= hh; ++j) {
                const int32_t inset = RoundOff(Divide(WrapMul(j, hw), hh));
                canvas.Pen.SetColor(mix(GradientFraction(j, hh)));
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
    const TCallScope call(canvas, "ShadedLines", canvas);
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
