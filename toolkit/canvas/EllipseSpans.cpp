// Rows of round figures, their one-pixel rings, wide borders and arcs.
#include "toolkit/canvas/internal/EllipseSpans.h"
#include <algorithm>
#include <climits>
#include <utility>
#include <cmath>
#include <vector>
#include "toolkit/canvas/PenStyles.h"
#include "toolkit/canvas/internal/FormTable.h"
#include "toolkit/canvas/internal/Raster.h"
#include "toolkit/canvas/internal/Stroke.h"

namespace raster {

namespace {

__extension__ typedef __int128 I128;

// A styled outline walks every row of its figure, so that the dash pattern on the visible part
// is the same however the figure is clipped; beyond this many rows (or columns, for arcs) only
// the visible rows are walked and the pattern starts where the visible part does.
constexpr int64_t kFullWalkExtent = 65536;

RingRow RingFrom(const RowRange& up, const RowRange& row, const RowRange& dn) {
    RingRow r;
    r.row = row;
    if (row.Empty()) return r;
    if (!up.Empty() && !dn.Empty()) {
        r.inner.x0 = std::max({row.x0 + 1, up.x0, dn.x0});
        r.inner.x1 = std::min({row.x1 - 1, up.x1, dn.x1});
    }
    if (!r.inner.Empty()) {
        r.left = {row.x0, r.inner.x0};
        r.right = {r.inner.x1, row.x1};
    } else {
        r.inner = {};
        const int64_t mid = row.x0 + (row.x1 - row.x0) / 2;
        r.left = {row.x0, mid};
        r.right = {mid, row.x1};
    }
    return r;
}

// Rows y - 1, y and y + 1 of a shape, moved down one row at a time so each row is computed once.
class RowWindow {
public:
    RowWindow(const RoundShape& s, int64_t y) : s_(s), y_(y), up_(s.Row(y - 1)), row_(s.Row(y)), dn_(s.Row(y + 1)) {}
    void Next() { ++y_; up_ = row_; row_ = dn_; dn_ = s_.Row(y_ + 1); }
    void Previous() { --y_; dn_ = row_; row_ = up_; up_ = s_.Row(y_ - 1); }
    RingRow Ring() const { return RingFrom(up_, row_, dn_); }
    const RowRange& Up() const { return up_; }
    const RowRange& Dn() const { return dn_; }
    const RowRange& Row() const { return row_; }
private:
    const RoundShape& s_;
    int64_t y_;
    RowRange up_, row_, dn_;
};

// Visits the one-pixel ring clockwise, starting at the middle of the top row: the right-hand
// pieces from the top row down, then the left-hand pieces from the bottom row up. Each piece
// is passed with the direction it is walked in, so the pixels come in path order:
//
//      ..>>>>..     top row: right half, then (at the very end) the left half
//      .^....v.
//      ^......v     going down the right side the pieces run outwards above the
//      ^......v     widest row and inwards below it; the left side mirrors that
//      .^....v.
//      ..<<<<..
template <class F>
void ForEachRingPiece(const RoundShape& s, int64_t ya, int64_t yb, F&& f) {
    if (ya >= yb) return;
    const int64_t T = s.Top(), B = s.Bottom();
    {
        RowWindow w(s, ya);
        for (int64_t y = ya; y < yb; ++y, w.Next()) {
            const RingRow r = w.Ring();
            if (r.row.Empty()) continue;
            const RowRange& up = w.Up();
            bool asc;
            if (up.Empty() || r.row.x1 > up.x1) asc = true;
            else if (r.row.x1 < up.x1) asc = false;
            else asc = 2 * y < T + B - 1;
            f(y, r.right, asc);
        }
    }
    {
        RowWindow w(s, yb - 1);
        for (int64_t y = yb - 1; y >= ya; --y, w.Previous()) {
            const RingRow r = w.Ring();
            if (r.row.Empty()) continue;
            const RowRange& dn = w.Dn();
            bool asc;
            if (dn.Empty() || r.row.x0 < dn.x0) asc = false;
            else if (r.row.x0 > dn.x0) asc = true;
            else asc = 2 * y <= T + B - 1;
            f(y, r.left, asc);
        }
    }
}

// Walks a styled one-pixel ring through the pen plotter, so the dash pattern runs on around it.
void WalkStyledRing(TCanvas& c, const RoundShape& s, const TRect& clip, ChangeBands* bands) {
    PenPlotter plot(c, bands);
    if (!plot.Visible()) return;
    int64_t ya = s.Top(), yb = s.Bottom();
    if (yb - ya > kFullWalkExtent) {
        ya = std::max<int64_t>(ya, clip.Top);
        yb = std::min<int64_t>(yb, clip.Bottom);
    }
    ForEachRingPiece(s, ya, yb, [&](int64_t y, const RowRange& p, bool asc) {
        if (p.Empty()) return;
        const int iy = static_cast<int>(y);
        const TPoint a{static_cast<int>(asc ? p.x0 : p.x1 - 1), iy};
        const TPoint b{static_cast<int>(asc ? p.x1 - 1 : p.x0), iy};
        if (!(a == b)) plot.Segment(a, b);
        plot.Plot(b.X, b.Y);
    });
}

// How an arc keeps the pixels of a span that lie in its sector. Pixel by pixel, the
// definition: each pixel's centre tested against the sector, the runs inside painted. Whole
// spans, for a sector of the whole turn, which holds every pixel: each span painted as it is.
enum class SectorForm { WholeSpans, PixelByPixel };
struct SectorCase {
    bool full;
};
constexpr TCaseForm<SectorCase, SectorForm> kSectorForms[] = {
    {"whole-spans", TCanvasForms::Baseline, [](const SectorCase& c) { return c.full; }, SectorForm::WholeSpans},
    {"pixel-by-pixel", TCanvasForms::Plain, [](const SectorCase&) { return true; }, SectorForm::PixelByPixel},
};
static_assert(PlainFormLast(kSectorForms));

// Paints the pixels of [x0, x1) on row y that lie in the sector, as runs: all of them when
// `form` is WholeSpans.
template <class Painter>
void SectorSpan(const Painter& p, const TRect& clip, const RoundShape& s, const ArcSector& sector, SectorForm form,
                int64_t y, int64_t x0, int64_t x1) {
    if (y < clip.Top || y >= clip.Bottom) return;
    x0 = std::max<int64_t>(x0, clip.Left);
    x1 = std::min<int64_t>(x1, clip.Right);
    if (x0 >= x1) return;
    if (form == SectorForm::WholeSpans) {
        p.Span(static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1));
        return;
    }
    const int64_t vy = s.CentreY2() - (2 * y + 1);
    int64_t run = -1;
    for (int64_t x = x0; x < x1; ++x) {
        const bool in = sector.Contains(2 * x + 1 - s.CentreX2(), vy);
        if (in && run < 0) run = x;
        if (!in && run >= 0) {
            p.Span(static_cast<int>(y), static_cast<int>(run), static_cast<int>(x));
            run = -1;
        }
    }
    if (run >= 0) p.Span(static_cast<int>(y), static_cast<int>(run), static_cast<int>(x1));
}

// Collects spans instead of painting them.
struct SpanCollector {
    SpanSet& out;
    void Span(int y, int x0, int x1) const { out.Add(y, x0, x1); }
};

// A round cap: the pixels whose centres lie within width / 2 of the point where the ray
// (dx, dy) from the shape's centre (y pointing up, any length) meets the ellipse `inset`
// pixels inside the box's edges.
void AddCap(SpanSet& out, const RoundShape& s, long double inset, int64_t dx, int64_t dy, int width,
            const TRect& clip) {
    const long double cx = s.CentreX2() / 2.0L, cy = s.CentreY2() / 2.0L;
    const long double a = std::max(0.0L, (s.Right() - s.Left()) / 2.0L - inset);
    const long double b = std::max(0.0L, (s.Bottom() - s.Top()) / 2.0L - inset);
    long double px = cx, py = cy;
    const long double ux = static_cast<long double>(dx), uy = static_cast<long double>(dy);
    if (a > 0 && b > 0) {
        const long double t = 1.0L / sqrtl((ux / a) * (ux / a) + (uy / b) * (uy / b));
        px = cx + t * ux;
        py = cy - t * uy;
    } else if (a > 0) {
        px = cx + (ux > 0 ? a : ux < 0 ? -a : 0);
    } else if (b > 0) {
        py = cy - (uy > 0 ? b : uy < 0 ? -b : 0);
    }
    const long double r = width / 2.0L;
    const int64_t yTop = std::max<int64_t>(clip.Top, static_cast<int64_t>(std::ceil(py - r - 0.5L)));
    const int64_t yEnd = std::min<int64_t>(clip.Bottom, static_cast<int64_t>(std::floor(py + r - 0.5L)) + 1);
    for (int64_t y = yTop; y < yEnd; ++y) {
        const long double v = (y + 0.5L) - py;
        if (v * v > r * r) continue;
        const long double h = sqrtl(r * r - v * v);
        const int64_t x0 = std::max<int64_t>(clip.Left, static_cast<int64_t>(std::ceil(px - h - 0.5L)));
        const int64_t x1 = std::min<int64_t>(clip.Right, static_cast<int64_t>(std::floor(px + h - 0.5L)) + 1);
        if (x0 < x1) out.Add(static_cast<int32_t>(y), static_cast<int32_t>(x0), static_cast<int32_t>(x1));
    }
}

// How a row's ends are found (see MaxOffset). The general rule is the definition: an estimate
// in long double corrected by exact tests, in 128-bit products (in long double beyond radii
// of 2^31 half pixels). For figures up to 32767 pixels the estimate in double is taken as it
// is where it lies clear of a whole number, and the tests near one use 64-bit products.
enum class RowRule { Small, General };
struct RadiiCase {
    int64_t rx, ry;  // the corner radii in half pixels
};
// The 64-bit tests add two products of four factors below the reach, rx^2 ry^2 among them.
constexpr int64_t kSmallReach = int64_t(1) << 15;
static_assert(kSmallReach * kSmallReach <= INT64_MAX / (2 * kSmallReach * kSmallReach), "64-bit row tests overflow");
constexpr TCaseForm<RadiiCase, RowRule> kRowRules[] = {
    {"64-bit", TCanvasForms::Baseline, [](const RadiiCase& c) { return c.rx < kSmallReach && c.ry < kSmallReach; },
     RowRule::Small},
    {"general", TCanvasForms::Plain, [](const RadiiCase&) { return true; }, RowRule::General},
};
static_assert(PlainFormLast(kRowRules));

// How a figure with a one-pixel outline is painted (a dashed outline is walked after its
// fill). Painters, the definition: each row's fill and the two pieces of its rim as clipped
// spans through the brush's and the pen's painters. Row stores, for the common figure (a solid outline around a solid fill, in
// copy mode, with no one listening): each row's three pieces stored straight into the row in
// one pass, without a painter call for each one-pixel piece of the rim.
enum class ThinForm { RowStores, Painters };
struct ThinCase {
    bool styled, copyPen, plainBrush, reports;
};
constexpr TCaseForm<ThinCase, ThinForm> kThinForms[] = {
    {"row-stores", TCanvasForms::Baseline,
     [](const ThinCase& c) { return !c.styled && c.copyPen && c.plainBrush && !c.reports; }, ThinForm::RowStores},
    {"painters", TCanvasForms::Plain, [](const ThinCase&) { return true; }, ThinForm::Painters},
};
static_assert(PlainFormLast(kThinForms));

void ThinFigureRowStores(TSurface& surf, const TRect& clip, const RoundShape& shape, int64_t y0, int64_t y1,
                         uint32_t inkPx, uint32_t fillPx) {
    auto put = [&](uint32_t* row, int64_t x0, int64_t x1, uint32_t px) {
        x0 = std::max<int64_t>(x0, clip.Left);
        x1 = std::min<int64_t>(x1, clip.Right);
        ++Work.spans;
        if (x0 < x1) FillPixels(row + x0, static_cast<int>(x1 - x0), px);
    };
    RowWindow w(shape, y0);
    for (int64_t y = y0; y < y1; ++y, w.Next()) {
        const RingRow r = w.Ring();
        uint32_t* row = surf.ScanLine(static_cast<int>(y));
        if (!r.inner.Empty()) put(row, r.inner.x0, r.inner.x1, fillPx);
        put(row, r.left.x0, r.left.x1, inkPx);
        put(row, r.right.x0, r.right.x1, inkPx);
    }
}

// The fill (when the brush shows) and, for a solid pen, the rim.
template <class Ink, class Fill>
void ThinFigurePainters(const Ink& ink, const Fill& fill, bool fills, bool rims, const TRect& clip,
                        const RoundShape& shape, int64_t y0, int64_t y1) {
    RowWindow w(shape, y0);
    for (int64_t y = y0; y < y1; ++y, w.Next()) {
        const RingRow r = w.Ring();
        const int iy = static_cast<int>(y);
        if (fills && !r.inner.Empty()) ClippedSpan(fill, clip, iy, r.inner.x0, r.inner.x1);
        if (rims) {
            ClippedSpan(ink, clip, iy, r.left.x0, r.left.x1);
            ClippedSpan(ink, clip, iy, r.right.x0, r.right.x1);
        }
    }
}

}  // namespace

