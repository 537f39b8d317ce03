// Disabled edit controls look disabled: the text of a memo and of a spin edit turns to the
// desktop's grey text colour while the control is disabled, whatever the font colour.
#include <gtest/gtest.h>
#include <algorithm>
#include "tests/support/FormTest.h"
#include "platform/forms/Memo.h"
#include "platform/forms/SpinEdit.h"

using namespace formtest;

namespace {
class TEditsForm : public TForm {
public:
    explicit TEditsForm(TComponent* owner) : TForm(owner) {
        SetClientSize(300, 200);
        memo = new TMemo(this);
        memo->SetParent(this);
        memo->SetBounds(10, 10, 120, 43);
        memo->SetText("WWWW");
        spin = new TSpinEdit(this);
        spin->SetParent(this);
        spin->SetBounds(10, 80, 80, 22);
        spin->SetMaxValue(99999);
        spin->SetValue(8888);
    }
    TMemo* memo;
    TSpinEdit* spin;
};

// The darkest grey level inside the control, its frame and the spin buttons left out.
int Darkest(TControl* c) {
    const QImage shot = ScreenOf(c);
    int d = 255;
    for (int y = 4; y < shot.height() - 4; ++y)
        for (int x = 4; x < shot.width() / 2; ++x) d = std::min(d, qGray(shot.pixel(x, y)));
    return d;
}

TEST(DisabledEdits, TextIsGreyedWhileDisabledWhateverTheFontColour) {
    auto form = CreateForm<TEditsForm>();
    const int grey = qGray(ToQColor(clGrayText).rgb());
    for (TControl* c : std::vector<TControl*>{form->memo, form->spin}) {
        SCOPED_TRACE(c == form->memo ? "memo" : "spin edit");
        // The focus on the other one: a focused edit shows its text selected.
        static_cast<TWinControl*>(c == form->memo ? static_cast<TControl*>(form->spin) : form->memo)->SetFocus();
        Settle();
        TFont f = c->Font();
        f.SetColor(clBlack);
        c->SetFont(f);
        EXPECT_LT(Darkest(c), 60) << "enabled text is not drawn in the font colour";
        c->SetEnabled(false);
        EXPECT_GE(Darkest(c), grey - 8) << "disabled text is darker than the grey text colour";
        c->SetEnabled(true);
        EXPECT_LT(Darkest(c), 60) << "the text does not come back when enabled again";
    }
}
}  // namespace
