// The editing commands of the workbench: copy and cut of the selection to the desktop's
// clipboard, paste of the clipboard's bitmap into the pick-up that follows the pointer
// (opaque, or leaving out the brush colour), flip and mirror of the pick-up, and the Ctrl-key
// shortcuts for these, for Undo and for Save.
#include "easel/F_Easel.h"
#include "toolkit/ZubCommon.h"
#include "toolkit/RubberBand.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/sound/Beep.h"

void TfrmEasel::BindEditAndSaveEvents() {
    btnCopy->OnClick = {"btnCopyClick", [this](TObject* s) { btnCopyClick(s); }};
    btnCut->OnClick = {"btnCopyClick", [this](TObject* s) { btnCopyClick(s); }};
    btnPaste->OnClick = {"btnPasteClick", [this](TObject* s) { btnPasteClick(s); }};
    btnPasteTransparent->OnClick = {"btnPasteClick", [this](TObject* s) { btnPasteClick(s); }};
    btnFlip->OnClick = {"btnFlipClick", [this](TObject* s) { btnFlipClick(s); }};
    btnMirror->OnClick = {"btnMirrorClick", [this](TObject* s) { btnMirrorClick(s); }};
    btnSave->OnClick = {"btnSaveClick", [this](TObject* s) { btnSaveClick(s); }};
    OnKeyUp = {"FormKeyUp", [this](TObject* s, WORD& key, TShiftState shift) { FormKeyUp(s, key, shift); }};
}

// Copy, and Cut when the sender is btnCut. Both need the pointer method and a selection; the
// selection stays as it is. They take the box the marquee frames on the screen, so a selection
// dragged up or left of its anchor copies what its frame shows, as one dragged down and right.
void TfrmEasel::btnCopyClick(TObject* Sender) {
    const TRect selection = MarqueeFrame(rctMarquee);
    if (Method() != dmPointer || IsRectEmpty(selection)) return;
    {
        const int w = selection.Right - selection.Left;
        const int h = selection.Bottom - selection.Top;
        TBitmap piece("piece");  // freed on every path, also when the clipboard cannot be reached
        piece.SetSize(w, h);
        piece.Canvas().CopyRect(Rect(0, 0, w, h), bmpDrawing->Canvas(), selection);
        Clipboard()->Assign(piece);
    }
    if (Sender == btnCut) {
        btnArmUndoClick(Sender);
        SolidFill(bmpDrawing->Canvas(), selection, PenBrushFont->cgrBrushColour->BackgroundColor());
        pntOnScreen->Repaint();
    }
}

// Paste, and Paste Transparent when the sender is btnPasteTransparent.
void TfrmEasel::btnPasteClick(TObject* Sender) {
    bmpPickup.reset();
    if (!Clipboard()->HasFormat(CF_BITMAP)) {
        MessageBeep();
        return;
    }
    // The pick-up exists before the clipboard is read: when reading fails (a damaged or
    // oversized image) it stays empty, draws nothing and goes with the next drop.
    bmpPickup = std::make_unique<TBitmap>("bmpPickup");
    Clipboard()->AssignTo(*bmpPickup);
    bmpPickup->SetTransparent(Sender == btnPasteTransparent);
    if (bmpPickup->Transparent()) bmpPickup->SetTransparentColor(PenBrushFont->cgrBrushColour->BackgroundColor());
    // Another method selected runs rdoMethodsClick from here: the marquee goes, Undo is armed.
    rdoMethods->SetItemIndex(dmPointer);
}

void TfrmEasel::btnFlipClick(TObject*) {
    if (Method() == dmPointer && bmpPickup) FlipBitmap(*bmpPickup);
}

void TfrmEasel::btnMirrorClick(TObject*) {
    if (Method() == dmPointer && bmpPickup) MirrorBitmap(*bmpPickup);
}

// The shortcuts act on the release of the letter with Ctrl alone held (EaselKeys() lists them
// for --help and the manual page). Key stays as it is, so the focused control (the memo) gets
// the key too.
void TfrmEasel::FormKeyUp(TObject*, WORD& Key, TShiftState Shift) {
    if ((Shift & (ssCtrl | ssShift | ssAlt)) != ssCtrl) return;
    switch (Key) {
        case 'C': btnCopyClick(btnCopy); break;
        case 'X': btnCopyClick(btnCut); break;
        case 'V': btnPasteClick(btnPaste); break;
        case 'E': btnPasteClick(btnPasteTransparent); break;
        case 'F': btnFlipClick(btnFlip); break;
        case 'M': btnMirrorClick(btnMirror); break;
        case 'S': btnSaveClick(btnSave); break;
        case 'Z': btnUndoClick(btnUndo); break;
        default: break;
    }
}
