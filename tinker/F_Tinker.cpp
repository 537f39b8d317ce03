#include "tinker/F_Tinker.h"
#include "suite/SuiteWindow.h"
#include "platform/forms/StartupBitmap.h"

TfrmTinker* frmTinker = nullptr;

TfrmTinker::TfrmTinker(TComponent* Owner) : TForm(Owner) {
    SetupSuiteWindow(*this);
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    OnPaint = [this](TObject* s) { FormPaint(s); };
    OnResize = [this](TObject* s) { FormResize(s); };

    pnlHeader = MakeHeaderPanel(*this);

    InitialStuff = new TInitialStuffPanel(this, *this, islTinker);
}

void TfrmTinker::FormCreate(TObject*) {
    ccFrom = new TZubColourControl(this);
    ccFrom->SetParent(InitialStuff->pnlInitialStuff);
    ccFrom->SetBounds(85, 37, 28, 23);
    ccTo = new TZubColourControl(this);
    ccTo->SetParent(InitialStuff->pnlInitialStuff);
    ccTo->SetBounds(211, 37, 28, 23);

    // A logo file that cannot be read is reported and leaves the logo empty (an empty one draws
    // nothing); the later steps still run: the status bar needs a logo and bmpHeader.
    bmpLogo = std::make_unique<TBitmap>();
    LoadStartupBitmap(*bmpLogo, "Zub_80x40.bmp");
    bmpLogo->SetTransparent(true);

    // Empty: the window's first size, given when it is shown, sizes it to the header.
    bmpHeader = std::make_unique<TBitmap>();
}

void TfrmTinker::FormDestroy(TObject*) {
    bmpLogo.reset();
    bmpHeader.reset();
}

void TfrmTinker::FormPaint(TObject* Sender) { InitialStuff->btnSolidClearClick(Sender); }

void TfrmTinker::FormResize(TObject* Sender) {
    // The window can still be resized while it is taken down, after the bitmaps went.
    if (!bmpHeader || !bmpLogo) return;
    bmpHeader->SetWidth(pnlHeader->Width());
    bmpHeader->SetHeight(pnlHeader->Height());
    InitialStuff->btnStatusBarClick(Sender);
}