RoundShape::RoundShape(int64_t left, int64_t top, int64_t right, int64_t bottom, int64_t rx2, int64_t ry2)
    : x0_(2 * left), y0_(2 * top), x1_(2 * right), y1_(2 * bottom) {
    if (Empty()) return;
    rx_ = std::clamp<int64_t>(rx2, 0, right - left);
    ry_ = std::clamp<int64_t>(ry2, 0, bottom - top);
    if (rx_ == 0 || ry_ == 0) rx_ = ry_ = 0;
    Prepare();
}

void RoundShape::Prepare() {
    exact_ = rx_ < (int64_t(1) << 31) && ry_ < (int64_t(1) << 31);
    small_ = ChooseForm(kRowRules, RadiiCase{rx_, ry_}) == RowRule::Small;
    if (small_) {
        rx2_ = rx_ * rx_;
        ry2_ = ry_ * ry_;
        rxry2_ = rx2_ * ry2_;
        ratio_ = ry_ > 0 ? static_cast<double>(rx_) / static_cast<double>(ry_) : 0.0;
    }
}

RoundShape RoundShape::Grown(int64_t d) const {
    RoundShape r = *this;
    r.x0_ -= 2 * d;
    r.y0_ -= 2 * d;
    r.x1_ += 2 * d;
    r.y1_ += 2 * d;
    if (rx_ == 0) {
        // Square corners grow round ones about the corner pixel's centre, as a round pen
        // turning the corner of the one-pixel outline does: radius (2 d + 1) / 2 pixels.
        r.rx_ = r.ry_ = 2 * d + 1;
    } else {
        r.rx_ += 2 * d;
        r.ry_ += 2 * d;
    }
    r.Prepare();
    return r;
}

