// Blocks of text of several lines, measured and drawn through the platform text routine.
#include "toolkit/canvas/Text.h"
#include "toolkit/ZubCommon.h"

TSize TextBlockExtent(TCanvas& canvas, const std::string& text) {
    TCallScope call(canvas, "TextBlockExtent", canvas, text);
    // Measure only: no word wrap, no single-line mode, the prefix rules as drawn.
    TRect box{0, 0, 0, 0};
    DrawText(canvas, text, box, DT_CALCRECT);
    call.Result(TSize{box.Right, box.Bottom});
    return {box.Right, box.Bottom};
}

void DrawTextBlock(TCanvas& canvas, int x, int y, const std::string& text, int alignment) {
    const TCallScope call(canvas, "DrawTextBlock", canvas, x, y, text, TCallAlignment{alignment});
    const TSize size = TextBlockExtent(canvas, text);
    unsigned format = DT_NOCLIP;  // left alignment is the value 0
    if (alignment == ZubAlignRight) format |= DT_RIGHT;
    else if (alignment == ZubAlignCentre) format |= DT_CENTER;
    // The box is exactly the measured block, so its top-left corner is (x, y) whatever the
    // alignment; the alignment places each line within the widest one.
    TRect box{x, y, ZubDetail::WrapAdd(x, size.cx), ZubDetail::WrapAdd(y, size.cy)};
    DrawText(canvas, text, box, format);
}
