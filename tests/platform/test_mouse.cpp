// Mouse delivery through the real window: capture by a left press only, double clicks.
#include <gtest/gtest.h>
#include "tests/platform/ProbeForm.h"

using namespace formtest;

class MouseTest : public ::testing::Test {
protected:
    FormPtr<TProbeForm> form = CreateForm<TProbeForm>();
    TPaintBox* box() { return form->box; }
    // The pointer moves to (x, y) first, as a real one does before a press; that move is not
    // part of what a test checks.
    void StartAt(int x, int y) {
        Move(box(), x, y);
        form->events.clear();
    }
};

TEST_F(MouseTest, PaintBoxSitsInsideThePanelBevels) {
    EXPECT_EQ(box()->BoundsRect(), Rect(4, 4, 204, 104));
}

TEST_F(MouseTest, LeftPressCapturesUntilLeftRelease) {
    StartAt(10, 10);
    Press(box(), 10, 10);
    Move(box(), -20, -30);    // outside, above and left: negative coordinates arrive
    Move(box(), 300, 150);    // outside, below and right
    Release(box(), 300, 150);
    Move(box(), 310, 160);    // capture over: nothing arrives
    ASSERT_EQ(form->Kinds(), "down move move up");
    EXPECT_EQ(form->events[1].X, -20);
    EXPECT_EQ(form->events[1].Y, -30);
    EXPECT_TRUE(form->events[1].Shift & ssLeft);
    EXPECT_EQ(form->events[3].Button, mbLeft);
    EXPECT_EQ(form->events[3].X, 300);
}

TEST_F(MouseTest, LeftReleaseInsideClicksBeforeMouseUp) {
    StartAt(10, 10);
    Press(box(), 10, 10);
    Release(box(), 10, 10);
    EXPECT_EQ(form->Kinds(), "down click up");
    StartAt(10, 10);
    Press(box(), 10, 10);
    Release(box(), 250, 10);  // outside (the pointer gets there first): no click
    EXPECT_EQ(form->Kinds(), "down move up");
}

TEST_F(MouseTest, RightAndMiddleButtonsTakeNoCapture) {
    for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton}) {
        StartAt(10, 10);
        Press(box(), 10, 10, b);
        Move(box(), 20, 20);     // inside: arrives
        Move(box(), 300, 150);   // outside: does not
        Release(box(), 300, 150, b);
        EXPECT_EQ(form->Kinds(), "down move") << "button " << b;
        EXPECT_EQ(form->events[0].Button, b == Qt::RightButton ? mbRight : mbMiddle);
        EXPECT_TRUE(form->events[1].Shift & (b == Qt::RightButton ? ssRight : ssMiddle));
    }
}

TEST_F(MouseTest, RightReleaseOutsideReachesAPaintBoxThatHoldsTheLeftCapture) {
    StartAt(10, 10);
    Press(box(), 10, 10);
    Press(box(), 10, 10, Qt::RightButton);
    Release(box(), 300, 150, Qt::RightButton);
    Release(box(), 300, 150);
    EXPECT_EQ(form->Kinds(), "down down move up up");
}

TEST_F(MouseTest, MovesWithoutButtonsArriveInsideOnly) {
    Move(box(), 30, 40);
    Move(box(), 300, 150);
    ASSERT_EQ(form->Kinds(), "move");
    EXPECT_EQ(form->events[0].Shift & (ssLeft | ssRight | ssMiddle), 0u);
    EXPECT_EQ(form->events[0].X, 30);
}

TEST_F(MouseTest, DoubleClickArrivesAsTwoPressesAndReleasesPlusDblClickInPlaceOfTheSecondClick) {
    StartAt(20, 20);
    DoubleClick(box(), 20, 20);
    EXPECT_EQ(form->Kinds(), "down click up down dblclick up");
    int presses = 0;
    for (const auto& e : form->events)
        if (e.What == "down") { ++presses; EXPECT_EQ(e.X, 20); }
    EXPECT_EQ(presses, 2);
}

TEST_F(MouseTest, ShiftStateCarriesTheModifierKeys) {
    StartAt(10, 10);
    Press(box(), 10, 10, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
    Release(box(), 10, 10, Qt::LeftButton);
    ASSERT_FALSE(form->events.empty());
    EXPECT_EQ(form->events[0].Shift, ssShift | ssCtrl | ssLeft);
}
