// A control that can hold other controls and take the keyboard focus.
#pragma once
#include <vector>
#include "platform/forms/Control.h"

class TWinControl : public TControl {
public:
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const { return controls_.at(static_cast<size_t>(index)); }

    // The part of the client area that aligned children share (a panel's lies inside its
    // bevels), in the control's own coordinates.
    virtual TRect AlignRect() const { return ClientRect(); }
    // Lays the aligned children out again and applies the anchors of the others.
    void Realign();

    void SetFocus();
    bool Focused() const;
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool t);

    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    virtual void KeyDown(WORD& key, TShiftState shift);
    virtual void KeyUp(WORD& key, TShiftState shift);

protected:
    TWinControl(TComponent* owner, QWidget* widget, bool hasCanvas);

private:
    friend class TControl;
    friend class TPlatformBridge;
    void InsertControl(TControl* c);
    void RemoveControl(TControl* c);
    // After the client size changed: apply the children's anchors, then realign.
    void ClientResized();

    std::vector<TControl*> controls_;
    bool tabStop_ = false;
    bool destroying_ = false;
};
