// A graphic control's own look and click, the base the colour swatch builds on.
#include <gtest/gtest.h>
#include "tests/support/FormTest.h"

using namespace formtest;

namespace {
// Checks that a graphic control paints over its parent's background and that a left click both
// changes its look and reaches the handler the form attached. The control leaves a two-pixel
// border unpainted so the form's yellow shows there, and its click override switches the face from
// red to blue before invalidating, so a screen shot tells which state was painted last.
class TSwatchLike : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    int clicks = 0;
    TColor face = clRed;

protected:
    void Paint() override {
        Canvas()->Brush.SetColor(face);
        // For the 28 x 23 swatch this fills from 2,2 up to 26,21, which leaves pixel 0,0 to the
        // parent.
        Canvas()->FillRect(Rect(2, 2, Width() - 2, Height() - 2));
    }
    void Click() override {
        ++clicks;
        face = clBlue;
        Invalidate();
        TGraphicControl::Click();
    }
};

struct TSwatchForm : TForm {
    explicit TSwatchForm(TComponent* owner) : TForm(owner) {
        SetClientSize(200, 100);
        SetColor(clYellow);
        swatch = new TSwatchLike(this);
        swatch->SetParent(this);
        swatch->SetBounds(20, 30, 28, 23);
        swatch->OnClick = [this](TObject*) { ++onClicks; };
    }
    TSwatchLike* swatch;
    int onClicks = 0;
};
}  // namespace

TEST(GraphicControl, PaintsOverItsParentsColourAndItsClickFiresOnClick) {
    auto form = CreateForm<TSwatchForm>();
    TSwatchLike* s = form->swatch;
    QImage shot = ScreenOf(s);
    EXPECT_EQ(ScreenPixel(shot, 0, 0), clYellow);   // the parent's background under it
    EXPECT_EQ(ScreenPixel(shot, 2, 2), clRed);
    Move(s, 5, 5);
    Click(s, 5, 5);
    EXPECT_EQ(s->clicks, 1);
    EXPECT_EQ(form->onClicks, 1);
    shot = ScreenOf(s);
    EXPECT_EQ(ScreenPixel(shot, 2, 2), clBlue);
    // A right click is no click.
    Click(s, 5, 5, Qt::RightButton);
    EXPECT_EQ(s->clicks, 1);
}
