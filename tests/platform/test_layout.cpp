// Alignment, anchors and bevels.
#include <gtest/gtest.h>
#include "tests/support/AsciiGrid.h"
#include "tests/support/FormTest.h"

using namespace formtest;

namespace {
// Checks where panels end up through alignment, anchors and bevels. Top and bottom panels take
// fixed heights and a client panel gets what is left between them; inside it sit one panel with no
// anchors and one with the default anchors. The tests resize the window or change the bevels, then
// compare bounds with values worked out from these sizes. The last two reuse the pinned panel with
// bounds of their own.
class TLayoutForm : public TForm {
public:
    explicit TLayoutForm(TComponent* owner) : TForm(owner) {
        top = Add(alTop, 41);
        bottom = Add(alBottom, 356);
        client = Add(alClient, 10);
        floating = new TPanel(this);
        floating->SetParent(client);
        floating->SetAnchors(0);
        floating->SetBounds(588, 14, 255, 289);
        pinned = new TPanel(this);
        pinned->SetParent(client);
        pinned->SetBounds(10, 10, 50, 50);
        OnResize = [this](TObject*) { ++resizes; };
    }
    // The height counts for the top and bottom panels alone. The client panel passes 10 but ends
    // up 344 high, which is 741 - 41 - 356.
    TPanel* Add(TAlign a, int size) {
        auto* p = new TPanel(this);
        p->SetParent(this);
        p->SetAlign(a);
        p->SetHeight(size);
        return p;
    }
    TPanel *top, *bottom, *client, *floating, *pinned;
    int resizes = 0;
};
}  // namespace

TEST(Layout, FormClientIsTheDesignedAreaAndAlignedPanelsTileIt) {
    auto form = CreateForm<TLayoutForm>();
    EXPECT_EQ(form->ClientWidth(), 1016);
    EXPECT_EQ(form->ClientHeight(), 741);
    EXPECT_EQ(form->Widget()->size(), QSize(1016, 741));
    EXPECT_EQ(form->top->BoundsRect(), Rect(0, 0, 1016, 41));
    EXPECT_EQ(form->bottom->BoundsRect(), Rect(0, 741 - 356, 1016, 741));
    EXPECT_EQ(form->client->BoundsRect(), Rect(0, 41, 1016, 741 - 356));
    EXPECT_EQ(form->top->Widget()->geometry(), QRect(0, 0, 1016, 41));
}

TEST(Layout, ResizedWindowRealignsMovesUnanchoredPanelsProportionallyAndFiresOnResize) {
    auto form = CreateForm<TLayoutForm>();
    // Building the form may already have fired OnResize, so the test compares with the count at
    // this point and not with zero.
    const int resizesBefore = form->resizes;
    // The window system resizes the window.
    form->Widget()->resize(1216, 841);
    Settle();
    EXPECT_EQ(form->ClientWidth(), 1216);
    EXPECT_EQ(form->resizes, resizesBefore + 1);
    EXPECT_EQ(form->bottom->BoundsRect(), Rect(0, 841 - 356, 1216, 841));
    const TRect c = form->client->BoundsRect();
    EXPECT_EQ(c, Rect(0, 41, 1216, 841 - 356));
    // The unanchored panel keeps its size; its centre keeps its proportional place.
    const TRect f = form->floating->BoundsRect();
    EXPECT_EQ(f.Width(), 255);
    EXPECT_EQ(f.Height(), 289);
    const int oldClientH = 741 - 356 - 41;
    // The panel's centre starts at x 588 + 127 = 715 and should move to 715 * 1216 / 1016, about
    // 855.7. Vertically the client grows from 344 to 444, so 158 becomes about 203.9. One pixel of
    // tolerance allows for rounding.
    EXPECT_NEAR(f.Left + 127, (588 + 127) * 1216.0 / 1016, 1.0);
    EXPECT_NEAR(f.Top + 144, (14 + 144) * static_cast<double>(c.Height()) / oldClientH, 1.0);
    // The default anchors (left and top) keep a panel where it was.
    EXPECT_EQ(form->pinned->BoundsRect(), Rect(10, 10, 60, 60));
    // Back to the designed size: back to the designed place.
    form->Widget()->resize(1016, 741);
    Settle();
    // An exact comparison: rounding on the way out must not shift the panel once the old size is
    // back.
    EXPECT_EQ(form->floating->BoundsRect(), Rect(588, 14, 588 + 255, 14 + 289));
}

TEST(Layout, AlignedChildrenShareTheAreaInsideThePanelBevels) {
    auto form = CreateForm<TLayoutForm>(false);
    TPanel* p = form->pinned;
    p->SetBounds(0, 0, 100, 80);
    auto* box = new TPaintBox(form.get());
    box->SetParent(p);
    box->SetAlign(alClient);
    // The inset on each side is the bevel width for each bevel that is not bvNone, plus the border
    // width. The last case gives 3 + 3 + 2 = 8, so the box runs from 8 to 92 and 8 to 72; with
    // both bevels off, a width of 2 adds nothing.
    const struct { TPanelBevel outer, inner; int width, border; TRect expected; } cases[] = {
        {bvRaised, bvNone, 1, 0, {1, 1, 99, 79}},
        {bvRaised, bvLowered, 2, 0, {4, 4, 96, 76}},
        {bvNone, bvNone, 2, 0, {0, 0, 100, 80}},
        {bvLowered, bvRaised, 3, 2, {8, 8, 92, 72}},
    };
    for (const auto& c : cases) {
        // No layout call follows the setters, so each of them has to realign the child itself. The
        // paint box's surface must take the new width too.
        p->SetBevelOuter(c.outer);
        p->SetBevelInner(c.inner);
        p->SetBevelWidth(c.width);
        p->SetBorderWidth(c.border);
        EXPECT_EQ(box->BoundsRect(), c.expected) << c.outer << c.inner << c.width << c.border;
        EXPECT_EQ(TPlatformBridge::Screen(box)->Surface().Width(), c.expected.Width());
    }
}

TEST(Layout, PanelDrawsItsBevelsRingByRing) {
    auto form = CreateForm<TLayoutForm>(false);
    TPanel* p = form->pinned;
    p->SetBounds(0, 0, 7, 6);
    p->SetBevelOuter(bvRaised);
    p->SetBevelInner(bvLowered);
    p->SetBevelWidth(1);
    ShowForm(form.get());
    p->Repaint();
    const std::map<char, TColor> legend{{'H', clBtnHighlight}, {'S', clBtnShadow}, {'.', clBtnFace}};
    // The raised outer ring has highlight at the top and left and shadow at the bottom and right;
    // the lowered inner ring swaps them. In both rings the top-right and bottom-left corners take
    // the bottom and right colour. Two rings of one pixel leave a 3 by 2 face in the 7 by 6 panel.
    EXPECT_EQ(AsciiGrid(SurfaceOf(p), SurfaceOf(p).Bounds(), legend), Rows({
        "HHHHHHS",
        "HSSSSHS",
        "HS...HS",
        "HS...HS",
        "HHHHHHS",
        "SSSSSSS",
    }));
}
