// The pen, brush and font panels driven through real clicks, keys and the font dialog's seam:
// the brush rules as the panels apply them, the grids' mouse rules, the spin edits' typing
// rules, the font dialog's size clamp, and the clears and gradients of the drawing, also after
// the window was resized. The host records the workbench hooks in the order they run.
#include <QApplication>
#include "tests/panels/PanelHosts.h"
#include "platform/dialogs/FontDialog.h"
#include "platform/sound/Beep.h"

using namespace formtest;
using namespace paneltest;

namespace {

class PanelsTest : public ::testing::Test {
protected:
    FormPtr<TBrushHostForm> form = CreateForm<TBrushHostForm>();
    TPenBrushFontPanels& p = *form->panels;
    TCanvas& drawing = form->drawing->Canvas();
    TColor BrushExample(int x, int y) { return SurfacePixel(p.pntBrushExample, x, y); }
    TColor PenExample(int x, int y) { return SurfacePixel(p.pntPenExample, x, y); }
    int Count(const std::string& what) { return static_cast<int>(std::count(form->calls.begin(), form->calls.end(), what)); }
};

// Types into the focused field as a user does: select all, then the keys.
void TypeInto(TSpinEdit* s, const char* text) {
    s->SetFocus();
    QWidget* w = s->Widget();
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    if (*text) QTest::keyClicks(w, text);
    else QTest::keyClick(w, Qt::Key_Backspace);
}

}  // namespace

TEST_F(PanelsTest, StartsAtTheCanvasDefaultsWithoutRunningAnyHandler) {
    EXPECT_TRUE(form->calls.empty());
    EXPECT_EQ(p.cgrBrushColour->BackgroundIndex(), 15);
    EXPECT_FALSE(p.cgrBrushColour->ForegroundEnabled());
    EXPECT_EQ(p.cgrPenColour->ForegroundIndex(), 0);
    EXPECT_FALSE(p.cgrPenColour->BackgroundEnabled());
    EXPECT_EQ(p.rdoBrushStyle->ItemIndex(), 6);
    EXPECT_EQ(p.rdoPenStyle->ItemIndex(), 4);
    EXPECT_EQ(p.spinPenWidth->Value(), 1);
    EXPECT_EQ(p.spinFontSize->Value(), 8);
    EXPECT_EQ(p.txtFontName->Caption(), drawing.Font.Name());
    EXPECT_EQ(p.txtFontExample->Font(), drawing.Font);
    // The examples show the default pen (a black line across the middle, on white) and brush
    // (white).
    EXPECT_EQ(PenExample(0, 18), clBlack);
    EXPECT_EQ(PenExample(86, 18), clBlack);
    EXPECT_EQ(PenExample(40, 17), clWhite);
    EXPECT_EQ(BrushExample(40, 18), clWhite);
}

TEST_F(PanelsTest, ClearBrushStaysClearWhenAColourIsPicked) {
    ClickItem(p.rdoBrushStyle, 0);
    ASSERT_EQ(p.rdoBrushStyle->ItemIndex(), 0);
    EXPECT_EQ(drawing.Brush.Style(), bsClear);
    EXPECT_EQ(drawing.Brush.Color(), clWhite);
    ClickSquare(p.cgrBrushColour, 9);
    EXPECT_EQ(p.cgrBrushColour->BackgroundIndex(), 9);
    EXPECT_EQ(drawing.Brush.Style(), bsClear);
    EXPECT_EQ(drawing.Brush.Color(), clWhite);
    // The example shows only its white background; the font example's background follows.
    for (int x : {0, 40, 86}) EXPECT_EQ(BrushExample(x, 18), clWhite) << x;
    EXPECT_EQ(p.txtFontExample->Color(), clRed);
    EXPECT_EQ(form->brushColours.back(), clRed);
    // Another style takes the picked colour.
    ClickItem(p.rdoBrushStyle, 6);
    EXPECT_EQ(drawing.Brush.Style(), bsSolid);
    EXPECT_EQ(drawing.Brush.Color(), clRed);
    EXPECT_EQ(BrushExample(40, 18), clRed);
}

