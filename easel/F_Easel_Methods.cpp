// The thirteen drawing methods: what a press, a move and a release of the mouse do on the
// drawing surface, the XOR feedback they show and what they commit to the drawing.
//
// Groups that share their mouse handling:
//   rectangle methods  0 pointer (selection), 3 Rectangle, 4 RoundRect, 5 Ellipse, 11 ZUB Border
//   text methods       8 TextOut, 9 multi-line text
//   point-list methods 1 MoveTo/LineTo, 2 PolyLine, 6 Polygon, 10 LineWithEnds
//   circle             12
//   flood fill         7
// What each commits when its gesture ends is its record's commit (F_Easel_Commits.cpp).
#include "easel/F_Easel.h"
#include <algorithm>
#include <cmath>
#include <numbers>
#include "toolkit/RubberBand.h"
#include "toolkit/ZubCommon.h"

namespace {

bool IsRectangleMethod(int m) { return HasEaselGesture(m, TEaselGesture::Rectangle); }
bool IsTextMethod(int m) { return HasEaselGesture(m, TEaselGesture::Text); }
// PolyLine and Polygon collect vertices until the right button ends them, and rubber-band
// their last segment with or without a button held.
bool IsChainMethod(int m) { return HasEaselGesture(m, TEaselGesture::Chain); }
bool IsPointListMethod(int m) { return HasEaselGesture(m, TEaselGesture::Points) || IsChainMethod(m); }

}  // namespace

// The circle's feedback is its outline drawn like the segment (the dotted XOR pen, whose gaps
// show in the surface's brush colour), not the disc the surface's solid brush would fill: a
// move then costs the rim, not the disc's area twice. The rim is a closed polyline: a chord c
// of a circle of radius r strays c * c / 8r from it, so chords of 2 * sqrt(r) pixels, pi * sqrt(r)
// of them, stay within half a pixel of the circle (at least 16 chords for the small ones).
void TfrmEasel::DrawCircleOutline() {
    const TPoint c = arrPoints[0];
    const int32_t r = PointDistance(c, arrPoints[1]);
    if (r <= 0) return;
    const int n = std::max(16, static_cast<int>(std::ceil(std::numbers::pi * std::sqrt(static_cast<double>(r)))));
    static std::vector<TPoint> rim;  // reused: the feedback runs on the one UI thread
    rim.resize(static_cast<size_t>(n) + 1);
    // Walk the rim by rotating the radius vector one chord's angle at a time.
    const double step = 2.0 * std::numbers::pi / n;
    const double cs = std::cos(step), sn = std::sin(step);
    double vx = r, vy = 0.0;
    for (int i = 0; i < n; ++i) {
        rim[static_cast<size_t>(i)] = Point(static_cast<int32_t>(std::floor(c.X + vx + 0.5)),
                                            static_cast<int32_t>(std::floor(c.Y + vy + 0.5)));
        const double nx = vx * cs - vy * sn;
        vy = vx * sn + vy * cs;
        vx = nx;
    }
    rim[static_cast<size_t>(n)] = rim[0];
    Feedback().Polyline(rim);
}

void TfrmEasel::pntOnScreenMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    if (Button != mbLeft) return;
    const int m = Method();
    if (IsRectangleMethod(m) || IsTextMethod(m)) {
        MoveMarquee(Feedback(), rctMarquee, Rect(X, Y, X, Y));
    } else if (IsPointListMethod(m)) {
        // The first press stores the point twice: a fixed vertex and the floating point.
        if (arrPoints.empty()) arrPoints.push_back(Point(X, Y));
        arrPoints.push_back(Point(X, Y));
    } else if (HasEaselGesture(m, TEaselGesture::Circle)) {
        arrPoints.resize(2);
        arrPoints[0] = arrPoints[1] = Point(X, Y);
    }
}

