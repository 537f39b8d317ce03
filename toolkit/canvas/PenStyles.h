// Every pen style in one record: its name in the canvas notation and the dash pattern a
// one-pixel pen of the style walks. The line walkers, the figures, the notation of the canvas
// calls and the pen panel all take what they need of a style from here, so a new style is
// its enum value and its record (the table's checks below fail to compile without it).
#pragma once
#include <cstddef>
#include "toolkit/canvas/Pen.h"

struct TPenStyleRecord {
    TPenStyle style;
    const char* name;
    // Run lengths in pixels, on, off, on, off ..., of a one-pixel pen; no runs for the styles
    // that draw unbroken (or, for psClear, not at all).
    int runCount;
    unsigned char runs[6];
    constexpr bool Dashed() const { return runCount > 0; }
    constexpr int Period() const {
        int p = 0;
        for (int i = 0; i < runCount; ++i) p += runs[i];
        return p;
    }
};

// In the order of the enum.
inline constexpr TPenStyleRecord kPenStyleRecords[] = {
    {psSolid, "psSolid", 0, {}},
    {psDash, "psDash", 2, {18, 6}},
    {psDot, "psDot", 2, {3, 3}},
    {psDashDot, "psDashDot", 4, {9, 6, 3, 6}},
    {psDashDotDot, "psDashDotDot", 6, {9, 3, 3, 3, 3, 3}},
    {psClear, "psClear", 0, {}},
    {psInsideFrame, "psInsideFrame", 0, {}},
};
inline constexpr size_t kPenStyleCount = sizeof(kPenStyleRecords) / sizeof(kPenStyleRecords[0]);

// The longest dash pattern, in pixels.
inline constexpr int kMaxDashPeriod = 24;

namespace pen_styles_detail {
constexpr bool InEnumOrder() {
    for (size_t i = 0; i < kPenStyleCount; ++i)
        if (static_cast<size_t>(kPenStyleRecords[i].style) != i) return false;
    return true;
}
constexpr bool PeriodsFit() {
    for (const TPenStyleRecord& r : kPenStyleRecords)
        if (r.runCount % 2 != 0 || r.Period() > kMaxDashPeriod) return false;
    return true;
}
}  // namespace pen_styles_detail
static_assert(pen_styles_detail::InEnumOrder(), "one record a pen style, in the order of TPenStyle");
static_assert(kPenStyleRecords[kPenStyleCount - 1].style == psInsideFrame,
              "the last pen style's record ends the table: a style added to TPenStyle needs its record");
static_assert(pen_styles_detail::PeriodsFit(), "dash patterns are on-off pairs no longer than kMaxDashPeriod");

// The record of a style; a value outside the enum (a corrupt one) has none.
inline const TPenStyleRecord* PenStyleRecord(int style) {
    return style >= 0 && static_cast<size_t>(style) < kPenStyleCount ? &kPenStyleRecords[style] : nullptr;
}

// Whether the pen walks a dash pattern: a one-pixel pen of a dashed style (wider pens draw
// solid whatever their style).
inline bool IsDashedPen(const TPen& pen) {
    const TPenStyleRecord* r = PenStyleRecord(pen.Style());
    return pen.Width() <= 1 && r && r->Dashed();
}
