// The workbench window: its layout, start-up and shut-down (also with the start-up bitmaps
// missing or damaged), the drawing surface's paint, and the one-level undo.
#include <algorithm>
#include <fstream>
#include "tests/easel/EaselTest.h"

using namespace easeltest;

namespace {

class EaselFormTest : public EaselTest {};

TEST_F(EaselFormTest, WindowIsLaidOutAsDesigned) {
    EXPECT_EQ(form->Caption(), "ZUB Talk - TCanvas basics and techniques");
    EXPECT_EQ(form->ClientWidth(), 1016);
    EXPECT_EQ(form->ClientHeight(), 741);
    EXPECT_TRUE(form->KeyPreview());
    EXPECT_EQ(form->Font().Name(), "MS Sans Serif");
    // A negative height is the character height without internal leading: 8 points at 96 dots per
    // inch is 8 * 96 / 72, rounded to 11.
    EXPECT_EQ(form->Font().Height(), -11);

    struct Place {
        const char* name;
        TControl* control;
        TRect bounds;
    };
    TPanel* stuff = form->InitialStuff->pnlInitialStuff;
    // Bounds are relative to each control's parent, so btnArmUndo at (9, 234) is measured from its
    // panel, not from the window. The paint box, 1012 - 4 by 352 - 4, has the 1008 by 348 size
    // that the drawing and the reference pictures use.
    const Place places[] = {
        {"pnlHeader", form->pnlHeader, Rect(0, 0, 1016, 41)},
        {"pnlInitialStuff", stuff, Rect(0, 44, 255, 392)},
        {"pnlBrush", form->PenBrushFont->pnlBrush, Rect(256, 44, 441, 392)},
        {"pnlPen", form->PenBrushFont->pnlPen, Rect(442, 44, 627, 392)},
        {"pnlFont", form->PenBrushFont->pnlFont, Rect(628, 44, 813, 392)},
        {"pnlMethods", form->pnlMethods, Rect(814, 44, 1014, 392)},
        {"pnlOnScreen", form->pnlOnScreen, Rect(0, 385, 1016, 741)},
        {"pntOnScreen", form->pntOnScreen, Rect(4, 4, 1012, 352)},
        {"rdoMethods", form->rdoMethods, Rect(4, 7, 196, 341)},
        {"spinRoundRectX", form->spinRoundRectX, Rect(104, 120, 144, 142)},
        {"spinRoundRectY", form->spinRoundRectY, Rect(147, 120, 187, 142)},
        {"ckbLineDot", form->ckbLineDot, Rect(117, 267, 153, 284)},
        {"ckbLineArrow", form->ckbLineArrow, Rect(155, 267, 191, 284)},
        {"ckbLineArrowSolid", form->ckbLineArrowSolid, Rect(155, 285, 191, 302)},
        {"mmoTextToDisplay", form->mmoTextToDisplay, Rect(91, 202, 198, 245)},
        {"btnArmUndo", form->btnArmUndo, Rect(9, 234, 84, 259)},
        {"btnUndo", form->btnUndo, Rect(100, 234, 175, 259)},
        {"btnCopy", form->btnCopy, Rect(9, 266, 63, 291)},
        {"btnCut", form->btnCut, Rect(9, 292, 63, 317)},
        {"btnPaste", form->btnPaste, Rect(66, 265, 178, 290)},
        {"btnPasteTransparent", form->btnPasteTransparent, Rect(66, 291, 178, 316)},
        {"btnFlip", form->btnFlip, Rect(181, 277, 209, 302)},
        {"btnMirror", form->btnMirror, Rect(211, 277, 239, 302)},
        {"btnSave", form->btnSave, Rect(189, 316, 241, 341)},
        {"ccFrom", form->InitialStuff->ccFrom, Rect(85, 37, 113, 60)},
        {"ccTo", form->InitialStuff->ccTo, Rect(211, 37, 239, 60)},
    };
    for (const Place& p : places) EXPECT_EQ(p.control->BoundsRect(), p.bounds) << p.name;
    // The casts give the braced list one element type; with mixed pointer types the loop would not
    // compile.
    for (TControl* c : {static_cast<TControl*>(form->btnArmUndo), static_cast<TControl*>(form->btnUndo),
                        static_cast<TControl*>(form->btnPaste), static_cast<TControl*>(form->InitialStuff->ccFrom)})
        EXPECT_EQ(c->Parent(), stuff);
    // The options lie over the radio group, so they are its siblings on the methods panel.
    EXPECT_EQ(form->mmoTextToDisplay->Parent(), form->pnlMethods);

    const std::vector<std::string> items = {"(nothing, ie pointer)", "MoveTo/LineTo", "PolyLine",
                                            "Rectangle", "RoundRect", "Ellipse", "Polygon",
                                            "Floodfill", "TextOut", "(MultiLnTxt)", "(LineWithEnds)",
                                            "(ZUB Border)", "(Circle)"};
    EXPECT_EQ(form->rdoMethods->Items.Items(), items);
    EXPECT_EQ(form->rdoMethods->Caption(), " Drawing Methods ");
    EXPECT_EQ(form->rdoMethods->Columns(), 1);
    EXPECT_TRUE(form->rdoMethods->Font().Style() & fsBold);
    EXPECT_EQ(form->pnlOnScreen->BevelInner(), bvLowered);
    EXPECT_EQ(form->pnlOnScreen->BevelWidth(), 2);

    // Each option beside the item it serves.
    auto rowOf = [&](TControl* c) {
        // Takes the control's vertical middle and moves it into the radio group's coordinates, in
        // which ItemRect answers. For spinRoundRectX that is 120 + 22 / 2 - 7 = 124. Subtracting
        // the group's Top is right only while both have the same parent, as checked above.
        const int y = c->Top() + c->Height() / 2 - form->rdoMethods->Top();
        for (int i = 0; i < form->rdoMethods->Items.Count(); ++i) {
            const TRect r = form->rdoMethods->ItemRect(i);
            if (y >= r.Top && y < r.Bottom) return i;
        }
        // No item has this index, so an option lying beside no item fails the comparisons below.
        return -1;
    };
    EXPECT_EQ(rowOf(form->spinRoundRectX), dmRoundRect);
    EXPECT_EQ(rowOf(form->ckbLineArrow), dmLineWithEnds);
    // One memo serves both text methods, so its middle, 202 + 43 / 2 - 7 = 216, may fall on either
    // of their items.
    const int memoTop = rowOf(form->mmoTextToDisplay);
    EXPECT_TRUE(memoTop == dmTextOut || memoTop == dmMultiLineText) << memoTop;

    for (TSpinEdit* s : {form->spinRoundRectX, form->spinRoundRectY}) {
        EXPECT_EQ(s->MinValue(), 0);
        EXPECT_EQ(s->MaxValue(), 80);
        EXPECT_EQ(s->Increment(), 5);
        EXPECT_EQ(s->Value(), 20);
        EXPECT_TRUE(s->Font().Style() & fsBold);
    }
    struct Symbol {
        TCheckBox* box;
        std::string caption;
        int height;
        TAlignment alignment;
    };
    // The captions are single bytes that show as symbols only in Wingdings, so the font name is
    // checked along with them; another font would show ordinary characters.
    for (const Symbol& s : {Symbol{form->ckbLineDot, "l", -13, taRightJustify},
                            Symbol{form->ckbLineArrow, "\xE0", -16, taLeftJustify},
                            Symbol{form->ckbLineArrowSolid, "\xE8", -16, taLeftJustify}}) {
        EXPECT_EQ(s.box->Caption(), s.caption);
        EXPECT_EQ(s.box->Font().Name(), "Wingdings");
        EXPECT_EQ(s.box->Font().Height(), s.height);
        EXPECT_EQ(s.box->Alignment(), s.alignment);
        EXPECT_FALSE(s.box->Checked());
    }
    EXPECT_EQ(form->btnFlip->Caption(), "\xF4");
    EXPECT_EQ(form->btnMirror->Caption(), "\xF3");
    EXPECT_EQ(form->btnFlip->Font().Name(), "Wingdings");
}

TEST_F(EaselFormTest, StartsWithAWhiteDrawingThePointerMethodAndNothingArmed) {
    EXPECT_EQ(form->rdoMethods->ItemIndex(), dmPointer);
    EXPECT_EQ(form->mmoTextToDisplay->Text(), "");
    EXPECT_FALSE(form->btnUndo->Enabled());
    EXPECT_FALSE(form->ckbLineArrowSolid->Enabled());
    EXPECT_EQ(form->rctMarquee, TRect{});
    EXPECT_TRUE(form->arrPoints.empty());
    // The two empty states differ: with nothing picked up there is no bitmap object at all, while
    // the undo bitmap exists from the start and is merely empty.
    EXPECT_EQ(form->bmpPickup, nullptr);

    ASSERT_EQ(drawing().Width(), 1008);
    ASSERT_EQ(drawing().Height(), 348);
    EXPECT_EQ(drawing().PixelFormat(), pfDevice);
    EXPECT_EQ(Differing(drawing().Surface(), Reference([](TCanvas&) {})->Surface()), 0);
    EXPECT_TRUE(SurfaceShowsTheDrawing());
    EXPECT_TRUE(form->bmpUndo->Empty());

    EXPECT_EQ(form->bmpLogo->Width(), 80);
    EXPECT_EQ(form->bmpLogo->Height(), 40);
    EXPECT_TRUE(form->bmpLogo->Transparent());
    EXPECT_EQ(form->bmpLogo->TransparentMode(), tmAuto);
    EXPECT_EQ(form->bmpPattern->Width(), 8);
    EXPECT_EQ(form->bmpPattern->Height(), 8);

    // The drawing's canvas starts with the default pen, brush and font; the font panel shows
    // that font.
    const TCanvas& c = drawing().Canvas();
    EXPECT_EQ(c.Pen.Color(), clBlack);
    EXPECT_EQ(c.Pen.Width(), 1);
    EXPECT_EQ(c.Pen.Style(), psSolid);
    EXPECT_EQ(c.Pen.Mode(), pmCopy);
    EXPECT_EQ(c.Brush.Color(), clWhite);
    EXPECT_EQ(c.Brush.Style(), bsSolid);
    EXPECT_EQ(c.Font.Name(), "MS Sans Serif");
    EXPECT_EQ(c.Font.Size(), 8);
    EXPECT_EQ(form->PenBrushFont->txtFontName->Caption(), "MS Sans Serif");
    EXPECT_EQ(form->PenBrushFont->spinFontSize->Value(), 8);
    EXPECT_FALSE(form->PenBrushFont->ckbFontBold->Checked());
    EXPECT_EQ(form->PenBrushFont->txtFontExample->Font(), c.Font);

    // The feedback canvas: dotted XOR pen in the default black; after the first paint a solid
    // brush in the paint box's colour.
    const TCanvas* f = box()->Canvas();
    EXPECT_EQ(f->Pen.Style(), psDot);
    EXPECT_EQ(f->Pen.Mode(), pmXor);
    EXPECT_EQ(f->Pen.Color(), clBlack);
    // These two hold only after a paint: FormCreate sets this brush to bsClear, and painting
    // leaves it solid.
    EXPECT_EQ(f->Brush.Style(), bsSolid);
    EXPECT_EQ(f->Brush.Color(), clBtnFace);

    // The swatches took two colours of the cycle one after the other (the cycle's position is
    // the program's, so only the first form of a test run starts at maroon).
    const std::vector<TColor> cycle = {clMaroon, clRed, clGreen, clLime, clNavy,
                                       clBlue, clOlive, clYellow, clWhite, clBlack};
    const auto from = std::find(cycle.begin(), cycle.end(), form->InitialStuff->ccFrom->Colour);
    // Without this stop, a colour outside the cycle would give position 10 and the next line would
    // compare with an unrelated entry. The remainder wraps the end round: after black, at 9, comes
    // (9 + 1) % 10 = 0, maroon.
    ASSERT_NE(from, cycle.end());
    EXPECT_EQ(form->InitialStuff->ccTo->Colour, cycle[static_cast<size_t>(from - cycle.begin() + 1) % cycle.size()]);
}

TEST_F(EaselFormTest, ScreenShowsTheDrawingAndUncoveringWipesFeedback) {
    // Drawing straight on the bitmap's canvas bypasses the form's mouse handlers, so the surface
    // is brought up to date by the explicit Repaint.
    drawing().Canvas().Rectangle(10, 10, 60, 40);
    box()->Repaint();
    EXPECT_TRUE(SurfaceShowsTheDrawing());
    const QImage shot = ScreenOf(box());
    ASSERT_EQ(shot.size(), QSize(1008, 348));
    EXPECT_EQ(ScreenPixel(shot, 10, 10), clBlack);
    EXPECT_EQ(ScreenPixel(shot, 30, 20), clWhite);

    box()->Canvas()->DrawFocusRect(Rect(100, 100, 200, 150));  // feedback left on the surface
    // Proves that the feedback really is on the surface; otherwise the last check would pass
    // without anything having been wiped.
    ASSERT_FALSE(SurfaceShowsTheDrawing());
    // Hiding and showing the window makes it paint again, and that paint copies the drawing over
    // the stray rectangle.
    form->Widget()->hide();
    Settle();
    ShowForm(form.get());
    EXPECT_TRUE(SurfaceShowsTheDrawing());
}

TEST_F(EaselFormTest, ResizingTheWindowKeepsTheDrawingSizeAndShowsThePanelBeyondIt) {
    form->SetClientSize(1200, 800);
    Settle();
    EXPECT_EQ(drawing().Width(), 1008);
    EXPECT_EQ(drawing().Height(), 348);
    // The check at column 1010 needs a paint box wider than the drawing. Column 1007 is the
    // drawing's last, so the two pixels lie on either side of its edge.
    ASSERT_GT(box()->Width(), 1008);
    box()->Repaint();
    const QImage shot = ScreenOf(box());
    EXPECT_EQ(ScreenPixel(shot, 1007, 10), clWhite);
    // clBtnFace names a system colour, so it is turned into its RGB value before it is compared
    // with a screen pixel.
    EXPECT_EQ(ScreenPixel(shot, 1010, 10), ColorToRGB(clBtnFace));
}

// ---- undo ----

TEST_F(EaselFormTest, ArmThreeRectanglesThenUndoRemovesAllThree) {
    Click(form->btnArmUndo, 20, 12);
    EXPECT_TRUE(form->btnUndo->Enabled());
    const auto armed = Reference([](TCanvas&) {});
    SelectMethod(dmRectangle);  // arms again, on the same white drawing
    // The rectangles start at x = 20, 120 and 220 and are 70 wide, so they don't touch. No method
    // is chosen between them, so a single undo has to remove all three.
    for (int i = 0; i < 3; ++i) DragOn(20 + 100 * i, 20, 90 + 100 * i, 80);
    ASSERT_GT(Differing(drawing().Surface(), armed->Surface()), 0);

    Click(form->btnUndo, 20, 12);
    EXPECT_FALSE(form->btnUndo->Enabled());
    EXPECT_EQ(Differing(drawing().Surface(), armed->Surface()), 0);
    EXPECT_TRUE(SurfaceShowsTheDrawing());
    // The drawing's pen and brush stay as chosen.
    EXPECT_EQ(drawing().Canvas().Pen.Color(), clBlack);
}

TEST_F(EaselFormTest, UndoTableFromNotArmedThroughArmedToSpentAndSpentAgain) {
    // The steps run in order on one form, and each starts from the state the one before left. Both
    // flags describe the state after the step.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool undoEnabled;
        bool drawingIsWhite;
    };
    const auto white = Reference([](TCanvas&) {});
    auto rectangle = [this] { DragOn(30, 30, 130, 90); };
    // Clear turns Undo on by itself: the sixth step expects it enabled although the fifth has just
    // spent it, and the seventh gets the figure back.
    const Step steps[] = {
        {"undo before any arming changes nothing", [this] { form->btnUndoClick(form->btnUndo); }, false, true},
        {"a figure while not armed", rectangle, false, false},
        {"arm", [this] { Click(form->btnArmUndo, 20, 12); }, true, false},
        {"clear after arming", [this] { Click(form->PenBrushFont->btnClear, 20, 12); }, true, true},
        {"undo restores the figure", [this] { Click(form->btnUndo, 20, 12); }, false, false},
        {"clear again, not armed", [this] { form->PenBrushFont->btnClearClick(nullptr); }, true, true},
        {"undo restores the armed copy", [this] { form->btnUndoClick(nullptr); }, false, false},
        {"undo while spent restores the copy once more", [this] { form->PenBrushFont->btnClear->Click(); form->btnUndoClick(nullptr); }, false, false},
    };
    SelectMethod(dmRectangle);
    ASSERT_TRUE(form->btnUndo->Enabled());  // the change of method armed it
    // The handler is called directly here and in some steps because a click on the button does
    // nothing while it is disabled. It has to accept a null sender.
    form->btnUndoClick(nullptr);           // undo that arming: white again, spent
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(form->btnUndo->Enabled(), s.undoEnabled) << s.what;
        // Differing gives 0 only for equal pictures of equal size, so a drawing of the wrong size
        // (-1) counts as not white.
        EXPECT_EQ(Differing(drawing().Surface(), white->Surface()) == 0, s.drawingIsWhite) << s.what;
        EXPECT_TRUE(SurfaceShowsTheDrawing()) << s.what;
    }
}

