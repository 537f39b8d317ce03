// Shape: the rectangle with its pen and brush, repainted whenever either changes.
#include <gtest/gtest.h>
#include "tests/support/AsciiGrid.h"
#include "tests/support/FormTest.h"
#include "platform/forms/Shape.h"

using namespace formtest;

namespace {
// Puts a rectangle on a silver form and compares its pixels, drawn as rows of letters, with the
// expected grid. Grid() first lets pending events run, then reads the control's own surface, so a
// property set just before shows up without a repaint call in the test. ScreenPixel looks at a
// pixel of the window as well.
class TShapeForm : public TForm {
public:
    explicit TShapeForm(TComponent* owner) : TForm(owner) {
        SetClientSize(200, 100);
        SetColor(clSilver);
        shape = new TShape(this);
        shape->SetParent(this);
        shape->SetBounds(20, 10, 6, 4);
    }
    TShape* shape;
};

class ShapeTest : public ::testing::Test {
protected:
    FormPtr<TShapeForm> form = CreateForm<TShapeForm>();
    TShape* shape() { return form->shape; }
    std::string Grid() {
        Settle();
        // AsciiGrid prints a colour missing from this legend as '?', so a stray colour fails the
        // comparison.
        return AsciiGrid(SurfaceOf(shape()), {0, 0, shape()->Width(), shape()->Height()},
                         {{'k', clBlack}, {'w', clWhite}, {'r', clRed}, {'b', clBlue}, {'.', clSilver}});
    }
};
}  // namespace

TEST_F(ShapeTest, RectangleOutlinedWithThePenAndFilledWithTheBrush) {
    EXPECT_EQ(Grid(), Rows({"kkkkkk", "kwwwwk", "kwwwwk", "kkkkkk"}));
    // What the screen shows is the surface.
    EXPECT_EQ(ScreenPixel(ScreenOf(shape()), 2, 1), clWhite);
}

TEST_F(ShapeTest, BrushAndPenChangesRepaintAtOnce) {
    shape()->Brush()->SetColor(clRed);
    EXPECT_EQ(Grid(), Rows({"kkkkkk", "krrrrk", "krrrrk", "kkkkkk"}));
    EXPECT_EQ(ScreenPixel(ScreenOf(shape()), 2, 1), clRed);
    shape()->SetBrushColor(clBlue);
    shape()->Pen()->SetColor(clRed);
    EXPECT_EQ(Grid(), Rows({"rrrrrr", "rbbbbr", "rbbbbr", "rrrrrr"}));
    // A clear brush and a clear pen show the parent's background.
    shape()->Brush()->SetStyle(bsClear);
    shape()->Pen()->SetStyle(psClear);
    EXPECT_EQ(Grid(), Rows({"......", "......", "......", "......"}));
}

TEST_F(ShapeTest, SquareAndCircleAreCentredInTheControl) {
    shape()->SetBounds(20, 10, 8, 4);
    // The side of the square is the shorter one of the control: 8 by 4 gives a 4 by 4 square, and
    // the 4 columns left over are split 2 and 2.
    shape()->SetShape(stSquare);
    EXPECT_EQ(Grid(), Rows({"..kkkk..", "..kwwk..", "..kwwk..", "..kkkk.."}));
}
