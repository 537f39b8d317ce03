#include "F_Trio.h"
#include "SuiteWindow.h"
#include <exception>

TfrmTrio* frmTrio = nullptr;

TfrmTrio::TfrmTrio(TComponent* Owner) : TForm(Owner) {
    SetupSuiteWindow(*this);
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };

    pnlHeader = MakeHeaderPanel(*this);

    Panels = new TPenBrushFontPanels(this, *this);

    pnlOnScreen = MakeSurfacePanel(*this);
    pntOnScreen = MakeDrawingSurface(*this, pnlOnScreen);
    pntOnScreen->OnPaint = [this](TObject* s) { pntOnScreenPaint(s); };
}

void TfrmTrio::FormCreate(TObject*) {
    // A pattern file that cannot be read is reported as the load reports it, but only after the
    // remaining steps: the panels' handlers need the drawing and a pattern (an empty pattern
    // makes "Use Bitmap" a plain white brush).
    std::exception_ptr loadFailure;
    bmpPattern = std::make_unique<TBitmap>();
    try {
        bmpPattern->LoadFromFile("Brush_8x8.bmp");
    } catch (...) {
        loadFailure = std::current_exception();
        bmpPattern = std::make_unique<TBitmap>();
    }

    bmpDrawing = std::make_unique<TBitmap>();
    bmpDrawing->SetWidth(pntOnScreen->Width());
    bmpDrawing->SetHeight(pntOnScreen->Height());

    Panels->SetFontControlsFromDrawing();

    if (loadFailure) std::rethrow_exception(loadFailure);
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
