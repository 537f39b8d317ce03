/*
 * Paints a flat swatch from the program-wide NextColour() cycle, so the order of creations and
 * clicks decides each colour.
 */
#include "toolkit/ZubColourControl.h"
#include "toolkit/ZubCommon.h"

TZubColourControl::TZubColourControl(TComponent* owner) : TGraphicControl(owner), Colour(NextColour()) {}

void TZubColourControl::Paint() {
    TGraphicControl::Paint();
    SolidFill(*Canvas(), ClientRect(), Colour);
}

void TZubColourControl::Click() {
    Colour = NextColour();
    Invalidate();
    TGraphicControl::Click();
}
