// The rubber-banding demo: a rectangular marquee, a single line and a chain of lines drawn
// as XOR feedback on the paint box, following the mouse.
#pragma once
#include <vector>
#include "platform/forms/Forms.h"
#include "suite/SuiteWindow.h"

class TfrmElastic : public TSurfaceForm {
public:
    explicit TfrmElastic(TComponent* Owner);

    TPanel* pnlMethods;
    TRadioGroup* rdoMethods;

    void FormCreate(TObject* Sender) override;
    void FormDestroy(TObject* Sender) override;
    void pntOnScreenMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void pntOnScreenMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void pntOnScreenMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    // The unit's state. rctMarquee: Left and Top are the anchor, Right and Bottom follow the
    // pointer on either side of it; while it shows a frame (MarqueeShows) the frame is on the
    // screen. arrPoints: the fixed points of the line or chain, the last entry the floating
    // point.
    TRect rctMarquee{};
    std::vector<TPoint> arrPoints;
};

extern TfrmElastic* frmElastic;
