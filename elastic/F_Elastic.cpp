/*
 * Turns mouse events on the paint box into XOR feedback, with the item chosen in rdoMethods
 * deciding the kind. A left press sets up rctMarquee or arrPoints, moves pass them to
 * FollowMarquee or FollowChain, and a release ends the shape. FormCreate sets the XOR pen these
 * drawings rely on: the same outline drawn a second time vanishes.
 */
#include "elastic/F_Elastic.h"
#include "suite/SuiteWindow.h"
#include "toolkit/RubberBand.h"

TfrmElastic* frmElastic = nullptr;

namespace {
// The values are the positions of the captions in rdoMethods, so both lists must keep the same
// order.
enum { kMarquee = 0, kSingleLine = 1, kLotsOfLines = 2 };
}

TfrmElastic::TfrmElastic(TComponent* Owner) : TSurfaceForm(Owner) {
    SetName("frmElastic");
    pnlMethods = MakeControl<TPanel>(this, this, 814, 44, 200, 348);

    rdoMethods = MakeControl<TRadioGroup>(this, pnlMethods, 4, 7, 192, 334, "RubberBand types");
    TFont bold = rdoMethods->Font();
    bold.SetStyle(fsBold);
    rdoMethods->SetFont(bold);
    rdoMethods->SetColumns(1);
    rdoMethods->Items.Assign({"Rectangular Marquee", "Single Line", "Lots of Lines"});
    rdoMethods->SetItemIndex(0);

    CreateDrawingSurface();
    pntOnScreen->OnMouseDown = {"pntOnScreenMouseDown", [this](auto... a) { pntOnScreenMouseDown(a...); }};
    pntOnScreen->OnMouseMove = {"pntOnScreenMouseMove", [this](auto... a) { pntOnScreenMouseMove(a...); }};
    pntOnScreen->OnMouseUp = {"pntOnScreenMouseUp", [this](auto... a) { pntOnScreenMouseUp(a...); }};
    // Every method can be drawn from the keyboard too: arrows move, Space presses and lets go.
    pntOnScreen->SetKeyboardPointer(true);
    pntOnScreen->SetAccessibleName("Elastic drawing");
}

void TfrmElastic::FormCreate(TObject*) {
    TCanvas* c = pntOnScreen->Canvas();
    // With a clear brush the inside of a frame stays untouched.
    c->Brush.SetStyle(bsClear);
    c->Pen.SetStyle(psDot);
    c->Pen.SetMode(pmXor);
}

void TfrmElastic::FormDestroy(TObject*) { arrPoints.clear(); }

void TfrmElastic::pntOnScreenMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    if (Button != mbLeft) return;
    switch (rdoMethods->ItemIndex()) {
        case kMarquee:
            MoveMarquee(*pntOnScreen->Canvas(), rctMarquee, Rect(X, Y, X, Y));
            break;
        case kSingleLine:
        case kLotsOfLines:
            // The first press stores its point twice, as anchor and floating end: (10,20) gives
            // {(10,20), (10,20)}. A later press in a chain adds one entry, the new floating end.
            if (arrPoints.empty()) arrPoints.push_back(Point(X, Y));
            arrPoints.push_back(Point(X, Y));
            break;
        default:
            break;
    }
}

void TfrmElastic::pntOnScreenMouseMove(TObject*, TShiftState Shift, int X, int Y) {
    const int kind = rdoMethods->ItemIndex();
    // With the left button up, only a chain that already has both ends goes on following the
    // pointer.
    if (!(Shift & ssLeft) && !(kind == kLotsOfLines && arrPoints.size() > 1)) return;
    switch (kind) {
        case kSingleLine:
        case kLotsOfLines:
            FollowChain(*pntOnScreen->Canvas(), arrPoints, Point(X, Y));
            break;
        case kMarquee:
            FollowMarquee(*pntOnScreen->Canvas(), rctMarquee, X, Y);
            break;
        default:
            break;
    }
}

void TfrmElastic::pntOnScreenMouseUp(TObject*, TMouseButton Button, TShiftState, int, int) {
    const int kind = rdoMethods->ItemIndex();
    if (Button == mbLeft) {
        XorMarquee(*pntOnScreen->Canvas(), rctMarquee);  // removes the frame, whatever the kind
        if (kind == kMarquee) rctMarquee = TRect{};
        else if (kind == kSingleLine) arrPoints.clear();
    } else if (Button == mbRight) {
        // A left release leaves the chain's points in place, so the next press extends it; the
        // right button ends it.
        if (kind == kLotsOfLines) arrPoints.clear();
    }
}
