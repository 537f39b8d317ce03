// Solid fills, the linear and the pyramid gradients, and the shaded-strokes demonstration.
//
// The gradients are drawn as one-pixel strokes with the canvas's pen, so they honour the pen
// mode, the clip rectangle and the canvas's change notification like any other line. A
// gradient's strokes are drawn together row by row (StrokeBatch): walking a column stores into
// another cache line for every pixel, several times slower than filling rows.
#include <algorithm>
#include <vector>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include "toolkit/ZubCommon.h"
#include "toolkit/canvas/PixelRuns.h"

using ZubDetail::Divide;
using ZubDetail::GradientFraction;
using ZubDetail::SavedBrush;
using ZubDetail::SavedPen;
using ZubDetail::WrapAdd;
using ZubDetail::WrapMul;
using ZubDetail::WrapSub;
using raster::CopyRun;
using raster::FillRun;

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
#if defined(__SSE2__)
        // Two at a time, with the same operations as the plain loop, each correctly rounded
        // the same way: the quotient in double precision, rounded to a 32-bit real, each
        // channel's mix and its truncation. Below 2^21 steps every fraction is 0 or from 2^-21
        // to 1 (GradientMix's exact range) and GradientFraction's fast range holds.
        const int64_t last = int64_t{from} + count - 1;
        if (plain_ && denominator > 0 && denominator < (int32_t{1} << 21) && from >= 0 && last <= denominator) {
            const __m128d d = _mm_set1_pd(static_cast<double>(denominator));
            const __m128d fr = _mm_set1_pd(from_[0]), fg = _mm_set1_pd(from_[1]), fb = _mm_set1_pd(from_[2]);
            const __m128d dr = _mm_set1_pd(diff_[0]), dg = _mm_set1_pd(diff_[1]), db = _mm_set1_pd(diff_[2]);
            for (; k + 2 <= count; k += 2) {
                const __m128d n = _mm_cvtepi32_pd(_mm_setr_epi32(from + k, from + k + 1, 0, 0));
                const __m128d f = _mm_cvtps_pd(_mm_cvtpd_ps(_mm_div_pd(n, d)));
                const __m128i red = _mm_cvttpd_epi32(_mm_add_pd(_mm_mul_pd(dr, f), fr));
                const __m128i green = _mm_cvttpd_epi32(_mm_add_pd(_mm_mul_pd(dg, f), fg));
                const __m128i blue = _mm_cvttpd_epi32(_mm_add_pd(_mm_mul_pd(db, f), fb));
                const __m128i c = _mm_or_si128(red, _mm_or_si128(_mm_slli_epi32(green, 8), _mm_slli_epi32(blue, 16)));
                _mm_storel_epi64(reinterpret_cast<__m128i*>(colours + k), c);
            }
            made = k;
        }
#endif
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

// A row of pixels to be copied into many rows, kept twice, half a page apart. A load that
// follows a recent store to an address with the same low 12 bits waits for it, as if they
// were the same: copying a row from a source just under half a page or less behind its
// destination (as the rows of a surface come, one after another, 64 bytes a row closer to a
// fixed source) does that at every step. One of the two copies always lies at least half a
// page behind, and For picks it.
class RowSource {
public:
    explicit RowSource(size_t n) : data_(2 * n + kPage / 4) {
        // The second copy starts half a page (mod a page) after the first.
        second_ = n + (kPage / 2 + kPage - (n * 4) % kPage) % kPage / 4;
    }
    void Set(size_t i, uint32_t px) { data_[i] = data_[second_ + i] = px; }
    const uint32_t* For(const uint32_t* d) const {
        const uintptr_t distance = (reinterpret_cast<uintptr_t>(d) - reinterpret_cast<uintptr_t>(data_.data())) % kPage;
        return distance >= kPage / 2 ? data_.data() : data_.data() + second_;
    }

private:
    static constexpr size_t kPage = 4096;
    size_t second_ = 0;
    std::vector<uint32_t> data_;
};

