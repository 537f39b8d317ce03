// The shared drawing routines: colour arithmetic and the colour cycle, fills and gradients,
// lines with ends, circles, the notched border, text blocks, and bitmap flip and mirror.
//
// Every routine borrows the caller's canvas or bitmap for the length of the call and keeps
// nothing; the one piece of state is the colour cycle's position, shared by every caller in
// the program. Errors are the platform's exceptions (Exceptions.h).
#pragma once
#include <cstdint>
#include <string>
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/Canvas.h"
#include "toolkit/canvas/Exceptions.h"
#include "toolkit/canvas/Types.h"

// ---- Colour arithmetic and the colour cycle (ZubColour.cpp) ----

// Rounds halves away from zero: |value| + 0.5 truncated, in extended precision, then the sign
// put back. "Range check error" when the magnitude is 2147483647.5 or more (checked before
// the sign is put back); "Invalid floating point operation" for a value that is not a number.
int32_t RoundOff(long double value);

// A real as a colour channel: above 255 gives 255, from 0 up rounds with RoundOff, anything
// else (below zero, not a number) gives 0.
uint8_t ClampByte(double value);

// The linear mix (second - first) * fraction + first of each of red, green and blue, clamped
// per channel; the result's top byte is zero. "Range check error" for a negative (system)
// colour, before anything else.
TColor BlendColour(TColor first, TColor second, float fraction);

// The next of the ten cycle colours (maroon, red, green, lime, navy, blue, olive, yellow,
// white, black, then maroon again). The position starts before the first entry when the
// program starts and is shared by every caller.
TColor NextColour();

// ---- Fills and gradients (ZubFills.cpp) ----

// Fills rect with a plain colour (any TColor, system colours included); the canvas's brush is
// left as it was, a clear or patterned brush included. The pen is not touched.
void SolidFill(TCanvas& canvas, const TRect& rect, TColor colour);

// One-pixel strokes from fromColour towards toColour: vertical strokes running left to right
// when horizontal is set, else horizontal strokes running top to bottom. The last stroke stops
// one step short of toColour. The pen is restored on every path; its mode applies.
void GradientFill(TCanvas& canvas, const TRect& rect, TColor fromColour, TColor toColour, bool horizontal);

// Concentric rectangular bands from fromColour at the edges to toColour at the centre. The
// strokes at x = Right and y = Bottom lie one pixel beyond rect. A rectangle under 2 pixels
// wide or high stops with "Invalid floating point operation", keeping the strokes so far.
// The pen is restored on every path.
void PyramidFill(TCanvas& canvas, const TRect& rect, TColor fromColour, TColor toColour);

// The demonstration band of 100 grey strokes from (52, 52) to (350, 250). Leaves the pen
// with width 2 and the last grey (210, 210, 210).
void ShadedLines(TCanvas& canvas);

// ---- Lines, circles, border and text blocks (ZubFigures.cpp, ZubText.cpp) ----

// A line from start to end with the pen as it is, optionally a disc of the pen colour on the
// start point and an arrow head (open, or filled when solid is set) at the end point. Pen and
// brush are left as they were.
void LineWithEnds(TCanvas& canvas, TPoint start, TPoint end, bool dot, bool arrow, bool solid);

// The distance between two points rounded to an integer. The squared distance is held in
// 32 bits and wraps beyond 2147483647; a wrapped (negative) square has no root and gives
// "Invalid floating point operation".
int32_t PointDistance(TPoint first, TPoint second);

// The circle through pointOnCircle about centre, with the canvas's pen and brush.
void DrawCircle(TCanvas& canvas, TPoint centre, TPoint pointOnCircle);

// A frame on the lines x = Left, x = Right, y = Top, y = Bottom with corners notched by
// quarter circles of radius 15; nothing when the rectangle is 30 pixels or less either way.
void ZubBorder(TCanvas& canvas, const TRect& rect);

// The size of a block of text in the canvas's font: the widest line's width and the height of
// all lines. "&" prefixes count as drawn ("&x" is one x, "&&" one "&").
TSize TextBlockExtent(TCanvas& canvas, const std::string& text);