RoundShape RoundShape::Shrunk(int64_t d) const {
    RoundShape r = *this;
    r.x0_ += 2 * d;
    r.y0_ += 2 * d;
    r.x1_ -= 2 * d;
    r.y1_ -= 2 * d;
    r.rx_ = std::max<int64_t>(0, rx_ - 2 * d);
    r.ry_ = std::max<int64_t>(0, ry_ - 2 * d);
    if (r.rx_ == 0 || r.ry_ == 0) r.rx_ = r.ry_ = 0;
    if (r.Empty()) r.x0_ = r.x1_ = r.y0_ = r.y1_ = 0;
    r.Prepare();
    return r;
}

bool RoundShape::Fits(int64_t e, int64_t dy) const {
    if (e <= 0) return true;
    if (small_) return e * e * ry2_ + dy * dy * rx2_ <= rxry2_;
    if (exact_) {
        const I128 rx2 = I128(rx_) * rx_, ry2 = I128(ry_) * ry_;
        return I128(e) * e * ry2 + I128(dy) * dy * rx2 <= rx2 * ry2;
    }
    const long double u = static_cast<long double>(e) / rx_, v = static_cast<long double>(dy) / ry_;
    return u * u + v * v <= 1.0L;
}

int64_t RoundShape::MaxOffset(int64_t dy) const {
    // An estimate, corrected below by exact tests.
    int64_t e;
    if (small_) {
        // rx / ry taken once: its rounding moves h by far less than the margin below.
        const double h = ratio_ * std::sqrt(static_cast<double>(ry2_ - dy * dy));
        e = static_cast<int64_t>(h);
        // Away from a whole number the estimate's floor is exact (its error is far below
        // 1e-6 at these sizes), so the exact tests are only needed near one.
        const double frac = h - static_cast<double>(e);
        if (frac > 1e-6 && frac < 1.0 - 1e-6 && e < rx_) {
            if (((e ^ (rx_ + 1)) & 1) != 0) --e;
            return e;
        }
    } else {
        const long double h = static_cast<long double>(rx_) *
                              sqrtl(static_cast<long double>(ry_ - dy) * static_cast<long double>(ry_ + dy)) /
                              static_cast<long double>(ry_);
        e = h >= static_cast<long double>(rx_) ? rx_ : static_cast<int64_t>(h);
    }
    e = std::min(e, rx_);
    while (e > 0 && !Fits(e, dy)) --e;
    while (e < rx_ && Fits(e + 1, dy)) ++e;
    // Pixel centres sit at odd half-pixel positions: keep the offsets that land on one.
    if (((e ^ (rx_ + 1)) & 1) != 0) --e;
    return e;
}