TEST_F(PanelsTest, UseBitmapGivesThePatternUntilAStyleOrColourReplacesIt) {
    ClickSquare(p.cgrBrushColour, 2);  // green
    const TColor fontExample = p.txtFontExample->Color();
    ClickMiddle(p.ckbBrushUseBitmap);
    ASSERT_TRUE(p.ckbBrushUseBitmap->Checked());
    EXPECT_EQ(drawing.Brush.Bitmap(), form->pattern.get());
    EXPECT_EQ(drawing.Brush.Style(), bsSolid);
    EXPECT_EQ(drawing.Brush.Color(), clWhite);
    EXPECT_EQ(p.txtFontExample->Color(), fontExample);
    // The example tiles the pattern from its own origin.
    for (int y : {1, 10, 30})
        for (int x : {1, 17, 60}) EXPECT_EQ(BrushExample(x, y), form->pattern->Canvas().Pixel(x % 8, y % 8)) << x << "," << y;

    // A style replaces the pattern although the box stays checked.
    ClickItem(p.rdoBrushStyle, 4);
    EXPECT_TRUE(p.ckbBrushUseBitmap->Checked());
    EXPECT_EQ(drawing.Brush.Bitmap(), nullptr);
    EXPECT_EQ(drawing.Brush.Style(), bsCross);
    EXPECT_EQ(drawing.Brush.Color(), clGreen);
    // Off and on again brings it back.
    ClickMiddle(p.ckbBrushUseBitmap);
    EXPECT_EQ(drawing.Brush.Bitmap(), nullptr);
    EXPECT_EQ(drawing.Brush.Style(), bsCross);
    ClickMiddle(p.ckbBrushUseBitmap);
    EXPECT_EQ(drawing.Brush.Bitmap(), form->pattern.get());
    // So does a colour.
    ClickSquare(p.cgrBrushColour, 12);
    EXPECT_EQ(drawing.Brush.Bitmap(), nullptr);
    EXPECT_EQ(drawing.Brush.Style(), bsCross);
    EXPECT_EQ(drawing.Brush.Color(), clBlue);
    EXPECT_EQ(p.pntBrushExample->Canvas()->Brush.Bitmap(), nullptr);
}

TEST_F(PanelsTest, BrushGridLeftClickRunsTheSetUpOnlyForANewSquare) {
    ClickSquare(p.cgrBrushColour, 15);  // already the background
    EXPECT_EQ(Count("brush"), 0);
    ClickSquare(p.cgrBrushColour, 3);
    EXPECT_EQ(Count("brush"), 1);
    EXPECT_EQ(drawing.Brush.Color(), clOlive);
    // A left drag changes the colour only at the press.
    const TRect r3 = p.cgrBrushColour->SquareRect(3), r8 = p.cgrBrushColour->SquareRect(8);
    Press(p.cgrBrushColour, 16, r3.Top + 3);
    Drag(p.cgrBrushColour, 16, r3.Top + 3, 16, r8.Top + 3);
    Release(p.cgrBrushColour, 16, r8.Top + 3);
    EXPECT_EQ(p.cgrBrushColour->BackgroundIndex(), 3);
    EXPECT_EQ(Count("brush"), 1);
    // A right drag follows the pointer through the grid's own handling.
    Press(p.cgrBrushColour, 16, r3.Top + 3, Qt::RightButton);
    Drag(p.cgrBrushColour, 16, r3.Top + 3, 16, r8.Top + 3, 5);
    Release(p.cgrBrushColour, 16, r8.Top + 3, Qt::RightButton);
    EXPECT_EQ(p.cgrBrushColour->BackgroundIndex(), 8);
    EXPECT_EQ(drawing.Brush.Color(), clGray);
    EXPECT_EQ(form->brushColours.back(), clGray);
}

