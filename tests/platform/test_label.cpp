// Label: opaque in its colour or showing its parent's background, its caption in the font's
// colour aligned left, centred or right, fixed or automatic size, the double click; and the
// group box such labels sit in: its frame, caption line and child coordinates.
#include <gtest/gtest.h>
#include "tests/support/FormTest.h"
#include "platform/forms/GroupBox.h"
#include "platform/forms/Label.h"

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

namespace {
class TGroupForm : public TForm {
public:
    explicit TGroupForm(TComponent* owner) : TForm(owner) {
        SetClientSize(300, 200);
        box = new TGroupBox(this);
        box->SetParent(this);
        box->SetBounds(20, 30, 96, 71);
        box->SetColor(clAqua);
        box->SetCaption(" Name + Size ");
        name = new TLabel(this);
        name->SetParent(box);
        name->SetAutoSize(false);
        name->SetBounds(4, 22, 89, 13);
        name->SetAlignment(taCenter);
        name->SetTransparent(true);
        name->SetCaption("Liberation");
    }
    TGroupBox* box;
    TLabel* name;
};
}  // namespace

TEST(GroupBoxTest, ChildrenSitAtTheBoxsCornerAndATransparentLabelShowsTheBoxsColour) {
    FormPtr<TGroupForm> form = CreateForm<TGroupForm>();
    EXPECT_EQ(WindowPoint(form->name, 0, 0), QPoint(24, 52));
    const QImage label = ScreenOf(form->name);
    EXPECT_EQ(ScreenPixel(label, 0, 0), clAqua);
    EXPECT_EQ(ScreenPixel(label, 88, 12), clAqua);
    // The frame's top line runs through the middle of the caption's line, broken by the
    // caption: at its middle row the left end is frame, the caption's part is not.
    const QImage box = ScreenOf(form->box);
    int frameRow = -1;
    for (int y = 0; y < 12 && frameRow < 0; ++y)
        if (ScreenPixel(box, 90, y) != clAqua) frameRow = y;
    ASSERT_GT(frameRow, 2);
    EXPECT_NE(ScreenPixel(box, 3, frameRow), clAqua);
    int gaps = 0;
    for (int x = 8; x < 60; ++x) gaps += ScreenPixel(box, x, frameRow) == clAqua;
    EXPECT_GT(gaps, 10);
    // Aligned children share the inside of the frame, below the caption.
    const TRect inside = form->box->AlignRect();
    EXPECT_GE(inside.Top, frameRow);
    EXPECT_EQ(inside.Left, 2);
    EXPECT_EQ(inside.Right, 94);
}