TEST_F(EaselFormTest, ChangeOfMethodArmsUndoWithTheDrawingOfThatMoment) {
    SelectMethod(dmRectangle);
    DragOn(20, 20, 120, 80);
    const auto withRectangle = std::make_unique<TBitmap>();
    // Assign takes the picture as it is now, with the rectangle alone. The ellipses drawn later
    // must not reach this copy, or the last comparison would prove nothing.
    withRectangle->Assign(drawing());
    // This change arms the undo with the rectangle in place. Both ellipses follow within one
    // method, so one undo removes the two and keeps the rectangle.
    SelectMethod(dmEllipse);
    DragOn(200, 20, 300, 80);
    DragOn(400, 20, 500, 80);
    form->btnUndoClick(form->btnUndo);
    EXPECT_EQ(Differing(drawing().Surface(), withRectangle->Surface()), 0);
}

TEST_F(EaselFormTest, UndoFreesAPickUpAlsoWhenNothingIsArmed) {
    // The pick-up is planted directly, without Copy or Cut. Nothing has been armed on this new
    // form, so the button is disabled and the handler has to be called by hand.
    form->bmpPickup = std::make_unique<TBitmap>();
    form->bmpPickup->SetSize(5, 5);
    form->btnUndoClick(form->btnUndo);
    EXPECT_EQ(form->bmpPickup, nullptr);
    EXPECT_FALSE(form->btnUndo->Enabled());
}