// Alignment codes of DrawTextBlock.
constexpr int ZubAlignLeft = 0;
constexpr int ZubAlignRight = 1;
constexpr int ZubAlignCentre = 2;

// Draws a block of text with its top-left corner at (x, y), each line aligned within the
// widest line: code 1 right, code 2 centred, any other code left.
void DrawTextBlock(TCanvas& canvas, int x, int y, const std::string& text, int alignment);

// ---- Bitmap flip and mirror (ZubFlip.cpp) ----

// Turns the bitmap upside down. It keeps its size and transparency flag, takes the 32-bit
// pixel format, and its transparent colour becomes fixed at the colour it had before.
void FlipBitmap(TBitmap& bitmap);

// Reverses the bitmap left to right, with the same rules as FlipBitmap. A row holds at most
// 65536 pixels: a wider bitmap gives "Range check error" and is left unchanged.
void MirrorBitmap(TBitmap& bitmap);

// ---- Helpers shared by the routines above ----
namespace ZubDetail {

// 32-bit integer arithmetic that wraps (two's complement) instead of overflowing.
inline int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t WrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int32_t WrapMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// Extended-precision quotient with the platform's floating-point errors: 0 / 0 is an invalid
// operation, any other x / 0 a division by zero.
inline long double Divide(long double numerator, long double denominator) {
    if (denominator == 0.0L) {
        if (numerator == 0.0L) throw EInvalidOp();
        throw EZeroDivide();
    }
    return numerator / denominator;
}

// The quotient numerator / denominator in extended precision, handed on as a 32-bit real, with
// the errors of Divide: a gradient's fraction.
float ExtendedFraction(int32_t numerator, int32_t denominator);

// ExtendedFraction, taken in double precision for 0 <= numerator <= denominator < 2^29: the same
// 32-bit real. Both roundings (to 53 or to 64 bits, then to 24) give the quotient rounded
// straight to 24 bits unless the first lands on a halfway point of 24-bit reals that the
// quotient is not, and a quotient of integers below 2^29 lies further than half a 53-bit step
// from every such point.
inline float GradientFraction(int32_t numerator, int32_t denominator) {
    if (denominator > 0 && denominator < (int32_t{1} << 29) && numerator >= 0 && numerator <= denominator)
        return static_cast<float>(static_cast<double>(numerator) / static_cast<double>(denominator));
    return ExtendedFraction(numerator, denominator);
}

// BlendColour(first, second, fraction), to the last bit, computed in double precision where
// that is exact: plain colours and a fraction of 0 or from 2^-21 to 1, for which every sum and
// product of the mix needs at most 53 bits. Anything else goes to BlendColour itself.
TColor GradientColour(TColor first, TColor second, float fraction);

// GradientColour(first, second, GradientFraction(from + k, denominator)) into out[k] for k in
// [0, count), to the last bit, two at a time in vector registers where every one of them is
// plain; with the errors of a plain loop, out[] holding the colours before the failing one.
void GradientColours(TColor first, TColor second, int32_t from, int32_t count, int32_t denominator, TColor* out);

// Saves a canvas's pen (or brush) into a temporary and assigns it back when the scope ends,
// on every path, failures included.
class SavedPen {
public:
    explicit SavedPen(TCanvas& canvas) : canvas_(canvas) { saved_.Assign(canvas.Pen); }
    ~SavedPen() { canvas_.Pen.Assign(saved_); }
    SavedPen(const SavedPen&) = delete;
    SavedPen& operator=(const SavedPen&) = delete;
private:
    TCanvas& canvas_;
    TPen saved_;
};

class SavedBrush {
public:
    explicit SavedBrush(TCanvas& canvas) : canvas_(canvas) { saved_.Assign(canvas.Brush); }
    ~SavedBrush() { canvas_.Brush.Assign(saved_); }
    SavedBrush(const SavedBrush&) = delete;
    SavedBrush& operator=(const SavedBrush&) = delete;
private:
    TCanvas& canvas_;
    TBrush saved_;
};

}  // namespace ZubDetail