RowRange RoundShape::Row(int64_t y) const {
    if (Empty() || y < Top() || y >= Bottom()) return {};
    const int64_t yc = 2 * y + 1;
    int64_t dy = 0;
    if (ry_ > 0) {
        if (yc < y0_ + ry_) dy = y0_ + ry_ - yc;
        else if (yc > y1_ - ry_) dy = yc - (y1_ - ry_);
    }
    if (dy == 0) return {x0_ / 2, x1_ / 2};
    // The corner ellipses are centred rx_ inside the left and right edges; the row reaches e
    // half pixels beyond those centres, the same on both sides, so every row is symmetric.
    const int64_t e = MaxOffset(dy);
    return {(x0_ + rx_ - e - 1) / 2, (x1_ - rx_ + e - 1) / 2 + 1};
}

void DrawRoundFigure(TCanvas& c, const RoundShape& shape) {
    TSurface* surf = c.Surface();
    const TRect clip = c.ClipRect();
    if (!surf || IsRectEmpty(clip) || shape.Empty()) return;
    const BrushPainter brush(c, c.Pen.Mode());
    const TPen& pen = c.Pen;
    const bool penOn = pen.Style() != psClear && pen.Mode() != pmNop;
    const int width = std::max(1, pen.Width());
    const SolidPainter pixels(*surf, DrawPixel(pen.Color()), pen.Mode());
    // What is painted is gathered into bands only when someone listens.
    ChangeBands bands;
    ChangeBands* const report = c.ReportsChanges() ? &bands : nullptr;
    const BandedPainter<SolidPainter> ink{pixels, report};
    const BandedPainter<BrushPainter> fill{brush, report};

    RoundShape outer = shape;
    if (!penOn) {
        // No outline: the fill covers the whole figure.
        if (brush.Visible()) {
            const int64_t y0 = std::max<int64_t>(shape.Top(), clip.Top), y1 = std::min<int64_t>(shape.Bottom(), clip.Bottom);
            for (int64_t y = y0; y < y1; ++y) {
                const RowRange r = shape.Row(y);
                ClippedSpan(fill, clip, static_cast<int>(y), r.x0, r.x1);
            }
        }
    } else if (width == 1) {
        const bool styled = IsDashedPen(pen);
        const int64_t y0 = std::max<int64_t>(shape.Top(), clip.Top), y1 = std::min<int64_t>(shape.Bottom(), clip.Bottom);
        const ThinCase call{styled, pen.Mode() == pmCopy, brush.IsPlainCopy(), report != nullptr};
        if (y0 < y1 && ChooseForm(kThinForms, call) == ThinForm::RowStores)
            ThinFigureRowStores(*surf, clip, shape, y0, y1, DrawPixel(pen.Color()), brush.Pixel());
        else if (y0 < y1 && (brush.Visible() || !styled))
            ThinFigurePainters(ink, fill, brush.Visible(), !styled, clip, shape, y0, y1);
        if (styled) WalkStyledRing(c, shape, clip, report);
    } else {
        // A wide border grows out from the one-pixel outline by width / 2 pixels and in by
        // (width - 1) / 2; an inside-frame pen keeps it within the box. Wide pens draw solid.
        RoundShape inner;
        if (pen.Style() == psInsideFrame) {
            inner = shape.Shrunk(width);
        } else {
            outer = shape.Grown(width / 2);
            inner = shape.Shrunk(1 + (width - 1) / 2);
        }
        const int64_t y0 = std::max<int64_t>(outer.Top(), clip.Top), y1 = std::min<int64_t>(outer.Bottom(), clip.Bottom);
        for (int64_t y = y0; y < y1; ++y) {
            const RowRange o = outer.Row(y), i = inner.Row(y);
            const int iy = static_cast<int>(y);
            if (i.Empty()) {
                ClippedSpan(ink, clip, iy, o.x0, o.x1);
            } else {
                if (brush.Visible()) ClippedSpan(fill, clip, iy, i.x0, i.x1);
                ClippedSpan(ink, clip, iy, o.x0, i.x0);
                ClippedSpan(ink, clip, iy, i.x1, o.x1);
            }
        }
    }
    if (report) c.Changed(bands.TakeRegion());
}