TEST_F(PanelsTest, PenSetUpFromTheGridTheStylesAndTheWidthKeys) {
    ClickSquare(p.cgrPenColour, 12);
    EXPECT_EQ(drawing.Pen.Color(), clBlue);
    EXPECT_EQ(PenExample(43, 18), clBlue);
    ClickSquare(p.cgrPenColour, 12, Qt::RightButton);  // the background is disabled
    EXPECT_EQ(drawing.Pen.Color(), clBlue);
    const struct { int item; TPenStyle style; } styles[] = {
        {0, psClear}, {1, psDot}, {2, psDash}, {3, psDashDot}, {4, psSolid}};
    for (const auto& s : styles) {
        ClickItem(p.rdoPenStyle, s.item);
        EXPECT_EQ(drawing.Pen.Style(), s.style) << "item " << s.item;
        EXPECT_EQ(p.pntPenExample->Canvas()->Pen.Style(), s.style);
    }
    EXPECT_EQ(PenExample(43, 18), clBlue);
    // The width field takes no typing; the Up and Down keys step it within 0 to 8.
    p.spinPenWidth->SetFocus();
    const unsigned long beeps = BeepCount();
    QTest::keyClick(p.spinPenWidth->Widget(), Qt::Key_5);
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(p.spinPenWidth->Value(), 1);
    QTest::keyClick(p.spinPenWidth->Widget(), Qt::Key_Up);
    EXPECT_EQ(drawing.Pen.Width(), 2);
    int rows = 0;
    for (int y = 0; y < 37; ++y) rows += PenExample(43, y) == clBlue;
    EXPECT_EQ(rows, 2) << "a line two pixels wide";
    for (int i = 0; i < 3; ++i) QTest::keyClick(p.spinPenWidth->Widget(), Qt::Key_Down);
    EXPECT_EQ(p.spinPenWidth->Value(), 0);
    EXPECT_EQ(drawing.Pen.Width(), 0);  // passed on as 0
    for (int i = 0; i < 10; ++i) QTest::keyClick(p.spinPenWidth->Widget(), Qt::Key_Up);
    EXPECT_EQ(drawing.Pen.Width(), 8);
}

TEST_F(PanelsTest, TypedFontSizeHoldsUntilTheFieldLosesTheFocus) {
    TypeInto(p.spinFontSize, "100");
    EXPECT_EQ(p.spinFontSize->Text(), "100");
    EXPECT_EQ(drawing.Font.Size(), 100);
    EXPECT_EQ(p.txtFontExample->Font().Size(), 100);
    p.spinPenWidth->SetFocus();
    Settle();
    EXPECT_EQ(p.spinFontSize->Text(), "72");
    EXPECT_EQ(drawing.Font.Size(), 72);
    // Text that is not a number, the empty text included, gives the minimum.
    for (const char* text : {"", "-", "+"}) {
        TypeInto(p.spinFontSize, text);
        EXPECT_EQ(drawing.Font.Size(), 6) << '"' << text << '"';
    }
    EXPECT_GE(Count("text"), 4);
}

TEST_F(PanelsTest, FontDialogSizeAboveTheRangeIsClampedUnlessTheFieldShowsItAlready) {
    int opened = 0;
    SetFontDialogHook([&](TFontDialog& d) {
        ++opened;
        EXPECT_EQ(d.Font(), drawing.Font) << "the dialog opens with the drawing's font";
        EXPECT_TRUE(d.Options() & fdEffects);
        d.Font().SetName("DejaVu Serif");
        d.Font().SetSize(96);
        d.Font().SetStyle(fsBold | fsUnderline);
        d.Font().SetColor(clTeal);
        return true;
    });
    DoubleClick(p.txtFontName, 40, 6);
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(p.spinFontSize->Value(), 72);
    EXPECT_EQ(drawing.Font.Size(), 72);
    EXPECT_EQ(drawing.Font.Name(), "DejaVu Serif");
    EXPECT_EQ(drawing.Font.Style(), fsBold | fsUnderline);
    EXPECT_EQ(drawing.Font.Color(), clTeal);
    EXPECT_EQ(p.txtFontName->Caption(), "DejaVu Serif");
    EXPECT_TRUE(p.ckbFontBold->Checked() && p.ckbFontUnderline->Checked());
    EXPECT_FALSE(p.ckbFontItalic->Checked() || p.ckbFontStrikeout->Checked());
    EXPECT_EQ(p.txtFontExample->Font(), drawing.Font);
    EXPECT_EQ(form->calls.back(), "text");
    // The field shows 72 already: its text does not change, so the dialog's 96 stays.
    DoubleClick(p.txtFontName, 40, 6);
    ASSERT_EQ(opened, 2);
    EXPECT_EQ(p.spinFontSize->Value(), 72);
    EXPECT_EQ(drawing.Font.Size(), 96);
    EXPECT_EQ(p.txtFontExample->Font().Size(), 96);
    SetFontDialogHook(nullptr);
}

