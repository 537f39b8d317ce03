// A group box: a container drawn with an etched frame and its caption over the frame's top
// line, in its font and colour. Children are placed in its own coordinates, from its top-left corner.
#pragma once
#include "platform/forms/WinControl.h"

class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TComponent* owner);

    // Aligned children share the part inside the frame, below the caption's line.
    TRect AlignRect() const override;

protected:
    void CaptionChanged() override;
    void ColorChanged() override;
    void FontChanged() override;

private:
    int textHeight_ = 13;  // the caption's line, in the current font
};
