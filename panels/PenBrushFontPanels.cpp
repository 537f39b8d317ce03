/*
 * Builds the brush, pen and font panels and applies their settings to the canvas of the host's
 * drawing. A change in a control runs a handler that reads the controls, writes the drawing's pen,
 * brush or font, and then brings the matching example up to date; some handlers also tell the
 * host. No separate copy of the settings is kept: the controls and the drawing's canvas hold them.
 * SetFontControlsFromDrawing goes the other way, from the drawing's font to the controls. The
 * clear buttons arm the host's undo, fill the drawing and then have the surface repainted.
 */
#include "panels/PenBrushFontPanels.h"
#include "suite/SuiteWindow.h"
#include <array>
#include "toolkit/ZubCommon.h"
#include "toolkit/canvas/BrushStyles.h"
#include "toolkit/canvas/PenStyles.h"
#include "platform/dialogs/FontDialog.h"

namespace {

// The styles the radio groups offer, by item; a style's item is its name.
constexpr std::array<TPenStyle, 5> kPenStyles = {psClear, psDot, psDash, psDashDot, psSolid};
// SetupTheBrush treats item 0 as the clear style, and the constructor selects item 6 as the solid
// one, so reordering this table means changing both.
constexpr std::array<TBrushStyle, 7> kBrushStyles = {bsClear,  bsHorizontal, bsVertical, bsBDiagonal,
                                                     bsCross,  bsDiagCross,  bsSolid};
// The captions for these are typed by hand in the constructor as Left, Centre, Right and must stay
// in this order.
constexpr std::array<TAlignment, 3> kAlignments = {taLeftJustify, taCenter, taRightJustify};

// Goes through the table in order, so a radio item's index is also its index in the table, which
// ItemOf depends on. The record is used without a null check: a style put in the table must have
// one.
template <size_t N>
std::vector<std::string> PenStyleItems(const std::array<TPenStyle, N>& styles) {
    std::vector<std::string> items;
    for (TPenStyle s : styles) items.push_back(PenStyleRecord(s)->name);
    return items;
}

// The same pairing of item and table index as for the pen styles, with the same need for a record.
template <size_t N>
std::vector<std::string> BrushStyleItems(const std::array<TBrushStyle, N>& styles) {
    std::vector<std::string> items;
    for (TBrushStyle s : styles) items.push_back(BrushStyleRecord(s)->name);
    return items;
}

// Turns a radio group's index into a table entry. An index outside the table, such as the -1 of a
// group with nothing selected, gives false and leaves out unset, so callers must test the result
// before using it. With kPenStyles, 4 gives psSolid and 5 gives false.
template <size_t N, class T>
bool ItemOf(const std::array<T, N>& table, int index, T& out) {
    if (index < 0 || index >= static_cast<int>(N)) return false;
    out = table[static_cast<size_t>(index)];
    return true;
}

// The panels are 185 wide and placed at 256, 442 and 628, which leaves one pixel between
// neighbours: 256 + 185 = 441.
TPanel* MakePanel(TForm* form, int left) {
    TPanel* p = MakeControl<TPanel>(form, form, left, 44, 185, 348);
    p->SetFont(DesignFont(true));
    return p;
}

// A check box with its caption on the left of the box.
TCheckBox* MakeCheck(TForm* form, TWinControl* parent, int left, int top, int width, int height,
                     const char* caption) {
    TCheckBox* c = MakeControl<TCheckBox>(form, parent, left, top, width, height);
    c->SetAlignment(taLeftJustify);
    c->SetCaption(caption);
    return c;
}

TColorGrid* MakeGrid(TForm* form, TWinControl* parent) {
    TColorGrid* g = MakeControl<TColorGrid>(form, parent);
    g->SetGridOrdering(go1x16);
    // A height of 240 over 16 squares makes each 15 pixels high; cgrBrushColourMouseDown derives
    // the same figure from the current height.
    g->SetBounds(12, 18, 32, 240);
    return g;
}

// A gradient button shows one character of the symbol font.
// The symbol is a picture: a screen reader says `name`.
TButton* MakeSymbolButton(TForm* form, TWinControl* parent, int left, unsigned char symbol, const char* name) {
    TButton* b = MakeControl<TButton>(form, parent, left, 15, 28, 22);
    b->SetFont(SymbolCaptionFont(16));
    // The caption is this single byte as it stands. The cast only changes its type, since values
    // such as 0xF2 lie above the range of a signed char.
    b->SetCaption(std::string(1, static_cast<char>(symbol)));
    b->SetAccessibleName(name);
    return b;
}

}  // namespace