// One-pixel strokes of a gradient, each in the pen colour of the moment it is added: first
// vertical strokes from (x, y0) to (x, y1), all over the same rows, then horizontal ones,
// each end point left out as Polyline leaves it out. Flush draws them row by row and then
// reports each visible stroke to the canvas in the order added, with the pen in that stroke's
// colour, exactly as drawing them one by one with Polyline would have left the pixels and
// reported the changes. Every pen mode is a per-pixel step d = (d & keep) ^ put: the vertical
// strokes that share a column fold into one step, applied to every row they cover, and each
// row's horizontal strokes follow in their order. A horizontal stroke with no vertical ones
// to fold onto is drawn and reported as soon as it is added.
//
// A pen that is not a solid one-pixel pen, or a canvas without a surface, draws each stroke
// through Polyline at once. Strokes outside the clip rectangle are not kept: they draw and
// report nothing.
class StrokeBatch {
public:
    StrokeBatch(TCanvas& canvas, int32_t y0, int32_t y1) : canvas_(canvas), y0_(y0), y1_(y1) {
        const TPen& pen = canvas.Pen;
        direct_ = pen.Width() > 1 || pen.Style() != psSolid || !canvas.Surface();
        if (direct_) return;
        clip_ = canvas.ClipRect();
        visible_ = !IsRectEmpty(clip_) && pen.Mode() != pmNop;
        int64_t top, bottom;
        Covered(y0, y1, top, bottom);
        columnTop_ = std::max<int64_t>(top, clip_.Top);
        columnBottom_ = std::min<int64_t>(bottom, clip_.Bottom);
    }
    StrokeBatch(const StrokeBatch&) = delete;
    StrokeBatch& operator=(const StrokeBatch&) = delete;

    // Room for this many strokes of each kind without growing, as far as they can be kept:
    // only visible strokes are, at most two on each column or row of the clip.
    void Reserve(size_t columns, size_t rows) {
        if (direct_) return;
        columns_.reserve(std::min(columns, 2 * static_cast<size_t>(std::max(0, clip_.Width())) + 1));
        rows_.reserve(std::min(rows, 2 * static_cast<size_t>(std::max(0, clip_.Height())) + 1));
    }

    // The vertical stroke from (x, y0) to (x, y1).
    void AddColumn(int32_t x) {
        if (direct_) return Stroke(canvas_, x, y0_, x, y1_);
        if (canvas_.Recorder()) [[unlikely]] Recorded(x, y0_, x, y1_);
        if (!rows_.empty()) Flush();  // columns fold under the rows, so they must come first
        if (visible_ && columnTop_ < columnBottom_ && x >= clip_.Left && x < clip_.Right)
            columns_.push_back(Entry{x, x + 1, 0, canvas_.Pen.Color()});
    }

    // The horizontal stroke from (x0, y) to (x1, y).
    void AddRow(int32_t x0, int32_t x1, int32_t y) {
        if (direct_) return Stroke(canvas_, x0, y, x1, y);
        if (canvas_.Recorder()) [[unlikely]] Recorded(x0, y, x1, y);
        int64_t left, right;
        Covered(x0, x1, left, right);
        left = std::max<int64_t>(left, clip_.Left);
        right = std::min<int64_t>(right, clip_.Right);
        if (!visible_ || left >= right || y < clip_.Top || y >= clip_.Bottom) return;
        const Entry e{static_cast<int32_t>(left), static_cast<int32_t>(right), y, canvas_.Pen.Color()};
        if (!columns_.empty()) return rows_.push_back(e);
        // Nothing to fold it onto: drawn and reported at once, as Polyline would.
        DrawRow(canvas_.Surface()->ScanLine(y), e, StepOf(canvas_.Pen.Mode(), e.colour));
        canvas_.Changed({e.x0, e.y, e.x1, e.y + 1});
    }

