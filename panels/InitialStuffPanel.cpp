/*
 * Builds a panel of buttons, fields and swatches on a host form and paints with them directly on
 * that form's canvas or on its header panel. The constructor creates the controls and binds their
 * handlers; a handler then reads its colours and coordinates from the controls at the moment of
 * the click. The layout both places the controls and picks between variants of some handlers. Line
 * and the clears use the colours of the two shapes, while the status bar uses those of the two
 * swatches.
 */
#include "panels/InitialStuffPanel.h"
#include "suite/SuiteWindow.h"
#include "toolkit/ZubCommon.h"

namespace {

TButton* MakeButton(TForm* form, TWinControl* parent, TPoint at, int width, const char* caption) {
    return MakeControl<TButton>(form, parent, at.X, at.Y, width, 25, caption);
}

// A coordinate field: any value from -999999 to 999999, typing allowed.
TSpinEdit* MakeCoordinate(TForm* form, TWinControl* parent, int left, int top, int value) {
    // The limits go in before the value, so the starting value is set against the final range.
    TSpinEdit* s = MakeControl<TSpinEdit>(form, parent, left, top, 60, 22);
    s->SetMinValue(-999999);
    s->SetMaxValue(999999);
    s->SetValue(value);
    return s;
}

// A check box with its caption on the left of the box.
TCheckBox* MakeCheck(TForm* form, TWinControl* parent, TPoint at, const char* caption) {
    TCheckBox* c = MakeControl<TCheckBox>(form, parent, at.X, at.Y, 50, 17);
    c->SetAlignment(taLeftJustify);
    c->SetCaption(caption);
    return c;
}

TZubColourControl* MakeSwatch(TForm* form, TWinControl* parent, int left) {
    return MakeControl<TZubColourControl>(form, parent, left, 37, 28, 23);
}

}  // namespace

// The layout is copied, but the host is kept by reference and must outlive the clicks. Nothing is
// called on the host here, so a form can pass itself as host while its own constructor is still
// running.
TInitialStuffPanel::TInitialStuffPanel(TForm* form, TInitialStuffHost& host, const TInitialStuffLayout& layout)
    : TComponent(form), form_(form), host_(host), layout_(layout) {
    const TRect& at = layout.panel;
    // MakeControl takes a width and height, so the corners are subtracted: the default {0, 44,
    // 255, 392} becomes a panel of 255 x 348.
    pnlInitialStuff = MakeControl<TPanel>(form, form, at.Left, at.Top, at.Right - at.Left, at.Bottom - at.Top);
    pnlInitialStuff->SetFont(DesignFont(true));
    // No anchors: the panel keeps its size and its centre keeps its proportional place.
    pnlInitialStuff->SetAnchors(0);

    TPanel* p = pnlInitialStuff;
    shpFromColour = MakeControl<TShape>(form, p, layout.fromShape.X, layout.fromShape.Y, 28, 23);
    shpFromColour->Brush()->SetColor(clWhite);
    shpToColour = MakeControl<TShape>(form, p, 211, 10, 28, 23);
    shpToColour->Brush()->SetColor(clRed);
    shpFromColour->SetAccessibleName("From colour");
    shpToColour->SetAccessibleName("To colour");
    btnFromColour = MakeButton(form, p, {7, 9}, 75, "FromColour");
    btnToColour = MakeButton(form, p, {131, 9}, 75, "ToColour");
    btnSolidClear = MakeButton(form, p, layout.solidClear, 75, "SolidClear");
    btnLine = MakeButton(form, p, layout.line, 75, "Line");
    Label1 = MakeControl<TLabel>(form, p, 3, 104, 52, 13, "From X,Y");
    spinFromX = MakeCoordinate(form, p, 56, 99, 300);
    spinFromY = MakeCoordinate(form, p, 121, 99, 300);
    spinFromX->SetAccessibleName("From X");
    spinFromY->SetAccessibleName("From Y");
    Label2 = MakeControl<TLabel>(form, p, 13, 135, 40, 13, "To X,Y");
    spinToX = MakeCoordinate(form, p, 56, 130, 600);
    spinToY = MakeCoordinate(form, p, 121, 130, 600);
    spinToX->SetAccessibleName("To X");
    spinToY->SetAccessibleName("To Y");
    ckbDot = MakeCheck(form, p, {187, 99}, "Dot");
    ckbArrow = MakeCheck(form, p, {187, 125}, "Arrow");
    ckbSolid = MakeCheck(form, p, layout.solid, "Solid");
    // Sets the state for the time before any click; where Solid follows Arrow it begins disabled
    // and ckbArrowClick takes over from there.
    ckbSolid->SetEnabled(!layout.solidFollowsArrow);
    btnLines = MakeButton(form, p, {8, 165}, 75, "Lines");
    btnGraduClear = MakeButton(form, p, {92, 165}, 75, "GraduClear");
    btnPyramidClear = MakeButton(form, p, {168, 165}, 82, "PyramidClear");
    btnStatusBar = MakeButton(form, p, layout.statusBar, 75, "StatusBar");
    ccFrom = MakeSwatch(form, p, 85);
    ccTo = MakeSwatch(form, p, 211);
    // The swatches come after the colour buttons in their row, SolidClear first, as they read.
    ccFrom->PlaceInTabOrderAfter(btnSolidClear);
    // Relies on the call before it: ccFrom must have its final place before ccTo is put behind it.
    ccTo->PlaceInTabOrderAfter(ccFrom);
    ccFrom->SetAccessibleName("From colour swatch");
    ccTo->SetAccessibleName("To colour swatch");

    btnFromColour->OnClick = {"btnFromColourClick", [this](TObject* s) { btnFromColourClick(s); }};
    btnToColour->OnClick = {"btnToColourClick", [this](TObject* s) { btnToColourClick(s); }};
    btnSolidClear->OnClick = {"btnSolidClearClick", [this](TObject* s) { btnSolidClearClick(s); }};
    btnLine->OnClick = {"btnLineClick", [this](TObject* s) { btnLineClick(s); }};
    btnLines->OnClick = {"btnLinesClick", [this](TObject* s) { btnLinesClick(s); }};
    btnGraduClear->OnClick = {"btnGraduClearClick", [this](TObject* s) { btnGraduClearClick(s); }};
    btnPyramidClear->OnClick = {"btnPyramidClearClick", [this](TObject* s) { btnPyramidClearClick(s); }};
    btnStatusBar->OnClick = {"btnStatusBarClick", [this](TObject* s) { btnStatusBarClick(s); }};
    // Without this binding nothing changes Solid's enabled state again, so it stays enabled as set
    // above.
    if (layout.solidFollowsArrow) ckbArrow->OnClick = {"ckbArrowClick", [this](TObject* s) { ckbArrowClick(s); }};
}

