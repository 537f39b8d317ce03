// The colour swatch: its colour from the shared cycle at creation and on each click, and a
// paint that covers the whole client area in that colour, also after a resize.
#include <gtest/gtest.h>
#include <cstdlib>
#include "panels/ZubColourControl.h"
#include "toolkit/ZubCommon.h"
#include "platform/forms/Forms.h"

namespace {

// The tests predict colours by stepping through this array modulo 10, so its order has to match
// the order in which the shared cycle hands colours out.
const TColor kCycle[10] = {clMaroon, clRed, clGreen, clLime, clNavy, clBlue, clOlive, clYellow, clWhite, clBlack};
// Gives -1 for a colour outside the cycle. Callers that add 1 to the result would turn that into
// index 0 and compare against clMaroon, hence the ASSERT_GE in the first test.
int CycleIndex(TColor c) {
    for (int i = 0; i < 10; ++i)
        if (kCycle[i] == c) return i;
    return -1;
}

class SwatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt reads this variable when its application object is built, so it is set first; the
        // final 0 keeps a platform already chosen in the environment.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        Application->Initialize();
        form = std::make_unique<TForm>(nullptr);
        form->SetClientSize(200, 100);
        form->SetColor(clSilver);
        form->AfterConstruction();
        form->Show();
        for (int i = 0; i < 5; ++i) Application->ProcessMessages();
    }
    TZubColourControl* MakeSwatch(int left) {
        auto* s = new TZubColourControl(form.get());
        s->SetParent(form.get());
        s->SetBounds(left, 10, 28, 23);
        return s;
    }
    // Every pixel of the swatch's surface after a paint of the whole swatch.
    static bool ShowsOnly(TZubColourControl* s, TColor c) {
        // Paints afresh first, so the pixels read below come from this paint and not from an
        // earlier size or colour.
        s->Repaint();
        for (int y = 0; y < s->Height(); ++y)
            for (int x = 0; x < s->Width(); ++x)
                if (s->Canvas()->Pixel(x, y) != c) return false;
        return true;
    }
    std::unique_ptr<TForm> form;
};

}  // namespace

TEST_F(SwatchTest, TwoSwatchesTakeConsecutiveColoursAndClicksTakeTheNext) {
    TZubColourControl* first = MakeSwatch(10);
    TZubColourControl* second = MakeSwatch(50);
    const int i = CycleIndex(first->Colour);
    ASSERT_GE(i, 0);
    EXPECT_EQ(second->Colour, kCycle[(i + 1) % 10]);
    // Both swatches draw on one cycle: if first took index 8, second took 9, and click 1 on first
    // takes (8 + 1 + 1) % 10 = 0.
    for (int k = 1; k <= 3; ++k) {
        first->Click();
        EXPECT_EQ(first->Colour, kCycle[(i + 1 + k) % 10]) << "click " << k;
    }
    EXPECT_EQ(second->Colour, kCycle[(i + 1) % 10]);
    EXPECT_TRUE(ShowsOnly(first, first->Colour));
    EXPECT_TRUE(ShowsOnly(second, second->Colour));
}

TEST_F(SwatchTest, TenClicksBringTheCycleBackAndClickStillFiresTheEvent) {
    TZubColourControl* a = MakeSwatch(10);
    TZubColourControl* b = MakeSwatch(50);
    int clicks = 0;
    b->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, b);
        ++clicks;
    };
    const TColor start = b->Colour;
    // Odd k clicks a and even k clicks b, five times apiece, so b's handler counts 5 while the
    // shared cycle moves ten steps.
    for (int k = 0; k < 10; ++k) (k % 2 ? a : b)->Click();
    EXPECT_EQ(clicks, 5);
    // b was created last, so start is the last colour taken before the clicks. With start at index
    // 3 the clicks take 4 to 9 and 0 to 3, and the next colour is index 4.
    EXPECT_EQ(NextColour(), kCycle[(CycleIndex(start) + 1) % 10]) << "ten steps on is where it was";
}

TEST_F(SwatchTest, ResizingRepaintsTheWholeNewClientArea) {
    TZubColourControl* s = MakeSwatch(10);
    s->SetBounds(10, 10, 90, 70);
    EXPECT_EQ(s->ClientRect(), (TRect{0, 0, 90, 70}));
    EXPECT_TRUE(ShowsOnly(s, s->Colour));
    // Shrinking after growing checks that the paint follows the current size and not the largest
    // one so far.
    s->SetBounds(10, 10, 5, 3);
    EXPECT_TRUE(ShowsOnly(s, s->Colour));
}