TPenBrushFontPanels::TPenBrushFontPanels(TForm* form, TPenBrushFontHost& host) : TComponent(form), host_(host) {
    // ---- brush ----
    pnlBrush = MakePanel(form, 256);
    boxBrush = MakeControl<TGroupBox>(form, pnlBrush, 8, 8, 170, 292, " Brush (ie. Fill) ");
    pntBrushExample = MakeControl<TPaintBox>(form, boxBrush, 75, 208, 87, 37);
    pntBrushExample->SetName("pntBrushExample");
    pntBrushExample->SetColor(clWhite);
    pntBrushExample->SetAccessibleName("Brush example");
    boxBrushColour = MakeControl<TGroupBox>(form, boxBrush, 8, 17, 57, 267, " Colour ");
    cgrBrushColour = MakeGrid(form, boxBrushColour);
    cgrBrushColour->SetAccessibleName("Brush colour");
    // This grid serves the background alone, and the pen and font grids the foreground alone. The
    // handlers read the matching colour, so a grid's enabled half and its handler have to be
    // changed together.
    cgrBrushColour->SetForegroundEnabled(false);
    cgrBrushColour->SetBackgroundIndex(15);
    rdoBrushStyle = MakeControl<TRadioGroup>(form, boxBrush, 69, 17, 99, 174, " Style ");
    rdoBrushStyle->Items.Assign(BrushStyleItems(kBrushStyles));
    // Item 6 of kBrushStyles is bsSolid.
    rdoBrushStyle->SetItemIndex(6);
    ckbBrushUseBitmap = MakeCheck(form, boxBrush, 72, 259, 82, 17, "Use Bitmap");
    btnClear = MakeControl<TButton>(form, pnlBrush, 56, 315, 75, 25, "(Clear)");

    // ---- pen ----
    pnlPen = MakePanel(form, 442);
    boxPen = MakeControl<TGroupBox>(form, pnlPen, 7, 8, 170, 292, " Pen (ie. Lines + Outlines) ");
    pntPenExample = MakeControl<TPaintBox>(form, boxPen, 75, 208, 87, 37);
    pntPenExample->SetName("pntPenExample");
    pntPenExample->SetAccessibleName("Pen example");
    boxPenColour = MakeControl<TGroupBox>(form, boxPen, 8, 17, 57, 267, " Colour ");
    cgrPenColour = MakeGrid(form, boxPenColour);
    cgrPenColour->SetAccessibleName("Pen colour");
    cgrPenColour->SetBackgroundEnabled(false);
    cgrPenColour->SetForegroundIndex(0);
    rdoPenStyle = MakeControl<TRadioGroup>(form, boxPen, 69, 17, 96, 119, " Style ");
    rdoPenStyle->Items.Assign(PenStyleItems(kPenStyles));
    // Item 4 of kPenStyles is psSolid.
    rdoPenStyle->SetItemIndex(4);
    boxPenWidth = MakeControl<TGroupBox>(form, boxPen, 69, 139, 96, 49, " Width ");
    spinPenWidth = MakeControl<TSpinEdit>(form, boxPenWidth, 19, 18, 40, 22);
    spinPenWidth->SetMinValue(0);
    spinPenWidth->SetMaxValue(8);
    spinPenWidth->SetValue(1);
    // With typing off, the width changes by the spin buttons within 0 to 8, so SetupThePen never
    // meets a half-typed number.
    spinPenWidth->SetEditorEnabled(false);
    spinPenWidth->SetAccessibleName("Pen width");
    boxGraduClears = MakeControl<TGroupBox>(form, pnlPen, 22, 303, 140, 41, " (GraduClears) ");
    btnGraduVertical = MakeSymbolButton(form, boxGraduClears, 10, 0xF2, "Vertical gradient");
    btnGraduHorizontal = MakeSymbolButton(form, boxGraduClears, 59, 0xF0, "Horizontal gradient");
    btnGraduPyramid = MakeSymbolButton(form, boxGraduClears, 107, 0xCB, "Pyramid gradient");

    // ---- font ----
    pnlFont = MakePanel(form, 628);
    boxFont = MakeControl<TGroupBox>(form, pnlFont, 6, 8, 174, 292, " Font ");
    // The example's text is in the drawing's font colour, so what shows behind it when it is
    // transparent is a fixed white too, never the theme's panel colour.
    pnlFontExample = MakeControl<TPanel>(form, boxFont, 75, 208, 90, 30);
    pnlFontExample->SetBevelOuter(bvNone);
    pnlFontExample->SetColor(clWhite);
    txtFontExample = MakeControl<TLabel>(form, pnlFontExample);
    txtFontExample->SetAutoSize(false);
    txtFontExample->SetBounds(0, 0, 90, 30);
    txtFontExample->SetCaption("Example");
    txtFontExample->SetColor(clWhite);
    txtFontExample->SetFont(DesignFont(false));
    // An opaque label lets the brush colour that SetupTheBrush gives it show behind the text.
    txtFontExample->SetTransparent(false);
    txtFontExample->SetAlignment(taLeftJustify);
    boxFontColour = MakeControl<TGroupBox>(form, boxFont, 8, 17, 57, 267, " Colour ");
    cgrFontColour = MakeGrid(form, boxFontColour);
    cgrFontColour->SetAccessibleName("Font colour");
    cgrFontColour->SetBackgroundEnabled(false);
    cgrFontColour->SetForegroundIndex(0);
    boxFontStyle = MakeControl<TGroupBox>(form, boxFont, 72, 17, 96, 94, " Style (a set) ");
    ckbFontBold = MakeCheck(form, boxFontStyle, 8, 15, 82, 17, "fsBold");
    ckbFontItalic = MakeCheck(form, boxFontStyle, 8, 32, 82, 17, "fsItalic");
    ckbFontUnderline = MakeCheck(form, boxFontStyle, 8, 49, 82, 17, "fsUnderline");
    ckbFontStrikeout = MakeCheck(form, boxFontStyle, 8, 66, 82, 17, "fsStrikeout");
    boxFontNameSize = MakeControl<TGroupBox>(form, boxFont, 72, 114, 96, 71, " Name + Size ");
    txtFontName = MakeControl<TLabel>(form, boxFontNameSize);
    txtFontName->SetAutoSize(false);
    txtFontName->SetBounds(4, 22, 89, 13);
    txtFontName->SetAlignment(taCenter);
    txtFontName->SetTransparent(true);
    // Enter or Space on the name opens the font dialog, as a double click does.
    txtFontName->SetTabStop(true);
    txtFontName->SetAccessibleDescription("Opens the font dialog");
    spinFontSize = MakeControl<TSpinEdit>(form, boxFontNameSize, 28, 40, 39, 22);
    spinFontSize->SetMinValue(6);
    spinFontSize->SetMaxValue(72);
    spinFontSize->SetValue(8);
    spinFontSize->SetAccessibleName("Font size");
    ckbFontTransparent = MakeCheck(form, pnlFont, 2, 311, 92, 17, "(Transparent)");
    rdoTextAlignment = MakeControl<TRadioGroup>(form, pnlFont, 101, 264, 80, 78, "(Alignment)");
    rdoTextAlignment->Items.Assign({"Left", "Centre", "Right"});
    rdoTextAlignment->SetItemIndex(0);

    // ---- events ----
    pntBrushExample->OnPaint = {"pntBrushExamplePaint", [this](TObject* s) { pntBrushExamplePaint(s); }};
    // Handlers are bound after the starting values are set, so setting those runs none of them.
    // The drawing is therefore not touched during construction, and its pen and brush do not yet
    // reflect the controls.
    cgrBrushColour->OnChange = {"SetupTheBrush", [this](TObject* s) { SetupTheBrush(s); }};
    // Lets the left button choose the background colour in this grid, whose foreground half is
    // off.
    cgrBrushColour->OnMouseDown = {"cgrBrushColourMouseDown", [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        cgrBrushColourMouseDown(s, b, sh, x, y);
    }};
    rdoBrushStyle->OnClick = {"SetupTheBrush", [this](TObject* s) { SetupTheBrush(s); }};
    ckbBrushUseBitmap->OnClick = {"ckbBrushUseBitmapClick", [this](TObject* s) { ckbBrushUseBitmapClick(s); }};
    btnClear->OnClick = {"btnClearClick", [this](TObject* s) { btnClearClick(s); }};
    pntPenExample->OnPaint = {"pntPenExamplePaint", [this](TObject* s) { pntPenExamplePaint(s); }};
    cgrPenColour->OnChange = {"SetupThePen", [this](TObject* s) { SetupThePen(s); }};
    rdoPenStyle->OnClick = {"SetupThePen", [this](TObject* s) { SetupThePen(s); }};
    spinPenWidth->OnChange = {"SetupThePen", [this](TObject* s) { SetupThePen(s); }};
    btnGraduVertical->OnClick = {"btnGraduVerticalClick", [this](TObject* s) { btnGraduVerticalClick(s); }};
    btnGraduHorizontal->OnClick = {"btnGraduHorizontalClick", [this](TObject* s) { btnGraduHorizontalClick(s); }};
    btnGraduPyramid->OnClick = {"btnGraduPyramidClick", [this](TObject* s) { btnGraduPyramidClick(s); }};
    cgrFontColour->OnChange = {"cgrFontColourChange", [this](TObject* s) { cgrFontColourChange(s); }};
    // One handler serves all four boxes, because it rebuilds the whole style and does not need to
    // know which box changed.
    for (TCheckBox* box : {ckbFontBold, ckbFontItalic, ckbFontUnderline, ckbFontStrikeout})
        box->OnClick = {"ckbFontBoldClick", [this](TObject* s) { ckbFontBoldClick(s); }};
    txtFontName->OnDblClick = {"txtFontNameDblClick", [this](TObject* s) { txtFontNameDblClick(s); }};
    spinFontSize->OnChange = {"spinFontSizeChange", [this](TObject* s) { spinFontSizeChange(s); }};
    ckbFontTransparent->OnClick = {"ckbFontTransparentClick", [this](TObject* s) { ckbFontTransparentClick(s); }};
    rdoTextAlignment->OnClick = {"rdoTextAlignmentClick", [this](TObject* s) { rdoTextAlignmentClick(s); }};
}

