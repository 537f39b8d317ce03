#include "panels/ZubColourControl.h"
#include "toolkit/ZubCommon.h"

TZubColourControl::TZubColourControl(TComponent* owner) : TGraphicControl(owner), Colour(NextColour()) {
    // A click takes the next colour; from the keyboard, Enter or Space does.
    SetTabStop(true);
}

void TZubColourControl::Paint() {
    TGraphicControl::Paint();
    SolidFill(*Canvas(), ClientRect(), Colour);
    if (Focused()) Canvas()->DrawFocusRect(ClientRect());
}

void TZubColourControl::Click() {
    Colour = NextColour();
    Invalidate();
    TGraphicControl::Click();
}
