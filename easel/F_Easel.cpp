// The workbench window: its controls, start-up and shut-down, the drawing surface's paint and
// the one-level undo. The drawing methods are in F_Easel_Methods.cpp.
#include "easel/F_Easel.h"
#include "suite/SuiteWindow.h"
#include "toolkit/RubberBand.h"
#include "platform/forms/StartupBitmap.h"
#include <exception>
#include <string>
#include <vector>

TfrmEasel* frmEasel = nullptr;

namespace {

// Gives a string of one raw byte. The codes used here lie above 0x7F and are not valid UTF-8
// alone, so such a caption needs SymbolCaptionFont on its control.
std::string Symbol(unsigned char code) { return std::string(1, static_cast<char>(code)); }

}  // namespace

TfrmEasel::TfrmEasel(TComponent* Owner) : TSurfaceForm(Owner) {
    SetName("frmEasel");
    // ---- initial stuff, with the undo, edit and save buttons below its own controls ----
    InitialStuff = new TInitialStuffPanel(this, *this);
    TPanel* stuff = InitialStuff->pnlInitialStuff;
    btnArmUndo = MakeControl<TButton>(this, stuff, 9, 234, 75, 25, "Arm Undo");
    btnArmUndo->OnClick = {"btnArmUndoClick", [this](TObject* s) { btnArmUndoClick(s); }};
    btnUndo = MakeControl<TButton>(this, stuff, 100, 234, 75, 25, "Undo");
    btnUndo->SetEnabled(false);
    btnUndo->OnClick = {"btnUndoClick", [this](TObject* s) { btnUndoClick(s); }};
    btnCopy = MakeControl<TButton>(this, stuff, 9, 266, 54, 25, "Copy");
    btnCut = MakeControl<TButton>(this, stuff, 9, 292, 54, 25, "Cut");
    btnPaste = MakeControl<TButton>(this, stuff, 66, 265, 112, 25, "Paste");
    btnPasteTransparent = MakeControl<TButton>(this, stuff, 66, 291, 112, 25, "Paste Transparent");
    btnFlip = MakeControl<TButton>(this, stuff, 181, 277, 28, 25, Symbol(0xF4));
    btnFlip->SetFont(SymbolCaptionFont(16));
    btnFlip->SetAccessibleName("Flip");
    btnMirror = MakeControl<TButton>(this, stuff, 211, 277, 28, 25, Symbol(0xF3));
    btnMirror->SetFont(SymbolCaptionFont(16));
    btnMirror->SetAccessibleName("Mirror");
    btnSave = MakeControl<TButton>(this, stuff, 189, 316, 52, 25, "Save");

    // ---- pen, brush and font ----
    PenBrushFont = new TPenBrushFontPanels(this, *this);

    // ---- drawing methods ----
    pnlMethods = MakeControl<TPanel>(this, this, 814, 44, 200, 348);

    rdoMethods = MakeControl<TRadioGroup>(this, pnlMethods, 4, 7, 192, 334);
    rdoMethods->SetCaption(" Drawing Methods ");
    rdoMethods->SetFont(DesignFont(true));
    rdoMethods->SetColumns(1);
    std::vector<std::string> methodItems;
    for (const TEaselMethodRecord& r : kEaselMethods) methodItems.push_back(r.item);
    rdoMethods->Items.Assign(methodItems);
    rdoMethods->SetItemIndex(0);
    rdoMethods->OnClick = {"rdoMethodsClick", [this](TObject* s) { rdoMethodsClick(s); }};

    // The method options lie over the right-hand part of the radio group, beside their items.
    auto makeCornerSpin = [this](int left) {
        TSpinEdit* s = MakeControl<TSpinEdit>(this, pnlMethods, left, 120, 40, 22);
        s->SetFont(DesignFont(true));
        s->SetMinValue(0);
        s->SetMaxValue(80);
        s->SetIncrement(5);
        s->SetValue(20);
        return s;
    };
    spinRoundRectX = makeCornerSpin(104);
    spinRoundRectY = makeCornerSpin(147);
    spinRoundRectX->SetAccessibleName("RoundRect corner width");
    spinRoundRectY->SetAccessibleName("RoundRect corner height");

    // The memo lies above the line options: made first, it comes first in Tab order.
    mmoTextToDisplay = MakeControl<TMemo>(this, pnlMethods, 91, 202, 107, 43);
    mmoTextToDisplay->SetAccessibleName("Text to display");
    mmoTextToDisplay->OnChange = {"mmoTextToDisplayChange", [this](TObject* s) { mmoTextToDisplayChange(s); }};

    ckbLineDot = MakeControl<TCheckBox>(this, pnlMethods, 117, 267, 36, 17);
    ckbLineDot->SetFont(SymbolCaptionFont(13));
    ckbLineDot->SetCaption("l");  // a filled dot in the symbol font
    ckbLineDot->SetAccessibleName("Dot");
    ckbLineArrow = MakeControl<TCheckBox>(this, pnlMethods, 155, 267, 36, 17);
    ckbLineArrow->SetFont(SymbolCaptionFont(16));
    ckbLineArrow->SetCaption(Symbol(0xE0));  // an arrow
    ckbLineArrow->SetAccessibleName("Arrow");
    ckbLineArrow->SetAlignment(taLeftJustify);
    ckbLineArrow->OnClick = {"ckbLineArrowClick", [this](TObject* s) { ckbLineArrowClick(s); }};
    ckbLineArrowSolid = MakeControl<TCheckBox>(this, pnlMethods, 155, 285, 36, 17);
    ckbLineArrowSolid->SetFont(SymbolCaptionFont(16));
    ckbLineArrowSolid->SetCaption(Symbol(0xE8));  // a solid arrow
    ckbLineArrowSolid->SetAccessibleName("Solid arrow");
    ckbLineArrowSolid->SetAlignment(taLeftJustify);
    ckbLineArrowSolid->SetEnabled(false);

    // ---- the drawing surface ----
    CreateDrawingSurface();
    pntOnScreen->OnMouseDown = {"pntOnScreenMouseDown", [this](auto... a) { pntOnScreenMouseDown(a...); }};
    pntOnScreen->OnMouseMove = {"pntOnScreenMouseMove", [this](auto... a) { pntOnScreenMouseMove(a...); }};
    pntOnScreen->OnMouseUp = {"pntOnScreenMouseUp", [this](auto... a) { pntOnScreenMouseUp(a...); }};
    pntOnScreen->OnPaint = {"pntOnScreenPaint", [this](TObject* s) { pntOnScreenPaint(s); }};
    // Every method can be drawn from the keyboard too: arrows move, Space presses and lets go.
    pntOnScreen->SetKeyboardPointer(true);
    pntOnScreen->SetAccessibleName("Easel drawing");

    BindEditAndSaveEvents();
}