    void Flush() {
        if (columns_.empty() && rows_.empty()) return;
        // The pen colours set here only report the strokes' changes: not calls of the routine.
        const TCallsMuted quiet(canvas_.Recorder());
        const TPenMode mode = canvas_.Pen.Mode();
        TSurface& surface = *canvas_.Surface();

        // Per column of the clip: bits of the old pixel kept, and the bits XORed in.
        const int32_t left = clip_.Left;
        std::vector<uint32_t> keep, put;
        int32_t first = clip_.Right, last = clip_.Left;
        if (!columns_.empty()) {
            keep.assign(static_cast<size_t>(int64_t{clip_.Right} - left), ~0u);
            put.assign(keep.size(), 0);
            for (const Entry& e : columns_) {
                first = std::min(first, e.x0);
                last = std::max(last, e.x0);
            }
            if (mode == pmCopy) {
                // Each column's last stroke decides it.
                for (const Entry& e : columns_) {
                    const size_t i = static_cast<size_t>(int64_t{e.x0} - left);
                    put[i] = PixelOf(e.colour >= 0 ? e.colour : ColorToRGB(e.colour));
                    keep[i] = 0;
                }
            } else {
                for (const Entry& e : columns_) {
                    const Step op = StepOf(mode, e.colour);
                    const size_t i = static_cast<size_t>(int64_t{e.x0} - left);
                    put[i] = (put[i] & op.keep) ^ op.put;
                    keep[i] &= op.keep;
                }
            }
        }
        const size_t from = static_cast<size_t>(int64_t{first} - left);
        const size_t count = first <= last ? static_cast<size_t>(int64_t{last} - first + 1) : 0;
        const uint32_t* k = keep.data() + (count ? from : 0);
        const uint32_t* p = put.data() + (count ? from : 0);
        bool copies = true;
        for (size_t i = 0; i < count; ++i) copies = copies && k[i] == 0;

        // The horizontal strokes by row, each row's in the order added.
        // Kept strokes lie on rows of the clip, so a count per row sorts them, stably.
        std::vector<const Entry*> byRow(rows_.size());
        auto above = [](const Entry& a, const Entry& b) { return a.y < b.y; };
        if (std::is_sorted(rows_.begin(), rows_.end(), above)) {
            for (size_t i = 0; i < rows_.size(); ++i) byRow[i] = &rows_[i];
        } else {
            std::vector<uint32_t> start(static_cast<size_t>(clip_.Height()) + 1, 0);
            for (const Entry& e : rows_) ++start[static_cast<size_t>(e.y - clip_.Top) + 1];
            for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
            for (const Entry& e : rows_) byRow[start[static_cast<size_t>(e.y - clip_.Top)]++] = &e;
        }

        int64_t y = count ? columnTop_ : INT64_MAX;
        int64_t end = count ? columnBottom_ : INT64_MIN;
        if (!byRow.empty()) {
            y = std::min<int64_t>(y, byRow.front()->y);
            end = std::max<int64_t>(end, int64_t{byRow.back()->y} + 1);
        }
        size_t next = 0;
        for (; y < end; ++y) {
            uint32_t* row = surface.ScanLine(static_cast<int>(y));
            const bool columns = count && y >= columnTop_ && y < columnBottom_;
            size_t stop = next;
            while (stop < byRow.size() && byRow[stop]->y == y) ++stop;
            // A copied row with one horizontal stroke over the columns: each pixel written once.
            if (columns && copies && stop == next + 1 && byRow[next]->x0 >= first && byRow[next]->x1 <= int64_t{last} + 1) {
                const Entry& e = *byRow[next++];
                const size_t a = static_cast<size_t>(e.x0 - first), b = static_cast<size_t>(e.x1 - first);
                CopyRun(row + first, p, a, raster::TRowSource::Repeated);
                FillRun(row + e.x0, b - a, StepOf(mode, e.colour).put);
                CopyRun(row + e.x1, p + b, count - b, raster::TRowSource::Repeated);
                continue;
            }
            if (columns) {
                uint32_t* d = row + first;
                if (copies) {
                    CopyRun(d, p, count, raster::TRowSource::Repeated);
                } else {
                    for (size_t i = 0; i < count; ++i) d[i] = (d[i] & k[i]) ^ p[i];
                }
            }
            for (; next < stop; ++next) DrawRow(row, *byRow[next], StepOf(mode, byRow[next]->colour));
        }

        // The reports, when anything listens: with nothing listening they change nothing.
        if (canvas_.OnChange) {
            const TColor current = canvas_.Pen.Color();
            const int32_t top = static_cast<int32_t>(columnTop_), bottom = static_cast<int32_t>(columnBottom_);
            for (const Entry& e : columns_) {
                canvas_.Pen.SetColor(e.colour);
                canvas_.Changed({e.x0, top, e.x1, bottom});
            }
            for (const Entry& e : rows_) {
                canvas_.Pen.SetColor(e.colour);
                canvas_.Changed({e.x0, e.y, e.x1, e.y + 1});
            }
            canvas_.Pen.SetColor(current);
        }
        columns_.clear();
        rows_.clear();
    }

private:
    // The record of canvas calls shows a batched stroke as the Polyline it stands for.
    void Recorded(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        const TPoint points[2] = {{x0, y0}, {x1, y1}};
        canvas_.Recorder()->Call(canvas_, "Polyline", TCallPoints{points, 2});
    }

