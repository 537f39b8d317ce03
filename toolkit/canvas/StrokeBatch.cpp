#include "toolkit/canvas/StrokeBatch.h"
#include <algorithm>
#include "toolkit/canvas/CanvasRecorder.h"
#include "toolkit/canvas/internal/FormTable.h"

namespace {

// One two-point stroke with the canvas's pen.
void Stroke(TCanvas& canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const TPoint points[2] = {{x0, y0}, {x1, y1}};
    canvas.Polyline(points, 1);
}

// A row of pixels to be copied into many rows, kept twice, half a page apart. A load that
// follows a recent store to an address with the same low 12 bits waits for it, as if they
// were the same: copying a row from a source just under half a page or less behind its
// destination (as the rows of a surface come, one after another, 64 bytes a row closer to a
// fixed source) does that at every step. One of the two copies always lies at least half a
// page behind, and For picks it.
class RowSource {
public:
    explicit RowSource(size_t n) : data_(2 * n + kPage / 4 + kLine / 4) {
        // Both copies start on a cache line, as the rows of a surface do: 256-bit loads that
        // straddle lines slow the copies (one row down 348 rows of 1008 pixels, 256-bit
        // stores: 1.20-1.32 x memset from a source on a line, 1.41-1.55 from one 16 bytes
        // off it; the along-x gradient 1.55-1.56 -> 1.43-1.52, the C library's copy of the
        // baseline forms unchanged).
        first_ = (kLine - reinterpret_cast<uintptr_t>(data_.data()) % kLine) % kLine / 4;
        // The second copy starts half a page (mod a page) after the first.
        second_ = first_ + n + (kPage / 2 + kPage - (n * 4) % kPage) % kPage / 4;
    }
    void Set(size_t i, uint32_t px) { data_[first_ + i] = data_[second_ + i] = px; }
    const uint32_t* For(const uint32_t* d) const {
        const uint32_t* first = data_.data() + first_;
        const uintptr_t distance = (reinterpret_cast<uintptr_t>(d) - reinterpret_cast<uintptr_t>(first)) % kPage;
        return distance >= kPage / 2 ? first : data_.data() + second_;
    }

private:
    static constexpr size_t kPage = 4096, kLine = 64;
    size_t first_ = 0, second_ = 0;
    std::vector<uint32_t> data_;
};

// The forms of a batch (see StrokeBatch.h), fastest first.
enum class BatchForm { RowsNow, Batch, Plain };
struct BatchCase {
    bool thinSolid;  // a solid one-pixel pen
    bool surface;
    bool copy;       // copy mode
};
constexpr raster::TCaseForm<BatchCase, BatchForm> kBatchForms[] = {
    {"rows-now", TCanvasForms::Baseline, [](const BatchCase& c) { return c.thinSolid && c.surface && c.copy; },
     BatchForm::RowsNow},
    {"batch", TCanvasForms::Baseline, [](const BatchCase& c) { return c.thinSolid && c.surface; }, BatchForm::Batch},
    {"plain", TCanvasForms::Plain, [](const BatchCase&) { return true; }, BatchForm::Plain},
};
static_assert(raster::PlainFormLast(kBatchForms));

}  // namespace

TStrokeBatch::TStrokeBatch(TCanvas& canvas, int32_t y0, int32_t y1) : canvas_(canvas), y0_(y0), y1_(y1) {
    const TPen& pen = canvas.Pen;
    const BatchCase call{pen.Width() <= 1 && pen.Style() == psSolid, canvas.Surface() != nullptr, pen.Mode() == pmCopy};
    const BatchForm form = raster::ChooseForm(kBatchForms, call);
    direct_ = form == BatchForm::Plain;
    rowsNow_ = form == BatchForm::RowsNow;
    if (direct_) return;
    clip_ = canvas.ClipRect();
    visible_ = !IsRectEmpty(clip_) && pen.Mode() != pmNop;
    int64_t top, bottom;
    Covered(y0, y1, top, bottom);
    columnTop_ = std::max<int64_t>(top, clip_.Top);
    columnBottom_ = std::min<int64_t>(bottom, clip_.Bottom);
}