TEST_F(EaselFormTest, ClearForgetsTheSelection) {
    // A new form is on the pointer method, so this drag leaves a selection and draws no figure.
    DragOn(50, 50, 150, 120);
    ASSERT_EQ(form->rctMarquee, Rect(50, 50, 150, 120));
    Click(form->PenBrushFont->btnClear, 20, 12);
    EXPECT_EQ(form->rctMarquee, TRect{});
    // The field alone is not enough: the focus rectangle must be gone from the surface too.
    EXPECT_TRUE(SurfaceShowsTheDrawing());
}

TEST_F(EaselFormTest, DestroyWithAPatternBrushAndACarriedPickUpReleasesEverything) {
    form->PenBrushFont->ckbBrushUseBitmap->SetChecked(true);
    // The brush holds the very bitmap that bmpPattern owns, not a copy. FormDestroy therefore
    // frees a bitmap that the drawing's brush refers to, which makes the order of release matter.
    ASSERT_EQ(drawing().Canvas().Brush.Bitmap(), form->bmpPattern.get());
    form->bmpPickup = std::make_unique<TBitmap>();
    form->bmpPickup->SetSize(4, 4);
    form->arrPoints.push_back(Point(1, 1));
    TfrmEasel* f = form.get();
    // TearDown still destroys the form after this, so the form must also bear being destroyed with
    // its bitmaps already gone.
    f->FormDestroy(f);
    EXPECT_EQ(f->bmpDrawing, nullptr);
    EXPECT_EQ(f->bmpPattern, nullptr);
    EXPECT_EQ(f->bmpUndo, nullptr);
    EXPECT_EQ(f->bmpLogo, nullptr);
    EXPECT_EQ(f->bmpPickup, nullptr);
    EXPECT_TRUE(f->arrPoints.empty());
}