void TfrmEasel::pntOnScreenMouseMove(TObject*, TShiftState Shift, int X, int Y) {
    const int m = Method();
    if (HasEaselGesture(m, TEaselGesture::Fill)) return;
    if (m == dmPointer && bmpPickup) {
        // The pick-up follows the pointer over the drawing, whatever the buttons.
        TCanvas& screen = Feedback();
        screen.Draw(0, 0, *bmpDrawing);
        screen.Draw(X, Y, *bmpPickup);
        return;
    }
    if (IsTextMethod(m)) {
        // A frame of the text's size, its top-left corner at the pointer.
        MoveMarquee(Feedback(), rctMarquee,
                    Rect(X, Y, ZubDetail::WrapAdd(X, szText.cx), ZubDetail::WrapAdd(Y, szText.cy)));
        return;
    }
    if (!(Shift & ssLeft) && !(IsChainMethod(m) && arrPoints.size() >= 2)) return;

    if (IsRectangleMethod(m)) {
        FollowMarquee(Feedback(), rctMarquee, X, Y);
    } else if (IsPointListMethod(m)) {
        FollowChain(Feedback(), arrPoints, Point(X, Y));
    } else if (HasEaselGesture(m, TEaselGesture::Circle)) {
        // Entries 0 and 1 come from the circle's press. Without one (the method changed while
        // the button was held) there is no circle to follow.
        if (arrPoints.size() < 2) return;
        if (arrPoints[0] != arrPoints[1]) {
            XorSegment(Feedback(), arrPoints[0], arrPoints[1]);
            DrawCircleOutline();
        }
        arrPoints[1] = Point(X, Y);
        XorSegment(Feedback(), arrPoints[0], arrPoints[1]);
        DrawCircleOutline();
    }
}

void TfrmEasel::pntOnScreenMouseUp(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    const int m = Method();
    const TEaselMethodRecord* method = EaselMethodOf(m);

    if (Button == mbRight) {
        if (!IsChainMethod(m)) return;
        method->commit(*this, Point(X, Y));
        pntOnScreen->Repaint();
        arrPoints.clear();
        return;
    }
    if (Button != mbLeft) return;

    // With the pointer method the frame stays on the screen as the selection.
    if (m != dmPointer) XorMarquee(Feedback(), rctMarquee);
    // PolyLine and Polygon commit on the right release.
    if (method != nullptr && !IsChainMethod(m)) method->commit(*this, Point(X, Y));

    if (m == dmPointer) return;
    // The repaint shows the new figure and wipes the feedback; PolyLine and Polygon go on
    // collecting vertices with their feedback shown.
    if (!IsChainMethod(m)) pntOnScreen->Repaint();
    if (IsRectangleMethod(m) || IsTextMethod(m))
        rctMarquee = TRect{};
    else if (HasEaselGesture(m, TEaselGesture::Points) || HasEaselGesture(m, TEaselGesture::Circle))
        arrPoints.clear();
}

void TfrmEasel::rdoMethodsClick(TObject* Sender) {
    if (MarqueeShows(rctMarquee)) {
        XorMarquee(Feedback(), rctMarquee);
        rctMarquee = TRect{};
    }
    btnArmUndoClick(Sender);
    if (IsTextMethod(Method())) {
        // Nothing to place: fall back to the pointer (which runs this handler again, inside).
        if (mmoTextToDisplay->Text().empty()) rdoMethods->SetItemIndex(dmPointer);
        else mmoTextToDisplayChange(Sender);
    }
}

void TfrmEasel::mmoTextToDisplayChange(TObject*) {
    const std::string text = mmoTextToDisplay->Text();
    TCanvas& drawing = bmpDrawing->Canvas();
    if (Method() == dmTextOut) szText = drawing.TextExtent(text);
    else szText = TextBlockExtent(drawing, text);
}

void TfrmEasel::ckbLineArrowClick(TObject*) { ckbLineArrowSolid->SetEnabled(ckbLineArrow->Checked()); }