void TfrmEasel::FormCreate(TObject*) {
    bmpLogo = std::make_unique<TBitmap>("bmpLogo");
    // The bitmap object exists even when loading fails, so Logo() is not null after start-up.
    if (LoadStartupBitmap(*bmpLogo, "Zub_80x40.bmp")) bmpLogo->SetTransparent(true);
    bmpPattern = std::make_unique<TBitmap>("bmpPattern");
    LoadStartupBitmap(*bmpPattern, "Brush_8x8.bmp");

    bmpUndo = std::make_unique<TBitmap>("bmpUndo");
    bmpDrawing = std::make_unique<TBitmap>("bmpDrawing");
    bmpDrawing->SetWidth(pntOnScreen->Width());
    bmpDrawing->SetHeight(pntOnScreen->Height());

    // The panels reach the drawing through Drawing(), which returns null until bmpDrawing has been
    // created above.
    PenBrushFont->SetFontControlsFromDrawing();

    // Feedback is XOR: drawn once it shows, drawn again at the same place it is gone.
    TCanvas& feedback = Feedback();
    feedback.Brush.SetStyle(bsClear);
    feedback.Pen.SetStyle(psDot);
    // A channel of 0xFF under a pen of 0x0F becomes 0xF0, and 0xFF again on the second draw. This
    // holds only if the pen is the same both times.
    feedback.Pen.SetMode(pmXor);
}

void TfrmEasel::FormDestroy(TObject*) {
    bmpPickup.reset();
    bmpLogo.reset();
    bmpUndo.reset();
    // The brush refers to the pattern without owning it: let go of it before the pattern goes.
    if (bmpDrawing) bmpDrawing->Canvas().Brush.SetBitmap(nullptr);
    bmpDrawing.reset();
    bmpPattern.reset();
    arrPoints.clear();
}

void TfrmEasel::pntOnScreenPaint(TObject*) {
    // Paints can come before FormCreate or after FormDestroy, when there is no drawing. Copying
    // the whole bitmap also wipes any feedback on the surface.
    if (bmpDrawing) Feedback().Draw(0, 0, *bmpDrawing);
}

// Overwrites the previous copy, which is why there is a single level. Cut calls it before filling
// the selection, and rdoMethodsClick on each change of method.
void TfrmEasel::btnArmUndoClick(TObject*) {
    bmpUndo->Assign(*bmpDrawing);
    btnUndo->SetEnabled(true);
}

void TfrmEasel::btnUndoClick(TObject*) {
    btnUndo->SetEnabled(false);
    // Ctrl+Z calls this handler directly, even while the button is disabled, so before the first
    // arming this check keeps an empty bitmap from replacing the drawing.
    if (!bmpUndo->Empty()) {
        bmpDrawing->Assign(*bmpUndo);
        pntOnScreen->Repaint();
    }
    // The pick-up goes even when there was nothing to restore.
    bmpPickup.reset();
}

// Clears the rectangle without XORing its frame away, unlike rdoMethodsClick, so a repaint has to
// take the frame off the screen.
void TfrmEasel::ForgetMarquee() {
    if (MarqueeShows(rctMarquee)) rctMarquee = TRect{};
}

// Keeps a transparent pick-up in step with the brush colour that btnPasteClick gave it; an opaque
// one is left alone. The surface shows the change at the next mouse move.
void TfrmEasel::BrushColourChanged(TColor colour) {
    if (bmpPickup && bmpPickup->Transparent()) bmpPickup->SetTransparentColor(colour);
}
