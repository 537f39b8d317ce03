// A label: a caption drawn through the canvas in the label's font, on the label's colour or,
// when transparent, on its parent's background.
#pragma once
#include "platform/forms/GraphicControl.h"

// How a caption lies in its control. The values are those of the text block's alignment codes.
// For a check box: taLeftJustify puts the caption on the left and the box on the right,
// taRightJustify the box on the left and the caption on the right.
enum TAlignment { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

// A label made a Tab stop (SetTabStop) shows a dotted focus frame while it has the focus, and
// Enter or Space on it runs OnDblClick, as a double click does: a label that opens something on
// a double click opens it from the keyboard too.
class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* owner);

    // With AutoSize on (the default) the label takes the size of its caption whenever the
    // caption or the font changes; with it off the label keeps the size it was given.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool a);

    // Where the caption's lines lie across the label: left, centred or right. Each line starts
    // at the top; "&" underlines the next character and "&&" shows one "&".
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a);

    // Transparent: the parent's background shows around the text. Opaque (the default): the
    // label fills itself with its Color first.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool t);

protected:
    void Paint() override;
    void PaintControl(const TRect& clip) override;
    void CaptionChanged() override;
    void FontChanged() override;
    void Activate() override { DblClick(); }

private:
    void AdjustSize();
    bool autoSize_ = true;
    TAlignment alignment_ = taLeftJustify;
    bool transparent_ = false;
};
