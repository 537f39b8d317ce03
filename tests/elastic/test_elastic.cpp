// The rubber-banding demo driven through real mouse input on its window, checked against
// what the screen shows of the paint box.
#include <gtest/gtest.h>
#include <algorithm>
#include "elastic/F_Elastic.h"
#include "tests/support/FormTest.h"

using namespace formtest;

namespace {
class ElasticTest : public ::testing::Test {
protected:
    void SetUp() override {
        bare = ScreenOf(box());
        Move(box(), 500, 200);  // the pointer starts over the paint box, no button held
    }
    TPaintBox* box() { return form->pntOnScreen; }
    QImage Screen() { return ScreenOf(box()); }
    void SelectKind(int i) { form->rdoMethods->SetItemIndex(i); }
    void ClickAt(int x, int y, Qt::MouseButton b = Qt::LeftButton) {
        Move(box(), x, y);
        Press(box(), x, y, b);
        Release(box(), x, y, b);
    }
    // A left drag from one point to another, the release at the end.
    void DragLine(int x0, int y0, int x1, int y1) {
        Move(box(), x0, y0);
        Press(box(), x0, y0);
        Drag(box(), x0, y0, x1, y1);
        Release(box(), x1, y1);
    }
    FormPtr<TfrmElastic> form = CreateForm<TfrmElastic>();
    QImage bare;
};
}  // namespace

TEST_F(ElasticTest, StartsWithTheMarqueeKindAndTheBareSurfaceLaidOutAsDesigned) {
    EXPECT_EQ(form->rdoMethods->ItemIndex(), 0);
    EXPECT_EQ(form->rdoMethods->Items.Count(), 3);
    EXPECT_EQ(form->rdoMethods->Items[2], "Lots of Lines");
    EXPECT_EQ(form->Caption(), "ZUB Talk - TCanvas basics and techniques");
    EXPECT_EQ(form->pnlHeader->BoundsRect(), Rect(0, 0, 1016, 41));
    EXPECT_EQ(form->pnlMethods->BoundsRect(), Rect(814, 44, 1014, 392));
    EXPECT_EQ(form->rdoMethods->BoundsRect(), Rect(4, 7, 196, 341));
    EXPECT_EQ(form->pnlOnScreen->BoundsRect(), Rect(0, 385, 1016, 741));
    EXPECT_EQ(form->pntOnScreen->BoundsRect(), Rect(4, 4, 1012, 352));
    EXPECT_EQ(bare.size(), QSize(1008, 348));
    const TColor face = ColorToRGB(clBtnFace);
    for (int y = 0; y < bare.height(); y += 7)
        for (int x = 0; x < bare.width(); x += 7) ASSERT_EQ(ScreenPixel(bare, x, y), face) << x << "," << y;
    // The feedback canvas: dotted XOR pen, and after the first paint a solid brush in the
    // paint box's colour.
    const TCanvas* c = box()->Canvas();
    EXPECT_EQ(c->Pen.Style(), psDot);
    EXPECT_EQ(c->Pen.Mode(), pmXor);
    EXPECT_EQ(c->Pen.Color(), clBlack);
    EXPECT_EQ(c->Brush.Style(), bsSolid);
    EXPECT_EQ(c->Brush.Color(), clBtnFace);
}

TEST_F(ElasticTest, MarqueeFollowsTheDragAndItsReleaseLeavesEveryPixelAsBefore) {
    Move(box(), 100, 50);
    Press(box(), 100, 50);
    Release(box(), 100, 50);   // no move in between: nothing shown
    EXPECT_EQ(form->rctMarquee, TRect{});
    EXPECT_EQ(DifferingPixels(Screen(), bare), 0);

    Press(box(), 100, 50);
    Drag(box(), 100, 50, 300, 150);
    EXPECT_EQ(form->rctMarquee, Rect(100, 50, 300, 150));
    const QImage dragging = Screen();
    const int changed = DifferingPixels(dragging, bare);
    EXPECT_GT(changed, 0);
    // Only the frame changes: nothing strictly inside it or outside it.
    for (QPoint p : {QPoint(200, 100), QPoint(99, 49), QPoint(301, 151), QPoint(101, 51)})
        EXPECT_EQ(dragging.pixel(p), bare.pixel(p)) << p.x() << "," << p.y();
    EXPECT_LE(changed, 2 * (200 + 100));
    Move(box(), 100, 50);   // back to the anchor: an empty marquee still draws its frame
    Drag(box(), 100, 50, 250, 120);
    Release(box(), 250, 120);
    EXPECT_EQ(form->rctMarquee, TRect{});
    EXPECT_EQ(DifferingPixels(Screen(), bare), 0);
}

