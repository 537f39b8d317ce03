#include "platform/forms/ColorGrid.h"
#include <algorithm>
#include "toolkit/canvas/Exceptions.h"
#include "platform/forms/qt/Accessible.h"
#include "platform/forms/qt/Bridge.h"

const std::array<TColor, 16> ColorGridColors = {clBlack, clMaroon, clGreen, clOlive, clNavy,   clPurple,
                                                clTeal,  clSilver, clGray,  clRed,   clLime,   clYellow,
                                                clBlue,  clFuchsia, clAqua, clWhite};

const std::array<const char*, 16> ColorGridColorNames = {"Black", "Maroon", "Green",  "Olive",   "Navy", "Purple",
                                                        "Teal",  "Silver", "Gray",   "Red",     "Lime", "Yellow",
                                                        "Blue",  "Fuchsia", "Aqua", "White"};

TColorGrid::TColorGrid(TComponent* owner) : TWinControl(owner, new TCanvasWidget, true) {
    // A left press keeps the mouse until the release, so a drag may leave the grid and return.
    captureMouse_ = true;
    // A click gives the grid the focus (ending typing elsewhere), and so does Tab.
    SetTabStop(true);
    SetBounds(0, 0, 100, 100);
}

int TColorGrid::Columns() const {
    switch (ordering_) {
        case go16x1: return 16;
        case go8x2: return 8;
        case go4x4: return 4;
        case go2x8: return 2;
        case go1x16: return 1;
    }
    return 4;
}

void TColorGrid::SetGridOrdering(TGridOrdering o) {
    if (o == ordering_) return;
    ordering_ = o;
    SetBounds(Left(), Top(), Width(), Height());
    Invalidate();
}

void TColorGrid::SetBounds(int left, int top, int width, int height) {
    // Every square has the same whole size: the grid's sides are multiples of its columns
    // and rows.
    const int cols = Columns(), rows = Rows();
    TWinControl::SetBounds(left, top, width - ((width % cols) + cols) % cols, height - ((height % rows) + rows) % rows);
}

TRect TColorGrid::SquareRect(int i) const {
    const int cols = Columns(), w = Width() / cols, h = Height() / Rows();
    const int col = i % cols, row = i / cols;
    return {col * w, row * h, (col + 1) * w, (row + 1) * h};
}

int TColorGrid::SquareAt(int x, int y) const {
    const int cols = Columns(), rows = Rows(), w = Width() / cols, h = Height() / rows;
    if (x < 0 || y < 0 || w == 0 || h == 0) return -1;
    const int col = x / w, row = y / h;
    if (col >= cols || row >= rows) return -1;
    return row * cols + col;
}

void TColorGrid::SetForegroundIndex(int i) { SetIndex(foregroundIndex_, foregroundEnabled_, i); }
void TColorGrid::SetBackgroundIndex(int i) { SetIndex(backgroundIndex_, backgroundEnabled_, i); }

void TColorGrid::SetIndex(int& index, bool enabled, int value) {
    if (value < 0 || value > 15) throw ERangeError();
    if (Loading()) {
        index = value;
        Invalidate();
        return;
    }
    if (!enabled || value == index) return;
    const int old = index;
    index = value;
    DrawSquare(old);
    DrawSquare(value);
    NotifyGridCellPicked(Widget(), old);
    NotifyGridCellPicked(Widget(), value);
    Change();
}

void TColorGrid::SetForegroundEnabled(bool e) {
    if (e == foregroundEnabled_) return;
    foregroundEnabled_ = e;
    DrawSquare(foregroundIndex_);
}

void TColorGrid::SetBackgroundEnabled(bool e) {
    if (e == backgroundEnabled_) return;
    backgroundEnabled_ = e;
    DrawSquare(backgroundIndex_);
}

void TColorGrid::Change() {
    if (OnChange) OnChange(this);
}

void TColorGrid::SelectAt(TMouseButton button, int x, int y) {
    const int i = SquareAt(x, y);
    if (i < 0) return;
    if (button == mbLeft) SetForegroundIndex(i);
    else SetBackgroundIndex(i);
}

void TColorGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // A mouse user sees no focus cell; the keys start from the square clicked.
    if (!clickingByKey_) {
        ShowFocusCell(false);
        if (const int i = SquareAt(x, y); i >= 0) focusCell_ = i;
    }
    // The program's handler first, then the grid's own selection.
    TWinControl::MouseDown(button, shift, x, y);
    pressed_ = true;
    pressedButton_ = button;
    SelectAt(button, x, y);
}

void TColorGrid::MouseMove(TShiftState shift, int x, int y) {
    TWinControl::MouseMove(shift, x, y);
    if (!pressed_) return;
    const TShiftState held = pressedButton_ == mbLeft ? ssLeft : pressedButton_ == mbRight ? ssRight : ssMiddle;
    // A release that happened outside (where it does not reach the grid) ends the drag too.
    if (!(shift & held)) {
        pressed_ = false;
        return;
    }
    SelectAt(pressedButton_, x, y);
}

void TColorGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == pressedButton_) pressed_ = false;
    TWinControl::MouseUp(button, shift, x, y);
}