void TPenBrushFontPanels::SetFontControlsFromDrawing() {
    // A reference to the live font, not a copy: the handlers that run during the calls below write
    // to this same object, which is why the style is read out first.
    const TFont& font = host_.Drawing()->Canvas().Font;
    // Each box whose state changes rebuilds the style from all four; the last one to change sees
    // the others set already, so the style ends as it began.
    const TFontStyles style = font.Style();
    ckbFontBold->SetChecked(style & fsBold);
    ckbFontItalic->SetChecked(style & fsItalic);
    ckbFontUnderline->SetChecked(style & fsUnderline);
    ckbFontStrikeout->SetChecked(style & fsStrikeOut);
    txtFontName->SetCaption(font.Name());
    // The field holds the size to 6 to 72. A drawing font of size 100 shows as 72, and if that
    // changes the field, spinFontSizeChange writes 72 back to the drawing.
    spinFontSize->SetValue(font.Size());
    // Comes last so that the example takes the font as the handlers above have left it.
    txtFontExample->SetFont(host_.Drawing()->Canvas().Font);
}

// ---- pen ----

void TPenBrushFontPanels::SetupThePen(TObject* Sender) {
    TPen& pen = host_.Drawing()->Canvas().Pen;
    pen.SetColor(cgrPenColour->ForegroundColor());
    TPenStyle style;
    // With no valid item the pen keeps its style, while colour and width are still applied.
    if (ItemOf(kPenStyles, rdoPenStyle->ItemIndex(), style)) pen.SetStyle(style);
    pen.SetWidth(spinPenWidth->Value());
    // The example has a canvas of its own, so it needs the pen assigned before the paint handler
    // draws with it.
    pntPenExample->Canvas()->Pen.Assign(pen);
    // Called directly to show the change at once; the same method also answers the paint box's own
    // paint event.
    pntPenExamplePaint(Sender);
}

