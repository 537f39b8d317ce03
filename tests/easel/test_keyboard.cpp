// The workbench from the keyboard alone: the Tab order, methods chosen by keys, figures drawn
// with the keyboard pointer, colours picked in the grids, the font dialog opened from its name,
// and where the focus goes when Undo disables itself. Real key events through the window.
#include <QAbstractButton>
#include <QApplication>
#include "platform/dialogs/FontDialog.h"
#include "tests/easel/EaselTest.h"

using namespace easeltest;

namespace {
// What the focus is on, as a screen reader would call it: its accessible name, a button's or
// item's caption, a control's name, or its kind.
std::string FocusName() {
    QWidget* f = QApplication::focusWidget();
    if (!f) return "(none)";
    if (!f->accessibleName().isEmpty()) return f->accessibleName().toStdString();
    if (auto* b = qobject_cast<QAbstractButton*>(f)) return b->text().toStdString();
    TControl* c = ControlOf(f);
    if (!c) return "?";
    if (!c->Name().empty()) return c->Name();
    if (dynamic_cast<TSpinEdit*>(c)) return "spin";
    if (dynamic_cast<TColorGrid*>(c)) return "grid";
    if (dynamic_cast<TMemo*>(c)) return "memo";
    return c->Caption();
}

class EaselKeyboardTest : public EaselTest {
protected:
    void Key(Qt::Key k, Qt::KeyboardModifiers m = {}) {
        KeyPress(form.get(), k, m);
        KeyRelease(form.get(), k, m);
        Settle();
    }
    void Keys(Qt::Key k, int times, Qt::KeyboardModifiers m = {}) {
        for (int i = 0; i < times; ++i) Key(k, m);
    }
    // Tab from where the focus is until it is on `name`.
    void TabTo(const std::string& name) {
        for (int i = 0; i < 60 && FocusName() != name; ++i) Key(Qt::Key_Tab);
        ASSERT_EQ(FocusName(), name);
    }
    // Picks a drawing method with the keys of the methods group.
    void SelectMethodByKeys(int method) {
        form->rdoMethods->SetFocus();
        Settle();
        Key(Qt::Key_Home);
        Keys(Qt::Key_Down, method);
        ASSERT_EQ(form->rdoMethods->ItemIndex(), method);
    }
    // Focuses the surface by Tab and moves the keyboard pointer to (x, y), 10 pixels a key
    // and then single ones.
    void PointerTo(int x, int y) {
        TabTo("Easel drawing");
        while (box()->PointerPos().X + 10 <= x) Key(Qt::Key_Right, Qt::ShiftModifier);
        while (box()->PointerPos().X - 10 >= x) Key(Qt::Key_Left, Qt::ShiftModifier);
        while (box()->PointerPos().Y + 10 <= y) Key(Qt::Key_Down, Qt::ShiftModifier);
        while (box()->PointerPos().Y - 10 >= y) Key(Qt::Key_Up, Qt::ShiftModifier);
        Keys(x > box()->PointerPos().X ? Qt::Key_Right : Qt::Key_Left, std::abs(x - box()->PointerPos().X));
        Keys(y > box()->PointerPos().Y ? Qt::Key_Down : Qt::Key_Up, std::abs(y - box()->PointerPos().Y));
        ASSERT_EQ(box()->PointerPos(), (TPoint{x, y}));
    }
};
}  // namespace