    // A stroke's visible pixels: columns [x0, x1) of row y (a vertical stroke's rows are the
    // batch's).
    struct Entry {
        int32_t x0, x1, y;
        TColor colour;
    };
    struct Step {
        uint32_t keep, put;
    };

    // One horizontal stroke's pixels of `row`.
    static void DrawRow(uint32_t* row, const Entry& e, Step op) {
        if (op.keep == 0) FillRun(row + e.x0, e.x1 - e.x0, op.put);
        else for (int32_t x = e.x0; x < e.x1; ++x) row[x] = (row[x] & op.keep) ^ op.put;
    }

    static Step StepOf(TPenMode mode, TColor colour) {
        const uint32_t px = PixelOf(colour >= 0 ? colour : ColorToRGB(colour));
        switch (mode) {
            case pmCopy: return {0, px};
            case pmXor: return {~0u, px & 0x00FFFFFFu};
            case pmNot: return {~0u, 0x00FFFFFFu};
            default: return {~0u, 0};
        }
    }

    // The coordinates [lo, hi) a stroke covers from a on towards b, b itself left out.
    static void Covered(int32_t a, int32_t b, int64_t& lo, int64_t& hi) {
        lo = a <= b ? int64_t{a} : int64_t{b} + 1;
        hi = a <= b ? int64_t{b} : int64_t{a} + 1;
    }

    TCanvas& canvas_;
    int32_t y0_, y1_;
    bool direct_ = true;
    bool visible_ = false;
    TRect clip_{};
    int64_t columnTop_ = 0, columnBottom_ = 0;
    std::vector<Entry> columns_, rows_;
};