void TPenBrushFontPanels::pntPenExamplePaint(TObject*) {
    TCanvas& c = *pntPenExample->Canvas();
    // On white, as the drawing starts: the line is in a colour of the drawing, so its
    // background must not follow the theme.
    SolidFill(c, pntPenExample->ClientRect(), clWhite);
    const int w = pntPenExample->Width(), h = pntPenExample->Height();
    // Draws one line across the middle with the pen SetupThePen assigned: in the 87 x 37 box it
    // runs from (0,18) to (87,18).
    c.Polyline({{0, h / 2}, {w, h / 2}});
}

// ---- brush ----

void TPenBrushFontPanels::SetupTheBrush(TObject* Sender) {
    TBrush& brush = host_.Drawing()->Canvas().Brush;
    const int item = rdoBrushStyle->ItemIndex();
    const TColor colour = cgrBrushColour->BackgroundColor();
    TBrushStyle style;
    if (ItemOf(kBrushStyles, item, style)) brush.SetStyle(style);  // drops a pattern
    // A colour would make a clear brush solid: "bsClear" keeps the white of a clear brush.
    if (item != 0) brush.SetColor(colour);
    // Assigned after both style and colour are settled, so the example shows the same brush as the
    // drawing.
    pntBrushExample->Canvas()->Brush.Assign(brush);
    pntBrushExamplePaint(Sender);
    // The label and the host get the grid's colour even for bsClear, where the brush itself does
    // not take it.
    txtFontExample->SetColor(colour);
    host_.BrushColourChanged(colour);
}

