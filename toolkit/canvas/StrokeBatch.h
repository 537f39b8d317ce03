// One-pixel strokes drawn together: the canvas operation the gradients are drawn with.
//
// Each stroke is in the pen colour of the moment it is added: first vertical strokes from
// (x, y0) to (x, y1), all over the same rows, then horizontal ones, each end point left out as
// Polyline leaves it out. Flush draws them row by row and then reports each visible stroke to
// the canvas in the order added, with the pen in that stroke's colour, exactly as drawing them
// one by one with Polyline would have left the pixels and reported the changes (walking a
// column stores into another cache line for every pixel, several times slower than filling
// rows). Every pen mode is a per-pixel step d = (d & keep) ^ put: the vertical strokes that
// share a column fold into one step, applied to every row they cover, and each row's
// horizontal strokes follow in their order. A horizontal stroke with no vertical ones to fold
// onto is drawn and reported as soon as it is added.
//
// Its forms (StrokeBatch.cpp): rows drawn as their colours come (a copy-mode pen and no
// record of calls, see AddRows), the batch, and the plain form, each stroke through Polyline
// at once, which a pen that is not a solid one-pixel pen or a canvas without a surface takes
// too. Strokes outside the clip rectangle are not kept: they draw and report nothing.
#pragma once
#include <cstdint>
#include <vector>
#include "toolkit/canvas/Canvas.h"
#include "toolkit/canvas/PixelRuns.h"
#include "toolkit/canvas/Surface.h"

class TStrokeBatch {
public:
    TStrokeBatch(TCanvas& canvas, int32_t y0, int32_t y1);
    TStrokeBatch(const TStrokeBatch&) = delete;
    TStrokeBatch& operator=(const TStrokeBatch&) = delete;

    // Room for this many strokes of each kind without growing, as far as they can be kept:
    // only visible strokes are, at most two on each column or row of the clip.
    void Reserve(size_t columns, size_t rows);

    // The vertical stroke from (x, y0) to (x, y1).
    void AddColumn(int32_t x) {
        // In line: a gradient adds a column for every pixel of its width.
        if (direct_ || !rows_.empty() || canvas_.Recorder()) [[unlikely]] return AddColumnSlowly(x);
        if (visible_ && columnTop_ < columnBottom_ && x >= clip_.Left && x < clip_.Right)
            columns_.push_back(Entry{x, x + 1, 0, canvas_.Pen.Color()});
    }

    // The horizontal stroke from (x0, y) to (x1, y).
    void AddRow(int32_t x0, int32_t x1, int32_t y);

    // The horizontal strokes from (x0, top + i) to (x1, top + i) for i in [0, count), stroke i
    // in the pen colour colourOf(i) (plain colours only), as setting the pen and AddRow for
    // each would add them. With nothing batched before them and a copy-mode pen, each row is
    // stored and reported as soon as its colour is known: the colour is worked out just
    // before its row is stored, so its division overlaps the stores of the row before and the
    // rows cost what filling them costs. If colourOf throws, the strokes before it stay.
    template <class ColourOf>
    void AddRows(int32_t x0, int32_t x1, int32_t top, int32_t count, ColourOf colourOf);

