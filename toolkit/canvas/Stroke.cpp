// One-pixel pen walking with dash patterns, and the dispatch between thin and wide pens.
#include "Stroke.h"
#include <algorithm>
#include <cstddef>
#include "LineMath.h"
#include "Raster.h"

namespace raster {

namespace {

// Run lengths of the styled pens, in pixels: on, off, on, off ...
struct DashPattern {
    int count;
    unsigned char runs[6];
};
constexpr DashPattern kDash{2, {18, 6}};
constexpr DashPattern kDot{2, {3, 3}};
constexpr DashPattern kDashDot{4, {9, 6, 3, 6}};
constexpr DashPattern kDashDotDot{6, {9, 3, 3, 3, 3, 3}};

const DashPattern* PatternOf(TPenStyle style) {
    switch (style) {
        case psDash: return &kDash;
        case psDot: return &kDot;
        case psDashDot: return &kDashDot;
        case psDashDotDot: return &kDashDotDot;
        default: return nullptr;
    }
}

// The (keep, put) pair that draws `px` in mode `m`: d = (d & keep) ^ put.
void OpFor(TPenMode m, uint32_t px, uint32_t& keep, uint32_t& put) {
    switch (m) {
        case pmCopy: keep = 0; put = px; break;
        case pmXor: keep = ~0u; put = px & 0x00FFFFFFu; break;
        case pmNot: keep = ~0u; put = 0x00FFFFFFu; break;
        default: keep = ~0u; put = 0; break;
    }
}

// Pixel operations for the walk; the solid ones carry no state. Run(data, off, dir, n) applies
// the operation to n pixels of one row from `off` in direction `dir` (+1 or -1).
struct CopyOp {
    uint32_t px;
    void operator()(uint32_t& d) const { d = px; }
    void Run(uint32_t* data, ptrdiff_t off, int dir, int64_t n) const {
        uint32_t* p = data + (dir > 0 ? off : off - n + 1);
        std::fill(p, p + n, px);
    }
};
struct XorOp {
    uint32_t x;
    void operator()(uint32_t& d) const { d ^= x; }
    void Run(uint32_t* data, ptrdiff_t off, int dir, int64_t n) const {
        uint32_t* p = data + (dir > 0 ? off : off - n + 1);
        for (int64_t i = 0; i < n; ++i) p[i] ^= x;
    }
};
// Kind: 0 general; 1 every position keeps the whole pixel (XOR, NOT), so d ^= put; 2 none
// keeps anything (copy with painted gaps), so d = put.
template <int Kind>
struct PatternOp {
    const uint32_t* keep;
    const uint32_t* put;
    int period;
    int i;
    void operator()(uint32_t& d) {
        if constexpr (Kind == 1) d ^= put[i];
        else if constexpr (Kind == 2) d = put[i];
        else d = (d & keep[i]) ^ put[i];
        if (++i == period) i = 0;
    }
    void Run(uint32_t* data, ptrdiff_t off, int dir, int64_t n) {
        for (; n > 0; --n, off += dir) (*this)(data[off]);
    }
};

// Walks n pixels from offset `off`: one step along the major axis per pixel, one along the
// minor axis whenever the error term passes `lim`. Offsets rather than pointers, so the step
// past the last pixel never forms an address outside the surface.
template <class Op>
void Walk(uint32_t* data, ptrdiff_t off, ptrdiff_t stepMajor, ptrdiff_t stepMinor, int64_t n,
          int64_t e, int64_t inc, int64_t lim, Op op) {
    for (; n > 0; --n) {
        op(data[off]);
        off += stepMajor;
        e += inc;
        if (e >= lim) {
            e -= lim;
            off += stepMinor;
        }
    }
}

// The same pixels of a shallow line (major along x, at least two pixels a row on average),
// row run by row run. Runs after the first start with e in [0, inc) and are q or q + 1 long,
// q = lim div inc: one comparison per run instead of one per pixel.
template <class Op>
void WalkRuns(uint32_t* data, ptrdiff_t off, int dir, ptrdiff_t stepRow, int64_t n, int64_t e,
              int64_t inc, int64_t lim, Op op) {
    if (inc == 0) {
        op.Run(data, off, dir, n);
        return;
    }
    int64_t run = (lim - e + inc - 1) / inc;  // the first run: until e passes lim
    e += run * inc - lim;
    const int64_t q = lim / inc, rem = lim % inc;
    while (n > 0) {
        if (run > n) run = n;
        op.Run(data, off, dir, run);
        n -= run;
        off += dir * run + stepRow;
        const bool longer = e < rem;
        run = q + longer;
        e += (longer ? inc : 0) - rem;
    }
}

}  // namespace

PenPlotter::PenPlotter(TCanvas& c) : s_(c.Surface()) {
    if (!s_ || s_->Empty()) return;
    clip_ = c.ClipRect();
    const TPenStyle style = c.Pen.Style();
    mode_ = c.Pen.Mode();
    if (style == psClear || mode_ == pmNop || IsRectEmpty(clip_)) return;
    visible_ = true;
    px_ = DrawPixel(c.Pen.Color());

    uint32_t penKeep, penPut, gapKeep = ~0u, gapPut = 0;
    OpFor(mode_, px_, penKeep, penPut);
    // Styles exist only for one-pixel pens; a wider styled pen is solid (and not walked here).
    const DashPattern* pattern = c.Pen.Width() <= 1 ? PatternOf(style) : nullptr;
    if (!pattern) {
        keep_[0] = penKeep;
        put_[0] = penPut;
        period_ = 1;
        return;
    }
    styled_ = true;
    if (OpaqueBackground(c)) OpFor(mode_, DrawPixel(c.Brush.Color()), gapKeep, gapPut);
    period_ = 0;
    for (int r = 0; r < pattern->count; ++r) {
        const bool on = (r % 2) == 0;
        for (int i = 0; i < pattern->runs[r]; ++i, ++period_) {
            keep_[period_] = on ? penKeep : gapKeep;
            put_[period_] = on ? penPut : gapPut;
        }
    }
}

void PenPlotter::Include(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    if (br_ <= bl_) {
        bl_ = x0; bt_ = y0; br_ = x1; bb_ = y1;
        return;
    }
    bl_ = std::min(bl_, x0);
    bt_ = std::min(bt_, y0);
    br_ = std::max(br_, x1);
    bb_ = std::max(bb_, y1);
}

TRect PenPlotter::Bounds() const {
    if (br_ <= bl_) return {};
    return {static_cast<int32_t>(bl_), static_cast<int32_t>(bt_), static_cast<int32_t>(br_),
            static_cast<int32_t>(bb_)};
}

void PenPlotter::Plot(int x, int y) {
    if (!visible_) return;
    const int i = phase_;
    if (++phase_ == period_) phase_ = 0;
    if (!PtInRect(clip_, {x, y})) return;
    uint32_t& d = s_->ScanLine(y)[x];
    d = (d & keep_[i]) ^ put_[i];
    Include(x, y, int64_t(x) + 1, int64_t(y) + 1);
}

void PenPlotter::Segment(TPoint a, TPoint b) {
    if (!visible_) return;
    const int64_t dx = int64_t(b.X) - a.X, dy = int64_t(b.Y) - a.Y;
    if (dx == 0 && dy == 0) return;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    const bool xMajor = adx >= ady;

    // The walk along the major axis, and where each axis starts.
    MajorWalk w;
    w.major = xMajor ? adx : ady;
    w.minor = xMajor ? ady : adx;
    const int sMajor = xMajor ? sx : sy, sMinor = xMajor ? sy : sx;
    w.bias = (w.minor > 0 && sMinor > 0) ? 1 : 0;
    const int64_t c0 = xMajor ? a.X : a.Y, m0 = xMajor ? a.Y : a.X;

    // Clip: the pixels k in [ks, ke) are the ones inside the clip rectangle, found from the
    // two axes separately (the minor coordinate never decreases along k, so its range is a
    // range of k too).
    int64_t k0, k1, r0, r1;
    AxisRange(c0, sMajor, xMajor ? clip_.Left : clip_.Top, xMajor ? clip_.Right : clip_.Bottom, k0, k1);
    AxisRange(m0, sMinor, xMajor ? clip_.Top : clip_.Left, xMajor ? clip_.Bottom : clip_.Right, r0, r1);
    const int64_t ks = std::max({int64_t(0), k0, w.FirstReaching(r0)});
    const int64_t ke = std::min({w.major, k1, w.FirstReaching(r1)});
    const int startPhase = phase_;
    if (ks < ke) {
        int64_t r, e, rLast, eLast;
        w.At(ks, r, e);
        w.At(ke - 1, rLast, eLast);
        const int64_t cs = c0 + sMajor * ks, ms = m0 + sMinor * r;
        const int64_t cl = c0 + sMajor * (ke - 1), ml = m0 + sMinor * rLast;
        const int64_t xs = xMajor ? cs : ms, ys = xMajor ? ms : cs;
        const int64_t xl = xMajor ? cl : ml, yl = xMajor ? ml : cl;
        Include(std::min(xs, xl), std::min(ys, yl), std::max(xs, xl) + 1, std::max(ys, yl) + 1);

        const ptrdiff_t width = s_->Width();
        const ptrdiff_t stepMajor = xMajor ? sMajor : sMajor * width;
        const ptrdiff_t stepMinor = xMajor ? sMinor * width : sMinor;
        const ptrdiff_t off = static_cast<ptrdiff_t>(ys) * width + static_cast<ptrdiff_t>(xs);
        uint32_t* data = s_->Data();
        const int64_t n = ke - ks, inc = 2 * w.minor, lim = 2 * w.major;
        const bool runs = xMajor && 2 * w.minor <= w.major;
        auto walk = [&](auto op) {
            if (runs) WalkRuns(data, off, sMajor, stepMinor, n, e, inc, lim, op);
            else Walk(data, off, stepMajor, stepMinor, n, e, inc, lim, op);
        };
        if (styled_) {
            Advance(static_cast<uint64_t>(ks));
            bool allKeep = true, noneKeep = true;
            for (int i = 0; i < period_; ++i) {
                allKeep = allKeep && keep_[i] == ~0u;
                noneKeep = noneKeep && keep_[i] == 0;
            }
            if (allKeep) walk(PatternOp<1>{keep_, put_, period_, phase_});
            else if (noneKeep) walk(PatternOp<2>{keep_, put_, period_, phase_});
            else walk(PatternOp<0>{keep_, put_, period_, phase_});
        } else if (mode_ == pmCopy) {
            walk(CopyOp{px_});
        } else {
            walk(XorOp{put_[0]});
        }
    }
    phase_ = startPhase;
    Advance(static_cast<uint64_t>(w.major));
}

TRect StrokePath(TCanvas& c, const TPoint* points, int count, bool closed) {
    TSurface* s = c.Surface();
    if (!s || !points || count < 2) return {};
    if (c.Pen.Style() == psClear || c.Pen.Mode() == pmNop) return {};
    if (c.Pen.Width() > 1) {
        const TRect clip = c.ClipRect();
        if (IsRectEmpty(clip)) return {};
        SpanSet spans;
        WideStrokeSpans(points, count, closed, c.Pen.Width(), clip, spans);
        const SolidPainter painter(*s, DrawPixel(c.Pen.Color()), c.Pen.Mode());
        spans.ForEach([&](int32_t y, int32_t x0, int32_t x1) { painter.Span(y, x0, x1); });
        return spans.Bounds();
    }
    PenPlotter plotter(c);
    if (!plotter.Visible()) return {};
    for (int i = 0; i + 1 < count; ++i) plotter.Segment(points[i], points[i + 1]);
    if (closed) plotter.Segment(points[count - 1], points[0]);
    return plotter.Bounds();
}

}  // namespace raster
