// Rectangles and polygons: outlined with the pen, filled with the brush, each pixel once.
#include <algorithm>
#include <climits>
#include <unordered_set>
#include <cstdint>
#include <vector>
#include "toolkit/canvas/Canvas.h"
#include "toolkit/canvas/PenStyles.h"
#include "toolkit/canvas/internal/ChangeBands.h"
#include "toolkit/canvas/internal/EllipseSpans.h"
#include "toolkit/canvas/internal/Raster.h"
#include "toolkit/canvas/internal/SpanSet.h"
#include "toolkit/canvas/internal/Stroke.h"

namespace {

__extension__ typedef __int128 I128;

I128 CeilDiv(I128 n, I128 d) {  // d > 0
    I128 q = n / d;
    if (n % d != 0 && n > 0) ++q;
    return q;
}

// Visits the pixels of the one-pixel segment a -> b (b left out) in path order, by the line rule
// of the pen: pixel k along the major axis sits r(k) = floor((2 k minor + major - bias) /
// (2 major)) steps along the minor axis, a tie going to the smaller coordinate (bias is 1 when
// the segment runs towards larger minor coordinates). Only the part of the major axis inside
// the clip is walked: `skip(n)` stands for n pixels passed over, `pixel(x, y, visible)` for
// each pixel walked. Returns nothing; the pixels of the segment are always accounted for in
// order, so a dash pattern can follow them.
template <class Pixel, class Skip>
void WalkSegment(TPoint a, TPoint b, const TRect& clip, Pixel&& pixel, Skip&& skip) {
    const int64_t dx = int64_t(b.X) - a.X, dy = int64_t(b.Y) - a.Y;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    if (adx == 0 && ady == 0) return;
    const bool xMajor = adx >= ady;
    const int64_t major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
    const int s = (xMajor ? dx : dy) < 0 ? -1 : 1;      // step along the major axis
    const int sm = (xMajor ? dy : dx) < 0 ? -1 : 1;     // and along the minor one
    const int bias = (minor > 0 && sm > 0) ? 1 : 0;
    const int64_t a0 = xMajor ? a.X : a.Y, m0 = xMajor ? a.Y : a.X;
    const int64_t lo = xMajor ? clip.Left : clip.Top, hi = xMajor ? clip.Right : clip.Bottom;
    const int64_t mlo = xMajor ? clip.Top : clip.Left, mhi = xMajor ? clip.Bottom : clip.Right;
    int64_t k0 = s > 0 ? lo - a0 : a0 - hi + 1, k1 = s > 0 ? hi - a0 : a0 - lo + 1;
    k0 = std::clamp<int64_t>(k0, 0, major);
    k1 = std::clamp<int64_t>(k1, k0, major);
    skip(k0);
    if (k0 < k1) {
        // r(k0) and its remainder, then one step at a time.
        const I128 n = I128(2) * k0 * minor + major - bias;
        int64_t r = static_cast<int64_t>(n / (2 * I128(major)));
        int64_t e = static_cast<int64_t>(n - I128(r) * 2 * major);
        for (int64_t k = k0; k < k1; ++k) {
            const int64_t mc = m0 + sm * r, ac = a0 + s * k;
            const bool visible = mc >= mlo && mc < mhi;
            if (xMajor) pixel(ac, mc, visible);
            else pixel(mc, ac, visible);
            e += 2 * minor;
            if (e >= 2 * major) {
                e -= 2 * major;
                ++r;
            }
        }
    }
    skip(major - k1);
}

void AddSegmentPixels(TPoint a, TPoint b, const TRect& clip, raster::SpanSet& out) {
    WalkSegment(
        a, b, clip,
        [&](int64_t x, int64_t y, bool visible) {
            if (visible) out.Add(static_cast<int32_t>(y), static_cast<int32_t>(x), static_cast<int32_t>(x + 1));
        },
        [](int64_t) {});
}

struct Edge {
    int64_t ya, yb, xa, dx, dy;  // ya < yb; x at row y is xa + (y - ya) dx / dy
};

// Even-odd fill of the polygon: the pixel (x, y) is inside when the point (x, y) has an odd
// number of edge crossings at or left of it on its row. Rows run half-open from each edge's
// upper end to its lower end and spans from a crossing to the next, so left and top edges are
// inside and right and bottom edges outside:
//
//   (0,0)      (4,0)      ####.     the square (0,0) (4,0) (4,4) (0,4) fills 4 x 4 pixels,
//                         ####.     like a rectangle of the same corners
//   (0,4)      (4,4)      .....
template <class F>
void ForEachPolygonSpan(const TPoint* p, int n, const TRect& clip, F&& span) {
    std::vector<Edge> edges;
    edges.reserve(n);
    for (int i = 0; i < n; ++i) {
        TPoint a = p[i], b = p[(i + 1) % n];
        if (a.Y == b.Y) continue;
        if (a.Y > b.Y) std::swap(a, b);
        edges.push_back({a.Y, b.Y, a.X, int64_t(b.X) - a.X, int64_t(b.Y) - a.Y});
    }
    if (edges.empty()) return;
    std::sort(edges.begin(), edges.end(), [](const Edge& u, const Edge& v) { return u.ya < v.ya; });
    int64_t yEnd = INT64_MIN;
    for (const Edge& e : edges) yEnd = std::max(yEnd, e.yb);
    const int64_t y0 = std::max<int64_t>(edges.front().ya, clip.Top), y1 = std::min<int64_t>(yEnd, clip.Bottom);
    std::vector<const Edge*> active;
    std::vector<int64_t> xs;
    size_t next = 0;
    for (int64_t y = y0; y < y1; ++y) {
        while (next < edges.size() && edges[next].ya <= y) active.push_back(&edges[next++]);
        active.erase(std::remove_if(active.begin(), active.end(), [y](const Edge* e) { return e->yb <= y; }),
                     active.end());
        xs.clear();
        for (const Edge* e : active)
            xs.push_back(e->xa + static_cast<int64_t>(CeilDiv(I128(y - e->ya) * e->dx, e->dy)));
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            const int64_t x0 = std::max<int64_t>(xs[i], clip.Left), x1 = std::min<int64_t>(xs[i + 1], clip.Right);
            if (x0 < x1) span(static_cast<int>(y), x0, x1);
        }
    }
}

}  // namespace

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (recorder_) [[unlikely]] recorder_->Call(*this, "Rectangle", x1, y1, x2, y2);
    const int64_t l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
    raster::DrawRoundFigure(*this, raster::RoundShape(l, t, r, b, 0, 0));
}