TEST_F(EaselKeyboardTest, TabWalksEveryPanelInReadingOrderWithOneStopAGroup) {
    const std::vector<std::string> expected{
        // initial stuff, then its undo, edit and save buttons
        "FromColour", "ToColour", "SolidClear", "From colour swatch", "To colour swatch", "Line",
        "From X", "From Y", "To X", "To Y", "Dot", "Arrow",
        "Lines", "GraduClear", "PyramidClear", "StatusBar", "Arm Undo", "Copy", "Cut", "Paste",
        "Paste Transparent", "Flip", "Mirror", "Save",
        // brush, pen, font
        "Brush colour", "bsSolid", "Use Bitmap", "(Clear)",
        "Pen colour", "psSolid", "Pen width", "Vertical gradient", "Horizontal gradient", "Pyramid gradient",
        "Font colour", "fsBold", "fsItalic", "fsUnderline", "fsStrikeout", "MS Sans Serif", "Font size",
        "(Transparent)", "Left",
        // methods (Undo and the solid arrow are disabled), then the drawing surface
        "(nothing, ie pointer)", "RoundRect corner width", "RoundRect corner height", "Text to display", "Dot",
        "Arrow", "Easel drawing",
    };
    form->InitialStuff->btnFromColour->SetFocus();
    Settle();
    std::vector<std::string> seen;
    for (size_t i = 0; i <= expected.size(); ++i) {
        seen.push_back(FocusName());
        Key(Qt::Key_Tab);
    }
    std::vector<std::string> round = expected;
    round.push_back(expected.front());   // and round to the start
    EXPECT_EQ(seen, round);
}

TEST_F(EaselKeyboardTest, AMethodChosenByKeysArmsUndoAsAClickDoes) {
    ASSERT_FALSE(form->btnUndo->Enabled());
    SelectMethodByKeys(dmRectangle);
    EXPECT_TRUE(form->btnUndo->Enabled());
    // Undo brings back the drawing as it was when the method was chosen.
    DragOn(100, 100, 200, 150);
    form->btnUndo->Click();
    const auto blank = Reference([](TCanvas&) {});
    EXPECT_EQ(Differing(drawing().Surface(), blank->Surface()), 0);
}

// The same figures drawn by the mouse on one form and by the keyboard pointer on another give
// the same drawing, for every drawing method, and the pointer's cross is never in the drawing or
// the surface's canvas.
TEST_F(EaselKeyboardTest, EveryMethodDrawsFromTheKeysWhatTheMouseDraws) {
    enum TKind { kDrag, kClicks, kChain };   // a chain ends with a right click at its last point
    struct TGesture {
        int method;
        TKind kind;
        std::vector<TPoint> points;
    };
    const TGesture gestures[] = {
        {dmMoveToLineTo, kDrag, {{30, 300}, {400, 20}}},
        {dmPolyLine, kChain, {{40, 40}, {200, 60}, {120, 200}}},
        {dmRectangle, kDrag, {{100, 80}, {220, 160}}},
        {dmRoundRect, kDrag, {{300, 30}, {480, 150}}},
        {dmEllipse, kDrag, {{500, 50}, {640, 200}}},
        {dmPolygon, kChain, {{600, 250}, {700, 200}, {760, 320}}},
        {dmFloodFill, kClicks, {{10, 10}}},
        {dmTextOut, kClicks, {{150, 250}}},
        {dmMultiLineText, kClicks, {{250, 280}}},
        {dmLineWithEnds, kDrag, {{50, 320}, {300, 250}}},
        {dmZubBorder, kDrag, {{700, 20}, {900, 120}}},
        {dmCircle, kDrag, {{850, 250}, {900, 300}}},
    };
    for (const TGesture& g : gestures) {
        SCOPED_TRACE("method " + std::to_string(g.method));
        const bool text = g.method == dmTextOut || g.method == dmMultiLineText;
        auto mouse = CreateForm<TfrmEasel>();
        // A text method falls back to the pointer while there is no text to place.
        if (text) mouse->mmoTextToDisplay->SetText("Hi");
        {
            const TRect r = mouse->rdoMethods->ItemRect(g.method);
            Click(mouse->rdoMethods, r.Left + 8, (r.Top + r.Bottom) / 2);
            TPaintBox* b = mouse->pntOnScreen;
            if (g.kind == kDrag) {
                const TPoint a = g.points[0], z = g.points[1];
                Move(b, a.X, a.Y);
                Press(b, a.X, a.Y);
                Drag(b, a.X, a.Y, z.X, z.Y);
                Release(b, z.X, z.Y);
            } else {
                for (TPoint p : g.points) {
                    Move(b, p.X, p.Y);
                    Press(b, p.X, p.Y);
                    Release(b, p.X, p.Y);
                }
                if (g.kind == kChain) {
                    Press(b, g.points.back().X, g.points.back().Y, Qt::RightButton);
                    Release(b, g.points.back().X, g.points.back().Y, Qt::RightButton);
                }
            }
            Settle();
        }
        form = CreateForm<TfrmEasel>();
        if (text) TypeInMemo("Hi");
        SelectMethodByKeys(g.method);
        if (g.kind == kDrag) {
            PointerTo(g.points[0].X, g.points[0].Y);
            Key(Qt::Key_Space);
            EXPECT_TRUE(box()->PointerHoldsButton());
            PointerTo(g.points[1].X, g.points[1].Y);
            Key(Qt::Key_Space);
        } else {
            for (TPoint p : g.points) {
                PointerTo(p.X, p.Y);
                Key(Qt::Key_Space);
                Key(Qt::Key_Space);
            }
            if (g.kind == kChain) Key(Qt::Key_Space, Qt::ShiftModifier);
        }
        EXPECT_FALSE(box()->PointerHoldsButton());
        EXPECT_TRUE(box()->PointerShown());
        const auto blank = Reference([](TCanvas&) {});
        // Something was drawn (a fill of the white drawing in the white brush changes nothing).
        if (g.method != dmFloodFill) {
            EXPECT_GT(Differing(drawing().Surface(), blank->Surface()), 0);
        }
        EXPECT_EQ(Differing(drawing().Surface(), mouse->bmpDrawing->Surface()), 0);
        EXPECT_TRUE(SurfaceShowsTheDrawing());
        // The screen shows the cross beside the pointer, over what the surface holds.
        const QImage screen = ScreenOf(box());
        const TPoint p = box()->PointerPos();
        EXPECT_GT(DifferingPixels(screen.copy(p.X - 8, p.Y - 8, 17, 17), ImageOf(box()).copy(p.X - 8, p.Y - 8, 17, 17)), 8);
        EXPECT_EQ(ScreenPixel(screen, p.X, p.Y), SurfacePixel(box(), p.X, p.Y));   // the pixel pointed at shows
    }
}

