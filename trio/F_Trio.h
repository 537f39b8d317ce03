// The brush, pen and font demo: the pen, brush and font panels above a drawing surface that
// shows the off-screen drawing, with its solid and graduated clears.
#pragma once
#include <memory>
#include "toolkit/canvas/Bitmap.h"
#include "panels/PenBrushFontPanels.h"
#include "platform/forms/Forms.h"
#include "suite/SuiteWindow.h"

class TfrmTrio : public TSurfaceForm, public TPenBrushFontHost {
public:
    explicit TfrmTrio(TComponent* Owner);

    // The pen, brush and font panels (pnlBrush, pnlPen, pnlFont) with their controls and
    // handlers.
    TPenBrushFontPanels* Panels;

    void FormCreate(TObject* Sender) override;
    void FormDestroy(TObject* Sender) override;
    void pntOnScreenPaint(TObject* Sender);

    // The unit's state. bmpDrawing: the drawing, of the paint box's size at creation; its canvas
    // carries the chosen pen, brush and font, and its brush may refer to bmpPattern.
    // bmpPattern: the 8 x 8 pattern of "Use Bitmap" (empty when its file could not be read).
    std::unique_ptr<TBitmap> bmpDrawing;
    std::unique_ptr<TBitmap> bmpPattern;

    // What the panels use.
    TBitmap* Drawing() override { return bmpDrawing.get(); }
    TBitmap* Pattern() override { return bmpPattern.get(); }
    TPaintBox* Surface() override { return pntOnScreen; }
};

extern TfrmTrio* frmTrio;
