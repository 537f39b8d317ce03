// The text of recorded canvas calls, written as the code that made them reads in the canvas
// interface's notation: the canvas by its owner's name, properties assigned with ":=", colours
// by name where they have one, strings quoted with single quotes, rectangles and points as
// Rect(...) and Point(...), toolkit routines with the canvas as their first argument:
//
//   pntOnScreenMouseUp
//     pntOnScreen.Canvas.DrawFocusRect(Rect(104, 50, 300, 200))
//     bmpDrawing.Canvas.Rectangle(104, 50, 300, 200)
//     pntOnScreenPaint
//       pntOnScreen.Canvas.Draw(0, 0, bmpDrawing)
//   btnGraduClearClick
//     GradientFill(frmTinker.Canvas, Rect(0, 0, 1016, 741), clRed, clBlue, False)
//       frmTinker.Canvas.Pen.Width := 1
//       ...
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "toolkit/canvas/CanvasRecorder.h"

struct TCallLine {
    int depth;     // 0 the heading, 1 the handler's own calls, deeper for the calls of scopes
    bool scope;    // the lines that follow one deeper are this routine's or handler's calls
    bool routine;  // the scope is a toolkit routine's (a nested handler's otherwise)
    std::string text;
};

// The heading of a group: the handler's name, with the number of runs in a row past the first
// ("pntOnScreenMouseMove (×12)").
std::string CallHeading(const char* handler, int runs);

// The heading and every call of a group, in order.
std::vector<TCallLine> FormatCallGroup(const TCallGroup& group, int runs);

// The trace's text of formatted lines: two spaces of indent a level, one line each. Every line
// is written unless `shownPerScope` is given: then inside each routine or nested handler the
// lines past the first `shownPerScope` are summarised as "… N more".
std::string TraceText(const std::vector<TCallLine>& lines, size_t shownPerScope = SIZE_MAX);

// A set of flags as its names: the names of the bits set in `v`, in the table's order, joined
// by `joiner`; the bits no name covers are left in `rest`. The trace and the exported program
// write font styles and text formats from the same tables.
struct TFlagName {
    unsigned bit;
    const char* name;
};
extern const TFlagName kFontStyleNames[4];
extern const TFlagName kTextFormatNames[6];
template <size_t N>
std::string FlagNames(unsigned v, const TFlagName (&names)[N], const char* joiner, unsigned& rest) {
    std::string out;
    rest = v;
    for (const TFlagName& f : names) {
        if (!(rest & f.bit)) continue;
        if (!out.empty()) out += joiner;
        out += f.name;
        rest &= ~f.bit;
    }
    return out;
}

// A colour as code names it: clRed, a desktop colour with its value on this desktop
// (clBtnFace {$00F0F0F0}), else its value in hex ($00FF8000).
std::string ColourText(TColor colour);

// Counts runs of the same handler in a row.
class TCallRunCounter {
public:
    // The run count of the handler's group that just finished, by name alone.
    int Next(const char* handler);
    // The same for a finished group: runs are in a row only while no other group (even one
    // that recorded nothing: a press or a release that drew nothing) began between them.
    int Next(const TCallGroup& group);
    void Reset() { last_.clear(); runs_ = 0; serial_ = 0; }

private:
    std::string last_;
    int runs_ = 0;
    uint64_t serial_ = 0;
};