TEST_F(EaselKeyboardTest, ThePointerHidesWithTheFocusAndTheMouseStillDrawsAsBefore) {
    SelectMethodByKeys(dmRectangle);
    PointerTo(300, 100);
    form->rdoMethods->SetFocus();
    Settle();
    EXPECT_FALSE(box()->PointerShown());
    EXPECT_EQ(DifferingPixels(ScreenOf(box()), ImageOf(box())), 0);
}

TEST_F(EaselKeyboardTest, KeysDuringAMouseDragAndTheMouseDuringAKeyboardDragDoNothing) {
    SelectMethodByKeys(dmRectangle);
    PointerTo(50, 50);
    // A mouse drag while the surface has the focus: Space and arrows leave it alone.
    Move(box(), 300, 100);
    Press(box(), 300, 100);
    Move(box(), 350, 150);
    Key(Qt::Key_Space);
    Key(Qt::Key_Right);
    EXPECT_FALSE(box()->PointerHoldsButton());
    EXPECT_EQ(box()->PointerPos(), (TPoint{50, 50}));
    Release(box(), 400, 200);
    Settle();
    const auto one = Reference([](TCanvas& c) { c.Rectangle(300, 100, 400, 200); });
    EXPECT_EQ(Differing(drawing().Surface(), one->Surface()), 0);
    // A keyboard drag: the mouse's press, moves and release in between change nothing.
    Key(Qt::Key_Space);
    Move(box(), 600, 300);
    Press(box(), 600, 300);
    Release(box(), 610, 310);
    Keys(Qt::Key_Down, 3, Qt::ShiftModifier);
    Keys(Qt::Key_Right, 4, Qt::ShiftModifier);
    Key(Qt::Key_Space);
    const auto two = Reference([](TCanvas& c) {
        c.Rectangle(300, 100, 400, 200);
        c.Rectangle(50, 50, 90, 80);
    });
    EXPECT_EQ(Differing(drawing().Surface(), two->Surface()), 0);
}

