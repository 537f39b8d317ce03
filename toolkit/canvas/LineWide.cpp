// Wide pens: the union of round-ended strokes along a path, as spans.
//
// Work is in doubled coordinates so that half-pixel centres are integers: a path point P is
// (2 P.X, 2 P.Y), the centre of pixel (x, y) is (2x + o, 2y + o) with o = 0 for odd widths
// (centred on the path's pixels) and o = 1 for even ones, and the radius is the width itself.
// A pixel belongs to a segment's stroke when its centre lies within that radius of the segment.
//
//     width 3 from (1,1) to (4,1)     width 2, same segment
//        x x x x x x                  x x x x x
//        x x x x x x                  x x x x x
//        x x x x x x
//
// Each row of a stroke is one interval (the stroke is convex); it is estimated in floating
// point and its two ends are then settled by the exact test, so the result does not depend on
// rounding and a clipped stroke covers exactly the pixels of the unclipped one.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include "toolkit/canvas/internal/LineMath.h"
#include "toolkit/canvas/internal/Stroke.h"

namespace raster {

namespace {

using Real = long double;

struct Capsule {
    int64_t ax, ay, bx, by;  // doubled end points
    int64_t dx, dy;          // b - a
    Int128 len2;             // |b - a|^2
    int64_t radius;
    Int128 radius2;

    // Whether the doubled point (X, Y) lies within the radius of the segment.
    bool Covers(int64_t X, int64_t Y) const {
        const int64_t px = X - ax, py = Y - ay;
        const Int128 t = Int128(px) * dx + Int128(py) * dy;
        if (t <= 0) return Int128(px) * px + Int128(py) * py <= radius2;
        if (t >= len2) {
            const int64_t qx = X - bx, qy = Y - by;
            return Int128(qx) * qx + Int128(qy) * qy <= radius2;
        }
        // Inside the segment's slab: distance^2 = cross^2 / len2.
        const Int128 cross = Int128(px) * dy - Int128(py) * dx;
        const Int128 across = cross < 0 ? -cross : cross;
        const Int128 limit62 = Int128(1) << 62;
        if (across < limit62 && len2 < limit62) {
            // Both sides below 2^124: exact.
            return across * across <= radius2 * len2;
        }
        // Far beyond any surface's size: floating point is as good as it gets.
        const Real c = static_cast<Real>(cross);
        return c * c <= static_cast<Real>(radius2) * static_cast<Real>(len2);
    }

    // An estimate [lo, hi] of the doubled X covered on doubled row Y; false when none.
    bool Estimate(int64_t Y, Real& lo, Real& hi) const {
        bool any = false;
        auto take = [&](Real l, Real h) {
            if (l > h) return;
            if (!any) { lo = l; hi = h; any = true; }
            else { lo = std::min(lo, l); hi = std::max(hi, h); }
        };
        auto disc = [&](int64_t cx, int64_t cy) {
            const int64_t d = Y - cy;
            if (d > radius || -d > radius) return;
            const Real h = std::sqrt(static_cast<Real>(radius2 - Int128(d) * d));
            take(static_cast<Real>(cx) - h, static_cast<Real>(cx) + h);
        };
        disc(ax, ay);
        disc(bx, by);
        if (len2 > 0) {
            // 0 <= (X - ax) dx + (Y - ay) dy <= len2 and |(X - ax) dy - (Y - ay) dx| <= r |b - a|.
            Real l = -INFINITY, h = INFINITY;
            auto band = [&](Real slope, Real c, Real bandLo, Real bandHi) {
                if (slope == 0) {
                    if (c < bandLo || c > bandHi) { l = INFINITY; h = -INFINITY; }
                    return;
                }
                Real u = (bandLo - c) / slope, v = (bandHi - c) / slope;
                if (u > v) std::swap(u, v);
                l = std::max(l, u);
                h = std::min(h, v);
            };
            const Real py = static_cast<Real>(Y - ay);
            const Real fdx = static_cast<Real>(dx), fdy = static_cast<Real>(dy);
            const Real fax = static_cast<Real>(ax);
            band(fdx, py * fdy - fax * fdx, 0, static_cast<Real>(len2));
            const Real reach = static_cast<Real>(radius) * std::sqrt(static_cast<Real>(len2));
            band(fdy, -py * fdx - fax * fdy, -reach, reach);
            take(l, h);
        }
        return any;
    }
};

void AddCapsule(const TPoint& a, const TPoint& b, int width, const TRect& clip, SpanSet& out) {
    const int o = (width % 2 == 0) ? 1 : 0;
    Capsule c;
    c.ax = 2 * int64_t(a.X);
    c.ay = 2 * int64_t(a.Y);
    c.bx = 2 * int64_t(b.X);
    c.by = 2 * int64_t(b.Y);
    c.dx = c.bx - c.ax;
    c.dy = c.by - c.ay;
    c.len2 = Int128(c.dx) * c.dx + Int128(c.dy) * c.dy;
    c.radius = width;
    c.radius2 = Int128(width) * width;

    // Rows whose centres 2y + o lie within the stroke's vertical reach, within the clip.
    const int64_t top = std::min(c.ay, c.by) - c.radius, bottom = std::max(c.ay, c.by) + c.radius;
    const int64_t y0 = std::max<int64_t>(clip.Top, static_cast<int64_t>(CeilDiv(top - o, 2)));
    const int64_t y1 = std::min<int64_t>(int64_t(clip.Bottom) - 1, static_cast<int64_t>(FloorDiv(bottom - o, 2)));
    const Real left = clip.Left, right = int64_t(clip.Right) - 1;
    for (int64_t y = y0; y <= y1; ++y) {
        const int64_t Y = 2 * y + o;
        Real lo, hi;
        if (!c.Estimate(Y, lo, hi)) continue;
        // Pixels whose centres fall in [lo, hi], one wider each side, within the clip.
        Real fl = std::floor((lo - o) / 2) - 1, fh = std::floor((hi - o) / 2) + 1;
        if (!(fl <= right && fh >= left)) continue;
        fl = std::max(fl, left);
        fh = std::min(fh, right);
        int64_t x0 = static_cast<int64_t>(fl), x1 = static_cast<int64_t>(fh);
        // Settle the ends exactly: shrink to covered pixels, then grow while still covered.
        while (x0 <= x1 && !c.Covers(2 * x0 + o, Y)) ++x0;
        while (x1 >= x0 && !c.Covers(2 * x1 + o, Y)) --x1;
        if (x0 > x1) continue;
        while (x0 > clip.Left && c.Covers(2 * (x0 - 1) + o, Y)) --x0;
        while (x1 + 1 < clip.Right && c.Covers(2 * (x1 + 1) + o, Y)) ++x1;
        out.Add(static_cast<int32_t>(y), static_cast<int32_t>(x0), static_cast<int32_t>(x1 + 1));
    }
}

}  // namespace

void WideStrokeSpans(const TPoint* points, int count, bool closed, int width, const TRect& clip,
                     SpanSet& out) {
    if (!points || count < 1 || IsRectEmpty(clip)) return;
    if (width < 1) width = 1;
    bool moves = false;
    for (int i = 1; i < count && !moves; ++i) moves = !(points[i] == points[0]);
    if (!moves) return;
    for (int i = 0; i + 1 < count; ++i) AddCapsule(points[i], points[i + 1], width, clip, out);
    if (closed && count > 2) AddCapsule(points[count - 1], points[0], width, clip, out);
}

}  // namespace raster
