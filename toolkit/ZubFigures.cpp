// Lines with a dot and an arrow head, circles by centre and rim point, the notched border.
#include <cmath>
#include <numbers>
#include "toolkit/ZubCommon.h"

using ZubDetail::SavedBrush;
using ZubDetail::SavedPen;
using ZubDetail::WrapAdd;
using ZubDetail::WrapMul;
using ZubDetail::WrapSub;

namespace {

// Pen and brush saved for the length of a solid figure in the pen colour: solid pen, brush
// solid in the pen colour; both assigned back when the scope ends, whatever happens.
class PenColouredFill {
public:
    explicit PenColouredFill(TCanvas& canvas) : pen_(canvas), brush_(canvas) {
        canvas.Pen.SetStyle(psSolid);
        canvas.Brush.SetStyle(bsSolid);
        canvas.Brush.SetColor(canvas.Pen.Color());
    }
private:
    SavedPen pen_;
    SavedBrush brush_;
};

// A corner of the arrow head: 10 pixels from the tip along the bearing (clockwise from up).
TPoint HeadCorner(TPoint tip, long double bearing) {
    return {WrapAdd(tip.X, RoundOff(10.0L * std::sin(bearing))),
            WrapSub(tip.Y, RoundOff(10.0L * std::cos(bearing)))};
}

}  // namespace

void LineWithEnds(TCanvas& canvas, TPoint start, TPoint end, bool dot, bool arrow, bool solid) {
    const TCallScope call(canvas, "LineWithEnds", canvas, start, end, dot, arrow, solid);
    const TPoint line[2] = {start, end};
    canvas.Polyline(line, 1);

    if (dot) {
        PenColouredFill fill(canvas);
        canvas.Ellipse(WrapSub(start.X, 4), WrapSub(start.Y, 4), WrapAdd(start.X, 4), WrapAdd(start.Y, 4));
    }

    if (arrow) {
        constexpr long double pi = std::numbers::pi_v<long double>;
        // The line's direction measured clockwise from straight up; 0 when start == end.
        const long double bearing = std::atan2(static_cast<long double>(WrapSub(end.X, start.X)),
                                               static_cast<long double>(WrapSub(start.Y, end.Y)));
        // The sides point back from the tip, 30 degrees either side of the line.
        const long double b1 = bearing - pi - pi / 6;
        const long double b2 = bearing - pi + pi / 6;
        const TPoint head[3] = {HeadCorner(end, b1), end, HeadCorner(end, b2)};
        if (solid) {
            PenColouredFill fill(canvas);
            canvas.Polygon(head, 2);
        } else {
            canvas.Polyline(head, 2);
        }
    }
}

int32_t PointDistance(TPoint first, TPoint second) {
    const int32_t dx = WrapSub(first.X, second.X);
    const int32_t dy = WrapSub(first.Y, second.Y);
    const int32_t square = WrapAdd(WrapMul(dx, dx), WrapMul(dy, dy));
    // A square that wrapped past 2147483647 reads negative: its root is an invalid operation.
    if (square < 0) throw EInvalidOp();
    return RoundOff(std::sqrt(static_cast<long double>(square)));
}

void DrawCircle(TCanvas& canvas, TPoint centre, TPoint pointOnCircle) {
    const TCallScope call(canvas, "DrawCircle", canvas, centre, pointOnCircle);
    const int32_t r = PointDistance(centre, pointOnCircle);
    canvas.Ellipse(WrapSub(centre.X, r), WrapSub(centre.Y, r), WrapAdd(centre.X, r), WrapAdd(centre.Y, r));
}

// The sides stop 15 pixels short of each corner, where a quarter circle of radius 15 centred
// on the corner joins them, bowing into the rectangle so the corner looks notched (top left):
//
//   (L, T)   (L + 15, T)
//      .        +--------- top side
//               |
//              /
//      +------'            arc about (L, T), from (L, T + 15) counterclockwise to (L + 15, T)
//      |
//      | left side, from (L, B - 15) up to (L, T + 15)
void ZubBorder(TCanvas& canvas, const TRect& rect) {
    const TCallScope call(canvas, "ZubBorder", canvas, rect);
    const int32_t l = rect.Left, t = rect.Top, r = rect.Right, b = rect.Bottom;
    if (WrapSub(r, l) <= 30 || WrapSub(b, t) <= 30) return;
    auto in = [](int32_t v) { return WrapAdd(v, 15); };
    auto out = [](int32_t v) { return WrapSub(v, 15); };

    const TPoint top[2] = {{in(l), t}, {out(r), t}};
    const TPoint right[2] = {{r, in(t)}, {r, out(b)}};
    const TPoint bottom[2] = {{out(r), b}, {in(l), b}};
    const TPoint left[2] = {{l, out(b)}, {l, in(t)}};
    canvas.Polyline(top, 1);
    canvas.Polyline(right, 1);
    canvas.Polyline(bottom, 1);
    canvas.Polyline(left, 1);

    canvas.Arc(out(l), out(t), in(l), in(t), l, in(t), in(l), t);      // top-left
    canvas.Arc(out(r), out(t), in(r), in(t), out(r), t, r, in(t));     // top-right
    canvas.Arc(out(r), out(b), in(r), in(b), r, out(b), out(r), b);    // bottom-right
    canvas.Arc(out(l), out(b), in(l), in(b), in(l), b, l, out(b));     // bottom-left
}
