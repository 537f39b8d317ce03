// Pen stroking shared by lines and outlines (internal to the canvas).
#pragma once
#include <cstdint>
#include "toolkit/canvas/Canvas.h"
#include "toolkit/canvas/PenStyles.h"
#include "toolkit/canvas/VectorForms.h"
#include "toolkit/canvas/internal/ChangeBands.h"
#include "toolkit/canvas/internal/SpanSet.h"

namespace raster {

// The forms a one-pixel pen's segment is walked in (see kSegmentForms in Stroke.cpp, which says
// when each applies): Plain is the definition, every pixel through its pattern position's
// d = (d & keep) ^ put; the others give the same pixels faster for the pens they are for.
enum class SegmentForm : uint8_t {
    PatternRowRuns,  // copy-mode pattern with painted gaps, shallow: row runs from a laid-out row
    KeptGapRowRuns,  // copy-mode pattern with gaps left alone, shallow: masked stores of the pen
    KeptGapPieces,   // the same for the dotted pen without masked stores: its 3-pixel pieces
    ChangingOnly,    // a pattern some of whose positions change nothing: only the others visited
    PatternPeriods,  // steep, every position a store or an XOR: whole periods unrolled
    PatternWalk,     // any other pattern: pixel by pixel, or row run by row run when shallow
    Nothing,         // no position changes anything
    CopyRowRuns,     // a solid pen in copy mode, shallow: row runs as fills
    CopyWalk,        // a solid pen in copy mode, steep
    XorRowRuns,      // a solid pen in another mode (an XOR), shallow: row runs, loaded and XORed
    XorWalk,         // a solid pen in another mode
    Plain,
};

// Plots one-pixel pen pixels in order along a path, applying the pen's dash pattern (which
// runs on from pixel to pixel across calls) and drawing the gaps in the brush colour when the
// background is opaque; clear pens plot nothing. Clipped to the canvas.
//
// Every pixel position of the pattern is one operation d = (d & keep) ^ put, so the pen in
// any raster mode, a gap painted in the brush colour and a gap left alone all run through the
// same step without a branch.
class PenPlotter {
public:
    // With `bands`, the pixels walked are added to it as well (visible ones only).
    explicit PenPlotter(TCanvas& c, ChangeBands* bands = nullptr);
    ~PenPlotter();
    PenPlotter(const PenPlotter&) = delete;
    PenPlotter& operator=(const PenPlotter&) = delete;
    // Plots (x, y) as the next pixel of the path; the pattern advances even when it is clipped.
    void Plot(int x, int y);
    // Plots the one-pixel segment from a towards b, b itself left out; the pattern runs on.
    // Only the visible part is walked: the clipped-away pixels just advance the pattern.
    void Segment(TPoint a, TPoint b);
    // False when nothing can be drawn (clear pen, no-op mode, nothing visible).
    bool Visible() const { return visible_; }
    // The bounds of the pixels plotted so far (empty when none).
    TRect Bounds() const;

    // The longest dash pattern (see PenStyles.h), in pixels.
    static constexpr int kMaxPeriod = kMaxDashPeriod;

    // Which positions of a styled pen's pattern change something, decided once for the pen.
    enum class Changing : uint8_t {
        All,   // every one: the walk steps through keep and put
        Some,  // the pen's or the gaps' only, which then share one operation: only they are walked
        None,  // none: nothing is walked, the pattern just runs on
    };
    // What a pen draws with, worked out from what it is made of: the first fields. A thread
    // keeps the last one worked out, so that the many lines one pen draws (each its own
    // LineTo) set none of it up again.
    struct Pen {
        // What it is made of, as two words that compare in one go each: the pen's pixel and
        // the gaps' pixel (0 unless painted); style, mode, whether it walks a dash pattern,
        // whether its gaps are painted, and the level of forms it chose its forms at (see
        // MakeOf in Stroke.cpp).
        uint64_t pixels = 0;
        uint32_t make = 0;

        bool draws = false;  // false until set up: a clear pen or the no-op mode are never
        uint32_t px = 0;     // the pen's pixel value
        bool styled = false;
        // Per pattern position: bits of the old pixel kept, and the bits XORed in. Only the
        // first `period` entries are set, and only when the pen draws.
        uint32_t keep[kMaxPeriod];
        uint32_t put[kMaxPeriod];
        int period = 1;
        uint64_t tables = 0;  // names keep and put as set up (see PatternRowRuns.h)
        Changing changing = Changing::All;
        // With All: 1 when every position keeps the whole pixel (so d ^= put), 2 when none keeps
        // anything (so d = put), 0 otherwise.
        int allKind = 0;
        // With Some: per pattern position p, bit t set when position p + t (t < 64) is one of
        // the pen's (a table of the style's), XORed with changingFlip (~0 when the gaps are the
        // ones that change) it marks the positions that change something; their one operation.
        const uint64_t* onFrom = nullptr;
        uint64_t changingFlip = 0;
        uint32_t someKeep = ~0u, somePut = 0;
        // The forms of this pen's segments: steep ones or shallow ones walked by row runs.
        SegmentForm walkForm = SegmentForm::Plain, runsForm = SegmentForm::Plain;

        // Works out the rest from what it is made of.
        void SetUp();
    };

private:
    void Include(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
    // Whether p lies in the clip rectangle: one unsigned comparison an axis.
    bool Inside(TPoint p) const {
        return static_cast<uint64_t>(int64_t(p.X) - clip_.Left) < clipWidth_ &&
               static_cast<uint64_t>(int64_t(p.Y) - clip_.Top) < clipHeight_;
    }

    TSurface* s_ = nullptr;
    ChangeBands* bands_ = nullptr;
    TRect clip_{};
    uint64_t clipWidth_ = 0, clipHeight_ = 0;  // of clip_, when it is not empty
    bool visible_ = false;
    // The pen: the thread's kept one, or own_ when that is in use by another plotter with
    // another pen (or before anything is worked out).
    const Pen* pen_ = &own_;
    bool sharesKept_ = false;
    int phase_ = 0;  // pattern position of the next pixel
    // Bounds of what was plotted, empty while br_ <= bl_ (as they start).
    int64_t bl_ = INT64_MAX, bt_ = INT64_MAX, br_ = INT64_MIN, bb_ = INT64_MIN;
    Pen own_;
};

// Strokes a path with the canvas's pen. Width 1 (or less) walks the pixels with the dash
// pattern, leaving out the last point unless `closed`; wider pens draw solid with round caps
// and joins, as one span set so that each pixel is painted once. Returns the bounds of what
// was painted (clipped; empty when nothing), and adds the pixels painted to `bands` when
// given. It does not call the canvas's Changed: the caller reports its whole operation once.
TRect StrokePath(TCanvas& c, const TPoint* points, int count, bool closed, ChangeBands* bands = nullptr);

// The same for the one segment from a to b (b left out), as LineTo draws it: a thin pen goes
// straight to the plotter.
TRect StrokeSegment(TCanvas& c, TPoint a, TPoint b, ChangeBands* bands = nullptr);

// The pixels of a wide pen (width > 1) along a path, within `clip`, added to `out`: the union
// of a disc of diameter `width` swept along each segment (closing the path when `closed`),
// so caps and joins are round. Pixel centres within width / 2 of the path are covered; odd
// widths are centred on the path's pixels, even widths reach half a pixel further up and left.
// A path whose points are all equal adds nothing.
void WideStrokeSpans(const TPoint* points, int count, bool closed, int width, const TRect& clip,
                     SpanSet& out);

}  // namespace raster
