// The initial-stuff panel: the first experiments with a canvas, drawn straight onto the host
// window and its header panel. From and To colours from the colour cycle, solid and graduated
// clears of the window, a pyramid gradient, a line with a dot and an arrow head between typed
// coordinates, the shaded strokes, and a graduated status bar with the logo across the header.
//
// The host says where the panel and the controls that move between hosts go, and which of the
// panel's behaviours it wants, in a TInitialStuffLayout.
#pragma once
#include "toolkit/canvas/Bitmap.h"
#include "panels/ZubColourControl.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Label.h"
#include "platform/forms/Shape.h"
#include "platform/forms/SpinEdit.h"

// Where the panel's parts go on its host and how it behaves there. The defaults lay it out at
// the window's left with room below its controls for the host's own buttons.
struct TInitialStuffLayout {
    // pnlInitialStuff on the window (Left, Top, Right, Bottom).
    TRect panel{0, 44, 255, 392};
    // The top-left corners of the controls whose place differs between hosts.
    TPoint fromShape{85, 10};
    TPoint solidClear{7, 37};
    TPoint line{76, 69};
    TPoint solid{187, 142};
    TPoint statusBar{129, 195};
    // "SolidClear" gives the window's brush the From colour and fills with it (and the brush
    // keeps it), instead of filling with the From colour and leaving the brush alone.
    bool solidClearSetsWindowBrush = false;
    // "PyramidClear" fills the window instead of the header.
    bool pyramidOnWindow = false;
    // "StatusBar" paints into the host's copy of the header (HeaderBitmap) and copies that
    // across, instead of painting straight on the header and framing it in a notched border.
    bool statusBarThroughHeaderCopy = false;
    // "Solid" is enabled only while "Arrow" is ticked (it only means something with an arrow
    // head), instead of always.
    bool solidFollowsArrow = true;
};

// What the panel needs of the form it sits on. Every element exists before any handler runs.
class TInitialStuffHost {
public:
    virtual ~TInitialStuffHost() = default;
    // The header panel aligned to the top of the window (pnlHeader).
    virtual TPanel* Header() = 0;
    // The 80 x 40 logo with its transparency on (bmpLogo).
    virtual TBitmap* Logo() = 0;
    // The off-screen copy of the header, sized to the header panel (bmpHeader); only for a
    // layout whose status bar goes through it.
    virtual TBitmap* HeaderBitmap() { return nullptr; }
};

// The panel and its handlers. Created by the host form's constructor; the controls are owned by
// the form (and so is this object, which the form destroys after the controls). The window it
// draws on is `form`: its canvas and client rectangle.
class TInitialStuffPanel : public TComponent {
public:
    TInitialStuffPanel(TForm* form, TInitialStuffHost& host, const TInitialStuffLayout& layout = {});

    const TInitialStuffLayout& Layout() const { return layout_; }

    TPanel* pnlInitialStuff;
    TShape* shpFromColour;
    TShape* shpToColour;
    TButton* btnFromColour;
    TButton* btnToColour;
    TButton* btnSolidClear;
    TButton* btnLine;
    TLabel* Label1;
    TSpinEdit* spinFromX;
    TSpinEdit* spinFromY;
    TLabel* Label2;
    TSpinEdit* spinToX;
    TSpinEdit* spinToY;
    TCheckBox* ckbDot;
    TCheckBox* ckbArrow;
    TCheckBox* ckbSolid;
    TButton* btnLines;
    TButton* btnGraduClear;
    TButton* btnPyramidClear;
    TButton* btnStatusBar;
    // The From and To swatches, each taking the next colour of the cycle as it is created.
    TZubColourControl* ccFrom;
    TZubColourControl* ccTo;

    // The From colour (shpFromColour's brush) and the To colour (shpToColour's brush).
    TColor FromColour() const;
    TColor ToColour() const;

    // Handlers, bound to the controls' events by the constructor.
    void btnFromColourClick(TObject* Sender);
    void btnToColourClick(TObject* Sender);
    void btnSolidClearClick(TObject* Sender);
    void btnGraduClearClick(TObject* Sender);
    void btnLineClick(TObject* Sender);
    void btnLinesClick(TObject* Sender);
    void btnPyramidClearClick(TObject* Sender);
    void btnStatusBarClick(TObject* Sender);
    // Bound to "Arrow" only when "Solid" follows it.
    void ckbArrowClick(TObject* Sender);

private:
    TForm* form_;
    TInitialStuffHost& host_;
    TInitialStuffLayout layout_;
};
