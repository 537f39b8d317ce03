#include "trio/F_Trio.h"
#include "suite/SuiteWindow.h"
#include "platform/forms/StartupBitmap.h"

TfrmTrio* frmTrio = nullptr;

TfrmTrio::TfrmTrio(TComponent* Owner) : TSurfaceForm(Owner) {
    SetName("frmTrio");
    Panels = new TPenBrushFontPanels(this, *this);

    CreateDrawingSurface();
    pntOnScreen->OnPaint = {"pntOnScreenPaint", [this](TObject* s) { pntOnScreenPaint(s); }};
    pntOnScreen->SetAccessibleName("Trio drawing");
}

void TfrmTrio::FormCreate(TObject*) {
    // A pattern file that cannot be read is reported and leaves the pattern empty; the later
    // steps still run: the panels' handlers need the drawing and a pattern (an empty pattern
    // makes "Use Bitmap" a plain white brush).
    bmpPattern = std::make_unique<TBitmap>("bmpPattern");
    LoadStartupBitmap(*bmpPattern, "Brush_8x8.bmp");

    bmpDrawing = std::make_unique<TBitmap>("bmpDrawing");
    bmpDrawing->SetWidth(pntOnScreen->Width());
    bmpDrawing->SetHeight(pntOnScreen->Height());

    Panels->SetFontControlsFromDrawing();
}

void TfrmTrio::FormDestroy(TObject*) {
    // The brushes refer to the pattern without owning it: clear them before it goes.
    if (bmpDrawing) bmpDrawing->Canvas().Brush.SetBitmap(nullptr);
    TBrush& example = Panels->pntBrushExample->Canvas()->Brush;
    if (bmpPattern && example.Bitmap() == bmpPattern.get()) example.SetBitmap(nullptr);
    bmpDrawing.reset();
    bmpPattern.reset();
}

void TfrmTrio::pntOnScreenPaint(TObject*) {
    if (bmpDrawing) pntOnScreen->Canvas()->Draw(0, 0, *bmpDrawing);
}
