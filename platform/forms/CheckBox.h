// A check box: a box that is ticked or not, and its caption beside it.
#pragma once
#include "platform/forms/Label.h"
#include "platform/forms/WinControl.h"

class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TComponent* owner);

    // Changing the state, by the user (a left click anywhere on the control, or Space while it
    // has the focus) or from code, runs OnClick once, at once, inside the caller. Setting the
    // state it already has does nothing. A disabled box keeps its state and can still be set
    // from code. While the owning form is being built, setting it runs nothing.
    bool Checked() const { return checked_; }
    void SetChecked(bool c);

    // taRightJustify (the default): the box on the left, the caption to its right.
    // taLeftJustify: the caption at the left edge, the box at the right edge.
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a);

protected:
    void CaptionChanged() override;
    void ColorChanged() override;
    void FontChanged() override;

private:
    void ShowCaption();
    bool checked_ = false;
    TAlignment alignment_ = taRightJustify;
};
