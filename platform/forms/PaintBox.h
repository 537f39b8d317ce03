// A rectangle to draw on. A left press captures the mouse until the left release.
//
// With KeyboardPointer on, the paint box is a Tab stop that stands in for the mouse: while it
// has the focus a cross shows the keyboard pointer (over the screen only: the paint box's canvas
// never holds it). The arrows move the pointer by one pixel (with Shift by 10, with Ctrl by 50),
// each move running OnMouseMove there as a mouse move does, with the left button in the shift
// state while it is held. Space presses the left button at the pointer (OnMouseDown) and the
// next Space lets it go (OnClick, OnMouseUp), so Space, arrows, Space is a drag and Space, Space
// a click; Enter is a whole left click. Shift+Space and the menu key are a right click. Keys do
// nothing while a mouse button is held on the paint box; the mouse's presses, moves and
// releases do nothing while the keyboard holds the left button. The focus moving to another
// control lets go of the button the keyboard holds (at the pointer); the window losing the focus
// to another window (a dialog) does not.
#pragma once
#include "platform/forms/GraphicControl.h"

class QWidget;

class TPaintBox : public TGraphicControl {
public:
    explicit TPaintBox(TComponent* owner);
    // Runs on every platform paint after the canvas's font and brush colour were set from the
    // paint box's own (which makes a clear brush solid).
    TNotifyEvent OnPaint;

    bool KeyboardPointer() const { return TabStop(); }
    void SetKeyboardPointer(bool on);
    // Where the keyboard pointer is, in the paint box's coordinates (the centre until moved),
    // whether it shows and whether it holds the left button down.
    TPoint PointerPos() const { return pointer_; }
    bool PointerShown() const;
    bool PointerHoldsButton() const { return holding_; }

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void Click() override;

protected:
    void Paint() override;
    const char* PaintName() const override;
    void BoundsChanged() override;
    void FocusChanged(bool focused, TFocusCause cause) override;
    bool KeyPressed(WORD key, TShiftState shift, bool repeat) override;
    bool KeyReleased(WORD key, TShiftState shift) override;

private:
    bool MouseHeld() const;
    void MovePointer(int dx, int dy);
    void PressAtPointer();
    void ReleaseAtPointer();
    void PlaceCross();
    TPoint pointer_{-1, -1};
    bool holding_ = false;
    QWidget* cross_ = nullptr;
};