TEST_F(PanelsTest, CancelledFontDialogChangesNothing) {
    SetFontDialogHook([](TFontDialog& d) {
        d.Font().SetSize(40);
        return false;
    });
    const TFont before = drawing.Font;
    form->calls.clear();
    DoubleClick(p.txtFontName, 40, 6);
    SetFontDialogHook(nullptr);
    EXPECT_EQ(drawing.Font, before);
    EXPECT_EQ(p.spinFontSize->Value(), 8);
    EXPECT_TRUE(form->calls.empty());
}

TEST_F(PanelsTest, FontStyleColourTransparencyAndAlignmentReachTheDrawingAndTheExample) {
    ClickMiddle(p.ckbFontItalic);
    ClickMiddle(p.ckbFontStrikeout);
    EXPECT_EQ(drawing.Font.Style(), fsItalic | fsStrikeOut);
    EXPECT_EQ(p.txtFontExample->Font().Style(), fsItalic | fsStrikeOut);
    EXPECT_EQ(Count("text"), 2);
    ClickSquare(p.cgrFontColour, 4);
    EXPECT_EQ(drawing.Font.Color(), clNavy);
    EXPECT_EQ(p.txtFontExample->Font().Color(), clNavy);
    EXPECT_EQ(Count("text"), 2) << "no re-measuring after a colour";
    ClickMiddle(p.ckbFontTransparent);
    EXPECT_TRUE(p.txtFontExample->Transparent());
    const TFont font = drawing.Font;
    const struct { int item; TAlignment alignment; } alignments[] = {
        {2, taRightJustify}, {1, taCenter}, {0, taLeftJustify}};
    for (const auto& a : alignments) {
        ClickItem(p.rdoTextAlignment, a.item);
        EXPECT_EQ(p.txtFontExample->Alignment(), a.alignment) << a.item;
    }
    EXPECT_EQ(Count("text"), 5);
    EXPECT_EQ(drawing.Font, font) << "the alignment does not touch the drawing";
}

TEST_F(PanelsTest, SetFontControlsFromABoldItalicFontKeepsItsStyle) {
    drawing.Font.SetStyle(fsBold | fsItalic);
    drawing.Font.SetSize(12);
    p.SetFontControlsFromDrawing();
    EXPECT_TRUE(p.ckbFontBold->Checked() && p.ckbFontItalic->Checked());
    EXPECT_EQ(drawing.Font.Style(), fsBold | fsItalic);
    EXPECT_EQ(p.spinFontSize->Value(), 12);
    EXPECT_EQ(p.txtFontExample->Font(), drawing.Font);
}

namespace {

// The four clears and what they leave in the drawing's row y, column x, over a surface of
// width w and height h, from brush colour b to pen colour q.
struct ClearCase {
    const char* name;
    TButton* TPenBrushFontPanels::*button;
    TColor (*expected)(int x, int y, int w, int h, TColor b, TColor q);
};

const ClearCase kClears[] = {
    {"solid", &TPenBrushFontPanels::btnClear, [](int, int, int, int, TColor b, TColor) { return b; }},
    {"vertical", &TPenBrushFontPanels::btnGraduVertical,
     [](int, int y, int, int h, TColor b, TColor q) { return BlendColour(b, q, static_cast<float>(y) / h); }},
    {"horizontal", &TPenBrushFontPanels::btnGraduHorizontal,
     [](int x, int, int w, int, TColor b, TColor q) { return BlendColour(b, q, static_cast<float>(x) / w); }},
};

}  // namespace