void TStrokeBatch::Reserve(size_t columns, size_t rows) {
    if (direct_) return;
    columns_.reserve(std::min(columns, 2 * static_cast<size_t>(std::max(0, clip_.Width())) + 1));
    rows_.reserve(std::min(rows, 2 * static_cast<size_t>(std::max(0, clip_.Height())) + 1));
}

void TStrokeBatch::AddColumnSlowly(int32_t x) {
    if (direct_) return Stroke(canvas_, x, y0_, x, y1_);
    if (canvas_.Recorder()) [[unlikely]] Recorded(x, y0_, x, y1_);
    if (!rows_.empty()) Flush();  // columns fold under the rows, so they must come first
    if (visible_ && columnTop_ < columnBottom_ && x >= clip_.Left && x < clip_.Right)
        columns_.push_back(Entry{x, x + 1, 0, canvas_.Pen.Color()});
}

void TStrokeBatch::AddRow(int32_t x0, int32_t x1, int32_t y) {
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

void TStrokeBatch::Flush() {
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
        if (mode == pmCopy) {
            // Each column's last stroke decides it.
            for (const Entry& e : columns_) {
                first = std::min(first, e.x0);
                last = std::max(last, e.x0);
                const size_t i = static_cast<size_t>(int64_t{e.x0} - left);
                put[i] = PixelOf(e.colour >= 0 ? e.colour : ColorToRGB(e.colour));
                keep[i] = 0;
            }
        } else {
            for (const Entry& e : columns_) {
                first = std::min(first, e.x0);
                last = std::max(last, e.x0);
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
    uint32_t kept = 0;
    for (size_t i = 0; i < count; ++i) kept |= k[i];
    const bool copies = kept == 0;
    // Copied columns are copied from a row source, away from the rows they are copied to.
    RowSource source(copies ? count : 0);
    if (copies)
        for (size_t i = 0; i < count; ++i) source.Set(i, p[i]);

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
            const int a = e.x0 - first, b = e.x1 - first;
            const uint32_t* s = source.For(row + first);
            raster::CopyRun(row + first, s, a, raster::TRowSource::Repeated);
            raster::FillRun(row + e.x0, b - a, StepOf(mode, e.colour).put);
            raster::CopyRun(row + e.x1, s + b, static_cast<int>(count) - b, raster::TRowSource::Repeated);
            continue;
        }
        if (columns) {
            uint32_t* d = row + first;
            if (copies) {
                raster::CopyRun(d, source.For(d), static_cast<int>(count), raster::TRowSource::Repeated);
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

void TStrokeBatch::Recorded(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const TPoint points[2] = {{x0, y0}, {x1, y1}};
    canvas_.Recorder()->Call(canvas_, "Polyline", TCallPoints{points, 2});
}

// One horizontal stroke's pixels of `row`.
void TStrokeBatch::DrawRow(uint32_t* row, const Entry& e, Step op) {
    if (op.keep == 0) raster::FillRun(row + e.x0, e.x1 - e.x0, op.put);
    else for (int32_t x = e.x0; x < e.x1; ++x) row[x] = (row[x] & op.keep) ^ op.put;
}

TStrokeBatch::Step TStrokeBatch::StepOf(TPenMode mode, TColor colour) {
    const uint32_t px = PixelOf(colour >= 0 ? colour : ColorToRGB(colour));
    switch (mode) {
        case pmCopy: return {0, px};
        case pmXor: return {~0u, px & 0x00FFFFFFu};
        case pmNot: return {~0u, 0x00FFFFFFu};
        default: return {~0u, 0};
    }
}


namespace {

// Whether the fast forms of a gradient's strokes apply (see StrokeBatch.h).
bool StrokesAtOnce(const TCanvas& canvas) {
    const TPen& pen = canvas.Pen;
    const BatchCase call{pen.Width() <= 1 && pen.Style() == psSolid, canvas.Surface() != nullptr, pen.Mode() == pmCopy};
    return raster::ChooseForm(kBatchForms, call) == BatchForm::RowsNow && !canvas.Recorder();
}

}  // namespace

bool stroke_detail::ColumnsVisible(TCanvas& canvas, const TRect& rect, int32_t& first, int32_t& count, bool& applies) {
    applies = StrokesAtOnce(canvas) && rect.Right > rect.Left && rect.Bottom > rect.Top;
    if (!applies) return false;
    const TRect clip = canvas.ClipRect();
    const int32_t left = std::max(rect.Left, clip.Left), right = std::min(rect.Right, clip.Right);
    const int32_t top = std::max(rect.Top, clip.Top), bottom = std::min(rect.Bottom, clip.Bottom);
    if (left >= right || top >= bottom) return false;  // nothing visible: nothing drawn or reported
    first = left - rect.Left;
    count = right - left;
    return true;
}

void stroke_detail::DrawColumns(TCanvas& canvas, const TRect& rect, int32_t first, const std::vector<TColor>& colours) {
    TSurface& surface = *canvas.Surface();
    const TRect clip = canvas.ClipRect();
    const int32_t left = rect.Left + first, count = static_cast<int32_t>(colours.size());
    const int32_t top = std::max(rect.Top, clip.Top), bottom = std::min(rect.Bottom, clip.Bottom);
    // Every row gets the same pixels: one row of them, copied down.
    RowSource source(colours.size());
    for (size_t i = 0; i < colours.size(); ++i) source.Set(i, PixelOf(colours[i]));
    for (int32_t y = top; y < bottom; ++y) {
        uint32_t* d = surface.ScanLine(y) + left;
        raster::CopyRun(d, source.For(d), count, raster::TRowSource::Repeated);
    }
    if (canvas.OnChange) {
        for (int32_t i = 0; i < count; ++i) {
            canvas.Pen.SetColor(colours[static_cast<size_t>(i)]);
            canvas.Changed({left + i, top, left + i + 1, bottom});
        }
    }
}

// The last stroke over a pixel decides it: a column x of [Left, Right] ends in the colour of
// side step min(x - Left, Right - x), and each row y of [Top, Bottom] has one band, step j =
// min(y - Top, Bottom - y), over [Left + inset j, Right - inset j) (the two bands of the
// middle row of an even height are the same). The reports are the strokes', in their order:
// the visible columns, then the visible bands.
bool StrokeConcentric(TCanvas& canvas, const TRect& rect, const TColor* sides, const TColor* bands,
                      const int32_t* insets) {
    if (!StrokesAtOnce(canvas) || rect.Right <= rect.Left || rect.Bottom <= rect.Top) return false;
    const int32_t w = rect.Right - rect.Left, h = rect.Bottom - rect.Top, hw = w / 2, hh = h / 2;
    TSurface& surface = *canvas.Surface();
    const TRect clip = canvas.ClipRect();
    const int64_t left = rect.Left, right = rect.Right, top = rect.Top, bottom = rect.Bottom;
    // The visible columns [cl, cr) of [Left, Right], their strokes' rows [ct, cb) of [Top, Bottom),
    // and the rows [ct, rb) of [Top, Bottom].
    const int64_t cl = std::max<int64_t>(left, clip.Left), cr = std::min<int64_t>(right + 1, clip.Right);
    const int64_t ct = std::max<int64_t>(top, clip.Top), cb = std::min<int64_t>(bottom, clip.Bottom);
    const int64_t rb = std::min<int64_t>(bottom + 1, clip.Bottom);
    if (cl >= cr || ct >= cb) return false;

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
            raster::FillRun(row + (a - cl), static_cast<int>(b - a), band);
            continue;
        }
        const uint32_t* source = columns.For(row);
        raster::CopyRun(row, source, static_cast<int>(a - cl), raster::TRowSource::Repeated);
        raster::FillRun(row + (a - cl), static_cast<int>(b - a), band);
        raster::CopyRun(row + (b - cl), source + (b - cl), static_cast<int>(cr - b), raster::TRowSource::Repeated);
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