// ---- start-up without usable bitmap files ----

class EaselWithoutBitmapsTest : public EaselTest {
protected:
    EaselWithoutBitmapsTest() : EaselTest(false) {}
    // The order is fixed: the scratch folder is already current from the constructor, Prepare
    // fills it, and the recorder must exist before the form loads its bitmaps, or the start-up
    // messages would be missed.
    void SetUp() override {
        Prepare();
        recorder = std::make_unique<MessageBoxRecorder>();
        EaselTest::SetUp();
    }
    // Called from SetUp and not from the constructor, where a virtual call would not reach a
    // derived class's version.
    virtual void Prepare() {}
    std::unique_ptr<MessageBoxRecorder> recorder;
};

// Every later step ran: the drawing, the undo copy, the font panel and the feedback canvas are
// there, and the program draws, fills with the (empty) pattern and paints its header.
void ExpectAWorkingWorkbench(TfrmEasel& f) {
    // A failed ASSERT leaves only this function; the calling test goes on with its own checks.
    ASSERT_NE(f.bmpDrawing, nullptr);
    EXPECT_EQ(f.bmpDrawing->Width(), 1008);
    EXPECT_EQ(f.bmpDrawing->Height(), 348);
    ASSERT_NE(f.bmpUndo, nullptr);
    ASSERT_NE(f.bmpLogo, nullptr);
    ASSERT_NE(f.bmpPattern, nullptr);
    EXPECT_EQ(f.PenBrushFont->txtFontName->Caption(), "MS Sans Serif");
    EXPECT_EQ(f.pntOnScreen->Canvas()->Pen.Mode(), pmXor);
    f.rdoMethods->SetItemIndex(dmRectangle);
    Move(f.pntOnScreen, 20, 20);
    Press(f.pntOnScreen, 20, 20);
    Drag(f.pntOnScreen, 20, 20, 80, 60);
    Release(f.pntOnScreen, 80, 60);
    // (20, 20) is the corner where the drag began, so it lies on the rectangle's black outline.
    EXPECT_EQ(ColorOf(f.bmpDrawing->Surface().ScanLine(20)[20]), clBlack);
    // The second rectangle is filled through the pattern brush, whose bitmap may be empty. Its
    // pixels are not checked; an error reported by a message box shows up in the caller's count.
    f.PenBrushFont->ckbBrushUseBitmap->SetChecked(true);
    Move(f.pntOnScreen, 120, 20);
    Press(f.pntOnScreen, 120, 20);
    Drag(f.pntOnScreen, 120, 20, 180, 60);
    Release(f.pntOnScreen, 180, 60);
    f.PenBrushFont->ckbBrushUseBitmap->SetChecked(false);
    f.InitialStuff->btnStatusBar->Click();
    f.btnUndoClick(nullptr);
    // Lets queued events run now, so that a message they cause is counted by the caller.
    Settle();
}

