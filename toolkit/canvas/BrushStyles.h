// Every brush style in one record: its name in the canvas notation, what it paints and, for
// the hatches, its 8 x 8 tile. The brush painter, the notation of the canvas calls and the
// brush panel take what they need of a style from here, so a new style is its enum value and
// its record (the checks below fail to compile without it).
#pragma once
#include <cstddef>
#include <cstdint>
#include "toolkit/canvas/Brush.h"

struct TBrushStyleRecord {
    enum Paints { Solid, Nothing, Hatch };
    TBrushStyle style;
    const char* name;
    Paints paints;
    // Hatch tiles from the canvas origin: bit x of row y set where a hatch line is.
    //   horizontal: row 0          vertical: column 0
    //   fdiagonal "\": x == y      bdiagonal "/": x == 7 - y
    uint8_t tile[8];
};

// In the order of the enum.
inline constexpr TBrushStyleRecord kBrushStyleRecords[] = {
    {bsSolid, "bsSolid", TBrushStyleRecord::Solid, {}},
    {bsClear, "bsClear", TBrushStyleRecord::Nothing, {}},
    {bsHorizontal, "bsHorizontal", TBrushStyleRecord::Hatch, {0xFF, 0, 0, 0, 0, 0, 0, 0}},
    {bsVertical, "bsVertical", TBrushStyleRecord::Hatch, {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01}},
    {bsFDiagonal, "bsFDiagonal", TBrushStyleRecord::Hatch, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}},
    {bsBDiagonal, "bsBDiagonal", TBrushStyleRecord::Hatch, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}},
    {bsCross, "bsCross", TBrushStyleRecord::Hatch, {0xFF, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01}},
    {bsDiagCross, "bsDiagCross", TBrushStyleRecord::Hatch, {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}},
};
inline constexpr size_t kBrushStyleCount = sizeof(kBrushStyleRecords) / sizeof(kBrushStyleRecords[0]);

namespace brush_styles_detail {
constexpr bool InEnumOrder() {
    for (size_t i = 0; i < kBrushStyleCount; ++i)
        if (static_cast<size_t>(kBrushStyleRecords[i].style) != i) return false;
    return true;
}
}  // namespace brush_styles_detail
static_assert(brush_styles_detail::InEnumOrder(), "one record a brush style, in the order of TBrushStyle");
static_assert(kBrushStyleRecords[kBrushStyleCount - 1].style == bsDiagCross,
              "the last brush style's record ends the table: a style added to TBrushStyle needs its record");

// The record of a style; a value outside the enum (a corrupt one) has none.
inline const TBrushStyleRecord* BrushStyleRecord(int style) {
    return style >= 0 && static_cast<size_t>(style) < kBrushStyleCount ? &kBrushStyleRecords[style] : nullptr;
}