    void Flush();

private:
    void AddColumnSlowly(int32_t x);
    // The record of canvas calls shows a batched stroke as the Polyline it stands for.
    void Recorded(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

    // A stroke's visible pixels: columns [x0, x1) of row y (a vertical stroke's rows are the
    // batch's).
    struct Entry {
        int32_t x0, x1, y;
        TColor colour;
    };
    struct Step {
        uint32_t keep, put;
    };
    static void DrawRow(uint32_t* row, const Entry& e, Step op);
    static Step StepOf(TPenMode mode, TColor colour);
    // The coordinates [lo, hi) a stroke covers from a on towards b, b itself left out.
    static void Covered(int32_t a, int32_t b, int64_t& lo, int64_t& hi) {
        lo = a <= b ? int64_t{a} : int64_t{b} + 1;
        hi = a <= b ? int64_t{b} : int64_t{a} + 1;
    }

    TCanvas& canvas_;
    int32_t y0_, y1_;
    bool direct_ = true;     // the plain form: each stroke through Polyline
    bool rowsNow_ = false;   // AddRows may store rows as their colours come
    bool visible_ = false;
    TRect clip_{};
    int64_t columnTop_ = 0, columnBottom_ = 0;
    std::vector<Entry> columns_, rows_;
};

// Fast forms of a gradient's strokes, known all at once: each draws and reports its strokes
// exactly as Polyline would one by one, where the forms table of StrokeBatch.cpp gives them
// (a solid one-pixel pen in copy mode, a surface, no record of calls); elsewhere it returns
// false, having done nothing, and the caller adds the strokes to a TStrokeBatch.

// The vertical strokes from (rect.Left + i, rect.Top) to (rect.Left + i, rect.Bottom), i in
// [0, rect's width), stroke i in colour i of the plain colours colours(from, n, out) puts in
// out[0 .. n) for i = from .. from + n - 1 (asked for the visible strokes only).
template <class Colours>
bool StrokeColumns(TCanvas& canvas, const TRect& rect, Colours colours);

// A pyramid's strokes, in the order they are added: for i = 0 .. hw the columns Left + i and
// Right - i from Top to Bottom in colour sides[i], then (for an odd width) the column Left + hw
// + 1 in sides[hw]; then for j = 0 .. hh the rows Top + j and Bottom - j from Left + insets[j]
// to Right - insets[j] in colour bands[j]; hw and hh are half the width and height. Plain
// colours; 1 <= hw, hh < 2^21, and hw * hh < 2^31.
bool StrokeConcentric(TCanvas& canvas, const TRect& rect, const TColor* sides, const TColor* bands,
                      const int32_t* insets);

namespace stroke_detail {
// Whether the fast forms apply, and the visible columns [first, first + count) of rect's.
bool ColumnsVisible(TCanvas& canvas, const TRect& rect, int32_t& first, int32_t& count, bool& applies);
// Draws and reports them, colours[i] being column first + i's.
void DrawColumns(TCanvas& canvas, const TRect& rect, int32_t first, const std::vector<TColor>& colours);
}  // namespace stroke_detail

template <class Colours>
bool StrokeColumns(TCanvas& canvas, const TRect& rect, Colours colours) {
    int32_t first = 0, count = 0;
    bool applies = false;
    if (!stroke_detail::ColumnsVisible(canvas, rect, first, count, applies)) return applies;
    std::vector<TColor> visible(static_cast<size_t>(count));
    colours(first, count, visible.data());
    stroke_detail::DrawColumns(canvas, rect, first, visible);
    return true;
}

template <class ColourOf>
void TStrokeBatch::AddRows(int32_t x0, int32_t x1, int32_t top, int32_t count, ColourOf colourOf) {
    if (!rowsNow_ || !columns_.empty() || !rows_.empty() || canvas_.Recorder()) {
        for (int32_t i = 0; i < count; ++i) {
            canvas_.Pen.SetColor(colourOf(i));
            AddRow(x0, x1, top + i);
        }
        return;
    }
    int64_t left, right;
    Covered(x0, x1, left, right);
    left = std::max<int64_t>(left, clip_.Left);
    right = std::min<int64_t>(right, clip_.Right);
    // The rows of the clip, and the colours of the rows above them (which draw nothing, but
    // whose colours are the pen's in turn, and may fail).
    const int64_t first = std::clamp<int64_t>(int64_t{clip_.Top} - top, 0, count);
    const int64_t last = std::clamp<int64_t>(int64_t{clip_.Bottom} - top, first, count);
    TColor colour = canvas_.Pen.Color();
    for (int64_t i = 0; i < first; ++i) colour = colourOf(static_cast<int32_t>(i));
    if (visible_ && left < right) {
        TSurface& surface = *canvas_.Surface();
        const int n = static_cast<int>(right - left);
        for (int64_t i = first; i < last; ++i) {
            colour = colourOf(static_cast<int32_t>(i));
            const int32_t y = static_cast<int32_t>(top + i);
            raster::FillRun(surface.ScanLine(y) + left, n, PixelOf(colour));
            if (canvas_.OnChange) {
                canvas_.Pen.SetColor(colour);
                canvas_.Changed({static_cast<int32_t>(left), y, static_cast<int32_t>(right), y + 1});
            }
        }
    } else {
        for (int64_t i = first; i < last; ++i) colour = colourOf(static_cast<int32_t>(i));
    }
    for (int64_t i = last; i < count; ++i) colour = colourOf(static_cast<int32_t>(i));
    canvas_.Pen.SetColor(colour);
}
