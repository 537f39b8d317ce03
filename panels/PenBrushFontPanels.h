// The pen, brush and font panels: three panels side by side on a host form that choose the pen,
// the brush and the font of the host's drawing canvas (the canvas of its off-screen drawing),
// show each choice in a small example, and clear the drawing solid or with a gradient.
//
// The panels keep no choices of their own: the choices live on the drawing's canvas, in the
// example controls and in the state of the controls. The host gives the drawing, the pattern
// bitmap and the drawing surface through TPenBrushFontHost; a host with an undo, a marquee, a
// pick-up and a text to measure overrides the hooks, a host without them keeps the empty ones.
#pragma once
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ColorGrid.h"
#include "platform/forms/Forms.h"
#include "platform/forms/GroupBox.h"
#include "platform/forms/Label.h"
#include "platform/forms/SpinEdit.h"
#include "toolkit/canvas/Bitmap.h"

// What the panels need of the form they sit on.
class TPenBrushFontHost {
public:
    virtual ~TPenBrushFontHost() = default;
    // The drawing whose canvas carries the pen, brush and font (bmpDrawing).
    virtual TBitmap* Drawing() = 0;
    // The 8 x 8 pattern that "Use Bitmap" puts on the drawing's brush (bmpPattern).
    virtual TBitmap* Pattern() = 0;
    // The paint box that shows the drawing (pntOnScreen).
    virtual TPaintBox* Surface() = 0;

    // Runs before a clear or a gradient changes the drawing (keeps a copy for undo).
    virtual void ArmUndo(TObject* /*Sender*/) {}
    // Runs after a clear or a gradient: a selection frame on the surface is gone.
    virtual void ForgetMarquee() {}
    // The brush colour chosen in the brush grid (the colour of a transparent pick-up).
    virtual void BrushColourChanged(TColor /*colour*/) {}
    // The drawing's font or the text alignment changed (re-measure the text to display).
    virtual void TextToDisplayChange(TObject* /*Sender*/) {}
};

// The three panels and their handlers. Created by the host form's constructor; every control
// is owned by the form (and so is this object, which the form destroys after the controls).
class TPenBrushFontPanels : public TComponent {
public:
    TPenBrushFontPanels(TForm* form, TPenBrushFontHost& host);

    // Sets the font controls from the drawing's font: the four style boxes, the name label,
    // the size field and the font example. The host's creation handler calls it once the
    // drawing exists. Setting the controls runs their handlers where their state changes,
    // which set the same values on the drawing's font again.
    void SetFontControlsFromDrawing();

    // Brush panel.
    TPanel* pnlBrush;
    TGroupBox* boxBrush;
    TPaintBox* pntBrushExample;
    TGroupBox* boxBrushColour;
    TColorGrid* cgrBrushColour;
    TRadioGroup* rdoBrushStyle;
    TCheckBox* ckbBrushUseBitmap;
    TButton* btnClear;

    // Pen panel.
    TPanel* pnlPen;
    TGroupBox* boxPen;
    TPaintBox* pntPenExample;
    TGroupBox* boxPenColour;
    TColorGrid* cgrPenColour;
    TRadioGroup* rdoPenStyle;
    TGroupBox* boxPenWidth;
    TSpinEdit* spinPenWidth;
    TGroupBox* boxGraduClears;
    TButton* btnGraduVertical;
    TButton* btnGraduHorizontal;
    TButton* btnGraduPyramid;

    // Font panel.
    TPanel* pnlFont;
    TGroupBox* boxFont;
    TPanel* pnlFontExample;  // the example's fixed white backdrop
    TLabel* txtFontExample;
    TGroupBox* boxFontColour;
    TColorGrid* cgrFontColour;
    TGroupBox* boxFontStyle;
    TCheckBox* ckbFontBold;
    TCheckBox* ckbFontItalic;
    TCheckBox* ckbFontUnderline;
    TCheckBox* ckbFontStrikeout;
    TGroupBox* boxFontNameSize;
    TLabel* txtFontName;
    TSpinEdit* spinFontSize;
    TCheckBox* ckbFontTransparent;
    TRadioGroup* rdoTextAlignment;

    // Handlers, bound to the controls' events by the constructor.
    void SetupThePen(TObject* Sender);
    void pntPenExamplePaint(TObject* Sender);
    void SetupTheBrush(TObject* Sender);
    void ckbBrushUseBitmapClick(TObject* Sender);
    void pntBrushExamplePaint(TObject* Sender);
    void cgrBrushColourMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void txtFontNameDblClick(TObject* Sender);
    void ckbFontTransparentClick(TObject* Sender);
    void cgrFontColourChange(TObject* Sender);
    void rdoTextAlignmentClick(TObject* Sender);
    void spinFontSizeChange(TObject* Sender);
    void ckbFontBoldClick(TObject* Sender);
    void btnClearClick(TObject* Sender);
    void btnGraduVerticalClick(TObject* Sender);
    void btnGraduHorizontalClick(TObject* Sender);
    void btnGraduPyramidClick(TObject* Sender);

private:
    // The drawing surface's client area (0, 0, width, height), which the clears cover.
    TRect SurfaceRect() const;
    // After a clear or a gradient: show the drawing at once, then forget the marquee.
    void ShowClearedDrawing();
    TPenBrushFontHost& host_;
};