ArcSector::ArcSector(int64_t fx, int64_t fy, int64_t tx, int64_t ty) : fx_(fx), fy_(fy), tx_(tx), ty_(ty) {
    // A ray through the centre itself has no direction: it counts as pointing right.
    if (fx_ == 0 && fy_ == 0) fx_ = 1;
    if (tx_ == 0 && ty_ == 0) tx_ = 1;
    const I128 cross = I128(fx_) * ty_ - I128(fy_) * tx_;
    const I128 dot = I128(fx_) * tx_ + I128(fy_) * ty_;
    full_ = cross == 0 && dot > 0;
}

int ArcSector::Half(int64_t vx, int64_t vy) const {
    const I128 cross = I128(fx_) * vy - I128(fy_) * vx;
    const I128 dot = I128(fx_) * vx + I128(fy_) * vy;
    return (cross > 0 || (cross == 0 && dot > 0)) ? 0 : 1;
}

bool ArcSector::Before(int64_t ax, int64_t ay, int64_t bx, int64_t by) const {
    const int ha = Half(ax, ay), hb = Half(bx, by);
    if (ha != hb) return ha < hb;
    return I128(ax) * by - I128(ay) * bx > 0;
}

bool ArcSector::Contains(int64_t vx, int64_t vy) const {
    if (full_ || (vx == 0 && vy == 0)) return true;
    return !Before(tx_, ty_, vx, vy);
}

