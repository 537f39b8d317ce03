// The drawing methods driven by real mouse and key input on the workbench: what each commits
// to the drawing (against the figure drawn directly on a white picture with the default pen
// and brush), the feedback while a gesture runs (against the feedback drawn directly on a
// copy of the drawing), and a surface equal to the drawing after every completed gesture.
#include <algorithm>
#include <cmath>
#include "tests/easel/EaselTest.h"

using namespace easeltest;

namespace {

class EaselMethodsTest : public EaselTest {
protected:
    int ChangedFromWhite() { return Differing(drawing().Surface(), Reference([](TCanvas&) {})->Surface()); }
    ::testing::AssertionResult DrawingIs(const TBitmap& expected) {
        const int n = Differing(drawing().Surface(), expected.Surface());
        if (n == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << n << " drawing pixels differ from the reference";
    }
    ::testing::AssertionResult SurfaceIs(const TBitmap& expected) {
        Settle();
        const int n = Differing(surface(), expected.Surface());
        if (n == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << n << " surface pixels differ from the expected feedback";
    }
    TColor DrawingPixel(int x, int y) { return drawing().Canvas().Pixel(x, y); }
    // A brush colour picked in the brush grid (square 9 is red).
    void PickBrushSquare(int square) { form->PenBrushFont->cgrBrushColour->SetBackgroundIndex(square); }
};

// ---- the rectangle methods ----

struct RectangleCase {
    int method;
    const char* name;
    std::function<void(TCanvas&, const TRect&)> figure;
};

void PrintTo(const RectangleCase& c, std::ostream* os) { *os << c.name; }

class RectangleMethods : public EaselMethodsTest, public ::testing::WithParamInterface<RectangleCase> {};

TEST_P(RectangleMethods, DragCommitsTheFigureForwardsInvertedAndAsAClick) {
    const RectangleCase& c = GetParam();
    SelectMethod(c.method);
    struct Gesture {
        TPoint from, to;
        TRect frame;  // the focus rectangle shown while dragging
    };
    // Forwards, up and to the left of the anchor, and a click without moving.
    for (const Gesture g : {Gesture{{100, 50}, {300, 150}, Rect(100, 50, 300, 150)},
                            Gesture{{600, 300}, {420, 180}, Rect(420, 180, 600, 300)},
                            Gesture{{700, 40}, {700, 40}, {}}}) {
        Move(box(), g.from.X, g.from.Y);
        Press(box(), g.from.X, g.from.Y);
        Drag(box(), g.from.X, g.from.Y, g.to.X, g.to.Y);
        if (!(g.from == g.to)) {
            // While dragging the surface shows the drawing and the marquee's focus rectangle.
            EXPECT_EQ(form->rctMarquee, Rect(g.from.X, g.from.Y, g.to.X, g.to.Y));
            EXPECT_TRUE(SurfaceIs(*WithFeedback([&](TCanvas& k) { k.DrawFocusRect(g.frame); }))) << c.name;
        }
        Release(box(), g.to.X, g.to.Y);
        EXPECT_EQ(form->rctMarquee, TRect{}) << c.name;
        EXPECT_TRUE(SurfaceShowsTheDrawing()) << c.name;
    }
    const auto expected = Reference([&](TCanvas& k) {
        c.figure(k, Rect(100, 50, 300, 150));
        c.figure(k, Rect(600, 300, 420, 180));
        c.figure(k, Rect(700, 40, 700, 40));
    });
    EXPECT_TRUE(DrawingIs(*expected)) << c.name;
    EXPECT_GT(ChangedFromWhite(), 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Figures, RectangleMethods,
    ::testing::Values(
        RectangleCase{dmRectangle, "Rectangle", [](TCanvas& k, const TRect& r) { k.Rectangle(r); }},
        RectangleCase{dmRoundRect, "RoundRect",
                      [](TCanvas& k, const TRect& r) { k.RoundRect(r.Left, r.Top, r.Right, r.Bottom, 20, 20); }},
        RectangleCase{dmEllipse, "Ellipse", [](TCanvas& k, const TRect& r) { k.Ellipse(r); }},
        RectangleCase{dmZubBorder, "ZubBorder", [](TCanvas& k, const TRect& r) { ZubBorder(k, r); }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(EaselMethodsTest, RectangleIsTheBlackOutlineFilledWithTheBrush) {
    SelectMethod(dmRectangle);
    PickBrushSquare(14);  // aqua
    DragOn(100, 50, 300, 150);
    // Right and bottom are excluded: the outline runs on columns 100 and 299, rows 50 and 149.
    for (TPoint p : {Point(100, 50), Point(299, 50), Point(100, 149), Point(299, 149), Point(200, 50), Point(100, 100)})
        EXPECT_EQ(DrawingPixel(p.X, p.Y), clBlack) << p.X << "," << p.Y;
    EXPECT_EQ(DrawingPixel(200, 100), clAqua);
    EXPECT_EQ(DrawingPixel(101, 51), clAqua);
    for (TPoint p : {Point(300, 150), Point(99, 49), Point(300, 100), Point(200, 150)})
        EXPECT_EQ(DrawingPixel(p.X, p.Y), clWhite) << p.X << "," << p.Y;
}

TEST_F(EaselMethodsTest, ZubBorderDraggedInvertedDrawsNothing) {
    SelectMethod(dmZubBorder);
    DragOn(300, 200, 100, 50);
    EXPECT_EQ(ChangedFromWhite(), 0);
    EXPECT_TRUE(SurfaceShowsTheDrawing());
}

TEST_F(EaselMethodsTest, RoundRectTakesTheCornersAsTheSpinEditsReportThem) {
    SelectMethod(dmRoundRect);
    // Typed beyond the range counts as typed while the field has the focus; text that is not
    // a whole number counts as the minimum, 0.
    form->spinRoundRectX->SetFocus();
    Settle();
    ASSERT_TRUE(form->spinRoundRectX->Focused());
    QTest::keyClick(WindowOf(form.get()), Qt::Key_End);
    QTest::keyClick(WindowOf(form.get()), Qt::Key_Backspace);
    QTest::keyClick(WindowOf(form.get()), Qt::Key_Backspace);
    for (char ch : std::string("100")) QTest::keyClick(WindowOf(form.get()), ch);
    ASSERT_EQ(form->spinRoundRectX->Value(), 100);
    form->spinRoundRectY->SetText("1.5");
    ASSERT_EQ(form->spinRoundRectY->Value(), 0);
    DragOn(100, 50, 300, 200);
    EXPECT_TRUE(DrawingIs(*Reference([](TCanvas& k) { k.RoundRect(100, 50, 300, 200, 100, 0); })));
    EXPECT_TRUE(SurfaceShowsTheDrawing());
    // A click into the memo takes the focus: the typed value goes to the nearer bound.
    Click(form->mmoTextToDisplay, 20, 20);
    Settle();
    ASSERT_EQ(form->spinRoundRectX->Value(), 80);
    DragOn(400, 50, 700, 300);
    EXPECT_TRUE(DrawingIs(*Reference([](TCanvas& k) {
        k.RoundRect(100, 50, 300, 200, 100, 0);
        k.RoundRect(400, 50, 700, 300, 80, 0);
    })));
    // Corners of two sizes: each the size of its own spin edit.
    form->spinRoundRectY->SetText("30");
    ASSERT_EQ(form->spinRoundRectY->Value(), 30);
    DragOn(720, 40, 960, 320);
    EXPECT_TRUE(DrawingIs(*Reference([](TCanvas& k) {
        k.RoundRect(100, 50, 300, 200, 100, 0);
        k.RoundRect(400, 50, 700, 300, 80, 0);
        k.RoundRect(720, 40, 960, 320, 80, 30);
    })));
}

// ---- the pointer method: the selection and the pick-up ----

TEST_F(EaselMethodsTest, PointerDragLeavesTheSelectionShownAndTheDrawingUntouched) {
    DragOn(100, 50, 300, 150);
    EXPECT_EQ(form->rctMarquee, Rect(100, 50, 300, 150));
    EXPECT_EQ(ChangedFromWhite(), 0);
    EXPECT_TRUE(SurfaceIs(*WithFeedback([](TCanvas& k) { k.DrawFocusRect(Rect(100, 50, 300, 150)); })));
    // The next press removes the old selection and starts a new one.
    Move(box(), 400, 60);
    Press(box(), 400, 60);
    EXPECT_EQ(form->rctMarquee, Rect(400, 60, 400, 60));
    EXPECT_TRUE(SurfaceShowsTheDrawing());
    Release(box(), 400, 60);
    // A change of method removes a selection too.
    DragOn(10, 10, 60, 60);
    SelectMethod(dmEllipse);
    EXPECT_EQ(form->rctMarquee, TRect{});
    EXPECT_TRUE(SurfaceShowsTheDrawing());
}

TEST_F(EaselMethodsTest, SelectionDraggedUpOrLeftShowsItsFrameAndLeavesNothing) {
    struct Case {
        const char* name;
        TPoint from, to;
        TRect frame;
    };
    const Case cases[] = {
        {"up and left", {300, 150}, {100, 50}, Rect(100, 50, 300, 150)},
        {"up only", {300, 200}, {350, 150}, Rect(300, 150, 350, 200)},
        {"left only", {300, 200}, {250, 260}, Rect(250, 200, 300, 260)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DragOn(c.from.X, c.from.Y, c.to.X, c.to.Y);
        EXPECT_EQ(form->rctMarquee, Rect(c.from.X, c.from.Y, c.to.X, c.to.Y));
        EXPECT_TRUE(SurfaceIs(*WithFeedback([&](TCanvas& k) { k.DrawFocusRect(c.frame); })));
        // The next press removes it, and so does a change of method.
        DragOn(30, 30, 50, 50);
        EXPECT_TRUE(SurfaceIs(*WithFeedback([](TCanvas& k) { k.DrawFocusRect(Rect(30, 30, 50, 50)); })));
        DragOn(c.from.X, c.from.Y, c.to.X, c.to.Y);
        SelectMethod(dmRectangle);
        EXPECT_EQ(form->rctMarquee, TRect{});
        EXPECT_TRUE(SurfaceShowsTheDrawing());
        SelectMethod(dmPointer);
    }
}

TEST_F(EaselMethodsTest, MarqueeCrossingItsAnchorEveryWayLeavesNothingOnRelease) {
    SelectMethod(dmRectangle);
    Move(box(), 300, 200);
    Press(box(), 300, 200);
    // Round the anchor through every quarter, across each axis and onto it.
    const TPoint path[] = {{350, 240}, {250, 240}, {250, 150}, {350, 150}, {300, 150},
                           {300, 260}, {240, 200}, {300, 200}, {360, 260}, {200, 100}};
    TPoint at{300, 200};
    for (const TPoint p : path) {
        Drag(box(), at.X, at.Y, p.X, p.Y);
        at = p;
    }
    EXPECT_TRUE(SurfaceIs(*WithFeedback([](TCanvas& k) { k.DrawFocusRect(Rect(200, 100, 300, 200)); })));
    // The drop removes the frame before the figure is drawn: nothing of it is left.
    Release(box(), at.X, at.Y);
    EXPECT_TRUE(DrawingIs(*Reference([](TCanvas& k) { k.Rectangle(Rect(300, 200, 200, 100)); })));
    EXPECT_TRUE(SurfaceShowsTheDrawing());
}

TEST_F(EaselMethodsTest, PickUpFollowsThePointerAndALeftClickDropsIt) {
    SelectMethod(dmRectangle);
    DragOn(0, 0, 1008, 348);  // a frame round the drawing, for something under the pick-up
    form->rdoMethods->SetItemIndex(dmPointer);
    auto pickup = std::make_unique<TBitmap>();
    pickup->SetSize(10, 6);
    pickup->Canvas().Brush.SetColor(clRed);
    pickup->Canvas().FillRect(Rect(0, 0, 10, 6));
    pickup->Canvas().SetPixel(0, 5, clBlue);
    form->bmpPickup = std::move(pickup);

    for (TPoint p : {Point(40, 30), Point(45, 33), Point(1003, 345)}) {
        Move(box(), p.X, p.Y);  // no button held
        EXPECT_TRUE(SurfaceIs(*WithFeedback([&](TCanvas& k) { k.Draw(p.X, p.Y, *form->bmpPickup); })));
    }
    EXPECT_TRUE(form->bmpPickup);
    const auto before = std::make_unique<TBitmap>();
    before->Assign(drawing());
    ClickAt(50, 20);
    EXPECT_EQ(form->bmpPickup, nullptr);
    EXPECT_EQ(DrawingPixel(50, 20), clRed);
    EXPECT_EQ(DrawingPixel(59, 24), clRed);
    EXPECT_EQ(DrawingPixel(50, 25), clBlue);
    EXPECT_EQ(DrawingPixel(60, 20), ColorOf(before->ScanLine(20)[60]));
    EXPECT_EQ(Differing(drawing().Surface(), before->Surface()), 60);
}

TEST_F(EaselMethodsTest, TransparentPickUpLeavesOutItsColourAndFollowsTheBrushColour) {
    auto pickup = std::make_unique<TBitmap>();
    pickup->SetSize(4, 4);
    pickup->Canvas().Brush.SetColor(clRed);
    pickup->Canvas().FillRect(Rect(1, 1, 3, 3));
    pickup->SetTransparent(true);
    pickup->SetTransparentColor(clRed);
    form->bmpPickup = std::move(pickup);
    PickBrushSquare(15);  // setting up the brush again: the transparent colour becomes white
    PickBrushSquare(9);
    PickBrushSquare(15);
    EXPECT_EQ(form->bmpPickup->TransparentColor(), clWhite);
    drawing().Canvas().Brush.SetColor(clGreen);
    drawing().Canvas().FillRect(Rect(0, 0, 20, 20));
    ClickAt(5, 5);
    EXPECT_EQ(DrawingPixel(5, 5), clGreen);
    EXPECT_EQ(DrawingPixel(6, 6), clRed);
}

// ---- the point-list methods ----

TEST_F(EaselMethodsTest, MoveToLineToDrawsTheDraggedLineAndItsFeedbackFollows) {
    SelectMethod(dmMoveToLineTo);
    Move(box(), 20, 30);
    Press(box(), 20, 30);
    Drag(box(), 20, 30, 220, 130);
    EXPECT_TRUE(SurfaceIs(*WithFeedback([](TCanvas& k) { k.Polyline({Point(20, 30), Point(220, 130)}); })));
    Release(box(), 220, 130);
    EXPECT_TRUE(form->arrPoints.empty());
    EXPECT_TRUE(DrawingIs(*Reference([](TCanvas& k) { k.MoveTo(20, 30); k.LineTo(220, 130); })));
    EXPECT_EQ(DrawingPixel(20, 30), clBlack);
    EXPECT_EQ(DrawingPixel(220, 130), clWhite);  // the last point is not set
    EXPECT_TRUE(SurfaceShowsTheDrawing());
    // Moves without a button draw nothing.
    Drag(box(), 10, 10, 400, 300);
    EXPECT_TRUE(SurfaceShowsTheDrawing());
}

TEST_F(EaselMethodsTest, LineWithEndsTakesTheDotAndArrowBoxes) {
    SelectMethod(dmLineWithEnds);
    EXPECT_FALSE(form->ckbLineArrowSolid->Enabled());
    Click(form->ckbLineArrowSolid, 5, 8);  // disabled: no tick
    EXPECT_FALSE(form->ckbLineArrowSolid->Checked());
    Click(form->ckbLineDot, 5, 8);
    Click(form->ckbLineArrow, 5, 8);
    ASSERT_TRUE(form->ckbLineArrowSolid->Enabled());
    Click(form->ckbLineArrowSolid, 5, 8);
    ASSERT_TRUE(form->ckbLineDot->Checked() && form->ckbLineArrow->Checked() && form->ckbLineArrowSolid->Checked());
    DragOn(100, 100, 400, 250);
    EXPECT_TRUE(DrawingIs(*Reference([](TCanvas& k) { LineWithEnds(k, Point(100, 100), Point(400, 250), true, true, true); })));
    EXPECT_TRUE(SurfaceShowsTheDrawing());

    // Unticking the arrow disables the solid box but keeps its tick; it is still read.
    Click(form->ckbLineArrow, 5, 8);
    EXPECT_FALSE(form->ckbLineArrowSolid->Enabled());
    EXPECT_TRUE(form->ckbLineArrowSolid->Checked());
    Click(form->ckbLineDot, 5, 8);
    DragOn(500, 50, 700, 300);
    EXPECT_TRUE(DrawingIs(*Reference([](TCanvas& k) {
        LineWithEnds(k, Point(100, 100), Point(400, 250), true, true, true);
        LineWithEnds(k, Point(500, 50), Point(700, 300), false, false, true);
    })));
}

struct ChainCase {
    int method;
    const char* name;
    std::function<void(TCanvas&, const std::vector<TPoint>&)> figure;
};

void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class ChainMethods : public EaselMethodsTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(ChainMethods, LeftClicksFixVerticesAndTheRightReleaseCommitsThroughThePointer) {
    const ChainCase& c = GetParam();
    PickBrushSquare(11);  // yellow, for the polygon's fill
    SelectMethod(c.method);
    const TPoint A = Point(50, 50), B = Point(300, 60), C = Point(250, 250), D = Point(80, 200);
    ClickAt(A.X, A.Y);
    ClickAt(B.X, B.Y);
    ClickAt(C.X, C.Y);
    // The floating segment follows the pointer with no button held; the fixed ones stay.
    Drag(box(), C.X, C.Y, 120, 300);
    Drag(box(), 120, 300, D.X, D.Y);
    EXPECT_EQ(form->arrPoints, (std::vector<TPoint>{A, B, C, D}));
    EXPECT_TRUE(SurfaceIs(*WithFeedback([&](TCanvas& k) {
        k.Polyline({A, B});
        k.Polyline({B, C});
        k.Polyline({C, D});
    })));
    EXPECT_EQ(ChangedFromWhite(), 0);
    // The right release commits through the pointer's last position, not the release point.
    Press(box(), D.X, D.Y, Qt::RightButton);
    Release(box(), D.X, D.Y, Qt::RightButton);
    EXPECT_TRUE(form->arrPoints.empty());
    EXPECT_TRUE(DrawingIs(*Reference([&](TCanvas& k) {
        k.Brush.SetColor(clYellow);
        c.figure(k, {A, B, C, D});
    })));
    EXPECT_TRUE(SurfaceShowsTheDrawing());
    // A right click before any left press draws nothing and repaints.
    box()->Canvas()->DrawFocusRect(Rect(500, 100, 600, 200));
    ClickAt(550, 150, Qt::RightButton);
    EXPECT_TRUE(SurfaceShowsTheDrawing());
}

INSTANTIATE_TEST_SUITE_P(
    Chains, ChainMethods,
    ::testing::Values(ChainCase{dmPolyLine, "PolyLine", [](TCanvas& k, const std::vector<TPoint>& p) { k.Polyline(p); }},
                      ChainCase{dmPolygon, "Polygon", [](TCanvas& k, const std::vector<TPoint>& p) { k.Polygon(p); }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(EaselMethodsTest, RightReleaseOutsideTheSurfaceDoesNotEndAChain) {
    SelectMethod(dmPolyLine);
    ClickAt(50, 50);
    Move(box(), 100, 100);
    Press(box(), 100, 100, Qt::RightButton);
    Move(box(), 100, -30);
    Release(box(), 100, -30, Qt::RightButton);
    EXPECT_EQ(form->arrPoints.size(), 2u);
    EXPECT_EQ(ChangedFromWhite(), 0);
}

TEST_F(EaselMethodsTest, PointsLeftByAChainAreContinuedAndTheLineDrawnIsTheOneShown) {
    SelectMethod(dmPolyLine);
    ClickAt(50, 50);
    ClickAt(150, 60);
    Move(box(), 200, 100);   // floating point
    SelectMethod(dmMoveToLineTo);
    ASSERT_EQ(form->arrPoints.size(), 3u);
    Move(box(), 300, 200);
    Press(box(), 300, 200);  // extends the list: the feedback runs from (200, 100)
    Drag(box(), 300, 200, 400, 250);
    Release(box(), 400, 250);
    EXPECT_TRUE(form->arrPoints.empty());
    EXPECT_TRUE(DrawingIs(*Reference([](TCanvas& k) { k.MoveTo(200, 100); k.LineTo(400, 250); })));
    EXPECT_TRUE(SurfaceShowsTheDrawing());
}

TEST_F(EaselMethodsTest, PolygonContinuesPointsLeftByPolyLine) {
    SelectMethod(dmPolyLine);
    ClickAt(50, 50);
    ClickAt(250, 50);
    SelectMethod(dmPolygon);
    ClickAt(250, 200);
    Move(box(), 60, 220);
    ClickAt(60, 220, Qt::RightButton);
    EXPECT_TRUE(DrawingIs(*Reference([](TCanvas& k) {
        k.Polygon({Point(50, 50), Point(250, 50), Point(250, 200), Point(60, 220)});
    })));
}

// ---- flood fill ----

TEST_F(EaselMethodsTest, FloodFillFillsTheClickedAreaWithTheBrush) {
    SelectMethod(dmRectangle);
    DragOn(100, 50, 300, 150);
    PickBrushSquare(9);  // red
    SelectMethod(dmFloodFill);
    Drag(box(), 10, 10, 400, 300);  // moves show nothing
    EXPECT_TRUE(SurfaceShowsTheDrawing());
    ClickAt(500, 300);
    EXPECT_TRUE(DrawingIs(*Reference([](TCanvas& k) {
        k.Rectangle(100, 50, 300, 150);
        k.Brush.SetColor(clRed);
        k.FloodFill(500, 300, clWhite, fsSurface);
    })));
    EXPECT_EQ(DrawingPixel(0, 0), clRed);
    EXPECT_EQ(DrawingPixel(200, 100), clWhite);
    EXPECT_TRUE(SurfaceShowsTheDrawing());
}

TEST_F(EaselMethodsTest, FloodFillReleasedOutsideFillsNothingButRepaints) {
    PickBrushSquare(9);
    SelectMethod(dmFloodFill);
    Move(box(), 100, 100);
    Press(box(), 100, 100);
    box()->Canvas()->DrawFocusRect(Rect(10, 10, 90, 90));  // something to wipe
    Drag(box(), 100, 100, 100, -40);
    Release(box(), 100, -40);
    EXPECT_EQ(ChangedFromWhite(), 0);
    EXPECT_TRUE(SurfaceShowsTheDrawing());
}

// ---- the text methods ----

TEST_F(EaselMethodsTest, TextOutPreviewFollowsThePointerAndTheClickPlacesTheText) {
    TypeInMemo("Hello");
    ASSERT_EQ(form->mmoTextToDisplay->Text(), "Hello");
    SelectMethod(dmTextOut);
    const TSize size = drawing().Canvas().TextExtent("Hello");
    ASSERT_GT(size.cx, 0);
    EXPECT_EQ(form->szText, size);
    Drag(box(), 10, 10, 50, 60);  // no button held
    const TRect preview = Rect(50, 60, 50 + size.cx, 60 + size.cy);
    EXPECT_EQ(form->rctMarquee, preview);
    EXPECT_TRUE(SurfaceIs(*WithFeedback([&](TCanvas& k) { k.DrawFocusRect(preview); })));
    ClickAt(50, 60);
    EXPECT_TRUE(DrawingIs(*Reference([](TCanvas& k) { k.TextOut(50, 60, "Hello"); })));
    EXPECT_GT(ChangedFromWhite(), 0);
    EXPECT_EQ(form->rctMarquee, TRect{});
    EXPECT_TRUE(SurfaceShowsTheDrawing());
}

TEST_F(EaselMethodsTest, TextIsPlacedAtTheLastMoveNotAtTheRelease) {
    TypeInMemo("Hi");
    SelectMethod(dmTextOut);
    Move(box(), 50, 60);
    Press(box(), 50, 60);
    Drag(box(), 50, 60, 80, 90);
    // The release arrives away from the last move (as when the pointer jumps).
    form->pntOnScreenMouseUp(box(), mbLeft, 0, 120, 100);
    EXPECT_TRUE(DrawingIs(*Reference([](TCanvas& k) { k.TextOut(80, 90, "Hi"); })));
    EXPECT_TRUE(SurfaceShowsTheDrawing());
}

TEST_F(EaselMethodsTest, MultiLineTextIsAnAlignedBlock) {
    TypeInMemo("ab");
    QTest::keyClick(form->mmoTextToDisplay->Widget(), Qt::Key_Return);
    QTest::keyClicks(form->mmoTextToDisplay->Widget(), "cdefgh");
    ASSERT_EQ(form->mmoTextToDisplay->Text(), "ab\r\ncdefgh");
    struct Case {
        int item;
        int code;
    };
    for (const Case c : {Case{0, ZubAlignLeft}, Case{1, ZubAlignCentre}, Case{2, ZubAlignRight}}) {
        form->PenBrushFont->rdoTextAlignment->SetItemIndex(c.item);
        form->PenBrushFont->btnClearClick(nullptr);  // white again
        SelectMethod(dmMultiLineText);
        EXPECT_EQ(form->szText, TextBlockExtent(drawing().Canvas(), "ab\r\ncdefgh"));
        ClickAt(40, 30);
        EXPECT_TRUE(DrawingIs(*Reference([&](TCanvas& k) { DrawTextBlock(k, 40, 30, "ab\r\ncdefgh", c.code); })))
            << "alignment item " << c.item;
        EXPECT_TRUE(SurfaceShowsTheDrawing());
        SelectMethod(dmPointer);
    }
}

TEST_F(EaselMethodsTest, TransparentTextKeepsTheBackgroundAndTheBrush) {
    drawing().Canvas().Brush.SetColor(clLime);
    drawing().Canvas().FillRect(Rect(0, 0, 200, 100));
    PickBrushSquare(9);  // the drawing's brush is solid red
    Click(form->PenBrushFont->ckbFontTransparent, 80, 8);
    ASSERT_TRUE(form->PenBrushFont->ckbFontTransparent->Checked());
    TypeInMemo("Wide text");
    SelectMethod(dmTextOut);
    ClickAt(20, 20);
    EXPECT_TRUE(DrawingIs(*Reference([](TCanvas& k) {
        k.Brush.SetColor(clLime);
        k.FillRect(Rect(0, 0, 200, 100));
        k.Brush.SetStyle(bsClear);
        k.TextOut(20, 20, "Wide text");
    })));
    EXPECT_EQ(drawing().Canvas().Brush.Style(), bsSolid);
    EXPECT_EQ(drawing().Canvas().Brush.Color(), clRed);
}

TEST_F(EaselMethodsTest, TextMethodWithAnEmptyMemoFallsBackToThePointer) {
    for (int method : {dmTextOut, dmMultiLineText}) {
        SelectMethod(dmRectangle);
        DragOn(10, 10, 50, 50);
        const TRect r = form->rdoMethods->ItemRect(method);
        Click(form->rdoMethods, r.Left + 8, (r.Top + r.Bottom) / 2);
        Settle();
        EXPECT_EQ(form->rdoMethods->ItemIndex(), dmPointer) << method;
        // The nested run for the pointer armed the undo with the drawing as it is.
        EXPECT_TRUE(form->btnUndo->Enabled());
        form->btnUndoClick(nullptr);
        EXPECT_GT(ChangedFromWhite(), 0);
    }
}

TEST_F(EaselMethodsTest, MemoEmptiedAfterSelectingKeepsTheMethodAndDrawsNothing) {
    TypeInMemo("x");
    SelectMethod(dmTextOut);
    QTest::keyClick(form->mmoTextToDisplay->Widget(), Qt::Key_Backspace);
    ASSERT_EQ(form->mmoTextToDisplay->Text(), "");
    EXPECT_EQ(form->rdoMethods->ItemIndex(), dmTextOut);
    EXPECT_EQ(form->szText.cx, 0);
    Drag(box(), 10, 10, 60, 60);
    ClickAt(60, 60);
    EXPECT_EQ(ChangedFromWhite(), 0);
    EXPECT_TRUE(SurfaceShowsTheDrawing());
}

TEST_F(EaselMethodsTest, FontChangesMeasureTheTextAgain) {
    TypeInMemo("Measure me");
    SelectMethod(dmTextOut);
    const TSize before = form->szText;
    form->PenBrushFont->spinFontSize->SetValue(20);
    EXPECT_GT(form->szText.cx, before.cx);
    EXPECT_EQ(form->szText, drawing().Canvas().TextExtent("Measure me"));
}

// ---- the circle ----

TEST_F(EaselMethodsTest, CircleFollowsTheDragAndCommitsAboutThePressPoint) {
    PickBrushSquare(14);
    SelectMethod(dmCircle);
    Move(box(), 200, 150);
    Press(box(), 200, 150);
    Drag(box(), 200, 150, 260, 180);
    Drag(box(), 260, 180, 230, 190);
    // The feedback is the radius segment and the circle's outline (radius 50) only: every pixel
    // that differs from the drawing lies on one of them, none is left of the earlier circles,
    // and the outline shows all round.
    Settle();
    int onRim = 0, quadrants = 0;
    for (int y = 0; y < 348; ++y)
        for (int x = 0; x < 1008; ++x) {
            if ((surface().ScanLine(y)[x] & 0xFFFFFF) == (drawing().Surface().ScanLine(y)[x] & 0xFFFFFF)) continue;
            const double d = std::hypot(x - 200.0, y - 150.0);
            // Distance to the segment from (200, 150) to (230, 190), of length 50.
            const double t = std::clamp(((x - 200.0) * 30 + (y - 150.0) * 40) / 2500.0, 0.0, 1.0);
            const double s = std::hypot(x - (200 + 30 * t), y - (150 + 40 * t));
            ASSERT_TRUE(std::abs(d - 50) <= 1.5 || s <= 1.0) << "stray feedback at " << x << "," << y;
            if (std::abs(d - 50) <= 1.5) {
                ++onRim;
                quadrants |= 1 << ((x > 200) * 2 + (y > 150));
            }
        }
    EXPECT_GT(onRim, 100);
    EXPECT_EQ(quadrants, 15);
    Release(box(), 230, 190);
    EXPECT_TRUE(form->arrPoints.empty());
    EXPECT_TRUE(DrawingIs(*Reference([](TCanvas& k) {
        k.Brush.SetColor(clAqua);
        DrawCircle(k, Point(200, 150), Point(230, 190));  // radius 50
    })));
    EXPECT_EQ(DrawingPixel(200, 150), clAqua);
    EXPECT_EQ(DrawingPixel(200, 100), clBlack);
    EXPECT_TRUE(SurfaceShowsTheDrawing());
}

TEST_F(EaselMethodsTest, CircleClickWithoutDragCommitsRadiusZero) {
    SelectMethod(dmCircle);
    ClickAt(300, 100);
    EXPECT_TRUE(DrawingIs(*Reference([](TCanvas& k) { DrawCircle(k, Point(300, 100), Point(300, 100)); })));
    EXPECT_TRUE(SurfaceShowsTheDrawing());
}

// ---- gestures that start in one method and end in another ----

TEST_F(EaselMethodsTest, CircleMoveAndReleaseWithoutACirclePressDoNothing) {
    SelectMethod(dmRectangle);
    Move(box(), 100, 100);
    Press(box(), 100, 100);
    Drag(box(), 100, 100, 150, 150);
    form->rdoMethods->SetItemIndex(dmCircle);  // changed while the button is held
    EXPECT_TRUE(SurfaceShowsTheDrawing());
    Drag(box(), 150, 150, 200, 220);
    EXPECT_TRUE(SurfaceShowsTheDrawing());
    Release(box(), 200, 220);
    EXPECT_EQ(ChangedFromWhite(), 0);
    EXPECT_TRUE(SurfaceShowsTheDrawing());
}

TEST_F(EaselMethodsTest, EveryPairOfMethodsSwitchedMidGestureLeavesACleanSurface) {
    TypeInMemo("T");
    for (int first = 0; first <= dmCircle; ++first) {
        for (int second = 0; second <= dmCircle; ++second) {
            form->rdoMethods->SetItemIndex(first);
            Move(box(), 100, 100);
            Press(box(), 100, 100);
            Drag(box(), 100, 100, 160, 140, 2);
            form->rdoMethods->SetItemIndex(second);
            Drag(box(), 160, 140, 220, -30, 2);
            Release(box(), 220, -30);
            if (second == dmPolyLine || second == dmPolygon) ClickAt(300, 300, Qt::RightButton);
            // Every release but the pointer's repaints (a chain ends with its right release);
            // the pointer's selection goes with the next change of method. Feedback of the
            // first method stays under the pointer method until the next repaint.
            form->rdoMethods->SetItemIndex(dmRectangle);
            if (second != dmPointer) {
                EXPECT_TRUE(SurfaceShowsTheDrawing()) << first << " -> " << second;
            }
            form->pntOnScreen->Repaint();
            form->arrPoints.clear();
        }
    }
}

}  // namespace
