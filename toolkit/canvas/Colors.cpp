// The desktop palette behind the system colours.
#include <array>
#include "toolkit/canvas/Types.h"

namespace {

// Classic defaults; the platform layer replaces them with the desktop's own colours.
std::array<TColor, SystemColorCount> MakeDefaults() {
    std::array<TColor, SystemColorCount> t{};
    // Entries not set below keep this grey instead of the zero that value-initialisation gives.
    t.fill(RGB(192, 192, 192));
    t[COLOR_BTNFACE] = RGB(240, 240, 240);
    t[COLOR_WINDOW] = clWhite;
    t[COLOR_WINDOWTEXT] = clBlack;
    t[COLOR_BTNTEXT] = clBlack;
    t[COLOR_BTNSHADOW] = RGB(160, 160, 160);
    t[COLOR_BTNHIGHLIGHT] = clWhite;
    t[COLOR_HIGHLIGHT] = RGB(0, 120, 215);
    t[COLOR_HIGHLIGHTTEXT] = clWhite;
    t[COLOR_GRAYTEXT] = RGB(109, 109, 109);
    t[COLOR_3DDKSHADOW] = RGB(105, 105, 105);
    t[COLOR_3DLIGHT] = RGB(227, 227, 227);
    return t;
}

std::array<TColor, SystemColorCount>& Table() {
    // Built on the first call, so colours can be resolved even while other files' static objects
    // are being constructed.
    static std::array<TColor, SystemColorCount> table = MakeDefaults();
    return table;
}

}  // namespace

TColor ColorToRGB(TColor c) {
    // The sign bit marks a system colour and the low byte picks its entry; the modulo keeps any
    // byte inside the table.
    if (c < 0) return Table()[(static_cast<unsigned>(c) & 0xFFu) % SystemColorCount];
    return c & 0xFFFFFF;
}

void SetSystemColor(int index, TColor rgb) {
    // The mask keeps entries non-negative, so one lookup in ColorToRGB is final. A system colour
    // passed as rgb is not resolved, only cut to its low 24 bits.
    if (index >= 0 && index < SystemColorCount) Table()[index] = rgb & 0xFFFFFF;
}
