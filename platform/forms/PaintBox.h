// A rectangle to draw on. A left press captures the mouse until the left release.
#pragma once
#include "platform/forms/GraphicControl.h"

class TPaintBox : public TGraphicControl {
public:
    explicit TPaintBox(TComponent* owner);
    // Runs on every platform paint after the canvas's font and brush colour were set from the
    // paint box's own (which makes a clear brush solid).
    TNotifyEvent OnPaint;

protected:
    void Paint() override;
};
