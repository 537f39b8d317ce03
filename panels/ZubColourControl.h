// The colour swatch: a small rectangle in one flat colour that takes the next colour of the
// colour cycle when it is created and each time it is clicked.
#pragma once
#include "toolkit/canvas/Types.h"
#include "platform/forms/GraphicControl.h"

class TZubColourControl : public TGraphicControl {
public:
    // Takes the next colour of the cycle. The creator sets the parent and the bounds; the
    // owner frees the swatch.
    explicit TZubColourControl(TComponent* owner);

    // The colour shown. Set by the constructor and by each click; read by others.
    TColor Colour;

    // Takes the next colour of the cycle, repaints, then fires OnClick. Enter or Space on the
    // focused swatch (a Tab stop) clicks it too.
    void Click() override;

protected:
    // The whole client area in Colour, with no frame; a dotted focus frame inside while it has
    // the focus.
    void Paint() override;
    void Activate() override { Click(); }
};