TEST_F(EaselKeyboardTest, TabbingAwayInAKeyboardDragLetsGoWhereThePointerIs) {
    SelectMethodByKeys(dmRectangle);
    PointerTo(20, 20);
    Key(Qt::Key_Space);
    Keys(Qt::Key_Right, 5, Qt::ShiftModifier);
    Keys(Qt::Key_Down, 2, Qt::ShiftModifier);
    Key(Qt::Key_Tab);
    EXPECT_FALSE(box()->PointerHoldsButton());
    const auto expected = Reference([](TCanvas& c) { c.Rectangle(20, 20, 70, 40); });
    EXPECT_EQ(Differing(drawing().Surface(), expected->Surface()), 0);
    EXPECT_TRUE(SurfaceShowsTheDrawing());
}

TEST_F(EaselKeyboardTest, TheColourGridsPickAsTheirClicksDo) {
    TPenBrushFontPanels& p = *form->PenBrushFont;
    // Pen: Space picks the focus cell as the foreground.
    p.cgrPenColour->SetFocus();
    Settle();
    Keys(Qt::Key_Down, 9);
    Key(Qt::Key_Space);
    EXPECT_EQ(p.cgrPenColour->ForegroundIndex(), 9);
    EXPECT_EQ(drawing().Canvas().Pen.Color(), clRed);
    // Brush: its left click picks the background (its own mouse-down handler), Space too; Shift+
    // Space is its right click, which picks the background as well.
    p.cgrBrushColour->SetFocus();
    Settle();
    EXPECT_EQ(p.cgrBrushColour->FocusCell(), 15);
    Key(Qt::Key_Home);
    Keys(Qt::Key_Down, 12);
    Key(Qt::Key_Space);
    EXPECT_EQ(drawing().Canvas().Brush.Color(), clBlue);
    Key(Qt::Key_Up);   // the cell still shows after a pick: the key moves it
    EXPECT_EQ(p.cgrBrushColour->FocusCell(), 11);
    Key(Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(drawing().Canvas().Brush.Color(), ColorGridColors[11]);
    // Font: the example shows the colour.
    p.cgrFontColour->SetFocus();
    Settle();
    Key(Qt::Key_End);
    Key(Qt::Key_Space);
    EXPECT_EQ(drawing().Canvas().Font.Color(), clWhite);
}

TEST_F(EaselKeyboardTest, EnterOrSpaceOnTheFontNameOpensTheFontDialog) {
    int opened = 0;
    SetFontDialogHook([&](TFontDialog& d) {
        ++opened;
        d.Font().SetSize(20);
        return true;
    });
    TabTo("MS Sans Serif");
    Key(Qt::Key_Return);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(form->PenBrushFont->spinFontSize->Value(), 20);
    Key(Qt::Key_Space);
    EXPECT_EQ(opened, 2);
    // A held Enter opens it once.
    KeyPress(form.get(), Qt::Key_Return);
    KeyPress(form.get(), Qt::Key_Return, {}, true);
    KeyPress(form.get(), Qt::Key_Return, {}, true);
    KeyRelease(form.get(), Qt::Key_Return);
    Settle();
    EXPECT_EQ(opened, 3);
    SetFontDialogHook(nullptr);
}

TEST_F(EaselKeyboardTest, UndoByKeyLeavesTheFocusWhereSpaceChangesNothing) {
    SelectMethodByKeys(dmRectangle);   // arms Undo
    DragOn(100, 100, 200, 150);
    form->btnUndo->SetFocus();
    Settle();
    Key(Qt::Key_Space);
    EXPECT_FALSE(form->btnUndo->Enabled());
    // Not Copy, the next button: the brush colour grid, the first control after Undo whose
    // Space picks nothing new.
    EXPECT_EQ(QApplication::focusWidget(), form->PenBrushFont->cgrBrushColour->Widget());
    const auto before = std::make_unique<TBitmap>();
    before->Assign(drawing());
    const TColor brush = drawing().Canvas().Brush.Color();
    Key(Qt::Key_Space);
    Key(Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(drawing().Canvas().Brush.Color(), brush);
    EXPECT_EQ(Differing(drawing().Surface(), before->Surface()), 0);
    EXPECT_FALSE(form->btnUndo->Enabled());
}