TEST_F(EaselWithoutBitmapsTest, MissingFilesAreReportedAndTheWorkbenchStillWorks) {
    // Stops before the indexing below when fewer messages came. The order is that of loading, logo
    // before pattern, and two messages show that the first failure did not end the start-up.
    ASSERT_EQ(recorder->shown.size(), 2u);
    EXPECT_EQ(recorder->shown[0].Text, "Cannot open file Zub_80x40.bmp.");
    EXPECT_EQ(recorder->shown[1].Text, "Cannot open file Brush_8x8.bmp.");
    for (const auto& s : recorder->shown) {
        EXPECT_EQ(s.Caption, Application->Title());
        EXPECT_EQ(s.Icon, miStop);
    }
    EXPECT_TRUE(form->bmpLogo->Empty());
    EXPECT_TRUE(form->bmpPattern->Empty());
    ExpectAWorkingWorkbench(*form);
    EXPECT_EQ(recorder->shown.size(), 2u);  // nothing else went wrong
}

class EaselWithDamagedBitmapsTest : public EaselWithoutBitmapsTest {
protected:
    void Prepare() override {
        // The name is relative, so the file lands in the scratch folder. The temporary stream
        // closes at the end of this statement, so the text is on disk before the form reads it.
        std::ofstream("Zub_80x40.bmp") << "not a bitmap at all";
        // The base class starts with an empty folder, so the good pattern file has to be brought
        // in here.
        fs::copy_file(fs::path(ASSETS_DIR) / "Brush_8x8.bmp", "Brush_8x8.bmp");
    }
};

TEST_F(EaselWithDamagedBitmapsTest, DamagedLogoIsReportedAndThePatternStillLoads) {
    ASSERT_EQ(recorder->shown.size(), 1u);
    // Unlike a missing file, this one opens and is refused for its contents, hence the other text.
    // The single message also shows that the pattern loaded without complaint.
    EXPECT_EQ(recorder->shown[0].Text, "Bitmap image is not valid.");
    EXPECT_TRUE(form->bmpLogo->Empty());
    EXPECT_EQ(form->bmpPattern->Width(), 8);
    ExpectAWorkingWorkbench(*form);
    EXPECT_EQ(recorder->shown.size(), 1u);
}

}  // namespace