void TPenBrushFontPanels::ckbBrushUseBitmapClick(TObject* Sender) {
    TBrush& brush = host_.Drawing()->Canvas().Brush;
    if (ckbBrushUseBitmap->Checked()) {
        // The pattern comes from the host. The style and colour controls keep their settings
        // meanwhile, ready for when the box is unticked.
        brush.SetBitmap(host_.Pattern());
        pntBrushExample->Canvas()->Brush.Assign(brush);
        pntBrushExamplePaint(Sender);
    } else {
        // The pattern is taken off first, then SetupTheBrush puts back the style and colour that
        // the controls show and updates the example.
        brush.SetBitmap(nullptr);
        SetupTheBrush(Sender);
    }
}

void TPenBrushFontPanels::pntBrushExamplePaint(TObject*) {
    TCanvas& c = *pntBrushExample->Canvas();
    const TRect r = pntBrushExample->ClientRect();
    // On white, as the drawing starts: a hatch in a colour of the drawing shows between its
    // lines, so the background must not follow the theme.
    SolidFill(c, r, clWhite);
    // Without a pen, Rectangle fills with no outline. This is the example's own canvas, so the
    // drawing's pen is unaffected.
    c.Pen.SetStyle(psClear);
    // SolidFill leaves the canvas's brush alone, so this fills with the brush last assigned from
    // the drawing.
    c.Rectangle(r);
}

void TPenBrushFontPanels::cgrBrushColourMouseDown(TObject*, TMouseButton Button, TShiftState, int, int Y) {
    if (Button != mbLeft) return;
    // The square from the height alone; a grid under 16 pixels high has no squares to pick.
    const int squareHeight = cgrBrushColour->Height() / 16;
    if (squareHeight <= 0) return;
    // Selecting the current background again changes nothing and runs no handler.
    cgrBrushColour->SetBackgroundIndex(Y / squareHeight);
}

// ---- font ----

void TPenBrushFontPanels::txtFontNameDblClick(TObject* Sender) {
    TFontDialog dialog;  // freed on every way out
    dialog.SetOptions(fdEffects);
    TFont& font = host_.Drawing()->Canvas().Font;
    // The dialog works on its own font, filled from the drawing's, so cancelling leaves the
    // drawing, the example and the controls as they were.
    dialog.Font().Assign(font);
    if (!dialog.Execute()) return;
    font.Assign(dialog.Font());
    txtFontExample->SetFont(font);
    txtFontName->SetCaption(dialog.Font().Name());
    // The field limits the size to its range; if its text changes, spinFontSizeChange puts the
    // shown size on the drawing's font.
    spinFontSize->SetValue(dialog.Font().Size());
    // Read from the dialog rather than the drawing's font, which the box handlers rewrite as they
    // go. Going from plain to bold italic, ticking bold first stores just bold, since italic is
    // still unticked; ticking italic then stores both.
    const TFontStyles style = dialog.Font().Style();
    ckbFontBold->SetChecked(style & fsBold);
    ckbFontItalic->SetChecked(style & fsItalic);
    ckbFontUnderline->SetChecked(style & fsUnderline);
    ckbFontStrikeout->SetChecked(style & fsStrikeOut);
    // A new font name on its own runs none of the handlers above, so the host has to be told here.
    host_.TextToDisplayChange(Sender);
}