void TCanvas::Polygon(const TPoint* points, int lastIndex) {
    if (recorder_) [[unlikely]] recorder_->Call(*this, "Polygon", TCallPoints{points, lastIndex + 1});
    const TRect clip = ClipRect();
    if (!surface_ || !points || lastIndex < 0 || IsRectEmpty(clip)) return;
    const int n = lastIndex + 1;
    const bool penOn = Pen.Style() != psClear && Pen.Mode() != pmNop;
    const int width = std::max(1, Pen.Width());
    const bool styled = penOn && IsDashedPen(Pen);

    // Outline pixels first, so the fill can leave them out.
    raster::SpanSet outline;
    if (penOn) {
        if (width > 1) {
            raster::WideStrokeSpans(points, n, true, width, clip, outline);
        } else {
            for (int i = 0; i < n; ++i) AddSegmentPixels(points[i], points[(i + 1) % n], clip, outline);
        }
    }
    const std::vector<raster::Span>& ring = outline.Spans();

    const raster::BrushPainter brush(*this, Pen.Mode());
    // What is painted is gathered into bands only when someone listens.
    raster::ChangeBands bands;
    raster::ChangeBands* const report = ReportsChanges() ? &bands : nullptr;
    if (brush.Visible() && n >= 3) {
        size_t at = 0;
        ForEachPolygonSpan(points, n, clip, [&](int y, int64_t x0, int64_t x1) {
            if (report) report->AddSpan(y, static_cast<int32_t>(x0), static_cast<int32_t>(x1));
            while (at < ring.size() && ring[at].y < y) ++at;
            for (size_t k = at; k < ring.size() && ring[k].y == y && x0 < x1; ++k) {
                if (ring[k].x1 <= x0) continue;
                if (ring[k].x0 >= x1) break;
                if (ring[k].x0 > x0) brush.Span(y, static_cast<int>(x0), ring[k].x0);
                x0 = std::max<int64_t>(x0, ring[k].x1);
            }
            if (x0 < x1) brush.Span(y, static_cast<int>(x0), static_cast<int>(x1));
        });
    }

    if (styled) {
        // The dash pattern runs on from edge to edge around the figure. A pixel the outline
        // comes back to (where it crosses itself) keeps its place in the pattern but is not
        // painted again.
        raster::PenPlotter plot(*this, report);
        std::unordered_set<uint64_t> seen;
        auto skip = [&](int64_t count) {
            // A run of pixels above the surface: the pattern advances, nothing is painted.
            while (count > 0) {
                const int64_t step = std::min<int64_t>(count, int64_t(1) << 30);
                plot.Segment({0, -1}, {static_cast<int>(step), -1});
                count -= step;
            }
        };
        for (int i = 0; i < n; ++i)
            WalkSegment(
                points[i], points[(i + 1) % n], clip,
                [&](int64_t x, int64_t y, bool visible) {
                    const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(y)) << 32) | static_cast<uint32_t>(x);
                    if (visible && seen.insert(key).second) plot.Plot(static_cast<int>(x), static_cast<int>(y));
                    else skip(1);
                },
                skip);
    } else if (penOn) {
        const raster::SolidPainter ink(*surface_, raster::DrawPixel(Pen.Color()), Pen.Mode());
        for (const raster::Span& s : ring) {
            ink.Span(s.y, s.x0, s.x1);
            if (report) report->AddSpan(s.y, s.x0, s.x1);
        }
    }
    if (report) Changed(bands.TakeRegion());
}