void TColorGrid::FocusChanged(bool focused, TFocusCause cause) {
    clickKeyDown_ = 0;
    if (cause == fcWindow && (!focused || shownWhenWindowLeft_)) {
        // The window going and coming back: the cell shows again as it showed when it went.
        if (!focused) shownWhenWindowLeft_ = focusShown_;
        ShowFocusCell(focused);
        return;
    }
    shownWhenWindowLeft_ = false;
    // The keys start from the selection, unless a click says where.
    if (focused && cause != fcMouse) focusCell_ = foregroundEnabled_ ? foregroundIndex_ : backgroundIndex_;
    ShowFocusCell(focused && cause == fcKeyboard);
}

void TColorGrid::ShowFocusCell(bool shown) {
    if (shown == focusShown_) return;
    focusShown_ = shown;
    DrawSquare(focusCell_);
}

void TColorGrid::MoveFocusCell(int to) {
    if (to == focusCell_) return;
    const int from = focusCell_;
    focusCell_ = to;
    DrawSquare(from);
    DrawSquare(to);
    NotifyGridFocusCell(Widget(), to);
}

int TColorGrid::CellAfterKey(WORD key) const {
    const int cols = Columns();
    switch (key) {
        case VK_LEFT: return std::max(focusCell_ - 1, 0);
        case VK_RIGHT: return std::min(focusCell_ + 1, 15);
        case VK_UP: return focusCell_ - cols >= 0 ? focusCell_ - cols : focusCell_;
        case VK_DOWN: return focusCell_ + cols <= 15 ? focusCell_ + cols : focusCell_;
        case VK_HOME: return 0;
        case VK_END: return 15;
        default: return -1;
    }
}

void TColorGrid::KeyDown(WORD& key, TShiftState shift) {
    TWinControl::KeyDown(key, shift);
    if (pressed_ || (shift & (ssCtrl | ssAlt))) return;
    const bool clickKey = key == VK_SPACE || key == VK_APPS;
    const int to = CellAfterKey(key);
    if (!clickKey && to < 0) return;
    // A cell the user does not see is not acted on: the first key shows it.
    if (!focusShown_) {
        ShowFocusCell(true);
        return;
    }
    if (clickKey) clickKeyDown_ = key;
    else MoveFocusCell(to);
}

void TColorGrid::KeyUp(WORD& key, TShiftState shift) {
    TWinControl::KeyUp(key, shift);
    const bool ours = key != 0 && key == clickKeyDown_;
    clickKeyDown_ = 0;
    if (!ours || pressed_ || !focusShown_ || (shift & (ssCtrl | ssAlt))) return;
    const TRect r = SquareRect(focusCell_);
    const TMouseButton button = key == VK_APPS || (shift & ssShift) ? mbRight : mbLeft;
    // Each event of the click goes through the dispatch point, which keeps its errors.
    clickingByKey_ = true;
    KeyboardClick(button, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    clickingByKey_ = false;
}

void TColorGrid::FontChanged() {
    TWinControl::FontChanged();
    Invalidate();
}

void TColorGrid::DrawSquare(int i) {
    TCanvas& c = *Canvas();
    const TRect r = SquareRect(i);
    const TColor colour = ColorGridColors[static_cast<size_t>(i)];
    FillSurfaceRect(*c.Surface(), IntersectRect(r, c.ClipRect()), PixelOf(colour));
    c.Changed(r);
    if (focusShown_ && i == focusCell_) {
        // The focus cell: a white frame inside a black one, seen on every colour.
        auto frame = [&](int inset, TColor col) {
            const TRect f{r.Left + inset, r.Top + inset, r.Right - inset, r.Bottom - inset};
            const uint32_t px = PixelOf(col);
            TSurface& s = *c.Surface();
            FillSurfaceRect(s, IntersectRect({f.Left, f.Top, f.Right, f.Top + 1}, c.ClipRect()), px);
            FillSurfaceRect(s, IntersectRect({f.Left, f.Bottom - 1, f.Right, f.Bottom}, c.ClipRect()), px);
            FillSurfaceRect(s, IntersectRect({f.Left, f.Top, f.Left + 1, f.Bottom}, c.ClipRect()), px);
            FillSurfaceRect(s, IntersectRect({f.Right - 1, f.Top, f.Right, f.Bottom}, c.ClipRect()), px);
        };
        frame(0, clBlack);
        frame(1, clWhite);
    }
    const bool fg = foregroundEnabled_ && i == foregroundIndex_;
    const bool bg = backgroundEnabled_ && i == backgroundIndex_;
    if (!fg && !bg) return;
    const char* mark = fg && bg ? "FB" : fg ? "FG" : "BG";
    // The mark in white on dark squares and in black on light ones.
    const int luma = (GetRValue(colour) * 299 + GetGValue(colour) * 587 + GetBValue(colour) * 114) / 1000;
    c.Font.Assign(Font());
    c.Font.SetColor(luma < 128 ? clWhite : clBlack);
    c.Brush.SetStyle(bsClear);
    const TSize size = c.TextExtent(mark);
    c.TextOut(r.Left + (r.Width() - size.cx) / 2, r.Top + (r.Height() - size.cy) / 2, mark);
}

void TColorGrid::PaintControl(const TRect& clip) {
    // Beyond the squares (a grid not yet sized) the grid's own colour shows.
    FillSurfaceRect(*Canvas()->Surface(), clip, PixelOf(ColorToRGB(Color())));
    for (int i = 0; i < 16; ++i)
        if (!IsRectEmpty(IntersectRect(SquareRect(i), clip))) DrawSquare(i);
}