void TPenBrushFontPanels::ckbFontTransparentClick(TObject*) {
    // Affects the example label alone; the drawing's font has no part in it.
    txtFontExample->SetTransparent(ckbFontTransparent->Checked());
}

void TPenBrushFontPanels::cgrFontColourChange(TObject*) {
    TFont& font = host_.Drawing()->Canvas().Font;
    font.SetColor(cgrFontColour->ForegroundColor());
    // The example is given the font again because it does not follow later changes to the
    // drawing's font by itself.
    txtFontExample->SetFont(font);
}

void TPenBrushFontPanels::rdoTextAlignmentClick(TObject* Sender) {
    TAlignment alignment;
    // The alignment is set on the example label and not on the drawing's canvas; the host is told
    // even if no item is valid.
    if (ItemOf(kAlignments, rdoTextAlignment->ItemIndex(), alignment)) txtFontExample->SetAlignment(alignment);
    host_.TextToDisplayChange(Sender);
}

void TPenBrushFontPanels::spinFontSizeChange(TObject* Sender) {
    TFont& font = host_.Drawing()->Canvas().Font;
    // Also runs when code sets the field, as the font dialog and SetFontControlsFromDrawing do, so
    // it must work without a user action behind it.
    font.SetSize(spinFontSize->Value());
    txtFontExample->SetFont(font);
    host_.TextToDisplayChange(Sender);
}

void TPenBrushFontPanels::ckbFontBoldClick(TObject* Sender) {
    // Starts from an empty set and adds the ticked boxes, so an unticked style is dropped without
    // a separate step.
    TFontStyles style = 0;
    if (ckbFontBold->Checked()) style |= fsBold;
    if (ckbFontItalic->Checked()) style |= fsItalic;
    if (ckbFontUnderline->Checked()) style |= fsUnderline;
    if (ckbFontStrikeout->Checked()) style |= fsStrikeOut;
    TFont& font = host_.Drawing()->Canvas().Font;
    font.SetStyle(style);
    txtFontExample->SetFont(font);
    host_.TextToDisplayChange(Sender);
}

// ---- clears ----

TRect TPenBrushFontPanels::SurfaceRect() const {
    // Measured from the paint box at the time of the call, so a clear covers the surface's present
    // size.
    const TPaintBox* surface = host_.Surface();
    return {0, 0, surface->Width(), surface->Height()};
}

// The shared end of the four clears: the new picture is put on the screen, then the host drops its
// marquee, which belonged to the old one.
void TPenBrushFontPanels::ShowClearedDrawing() {
    host_.Surface()->Repaint();
    host_.ForgetMarquee();
}

void TPenBrushFontPanels::btnClearClick(TObject* Sender) {
    // Armed before the fill, while the drawing still holds the old picture; the three gradient
    // clears keep the same order.
    host_.ArmUndo(Sender);
    // Uses the grid's colour and not the drawing's brush, so a clear or patterned brush makes no
    // difference.
    SolidFill(host_.Drawing()->Canvas(), SurfaceRect(), cgrBrushColour->BackgroundColor());
    ShowClearedDrawing();
}

void TPenBrushFontPanels::btnGraduVerticalClick(TObject* Sender) {
    host_.ArmUndo(Sender);
    // Runs from the brush colour to the pen colour. The last argument picks the direction: false
    // here, true for the horizontal gradient.
    GradientFill(host_.Drawing()->Canvas(), SurfaceRect(), cgrBrushColour->BackgroundColor(),
                 cgrPenColour->ForegroundColor(), false);
    ShowClearedDrawing();
}

void TPenBrushFontPanels::btnGraduHorizontalClick(TObject* Sender) {
    host_.ArmUndo(Sender);
    GradientFill(host_.Drawing()->Canvas(), SurfaceRect(), cgrBrushColour->BackgroundColor(),
                 cgrPenColour->ForegroundColor(), true);
    ShowClearedDrawing();
}

void TPenBrushFontPanels::btnGraduPyramidClick(TObject* Sender) {
    host_.ArmUndo(Sender);
    // Takes the same two colours as the linear gradients, but has no direction to choose.
    PyramidFill(host_.Drawing()->Canvas(), SurfaceRect(), cgrBrushColour->BackgroundColor(),
                cgrPenColour->ForegroundColor());
    ShowClearedDrawing();
}
