// A push button showing its caption in its font. A caption in the symbol font "Wingdings"
// shows the symbol font's pictures (arrows, a dot) instead of letters.
#pragma once
#include "platform/forms/WinControl.h"

class TButton : public TWinControl {
public:
    explicit TButton(TComponent* owner);

    // OnClick (from TControl) runs when the user clicks the button with the left mouse
    // button, or presses Space or Enter while it has the focus. A disabled button gets no
    // click. Click() runs the handler from code, enabled or not.

protected:
    void CaptionChanged() override;
    void ColorChanged() override;
    void FontChanged() override;

private:
    void ShowCaption();
};
