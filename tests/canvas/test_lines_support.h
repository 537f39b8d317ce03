// Slow reference rasterisers for the line tests: every pixel decided on its own, from the
// geometry alone, with no incremental error terms and no clipping arithmetic.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/Surface.h"

namespace linetest {

__extension__ typedef __int128 Int128;

inline Int128 CeilDivPos(Int128 n, Int128 d) {  // d > 0; division truncates towards zero
    Int128 q = n / d;
    if (n % d != 0 && n > 0) ++q;
    return q;
}

// The pixel of a one-pixel line in column x (x-major) or row y (y-major): the one nearest the
// ideal line, a tie going to the smaller coordinate.
inline int64_t NearestMinor(int64_t majorOffset, int64_t dMajor, int64_t dMinor, int64_t minor0) {
    // ideal = minor0 + majorOffset * dMinor / dMajor; nearest integer, ties down.
    Int128 t = Int128(majorOffset) * dMinor;
    Int128 d = dMajor;
    if (d < 0) { d = -d; t = -t; }
    return minor0 + static_cast<int64_t>(CeilDivPos(2 * t - d, 2 * d));
}

// Dash runs of each style (on, off, ...), empty for solid.
inline std::vector<bool> OnPattern(TPenStyle style) {
    std::vector<int> runs;
    switch (style) {
        case psDash: runs = {18, 6}; break;
        case psDot: runs = {3, 3}; break;
        case psDashDot: runs = {9, 6, 3, 6}; break;
        case psDashDotDot: runs = {9, 3, 3, 3, 3, 3}; break;
        default: return {true};
    }
    std::vector<bool> on;
    for (size_t i = 0; i < runs.size(); ++i)
        for (int j = 0; j < runs[i]; ++j) on.push_back(i % 2 == 0);
    return on;
}

inline void RefPixel(uint32_t& d, TPenMode m, uint32_t px) {
    if (m == pmCopy) d = px;
    else if (m == pmXor) d ^= px & 0x00FFFFFFu;
    else if (m == pmNot) d ^= 0x00FFFFFFu;
}

// The one-pixel pen of `c` along points[0..count-1] (closing the path when asked), on the
// canvas's surface, within its clip rectangle: for each column (or row) of the clip, the pixel
// of every segment is worked out directly.
inline void RefThinStroke(TCanvas& c, const std::vector<TPoint>& pts, bool closed = false) {
    TSurface& s = *c.Surface();
    const TRect clip = c.ClipRect();
    const TPenMode mode = c.Pen.Mode();
    if (c.Pen.Style() == psClear || mode == pmNop) return;
    const std::vector<bool> on = c.Pen.Width() <= 1 ? OnPattern(c.Pen.Style()) : std::vector<bool>{true};
    const uint32_t pen = PixelOf(ColorToRGB(c.Pen.Color()));
    const bool gaps = c.Brush.Style() == bsSolid;
    const uint32_t gap = PixelOf(ColorToRGB(c.Brush.Color()));
    std::vector<TPoint> path = pts;
    if (closed && !pts.empty()) path.push_back(pts[0]);
    uint64_t base = 0;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const TPoint a = path[i], b = path[i + 1];
        const int64_t dx = int64_t(b.X) - a.X, dy = int64_t(b.Y) - a.Y;
        const bool xMajor = std::llabs(dx) >= std::llabs(dy);
        const int64_t len = xMajor ? std::llabs(dx) : std::llabs(dy);
        const int64_t lo = xMajor ? clip.Left : clip.Top, hi = xMajor ? clip.Right : clip.Bottom;
        for (int64_t m = lo; m < hi; ++m) {
            const int64_t off = m - (xMajor ? a.X : a.Y);
            const int64_t dMajor = xMajor ? dx : dy;
            // On the segment: from the start (included) towards the end (excluded).
            if (len == 0 || (dMajor > 0 ? (off < 0 || off >= dMajor) : (off > 0 || off <= dMajor))) continue;
            const int64_t n = NearestMinor(off, dMajor, xMajor ? dy : dx, xMajor ? a.Y : a.X);
            const int64_t x = xMajor ? m : n, y = xMajor ? n : m;
            if (x < clip.Left || x >= clip.Right || y < clip.Top || y >= clip.Bottom) continue;
            const uint64_t k = base + static_cast<uint64_t>(std::llabs(off));
            uint32_t& d = s.ScanLine(static_cast<int>(y))[x];
            if (on[k % on.size()]) RefPixel(d, mode, pen);
            else if (gaps) RefPixel(d, mode, gap);
        }
        base += static_cast<uint64_t>(len);
    }
}

// Whether the centre of pixel (x, y) lies within width / 2 of segment a-b; even widths take
// the centre half a pixel down and right of the pixel's corner point. Exact for coordinates
// within about +-2^28.
inline bool RefWideCovers(TPoint a, TPoint b, int width, int x, int y) {
    const Int128 o = width % 2 == 0 ? 1 : 0;
    const Int128 X = 2 * Int128(x) + o, Y = 2 * Int128(y) + o;
    const Int128 ax = 2 * Int128(a.X), ay = 2 * Int128(a.Y), bx = 2 * Int128(b.X), by = 2 * Int128(b.Y);
    const Int128 r2 = Int128(width) * width;
    const Int128 vx = bx - ax, vy = by - ay, px = X - ax, py = Y - ay;
    const Int128 len2 = vx * vx + vy * vy, t = px * vx + py * vy;
    if (len2 == 0 || t <= 0) return px * px + py * py <= r2;
    if (t >= len2) return (X - bx) * (X - bx) + (Y - by) * (Y - by) <= r2;
    const Int128 cr = px * vy - py * vx;
    return cr * cr <= r2 * len2;
}

// The wide pen of `c` along the path: every pixel of the clip covered by any segment is
// painted once.
inline void RefWideStroke(TCanvas& c, const std::vector<TPoint>& pts, bool closed = false) {
    TSurface& s = *c.Surface();
    const TRect clip = c.ClipRect();
    if (c.Pen.Style() == psClear || c.Pen.Mode() == pmNop) return;
    bool moves = false;
    for (const TPoint& p : pts) moves = moves || !(p == pts[0]);
    if (!moves) return;
    std::vector<TPoint> path = pts;
    if (closed && pts.size() > 2) path.push_back(pts[0]);
    const uint32_t pen = PixelOf(ColorToRGB(c.Pen.Color()));
    for (int y = clip.Top; y < clip.Bottom; ++y)
        for (int x = clip.Left; x < clip.Right; ++x) {
            bool hit = false;
            for (size_t i = 0; i + 1 < path.size() && !hit; ++i)
                hit = RefWideCovers(path[i], path[i + 1], c.Pen.Width(), x, y);
            if (hit) RefPixel(s.ScanLine(y)[x], c.Pen.Mode(), pen);
        }
}

// The first differing pixel of two equally sized surfaces, as text; empty when equal.
inline std::string FirstDifference(const TSurface& a, const TSurface& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return "sizes differ";
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.ScanLine(y)[x] != b.ScanLine(y)[x]) {
                std::ostringstream out;
                out << "(" << x << "," << y << ")";
                return out.str();
            }
    return {};
}

inline std::string Describe(const std::vector<TPoint>& pts) {
    std::ostringstream out;
    for (const TPoint& p : pts) out << "(" << p.X << "," << p.Y << ") ";
    return out.str();
}

}  // namespace linetest
