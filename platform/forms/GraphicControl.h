// A control drawn on its own canvas, shown over its parent's background. It takes the keyboard
// focus only when made a Tab stop (the paint box of a drawing surface, a label that opens a
// dialog); a click never focuses it. The colour swatch and the paint box derive from it.
#pragma once
#include "platform/forms/Control.h"

class TGraphicWidget;

class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* owner);
    TCanvas* Canvas() const { return ScreenCanvas(); }

    // A Tab stop gets the keys while it has the focus (KeyPressed, KeyReleased); Tab and
    // Shift+Tab reach it, the mouse does not focus it.
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool t);
    bool Focused() const;
    void SetFocus();

protected:
    // Draws the control's look; called by every platform paint, the canvas clipped to the part
    // being painted and the parent's background already under it.
    virtual void Paint() {}
    void PaintControl(const TRect& clip) override;

    // A key pressed (`repeat` for the presses a held key repeats) or let go on the focused
    // control: its virtual-key code and the modifier keys held. True when the control used it
    // (the key then goes no further). By default a Tab stop acts as a push button does: Enter
    // runs Activate at its press, Space at the release of a press the control saw; held keys
    // run it once.
    virtual bool KeyPressed(WORD key, TShiftState shift, bool repeat);
    virtual bool KeyReleased(WORD key, TShiftState shift);
    // What Enter or Space on the focused control does (through the dispatch point).
    virtual void Activate() {}
    void FocusChanged(bool focused, TFocusCause cause) override;

private:
    friend class TGraphicWidget;
    bool tabStop_ = false;
    bool spaceDown_ = false;  // the press of Space came to the control
};