// The shape's brush is the one place this colour is kept, so what the user sees and what the
// handlers draw with cannot differ.
TColor TInitialStuffPanel::FromColour() const { return shpFromColour->Brush()->Color(); }
TColor TInitialStuffPanel::ToColour() const { return shpToColour->Brush()->Color(); }

// Both colour buttons draw on the same NextColour, so a click on one also changes what the other
// gets next.
void TInitialStuffPanel::btnFromColourClick(TObject*) { shpFromColour->Brush()->SetColor(NextColour()); }

void TInitialStuffPanel::btnToColourClick(TObject*) { shpToColour->Brush()->SetColor(NextColour()); }

void TInitialStuffPanel::btnSolidClearClick(TObject*) {
    TCanvas& window = *form_->Canvas();
    if (layout_.solidClearSetsWindowBrush) {
        window.Brush.SetColor(FromColour());
        window.FillRect(form_->ClientRect());
    } else {
        SolidFill(window, form_->ClientRect(), FromColour());
    }
}

void TInitialStuffPanel::btnGraduClearClick(TObject*) {
    GradientFill(*form_->Canvas(), form_->ClientRect(), FromColour(), ToColour(), false);
}

void TInitialStuffPanel::btnLineClick(TObject* Sender) {
    // Clearing first means the window shows just the newest line. It also has to precede the pen
    // and brush settings below, because one variant of the clear sets the window's brush itself.
    btnSolidClearClick(Sender);
    TCanvas& window = *form_->Canvas();
    // Both stay so afterwards; the pen's width and style are what the last drawing left.
    window.Brush.SetColor(FromColour());
    window.Pen.SetColor(ToColour());
    const bool dot = ckbDot->Checked(), arrow = ckbArrow->Checked(), solid = ckbSolid->Checked();
    const TPoint p2{spinToX->Value(), spinToY->Value()};
    const TPoint p1{spinFromX->Value(), spinFromY->Value()};
    LineWithEnds(window, p1, p2, dot, arrow, solid);
}

void TInitialStuffPanel::btnLinesClick(TObject*) { ShadedLines(*form_->Canvas()); }

void TInitialStuffPanel::btnPyramidClearClick(TObject*) {
    if (layout_.pyramidOnWindow) {
        PyramidFill(*form_->Canvas(), form_->ClientRect(), FromColour(), ToColour());
    } else {
        TPanel* header = host_.Header();
        PyramidFill(*header->Canvas(), header->ClientRect(), FromColour(), ToColour());
    }
}

void TInitialStuffPanel::btnStatusBarClick(TObject*) {
    TPanel* header = host_.Header();
    const TRect c = header->ClientRect();
    // The halves leave the column x = a.Right to neither: it keeps what was there.
    const TRect a{c.Left, c.Top, c.Left + (c.Right - c.Left) / 2, c.Bottom};
    // With a header 800 wide starting at 0, a runs from 0 to 400 and b from 401 to 800, so column
    // 400 is the one left out.
    const TRect b{a.Right + 1, c.Top, c.Right, c.Bottom};
    const TRect inner{c.Left + 2, c.Top + 2, c.Right - 2, c.Bottom - 2};
    const TColor from = ccFrom->Colour, to = ccTo->Colour;

    const bool throughCopy = layout_.statusBarThroughHeaderCopy;
    // A host that keeps the default HeaderBitmap returns null; the gradients and logo then go
    // straight onto the header, without the border.
    TBitmap* copy = throughCopy ? host_.HeaderBitmap() : nullptr;
    TCanvas& target = copy ? copy->Canvas() : *header->Canvas();
    GradientFill(target, a, from, to, true);
    // The colours are swapped for the second half, so the two gradients mirror each other about
    // the middle.
    GradientFill(target, b, to, from, true);
    // Drawn after the gradients so that it lies on top. The logo is 80 wide, so on a header 800
    // wide it covers 715 to 795 and leaves 5 pixels at the right.
    target.Draw(header->Width() - 85, 1, *host_.Logo());
    // The border comes last, over gradients and logo, 2 pixels in from the header's edges. The
    // other branch brings the finished copy across in one step.
    if (!throughCopy) ZubBorder(*header->Canvas(), inner);
    else if (copy) header->Canvas()->Draw(0, 0, *copy);
}

// Changes whether the box can be used, not its tick; btnLineClick passes the tick on as it stands.
void TInitialStuffPanel::ckbArrowClick(TObject*) { ckbSolid->SetEnabled(ckbArrow->Checked()); }
