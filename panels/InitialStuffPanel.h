// The initial-stuff panel: the first experiments with a canvas, drawn straight onto the host
// window and its header panel. From and To colours from the colour cycle, solid and graduated
// clears of the window, a pyramid gradient, a line with a dot and an arrow head between typed
// coordinates, the shaded strokes, and a graduated status bar with the logo across the header.
//
// Two hosts show it. The workbench layout (islEasel) sits at the window's left and leaves room
// below its controls for the host's own buttons; its solid clear leaves the window brush alone,
// its pyramid goes to the header, its status bar draws straight on the header with a notched
// border, and "Solid" follows "Arrow". The tinker layout (islTinker) clears with the window
// brush, puts the pyramid on the window, paints the status bar into an off-screen copy of the
// header and copies that across, and leaves "Solid" always enabled.
#pragma once
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/ZubColourControl.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Label.h"
#include "platform/forms/Shape.h"
#include "platform/forms/SpinEdit.h"

enum TInitialStuffLayout { islEasel, islTinker };

// What the panel needs of the form it sits on. Every element exists before any handler runs.
class TInitialStuffHost {
public:
    virtual ~TInitialStuffHost() = default;
    // The header panel aligned to the top of the window (pnlHeader).
    virtual TPanel* Header() = 0;
    // The 80 x 40 logo with its transparency on (bmpLogo).
    virtual TBitmap* Logo() = 0;
    // The off-screen copy of the header, sized to the header panel (bmpHeader); the tinker
    // layout only.
    virtual TBitmap* HeaderBitmap() { return nullptr; }
    // The From and To swatches on pnlInitialStuff (ccFrom, ccTo), created by the host.
    virtual TZubColourControl* FromSwatch() = 0;
    virtual TZubColourControl* ToSwatch() = 0;
};

// The panel and its handlers. Created by the host form's constructor; the controls are owned by
// the form (and so is this object, which the form destroys after the controls). The window it
// draws on is `form`: its canvas and client rectangle.
class TInitialStuffPanel : public TComponent {
public:
    TInitialStuffPanel(TForm* form, TInitialStuffHost& host, TInitialStuffLayout layout);

    TInitialStuffLayout Layout() const { return layout_; }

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
    // The workbench layout only (the tinker layout binds no handler to "Arrow").
    void ckbArrowClick(TObject* Sender);

private:
    TForm* form_;
    TInitialStuffHost& host_;
    TInitialStuffLayout layout_;
};