void DrawRoundArc(TCanvas& c, const RoundShape& shape, const ArcSector& sector) {
    TSurface* surf = c.Surface();
    const TRect clip = c.ClipRect();
    const TPen& pen = c.Pen;
    if (!surf || IsRectEmpty(clip) || shape.Empty() || pen.Style() == psClear || pen.Mode() == pmNop) return;
    const int width = std::max(1, pen.Width());
    const SolidPainter pixels(*surf, DrawPixel(pen.Color()), pen.Mode());
    ChangeBands bands;
    ChangeBands* const report = c.ReportsChanges() ? &bands : nullptr;
    const BandedPainter<SolidPainter> ink{pixels, report};
    const SectorForm form = ChooseForm(kSectorForms, SectorCase{sector.Full()});
    RoundShape outer = shape;

    if (width == 1 && IsDashedPen(pen)) {
        // Collect the ring clockwise, keep the sector's pixels, and plot them counterclockwise
        // from the start ray so the dash pattern runs along the arc.
        PenPlotter plot(c, report);
        if (!plot.Visible()) return;
        int64_t ya = shape.Top(), yb = shape.Bottom(), xa = INT64_MIN, xb = INT64_MAX;
        if (yb - ya > kFullWalkExtent || shape.Right() - shape.Left() > kFullWalkExtent) {
            ya = std::max<int64_t>(ya, clip.Top);
            yb = std::min<int64_t>(yb, clip.Bottom);
            xa = clip.Left;
            xb = clip.Right;
        }
        std::vector<TPoint> ring;
        ForEachRingPiece(shape, ya, yb, [&](int64_t y, const RowRange& p, bool asc) {
            const int64_t x0 = std::max(p.x0, xa), x1 = std::min(p.x1, xb);
            if (x0 >= x1) return;
            const int iy = static_cast<int>(y);
            if (asc) for (int64_t x = x0; x < x1; ++x) ring.push_back({static_cast<int>(x), iy});
            else for (int64_t x = x1 - 1; x >= x0; --x) ring.push_back({static_cast<int>(x), iy});
        });
        std::reverse(ring.begin(), ring.end());
        const int64_t cx2 = shape.CentreX2(), cy2 = shape.CentreY2();
        auto vecX = [&](const TPoint& p) { return 2 * int64_t(p.X) + 1 - cx2; };
        auto vecY = [&](const TPoint& p) { return cy2 - (2 * int64_t(p.Y) + 1); };
        std::vector<TPoint> arc;
        for (const TPoint& p : ring)
            if (sector.Contains(vecX(p), vecY(p))) arc.push_back(p);
        size_t start = 0;
        for (size_t i = 1; i < arc.size(); ++i)
            if (sector.Before(vecX(arc[i]), vecY(arc[i]), vecX(arc[start]), vecY(arc[start]))) start = i;
        for (size_t k = 0; k < arc.size(); ++k) {
            const TPoint& p = arc[(start + k) % arc.size()];
            plot.Plot(p.X, p.Y);
        }
    } else if (width == 1) {
        const int64_t y0 = std::max<int64_t>(shape.Top(), clip.Top), y1 = std::min<int64_t>(shape.Bottom(), clip.Bottom);
        if (y0 < y1) {
            RowWindow w(shape, y0);
            for (int64_t y = y0; y < y1; ++y, w.Next()) {
                const RingRow r = w.Ring();
                SectorSpan(ink, clip, shape, sector, form, y, r.left.x0, r.left.x1);
                SectorSpan(ink, clip, shape, sector, form, y, r.right.x0, r.right.x1);
            }
        }
    } else {
        RoundShape inner;
        if (pen.Style() == psInsideFrame) {
            inner = shape.Shrunk(width);
        } else {
            outer = shape.Grown(width / 2);
            inner = shape.Shrunk(1 + (width - 1) / 2);
        }
        // The ring's part in the sector and the two caps, as one span set so that the caps
        // and the ring share their pixels.
        SpanSet spans;
        const SpanCollector collect{spans};
        const int64_t y0 = std::max<int64_t>(outer.Top(), clip.Top), y1 = std::min<int64_t>(outer.Bottom(), clip.Bottom);
        for (int64_t y = y0; y < y1; ++y) {
            const RowRange o = outer.Row(y), i = inner.Row(y);
            if (i.Empty()) {
                SectorSpan(collect, clip, shape, sector, form, y, o.x0, o.x1);
            } else {
                SectorSpan(collect, clip, shape, sector, form, y, o.x0, i.x0);
                SectorSpan(collect, clip, shape, sector, form, y, i.x1, o.x1);
            }
        }
        if (!sector.Full()) {
            // The middle line of the border: half the pen inside the outer edge.
            const long double inset = pen.Style() == psInsideFrame ? width / 2.0L : 0.5L;
            for (const auto& [dx, dy] : {std::pair{sector.FromX(), sector.FromY()}, std::pair{sector.ToX(), sector.ToY()}})
                AddCap(spans, shape, inset, dx, dy, width, clip);
        }
        spans.ForEach([&](int32_t y, int32_t x0, int32_t x1) { ink.Span(y, x0, x1); });
    }
    if (report) c.Changed(bands.TakeRegion());
}

}  // namespace raster