TEST_F(PanelsTest, ClearsUseTheGridColoursLeaveThePenAndBrushAndShowTheDrawing) {
    ClickSquare(p.cgrBrushColour, 2);  // green
    ClickSquare(p.cgrPenColour, 12);   // blue
    ClickItem(p.rdoPenStyle, 2);
    ClickMiddle(p.ckbBrushUseBitmap);
    const TPen pen = drawing.Pen;
    const TBrush brush = drawing.Brush;
    const int w = form->pntOnScreen->Width(), h = form->pntOnScreen->Height();
    ASSERT_EQ(w, 1008);
    for (const ClearCase& c : kClears) {
        SolidFill(drawing, {0, 0, w, h}, clSilver);
        form->calls.clear();
        ClickMiddle(p.*c.button);
        EXPECT_EQ(form->calls, (std::vector<std::string>{"undo", "marquee"})) << c.name;
        EXPECT_EQ(form->atUndo, clSilver) << c.name << ": undo is armed before the clear";
        EXPECT_EQ(form->atMarquee, c.expected(0, 0, w, h, clGreen, clBlue)) << c.name << ": shown before";
        for (int y : {0, 100, h - 1})
            for (int x : {0, 500, w - 1}) {
                const TColor want = c.expected(x, y, w, h, clGreen, clBlue);
                EXPECT_EQ(drawing.Pixel(x, y), want) << c.name << " at " << x << "," << y;
                EXPECT_EQ(SurfacePixel(form->pntOnScreen, x, y), want) << c.name << " shown at " << x << "," << y;
            }
        EXPECT_EQ(drawing.Pen.Color(), pen.Color());
        EXPECT_EQ(drawing.Pen.Style(), pen.Style());
        EXPECT_EQ(drawing.Brush.Bitmap(), brush.Bitmap()) << c.name << ": the pattern stays";
    }
    // The pyramid: the brush colour at the edges, the pen colour at the centre.
    ClickMiddle(p.btnGraduPyramid);
    EXPECT_EQ(drawing.Pixel(0, h / 2), clGreen);
    EXPECT_EQ(drawing.Pixel(w / 2, 0), clGreen);
    EXPECT_EQ(drawing.Pixel(w / 2, h / 2), clBlue);
    EXPECT_EQ(drawing.Pen.Style(), psDash);
}

TEST_F(PanelsTest, ClearsCoverTheSurfaceAsItIsAfterTheWindowWasResized) {
    ClickSquare(p.cgrBrushColour, 9);  // red
    ClickSquare(p.cgrPenColour, 4);    // navy
    // Wider: the surface is 1208 wide, the drawing stays 1008; the gradient spans the surface.
    form->Widget()->resize(1216, 741);
    Settle();
    ASSERT_EQ(form->pntOnScreen->Width(), 1208);
    ASSERT_EQ(form->drawing->Width(), 1008);
    ClickMiddle(p.btnGraduHorizontal);
    for (int x : {0, 600, 1007})
        EXPECT_EQ(drawing.Pixel(x, 10), BlendColour(clRed, clNavy, x / 1208.0f)) << x;
    EXPECT_EQ(SurfacePixel(form->pntOnScreen, 1100, 10), Resolved(form->pntOnScreen->Color()));
    // Narrower: the part of the drawing beyond the surface keeps its content.
    form->Widget()->resize(816, 741);
    Settle();
    const int w = form->pntOnScreen->Width();
    ASSERT_EQ(w, 808);
    const TColor kept = drawing.Pixel(w, 10);
    ClickMiddle(p.btnClear);
    EXPECT_EQ(drawing.Pixel(w - 1, 10), clRed);
    EXPECT_EQ(drawing.Pixel(w, 10), kept);
    EXPECT_EQ(drawing.Pixel(1007, 347), BlendColour(clRed, clNavy, 1007 / 1208.0f));
}
