// The workbench's pattern bitmap and the brushes that show it: when the form's destruction
// frees the pattern, no brush is left referring to it, the brush example's included.
#include "tests/easel/EaselTest.h"

using namespace easeltest;

namespace {

class PatternLifetime : public EaselTest {};

TEST_F(PatternLifetime, FreeingThePatternLeavesNoBrushReferringToIt) {
    form->PenBrushFont->ckbBrushUseBitmap->SetChecked(true);
    Settle();
    const TBitmap* pattern = form->bmpPattern.get();
    ASSERT_NE(pattern, nullptr);
    TCanvas& example = *form->PenBrushFont->pntBrushExample->Canvas();
    ASSERT_EQ(example.Brush.Bitmap(), pattern);
    ASSERT_EQ(drawing().Canvas().Brush.Bitmap(), pattern);

    TfrmEasel* f = form.get();
    f->FormDestroy(f);
    EXPECT_EQ(example.Brush.Bitmap(), nullptr);
    // A fill with the example's brush now is a plain one, not a read of the freed pattern.
    example.FillRect(Rect(0, 0, 8, 8));
    EXPECT_EQ(example.Pixel(3, 3), clWhite);
}

}  // namespace
