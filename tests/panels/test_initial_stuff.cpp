// The initial-stuff panel in the workbench layout, through real clicks: "Solid" follows
// "Arrow", the solid clear leaves the window brush, the pyramid goes to the header, and the
// status bar is drawn on the header with the notched border and one unpainted column.
#include "tests/panels/PanelHosts.h"

using namespace formtest;
using namespace paneltest;

namespace {

class InitialStuffTest : public ::testing::Test {
protected:
    FormPtr<TStuffHostForm> form = CreateForm<TStuffHostForm>();
    TInitialStuffPanel& p = *form->stuff;
    TColor HeaderPixel(int x, int y) { return SurfacePixel(form->pnlHeader, x, y); }
};

}  // namespace

TEST_F(InitialStuffTest, LaysOutOnTheWorkbenchWithoutAnchors) {
    EXPECT_EQ(p.pnlInitialStuff->BoundsRect(), (TRect{0, 44, 255, 392}));
    EXPECT_EQ(p.pnlInitialStuff->Anchors(), 0u);
    EXPECT_EQ(p.shpFromColour->BoundsRect(), (TRect{85, 10, 113, 33}));
    EXPECT_EQ(p.btnSolidClear->BoundsRect(), (TRect{7, 37, 82, 62}));
    EXPECT_EQ(p.btnStatusBar->BoundsRect(), (TRect{129, 195, 204, 220}));
    EXPECT_EQ(p.spinFromX->Value(), 300);
    EXPECT_EQ(p.spinToY->Value(), 600);
    EXPECT_EQ(p.btnPyramidClear->Caption(), "PyramidClear");
    EXPECT_TRUE(p.pnlInitialStuff->Font().Style() & fsBold);
}

TEST_F(InitialStuffTest, SolidFollowsArrowAndKeepsItsState) {
    EXPECT_FALSE(p.ckbSolid->Enabled());
    ClickMiddle(p.ckbArrow);
    EXPECT_TRUE(p.ckbSolid->Enabled());
    ClickMiddle(p.ckbSolid);
    EXPECT_TRUE(p.ckbSolid->Checked());
    ClickMiddle(p.ckbArrow);
    EXPECT_FALSE(p.ckbSolid->Enabled());
    EXPECT_TRUE(p.ckbSolid->Checked());
    // A disabled box still gives its state; without the arrow it has nothing to fill. The line
    // itself is drawn either way.
    ClickMiddle(p.btnLine);
    EXPECT_EQ(SurfacePixel(form.get(), 400, 400), p.ToColour());
}

// The line runs from the From point to the To point as typed, each x with its own y: the
// middle of the line is drawn, the middle of the line with an end's x and y swapped is not.
TEST_F(InitialStuffTest, LineRunsBetweenTheTypedPoints) {
    p.spinFromX->SetValue(100);
    p.spinFromY->SetValue(50);
    p.spinToX->SetValue(400);
    p.spinToY->SetValue(120);
    ClickMiddle(p.btnLine);
    EXPECT_EQ(SurfacePixel(form.get(), 250, 85), p.ToColour()) << "the middle of (100, 50)-(400, 120)";
    EXPECT_NE(SurfacePixel(form.get(), 110, 225), p.ToColour()) << "the middle of (100, 50)-(120, 400)";
    EXPECT_NE(SurfacePixel(form.get(), 225, 110), p.ToColour()) << "the middle of (50, 100)-(400, 120)";
}

TEST_F(InitialStuffTest, SolidClearFillsTheWindowAndLeavesItsBrush) {
    form->Canvas()->Brush.SetStyle(bsCross);
    form->Canvas()->Brush.SetColor(clAqua);
    ClickMiddle(p.btnFromColour);
    ClickMiddle(p.btnSolidClear);
    EXPECT_EQ(SurfacePixel(form.get(), 600, 500), p.FromColour());
    EXPECT_EQ(form->Canvas()->Brush.Style(), bsCross);
    EXPECT_EQ(form->Canvas()->Brush.Color(), clAqua);
}

TEST_F(InitialStuffTest, PyramidGoesToTheHeaderAndLeavesTheWindow) {
    const TColor window = SurfacePixel(form.get(), 600, 500);
    ClickMiddle(p.btnPyramidClear);
    const int w = form->pnlHeader->Width();
    EXPECT_EQ(HeaderPixel(0, 20), p.FromColour());
    EXPECT_EQ(HeaderPixel(w / 2, 20), p.ToColour());
    EXPECT_EQ(SurfacePixel(form.get(), 600, 500), window);
}

TEST_F(InitialStuffTest, StatusBarUsesTheSwatchesDrawsTheBorderAndLeavesOneColumn) {
    const TColor from = form->stuff->ccFrom->Colour, to = form->stuff->ccTo->Colour;
    const TColor panel = Resolved(form->pnlHeader->Color());
    ClickMiddle(p.btnFromColour);  // the shapes' colours play no part
    ClickMiddle(p.btnStatusBar);
    // A = (0, 0, 508, 41), B = (509, 0, 1016, 41).
    EXPECT_EQ(HeaderPixel(0, 1), from);
    EXPECT_EQ(HeaderPixel(507, 20), BlendColour(from, to, 507.0f / 508.0f));
    EXPECT_EQ(HeaderPixel(508, 20), panel) << "the column between the halves";
    EXPECT_EQ(HeaderPixel(509, 20), to);
    EXPECT_EQ(HeaderPixel(1015, 1), BlendColour(to, from, 506.0f / 507.0f));
    // The logo at (931, 1): black inside, the key colour left out.
    EXPECT_EQ(HeaderPixel(931 + 40, 1 + 20), clBlack);
    EXPECT_EQ(HeaderPixel(931 + 2, 1 + 2), BlendColour(to, from, (933.0f - 509.0f) / 507.0f));
    // The notched border two pixels in, with the header canvas's pen: its straight parts.
    const TColor pen = form->pnlHeader->Canvas()->Pen.Color();
    EXPECT_EQ(HeaderPixel(2, 20), pen);
    EXPECT_EQ(HeaderPixel(300, 2), pen);
    EXPECT_EQ(HeaderPixel(300, 3), BlendColour(from, to, 300.0f / 508.0f));
    // The corners are notched: the corner pixel itself keeps the gradient.
    EXPECT_EQ(HeaderPixel(2, 2), BlendColour(from, to, 2.0f / 508.0f));
}