// A gradient in copy mode between plain colours, drawn straight into the surface: only the
// strokes' visible part, their colours worked out together, with the reports StrokeBatch
// makes in the same order (each horizontal stroke's as it is drawn, the vertical strokes'
// after all of them). False, having done nothing, where it does not apply: a recorder, no
// surface, another pen mode, more steps than GradientMix::Colours takes two at a time, or
// coordinates that wrap past the 32-bit limits.
bool PlainGradient(TCanvas& canvas, const TRect& rect, const GradientMix& mix, int32_t w, int32_t h, bool horizontal) {
    const int32_t steps = horizontal ? w : h;
    if (canvas.Recorder() || !canvas.Surface() || canvas.Pen.Mode() != pmCopy || !mix.Plain() ||
        steps >= (int32_t{1} << 21) || rect.Right <= rect.Left || rect.Bottom <= rect.Top)
        return false;
    TSurface& surface = *canvas.Surface();
    const TRect clip = canvas.ClipRect();
    const int32_t left = std::max(rect.Left, clip.Left), right = std::min(rect.Right, clip.Right);
    const int32_t top = std::max(rect.Top, clip.Top), bottom = std::min(rect.Bottom, clip.Bottom);
    if (left >= right || top >= bottom) return true;  // nothing visible: nothing drawn or reported
    const int32_t first = horizontal ? left - rect.Left : top - rect.Top;
    const int32_t count = horizontal ? right - left : bottom - top;
    if (horizontal) {
        std::vector<TColor> colours(static_cast<size_t>(count));
        int32_t made = 0;
        mix.Colours(first, count, steps, colours.data(), made);
        // Every row gets the same pixels: one row of them, copied down.
        RowSource source(static_cast<size_t>(count));
        for (size_t i = 0; i < colours.size(); ++i) source.Set(i, PixelOf(colours[i]));
        for (int32_t y = top; y < bottom; ++y) {
            uint32_t* d = surface.ScanLine(y) + left;
            CopyRun(d, source.For(d), count, raster::TRowSource::Repeated);
        }
        if (canvas.OnChange) {
            for (int32_t i = 0; i < count; ++i) {
                canvas.Pen.SetColor(colours[static_cast<size_t>(i)]);
                canvas.Changed({left + i, top, left + i + 1, bottom});
            }
        }
    } else {
        // Each row's colour is worked out on its own, just before its row is stored: its
        // division overlaps the stores of the row before, and the rows cost what filling them
        // costs. (Plain colours below 2^21 steps: the mix cannot fail.)
        const int n = right - left;
        for (int32_t i = 0; i < count; ++i) {
            const int32_t y = top + i;
            const TColor colour = mix(GradientFraction(first + i, steps));
            FillRun(surface.ScanLine(y) + left, n, PixelOf(colour));
            if (canvas.OnChange) {
                canvas.Pen.SetColor(colour);
                canvas.Changed({left, y, right, y + 1});
            }
        }
    }
    return true;
}

