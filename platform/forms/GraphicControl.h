// A control drawn on its own canvas that never takes the keyboard focus, shown over its
// parent's background. The colour swatch and the paint box derive from it.
#pragma once
#include "platform/forms/Control.h"

class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* owner);
    TCanvas* Canvas() const { return ScreenCanvas(); }

protected:
    // Draws the control's look; called by every platform paint, the canvas clipped to the part
    // being painted and the parent's background already under it.
    virtual void Paint() {}
    void PaintControl(const TRect& clip) override;
};
