// The canvas workbench: pen, brush and font panels, the initial-stuff panel, thirteen drawing
// methods on a drawing surface with rubber-band feedback, one-level undo, and the edit and save
// buttons.
//
// The document is bmpDrawing, an off-screen bitmap of the drawing surface's size. Every commit
// draws on its canvas; the paint box pntOnScreen shows it by copying it whole on every paint.
// Rubber-band feedback is drawn straight on the paint box's canvas in XOR and erased by drawing
// it again; it never reaches the bitmap.
#pragma once
#include <memory>
#include <vector>
#include "toolkit/canvas/Bitmap.h"
#include "panels/InitialStuffPanel.h"
#include "panels/PenBrushFontPanels.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Forms.h"
#include "easel/EaselMethods.h"
#include "suite/SuiteWindow.h"
#include "platform/forms/Memo.h"
#include "platform/forms/SpinEdit.h"


class TfrmEasel : public TSurfaceForm, public TPenBrushFontHost, public TInitialStuffHost {
public:
    explicit TfrmEasel(TComponent* Owner);

    // ---- controls, in the order the window is built ----
    // The initial-stuff panel (pnlInitialStuff and its controls, the swatches ccFrom and ccTo
    // among them) and the pen, brush and font panels (pnlBrush, pnlPen, pnlFont and their
    // controls), with their handlers.
    TInitialStuffPanel* InitialStuff;
    TPenBrushFontPanels* PenBrushFont;
    // On pnlInitialStuff.
    TButton* btnArmUndo;
    TButton* btnUndo;
    TButton* btnCopy;
    TButton* btnCut;
    TButton* btnPaste;
    TButton* btnPasteTransparent;
    TButton* btnFlip;
    TButton* btnMirror;
    TButton* btnSave;
    // The methods panel.
    TPanel* pnlMethods;
    TRadioGroup* rdoMethods;
    TSpinEdit* spinRoundRectX;
    TSpinEdit* spinRoundRectY;
    TCheckBox* ckbLineDot;
    TCheckBox* ckbLineArrow;
    TCheckBox* ckbLineArrowSolid;
    TMemo* mmoTextToDisplay;
    // The drawing surface (pnlOnScreen, pntOnScreen) comes last.

    // ---- lifecycle, surface and undo ----
    void FormCreate(TObject* Sender) override;
    void FormDestroy(TObject* Sender) override;
    void pntOnScreenPaint(TObject* Sender);
    void btnArmUndoClick(TObject* Sender);
    void btnUndoClick(TObject* Sender);

    // ---- drawing methods ----
    void pntOnScreenMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void pntOnScreenMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void pntOnScreenMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void rdoMethodsClick(TObject* Sender);
    void mmoTextToDisplayChange(TObject* Sender);
    void ckbLineArrowClick(TObject* Sender);

    // ---- clipboard, pick-up transforms, shortcuts and saving (F_Easel_Edit.cpp,
    // F_Easel_Save.cpp). The buttons above exist from the constructor on; these handlers are
    // bound to them and to the form's key-up by that code.
    void btnCopyClick(TObject* Sender);
    void btnPasteClick(TObject* Sender);
    void btnFlipClick(TObject* Sender);
    void btnMirrorClick(TObject* Sender);
    void FormKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
    void btnSaveClick(TObject* Sender);
    // Binds the handlers above to their buttons and to the form's key-up (the constructor's
    // last step).
    void BindEditAndSaveEvents();

    // ---- the unit's state, created by FormCreate and released by FormDestroy ----
    // The drawing. Its size is the paint box's size at creation and never changes.
    std::unique_ptr<TBitmap> bmpDrawing;
    // The copy taken by Arm Undo; empty until the first arming.
    std::unique_ptr<TBitmap> bmpUndo;
    // The pasted bitmap that follows the pointer until it is dropped; null when none.
    std::unique_ptr<TBitmap> bmpPickup;
    // The 80 x 40 logo (transparent) and the 8 x 8 brush pattern, read at start-up.
    std::unique_ptr<TBitmap> bmpLogo;
    std::unique_ptr<TBitmap> bmpPattern;
    // The marquee on the surface, and the selection of Copy and Cut. Left and Top are the
    // anchor, Right and Bottom the pointer's corner, on either side of it; (0, 0, 0, 0) means
    // none. While it shows a frame (MarqueeShows) the frame is on the screen (unless a repaint
    // wiped it), so drawing the frame once more removes it.
    TRect rctMarquee{};
    // The points of the point-list methods (the last entry floats with the pointer) and of
    // the circle (entry 0 the centre, entry 1 the point on the rim).
    std::vector<TPoint> arrPoints;
    // The measured size of the text to display, in the drawing's font.
    TSize szText{};

    // ---- what the shared panels ask of the workbench ----
    TBitmap* Drawing() override { return bmpDrawing.get(); }
    TBitmap* Pattern() override { return bmpPattern.get(); }
    TPaintBox* Surface() override { return pntOnScreen; }
    void ArmUndo(TObject* Sender) override { btnArmUndoClick(Sender); }
    void ForgetMarquee() override;
    void BrushColourChanged(TColor colour) override;
    void TextToDisplayChange(TObject* Sender) override { mmoTextToDisplayChange(Sender); }
    TPanel* Header() override { return pnlHeader; }
    TBitmap* Logo() override { return bmpLogo.get(); }

private:
    int Method() const { return rdoMethods->ItemIndex(); }
    TCanvas& Feedback() const { return *pntOnScreen->Canvas(); }
    // XOR-draws the outline of the circle about entry 0 through entry 1 on the surface.
    void DrawCircleOutline();
};

extern TfrmEasel* frmEasel;
