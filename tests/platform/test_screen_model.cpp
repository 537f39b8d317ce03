// The screen model: drawing outside a paint reaches the screen without a platform paint;
// Invalidate, Repaint and exposure run the platform's paint, which wipes feedback.
#include <gtest/gtest.h>
#include "tests/platform/ProbeForm.h"

using namespace formtest;

namespace {
// A paint box whose partial invalidation the test can ask for.
class TPartialBox : public TPaintBox {
public:
    using TPaintBox::TPaintBox;
    using TPaintBox::InvalidateRect;
};

// Each test gets a fresh, shown form. FillRed draws straight on the box's canvas outside any paint
// handler, which is the feedback these tests follow, and the form's paint count tells whether a
// platform paint ran.
class ScreenModelTest : public ::testing::Test {
protected:
    FormPtr<TProbeForm> form = CreateForm<TProbeForm>();
    TPaintBox* box() { return form->box; }
    TColor bare() { return ColorToRGB(form->panel->Color()); }
    void FillRed(const TRect& r) {
        TCanvas* c = box()->Canvas();
        c->Brush.SetColor(clRed);
        c->FillRect(r);
    }
};
}  // namespace

TEST_F(ScreenModelTest, ShownPaintBoxShowsItsSurfaceTheBareParentColour) {
    EXPECT_GE(form->paints, 1);
    const QImage shot = ScreenOf(box());
    EXPECT_EQ(shot, ImageOf(box()));
    EXPECT_EQ(ScreenPixel(shot, 0, 0), bare());
    EXPECT_EQ(ScreenPixel(shot, 199, 99), bare());
}

TEST_F(ScreenModelTest, DrawingOutsideAPaintReachesTheScreenWithoutAPlatformPaint) {
    const int paints = form->paints;
    FillRed(Rect(10, 10, 20, 15));
    const QImage shot = ScreenOf(box());
    EXPECT_EQ(ScreenPixel(shot, 10, 10), clRed);
    EXPECT_EQ(ScreenPixel(shot, 19, 14), clRed);
    // Right and bottom edges are exclusive: the rectangle from 10 to 20 ends with column 19, so
    // column 20 keeps the bare colour.
    EXPECT_EQ(ScreenPixel(shot, 20, 14), bare());
    EXPECT_EQ(form->paints, paints);
}

TEST_F(ScreenModelTest, InvalidateRunsThePlatformPaintWhichWipesFeedback) {
    FillRed(Rect(10, 10, 20, 15));
    (void)ScreenOf(box());
    // Counted after the first shot has shown the red, so the one extra paint expected below comes
    // from Invalidate.
    const int paints = form->paints;
    box()->Invalidate();
    const QImage shot = ScreenOf(box());
    EXPECT_EQ(form->paints, paints + 1);
    EXPECT_EQ(ScreenPixel(shot, 10, 10), bare());
    EXPECT_EQ(SurfacePixel(box(), 10, 10), bare());
}

TEST_F(ScreenModelTest, RepaintPaintsAtOnce) {
    FillRed(Rect(0, 0, 5, 5));
    const int paints = form->paints;
    box()->Repaint();
    // Checked before any shot or Settle, either of which could let a merely queued paint run and
    // hide the difference from Invalidate.
    EXPECT_EQ(form->paints, paints + 1);   // no event processing in between
    EXPECT_EQ(SurfacePixel(box(), 0, 0), bare());
}

TEST_F(ScreenModelTest, PaintBoxPaintMakesAClearBrushSolidInItsColourBeforeOnPaint) {
    TCanvas* c = box()->Canvas();
    c->Brush.SetStyle(bsClear);
    // Starts as the clear style, so a handler that never ran fails the test.
    TBrushStyle seen = bsClear;
    TColor seenColor = clBlack;
    box()->OnPaint = [&](TObject*) { seen = c->Brush.Style(); seenColor = c->Brush.Color(); };
    box()->Repaint();
    EXPECT_EQ(seen, bsSolid);
    EXPECT_EQ(seenColor, box()->Color());
}

TEST_F(ScreenModelTest, PlatformPaintIsClippedToThePartDue) {
    auto* partial = new TPartialBox(form.get());
    partial->SetParent(form.get());
    partial->SetBounds(260, 10, 100, 100);
    // Lets the new box finish its first, full paint before the handler is installed. Otherwise
    // that paint could be the one recorded.
    Settle();
    TRect clipSeen{};
    partial->OnPaint = [&](TObject*) {
        clipSeen = partial->Canvas()->ClipRect();
        partial->Canvas()->Brush.SetColor(clBlue);
        // The handler fills all 100 by 100 pixels, but only the 20 by 20 part due may turn blue.
        // Pixel (29, 39) is the last inside, and (30, 39) still shows the form's colour.
        partial->Canvas()->FillRect(Rect(0, 0, 100, 100));
    };
    partial->InvalidateRect(Rect(10, 20, 30, 40));
    const QImage shot = ScreenOf(partial);
    EXPECT_EQ(clipSeen, Rect(10, 20, 30, 40));
    EXPECT_EQ(ScreenPixel(shot, 10, 20), clBlue);
    EXPECT_EQ(ScreenPixel(shot, 29, 39), clBlue);
    EXPECT_EQ(ScreenPixel(shot, 30, 39), ColorToRGB(form->Color()));
    // Outside a paint the canvas reaches the whole surface again.
    EXPECT_EQ(partial->Canvas()->ClipRect(), Rect(0, 0, 100, 100));
}

TEST_F(ScreenModelTest, WindowShownAgainRunsThePlatformPaintEverywhere) {
    FillRed(Rect(10, 10, 20, 15));
    (void)ScreenOf(box());
    // Hiding and showing exposes the whole window again, so the red drawn outside a paint must be
    // gone.
    form->Widget()->hide();
    Settle();
    ShowForm(form.get());
    EXPECT_EQ(ScreenPixel(ScreenOf(box()), 10, 10), bare());
}

TEST_F(ScreenModelTest, ResizedPaintBoxGetsASurfaceOfItsNewSize) {
    // The box follows its panel and is 8 pixels smaller each way: 308 by 158 gives 300 by 150. The
    // corner pixel (299, 149) shows that the added area is filled too.
    form->panel->SetBounds(50, 50, 308, 158);
    EXPECT_EQ(SurfaceOf(box()).Width(), 300);
    EXPECT_EQ(SurfaceOf(box()).Height(), 150);
    const QImage shot = ScreenOf(box());
    EXPECT_EQ(shot.size(), QSize(300, 150));
    EXPECT_EQ(ScreenPixel(shot, 299, 149), bare());
}

TEST(FormPaint, FormErasesInItsColourThenRunsOnPaint) {
    // Created unshown, so the colour and the handler are in place before the first paint.
    auto form = CreateForm<TProbeForm>(false);
    form->SetColor(clYellow);
    std::vector<TColor> seenUnder;
    form->OnPaint = [&](TObject*) {
        // Reading the pixel inside the handler proves the erase came first. The form may paint
        // more than once, so each reading is kept and the last is checked.
        seenUnder.push_back(form->Canvas()->Pixel(5, 5));
        form->Canvas()->SetPixel(6, 6, clNavy);
    };
    ShowForm(form.get());
    ASSERT_FALSE(seenUnder.empty());
    EXPECT_EQ(seenUnder.back(), clYellow);
    const QImage shot = ScreenOf(form.get());
    EXPECT_EQ(ScreenPixel(shot, 5, 5), clYellow);
    EXPECT_EQ(ScreenPixel(shot, 6, 6), clNavy);
}
