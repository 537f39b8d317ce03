#include "tinker/F_Tinker.h"
#include "suite/SuiteWindow.h"
#include "platform/forms/StartupBitmap.h"

TfrmTinker* frmTinker = nullptr;

namespace {

// The initial-stuff panel right of centre, clearing with the window's brush, its pyramid on the
// window and its status bar painted through the header's copy; "Solid" always enabled.
TInitialStuffLayout TinkerLayout() {
    TInitialStuffLayout l;
    l.panel = Rect(588, 58, 843, 347);
    l.fromShape = Point(85, 9);
    l.solidClear = Point(8, 36);
    l.line = Point(76, 67);
    l.solid = Point(188, 142);
    l.statusBar = Point(130, 194);
    l.solidClearSetsWindowBrush = true;
    l.pyramidOnWindow = true;
    l.statusBarThroughHeaderCopy = true;
    l.solidFollowsArrow = false;
    return l;
}

}  // namespace

TfrmTinker::TfrmTinker(TComponent* Owner) : TSuiteForm(Owner) {
    SetName("frmTinker");
    OnPaint = {"FormPaint", [this](TObject* s) { FormPaint(s); }};
    OnResize = {"FormResize", [this](TObject* s) { FormResize(s); }};

    InitialStuff = new TInitialStuffPanel(this, *this, TinkerLayout());
}

void TfrmTinker::FormCreate(TObject*) {
    // A logo file that cannot be read is reported and leaves the logo empty (an empty one draws
    // nothing); the later steps still run: the status bar needs a logo and bmpHeader.
    bmpLogo = std::make_unique<TBitmap>("bmpLogo");
    LoadStartupBitmap(*bmpLogo, "Zub_80x40.bmp");
    bmpLogo->SetTransparent(true);

    // Empty: the window's first size, given when it is shown, sizes it to the header.
    bmpHeader = std::make_unique<TBitmap>("bmpHeader");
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