TEST_F(ElasticTest, MarqueeDraggedUpOrLeftShowsTheFrameOfTheRectangleItSpans) {
    struct Case {
        const char* name;
        QPoint from, to;  // the drag; the frame is the one dragged forwards over the same box
    };
    const Case cases[] = {
        {"up and left", {200, 150}, {120, 90}},
        {"up only", {120, 150}, {200, 90}},
        {"left only", {200, 90}, {120, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint topLeft(std::min(c.from.x(), c.to.x()), std::min(c.from.y(), c.to.y()));
        const QPoint bottomRight(std::max(c.from.x(), c.to.x()), std::max(c.from.y(), c.to.y()));
        Move(box(), topLeft.x(), topLeft.y());
        Press(box(), topLeft.x(), topLeft.y());
        Drag(box(), topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y());
        const QImage forwards = Screen();
        Release(box(), bottomRight.x(), bottomRight.y());
        ASSERT_GT(DifferingPixels(forwards, bare), 0);

        Move(box(), c.from.x(), c.from.y());
        Press(box(), c.from.x(), c.from.y());
        Drag(box(), c.from.x(), c.from.y(), c.to.x(), c.to.y());
        EXPECT_EQ(form->rctMarquee, Rect(c.from.x(), c.from.y(), c.to.x(), c.to.y()));
        EXPECT_EQ(DifferingPixels(Screen(), forwards), 0);
        Release(box(), c.to.x(), c.to.y());
        EXPECT_EQ(DifferingPixels(Screen(), bare), 0);
    }
}

TEST_F(ElasticTest, MarqueeKeepsFollowingOutsideThePaintBoxWhileTheLeftButtonIsHeld) {
    Move(box(), 60, 60);
    Press(box(), 60, 60);
    Drag(box(), 60, 60, 30, -25);   // above the paint box, over the window
    EXPECT_EQ(form->rctMarquee, Rect(60, 60, 30, -25));
    Release(box(), 30, -25);        // released outside: still reaches the paint box
    EXPECT_EQ(form->rctMarquee, TRect{});
    EXPECT_EQ(DifferingPixels(Screen(), bare), 0);
}

TEST_F(ElasticTest, MovesWithoutAButtonDrawNothingInTheMarqueeAndSingleLineKinds) {
    for (int kind : {0, 1}) {
        SelectKind(kind);
        Drag(box(), 10, 10, 400, 300);
        EXPECT_EQ(DifferingPixels(Screen(), bare), 0) << kind;
    }
}

TEST_F(ElasticTest, SingleLineStaysAfterEachDragAndTheSameLineDraggedAgainVanishes) {
    SelectKind(1);
    DragLine(20, 30, 220, 130);
    EXPECT_TRUE(form->arrPoints.empty());
    const QImage once = Screen();
    const int changed = DifferingPixels(once, bare);
    EXPECT_GT(changed, 0);
    EXPECT_LE(changed, 201);   // at most one pixel a column, the last one not set
    DragLine(20, 30, 220, 130);
    EXPECT_EQ(DifferingPixels(Screen(), bare), 0);
}

TEST_F(ElasticTest, ChainFollowsThePointerFixesVerticesOnClicksAndEndsOnARightClick) {
    SelectKind(2);
    ClickAt(50, 50);
    ASSERT_EQ(form->arrPoints.size(), 2u);
    Move(box(), 150, 60);   // no button held: the floating segment follows
    EXPECT_EQ(form->arrPoints.back(), Point(150, 60));
    const QImage first = Screen();
    EXPECT_GT(DifferingPixels(first, bare), 0);
    ClickAt(150, 60);
    ASSERT_EQ(form->arrPoints.size(), 3u);
    EXPECT_EQ(form->arrPoints[1], Point(150, 60));
    Move(box(), 250, 200);
    const QImage two = Screen();
    EXPECT_GT(DifferingPixels(two, first), 0);
    ClickAt(250, 200, Qt::RightButton);
    EXPECT_TRUE(form->arrPoints.empty());
    // Every segment, the floating one included, stays; moves now change nothing.
    EXPECT_EQ(DifferingPixels(Screen(), two), 0);
    Move(box(), 400, 300);
    EXPECT_EQ(DifferingPixels(Screen(), two), 0);
}

TEST_F(ElasticTest, RightReleaseOutsideThePaintBoxDoesNotEndTheChain) {
    SelectKind(2);
    ClickAt(50, 50);
    Move(box(), 100, 100);
    Press(box(), 100, 100, Qt::RightButton);
    Move(box(), 100, -30);          // outside: not delivered without the left capture
    Release(box(), 100, -30, Qt::RightButton);
    EXPECT_EQ(form->arrPoints.size(), 2u);
    EXPECT_EQ(form->arrPoints.back(), Point(100, 100));
    Move(box(), 120, 90);           // the chain goes on
    EXPECT_EQ(form->arrPoints.back(), Point(120, 90));
}

TEST_F(ElasticTest, RightClickInTheOtherKindsDoesNothing) {
    SelectKind(1);
    Move(box(), 10, 10);
    Press(box(), 10, 10);
    ClickAt(12, 12, Qt::RightButton);
    EXPECT_EQ(form->arrPoints.size(), 2u);
    Release(box(), 12, 12);
    EXPECT_TRUE(form->arrPoints.empty());
}

TEST_F(ElasticTest, DoubleClickInTheChainAppendsTheSamePointTwice) {
    SelectKind(2);
    ClickAt(50, 50);
    Move(box(), 80, 90);
    DoubleClick(box(), 80, 90);
    ASSERT_EQ(form->arrPoints.size(), 4u);
    EXPECT_EQ(form->arrPoints[1], Point(80, 90));
    EXPECT_EQ(form->arrPoints[2], Point(80, 90));
    EXPECT_EQ(form->arrPoints[3], Point(80, 90));
}

TEST_F(ElasticTest, SwitchingFromChainToSingleLineExtendsTheListAndTheLeftReleaseEmptiesIt) {
    SelectKind(2);
    ClickAt(50, 50);
    ClickAt(100, 60);
    ASSERT_EQ(form->arrPoints.size(), 3u);
    SelectKind(1);
    EXPECT_EQ(form->arrPoints.size(), 3u);
    Move(box(), 200, 100);
    Press(box(), 200, 100);
    EXPECT_EQ(form->arrPoints.size(), 4u);
    Release(box(), 200, 100);
    EXPECT_TRUE(form->arrPoints.empty());
}

TEST_F(ElasticTest, RepaintWipesTheFeedbackAndTheNextErasingDrawShowsItAgain) {
    SelectKind(2);
    ClickAt(50, 50);
    Move(box(), 300, 100);
    const QImage shown = Screen();
    ASSERT_GT(DifferingPixels(shown, bare), 0);
    // The window is covered and uncovered.
    form->Widget()->hide();
    Settle();
    ShowForm(form.get());
    EXPECT_EQ(DifferingPixels(Screen(), bare), 0);
    EXPECT_EQ(form->arrPoints.size(), 2u);
    // The move draws the old segment to erase it, which shows it again, then the new one:
    // the old segment is back where it was, and more besides.
    Move(box(), 300, 200);
    const QImage after = Screen();
    int oldPixels = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 60; x < shown.width(); ++x)   // away from the shared start point
            if (shown.pixel(x, y) != bare.pixel(x, y)) {
                ++oldPixels;
                EXPECT_EQ(after.pixel(x, y), shown.pixel(x, y)) << x << "," << y;
            }
    EXPECT_GT(oldPixels, 0);
    EXPECT_GT(DifferingPixels(after, bare), DifferingPixels(shown, bare));
}

TEST_F(ElasticTest, MarqueeBeganInOneKindIsErasedByALeftReleaseInAnother) {
    Move(box(), 10, 10);
    Press(box(), 10, 10);
    Drag(box(), 10, 10, 100, 80);
    SelectKind(1);   // changing the kind erases nothing
    EXPECT_EQ(form->rctMarquee, Rect(10, 10, 100, 80));
    EXPECT_GT(DifferingPixels(Screen(), bare), 0);
    Release(box(), 100, 80);   // the left release erases the marquee whatever the kind
    EXPECT_TRUE(form->arrPoints.empty());
    // rctMarquee is only reset in its own kind; its frame is gone from the screen.
    EXPECT_EQ(form->rctMarquee, Rect(10, 10, 100, 80));
    EXPECT_EQ(DifferingPixels(Screen(), bare), 0);
}

// From the keyboard: the kinds by Down, the surface by Tab, a chain of lines by Space, Space at
// each vertex and Shift+Space (the right click) to end it. The paint box's canvas ends as the
// mouse's same gestures leave it.
TEST(ElasticKeyboard, AChainOfLinesDrawnByTheKeysIsTheMousesChain) {
    const std::vector<TPoint> vertices{{100, 100}, {300, 60}, {250, 250}};
    auto mouse = CreateForm<TfrmElastic>();
    mouse->rdoMethods->SetItemIndex(2);
    TPaintBox* b = mouse->pntOnScreen;
    for (TPoint p : vertices) {
        Move(b, p.X, p.Y);
        Press(b, p.X, p.Y);
        Release(b, p.X, p.Y);
    }
    Move(b, 400, 300);   // the chain's loose end follows
    const QImage following = ImageOf(b);
    Press(b, 400, 300, Qt::RightButton);
    Release(b, 400, 300, Qt::RightButton);
    const QImage ended = ImageOf(b);

    auto form = CreateForm<TfrmElastic>();
    auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = {}) {
        KeyPress(form.get(), k, m);
        KeyRelease(form.get(), k, m);
        Settle();
    };
    form->rdoMethods->SetFocus();
    Settle();
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    ASSERT_EQ(form->rdoMethods->ItemIndex(), 2);
    key(Qt::Key_Tab);
    TPaintBox* k = form->pntOnScreen;
    ASSERT_TRUE(k->Focused());
    EXPECT_GT(DifferingPixels(ImageOf(k), following), 100);   // the lines are still to come
    auto to = [&](TPoint p) {
        // Ctrl moves 50 pixels a key, plain arrows one.
        while (std::abs(p.X - k->PointerPos().X) >= 50) key(p.X > k->PointerPos().X ? Qt::Key_Right : Qt::Key_Left, Qt::ControlModifier);
        while (std::abs(p.Y - k->PointerPos().Y) >= 50) key(p.Y > k->PointerPos().Y ? Qt::Key_Down : Qt::Key_Up, Qt::ControlModifier);
        while (k->PointerPos().X != p.X) key(p.X > k->PointerPos().X ? Qt::Key_Right : Qt::Key_Left);
        while (k->PointerPos().Y != p.Y) key(p.Y > k->PointerPos().Y ? Qt::Key_Down : Qt::Key_Up);
    };
    for (TPoint p : vertices) {
        to(p);
        key(Qt::Key_Space);
        key(Qt::Key_Space);
    }
    to({400, 300});
    EXPECT_EQ(DifferingPixels(ImageOf(k), following), 0);
    key(Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(DifferingPixels(ImageOf(k), ended), 0);
}
