// A panel: a bevelled rectangle in its colour, with an optional centred caption, holding other
// controls. Aligned children share the area inside the bevels.
#pragma once
#include "platform/forms/WinControl.h"

enum TPanelBevel { bvNone, bvLowered, bvRaised };

class TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* owner);
    TCanvas* Canvas() const { return ScreenCanvas(); }

    TPanelBevel BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TPanelBevel b);
    TPanelBevel BevelInner() const { return bevelInner_; }
    void SetBevelInner(TPanelBevel b);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int w);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int w);

    TRect AlignRect() const override;

protected:
    void PaintControl(const TRect& clip) override;
    void CaptionChanged() override { Invalidate(); }

private:
    void BevelsChanged();
    TPanelBevel bevelOuter_ = bvRaised;
    TPanelBevel bevelInner_ = bvNone;
    int bevelWidth_ = 1;
    int borderWidth_ = 0;
};