// PyramidFill's strokes in copy mode between plain colours, drawn straight into the rows. The
// last stroke over a pixel decides it: a column x of [Left, Right] ends in the colour of side
// step min(x - Left, Right - x), and each row y of [Top, Bottom] has one band, step j =
// min(y - Top, Bottom - y), over [Left + inset j, Right - inset j) (the two bands of the
// middle row of an even height are the same). The reports are StrokeBatch's, in its order:
// the visible columns, then the visible bands. False, having done nothing, where it does not
// apply: as PlainGradient, a rectangle under 2 pixels wide or high or so large that an inset's
// product wraps, or no visible column.
bool PlainPyramid(TCanvas& canvas, const TRect& rect, const GradientMix& mix, int32_t w, int32_t h) {
    const int32_t hw = w / 2, hh = h / 2;
    // With hw * hh below 2^31 no inset's product wraps: each inset lies in [0, hw].
    if (canvas.Recorder() || !canvas.Surface() || canvas.Pen.Mode() != pmCopy || !mix.Plain() || hw < 1 || hh < 1 ||
        hw >= (int32_t{1} << 21) || hh >= (int32_t{1} << 21) || int64_t{hw} * hh >= (int64_t{1} << 31) ||
        rect.Right <= rect.Left || rect.Bottom <= rect.Top)
        return false;
    TSurface& surface = *canvas.Surface();
    const TRect clip = canvas.ClipRect();
    const int64_t left = rect.Left, right = rect.Right, top = rect.Top, bottom = rect.Bottom;
    // The visible columns [cl, cr) of [Left, Right], their strokes' rows [ct, cb) of [Top, Bottom),
    // and the rows [ct, rb) of [Top, Bottom].
    const int64_t cl = std::max<int64_t>(left, clip.Left), cr = std::min<int64_t>(right + 1, clip.Right);
    const int64_t ct = std::max<int64_t>(top, clip.Top), cb = std::min<int64_t>(bottom, clip.Bottom);
    const int64_t rb = std::min<int64_t>(bottom + 1, clip.Bottom);
    if (cl >= cr || ct >= cb) return false;

    std::vector<TColor> sides(static_cast<size_t>(hw) + 1), bands(static_cast<size_t>(hh) + 1);
    int32_t made = 0;
    mix.Colours(0, hw + 1, hw, sides.data(), made);
    mix.Colours(0, hh + 1, hh, bands.data(), made);
    std::vector<int32_t> insets(bands.size());
    for (int32_t j = 0; j <= hh; ++j) insets[static_cast<size_t>(j)] = RoundOff(Divide(WrapMul(j, hw), hh));

    const size_t n = static_cast<size_t>(cr - cl);
    RowSource columns(n);
    for (int64_t x = cl; x < cr; ++x) {
        const TColor side = sides[static_cast<size_t>(std::min(x - left, right - x))];
        columns.Set(static_cast<size_t>(x - cl), PixelOf(side));
    }
    for (int64_t y = ct; y < rb; ++y) {
        const int64_t j = std::min(y - top, bottom - y);
        const int64_t inset = insets[static_cast<size_t>(j)];
        const int64_t a = std::clamp(left + inset, cl, cr), b = std::clamp(right - inset, cl, cr);
        uint32_t* row = surface.ScanLine(static_cast<int>(y)) + cl;
        const uint32_t band = PixelOf(bands[static_cast<size_t>(j)]);
        if (y == bottom) {  // below the columns: the band alone
            FillRun(row + (a - cl), static_cast<int>(b - a), band);
            continue;
        }
        const uint32_t* source = columns.For(row);
        CopyRun(row, source, static_cast<int>(a - cl), raster::TRowSource::Repeated);
        FillRun(row + (a - cl), static_cast<int>(b - a), band);
        CopyRun(row + (b - cl), source + (b - cl), static_cast<int>(cr - b), raster::TRowSource::Repeated);
    }

    if (canvas.OnChange) {
        auto report = [&](int64_t x0, int64_t y0, int64_t x1, int64_t y1, TColor colour) {
            canvas.Pen.SetColor(colour);
            canvas.Changed({static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x1),
                            static_cast<int32_t>(y1)});
        };
        auto column = [&](int64_t x, TColor colour) {
            if (x >= cl && x < cr) report(x, ct, x + 1, cb, colour);
        };
        for (int32_t i = 0; i <= hw; ++i) {
            column(left + i, sides[static_cast<size_t>(i)]);
            column(right - i, sides[static_cast<size_t>(i)]);
        }
        if (2 * hw != w) column(left + hw + 1, sides[static_cast<size_t>(hw)]);
        auto band = [&](int64_t y, int64_t inset, TColor colour) {
            const int64_t x0 = std::max<int64_t>(left + inset, clip.Left);
            const int64_t x1 = std::min<int64_t>(right - inset, clip.Right);
            if (y >= clip.Top && y < clip.Bottom && x0 < x1) report(x0, y, x1, y + 1, colour);
        };
        for (int32_t j = 0; j <= hh; ++j) {
            band(top + j, insets[static_cast<size_t>(j)], bands[static_cast<size_t>(j)]);
            band(bottom - j, insets[static_cast<size_t>(j)], bands[static_cast<size_t>(j)]);
        }
    }
    return true;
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
    if (PlainGradient(canvas, rect, mix, w, h, horizontal)) return;
    StrokeBatch strokes(canvas, rect.Top, rect.Bottom);
    if (horizontal) strokes.Reserve(static_cast<size_t>(w), 0);
    else strokes.Reserve(0, static_cast<size_t>(h));
    try {
        if (horizontal) {
            // Vertical strokes, left to right; the last one stops a step short of toColour.
            ForEachColour(mix, w - 1, w, [&](int32_t i, TColor colour) {
                canvas.Pen.SetColor(colour);
                strokes.AddColumn(WrapAdd(rect.Left, i));
            });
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
    if (PlainPyramid(canvas, rect, mix, w, h)) return;
    StrokeBatch strokes(canvas, rect.Top, rect.Bottom);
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
