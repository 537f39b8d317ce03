// Label: opaque in its colour or showing its parent's background, its caption in the font's
// colour aligned left, centred or right, fixed or automatic size, and the double click.
#include <gtest/gtest.h>
#include "FormTest.h"
#include "forms/Label.h"

using namespace formtest;

namespace {
class TLabelForm : public TForm {
public:
    explicit TLabelForm(TComponent* owner) : TForm(owner) {
        SetClientSize(300, 200);
        panel = new TPanel(this);
        panel->SetParent(this);
        panel->SetBounds(10, 10, 200, 120);
        panel->SetColor(clYellow);
        label = new TLabel(this);
        label->SetParent(panel);
        label->SetAutoSize(false);
        label->SetBounds(10, 20, 90, 30);
        label->SetColor(clWhite);
        TFont f;
        f.SetColor(clRed);
        label->SetFont(f);
        label->SetCaption("Example");
        label->OnDblClick = [this](TObject* s) {
            EXPECT_EQ(s, label);
            ++dblClicks;
        };
    }
    TPanel* panel;
    TLabel* label;
    int dblClicks = 0;
};

class LabelTest : public ::testing::Test {
protected:
    FormPtr<TLabelForm> form = CreateForm<TLabelForm>();
    TLabel* label() { return form->label; }
    // Columns holding text pixels (the font colour), and how many pixels are neither text nor
    // `background`.
    struct Ink {
        int first = 1 << 30, last = -1, text = 0, other = 0;
    };
    Ink InkOf(TColor background) {
        Settle();
        const QImage shot = ScreenOf(label());
        Ink ink;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const TColor c = ScreenPixel(shot, x, y);
                if (c == clRed) {
                    ++ink.text;
                    ink.first = std::min(ink.first, x);
                    ink.last = std::max(ink.last, x);
                } else if (c != background) {
                    ++ink.other;
                }
            }
        return ink;
    }
};
}  // namespace

TEST_F(LabelTest, OpaqueShowsItsColourAndTransparentItsParentsBackground) {
    const Ink opaque = InkOf(clWhite);
    EXPECT_GT(opaque.text, 20);
    EXPECT_EQ(opaque.other, 0);   // one font colour on one background, nothing else
    label()->SetTransparent(true);
    const Ink clear = InkOf(clYellow);
    EXPECT_EQ(clear.text, opaque.text);
    EXPECT_EQ(clear.other, 0);
    label()->SetTransparent(false);
    EXPECT_EQ(InkOf(clWhite).other, 0);
    // The colour can change while it is opaque.
    label()->SetColor(clLime);
    EXPECT_EQ(InkOf(clLime).other, 0);
}

TEST_F(LabelTest, AlignmentPlacesTheCaptionLeftCentredOrRight) {
    const Ink left = InkOf(clWhite);
    EXPECT_LE(left.first, 1);
    label()->SetAlignment(taRightJustify);
    const Ink right = InkOf(clWhite);
    EXPECT_GE(right.last, 90 - 3);
    EXPECT_EQ(right.last - right.first, left.last - left.first);
    label()->SetAlignment(taCenter);
    const Ink centre = InkOf(clWhite);
    EXPECT_LE(std::abs(centre.first - (90 - 1 - centre.last)), 2) << centre.first << " " << centre.last;
}

TEST_F(LabelTest, FixedSizeKeepsItsBoundsAutomaticSizeFitsTheCaption) {
    label()->SetCaption("A much longer caption than before");
    EXPECT_EQ(label()->BoundsRect(), Rect(10, 20, 100, 50));
    label()->SetAutoSize(true);
    const int wide = label()->Width();
    EXPECT_GT(wide, 90);
    EXPECT_LT(label()->Height(), 30);
    label()->SetCaption("Short");
    EXPECT_LT(label()->Width(), wide);
    EXPECT_EQ(label()->Left(), 10);
}

TEST_F(LabelTest, FontColourChangeRedrawsTheText) {
    TFont f = label()->Font();
    f.SetColor(clBlue);
    label()->SetFont(f);
    EXPECT_EQ(InkOf(clWhite).text, 0);
    EXPECT_GT(InkOf(clWhite).other, 20);
}

TEST_F(LabelTest, DoubleClickRunsOnDblClick) {
    DoubleClick(label(), 20, 10);
    EXPECT_EQ(form->dblClicks, 1);
    Click(label(), 20, 10);
    EXPECT_EQ(form->dblClicks, 1);
}
