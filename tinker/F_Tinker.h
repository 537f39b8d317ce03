// The messing-about demo: the initial-stuff panel and a header panel on a window whose own
// surface takes the panel's clears, gradients and lines. Every paint of the window fills the
// part being painted with the From colour; every resize repaints the status bar.
#pragma once
#include <memory>
#include "toolkit/canvas/Bitmap.h"
#include "panels/InitialStuffPanel.h"
#include "platform/forms/Forms.h"
#include "suite/SuiteWindow.h"

class TfrmTinker : public TSuiteForm, public TInitialStuffHost {
public:
    explicit TfrmTinker(TComponent* Owner);

    // The initial-stuff panel (pnlInitialStuff) with its controls (the swatches ccFrom and ccTo
    // among them) and handlers.
    TInitialStuffPanel* InitialStuff;

    void FormCreate(TObject* Sender) override;
    void FormDestroy(TObject* Sender) override;
    void FormPaint(TObject* Sender);
    void FormResize(TObject* Sender);

    // The unit's state. bmpLogo: the 80 x 40 logo, transparent (empty when its file could not
    // be read). bmpHeader: the off-screen copy of the header, sized to the header at every
    // resize.
    std::unique_ptr<TBitmap> bmpLogo;
    std::unique_ptr<TBitmap> bmpHeader;

    // What the initial-stuff panel uses.
    TPanel* Header() override { return pnlHeader; }
    TBitmap* Logo() override { return bmpLogo.get(); }
    TBitmap* HeaderBitmap() override { return bmpHeader.get(); }
};

extern TfrmTinker* frmTinker;
