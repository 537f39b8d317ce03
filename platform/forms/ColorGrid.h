// A colour grid: the 16 standard colours in squares, with a foreground and a background
// selection chosen by the mouse or from code, drawn on its canvas.
//
// Square i shows colour i of ColorGridColors. With go1x16 the squares form one column, square 0
// at the top, each Height div 16 pixels high (the grid keeps its height a multiple of 16).
// The foreground square shows "FG", the background square "BG", a square that is both "FB";
// a disabled selection shows nothing.
//
// Mouse: a press of the left button selects the square under the pointer as foreground, a press
// of any other button selects it as background, and moving with that button still held keeps
// selecting the square under the pointer the same way (a pointer outside the grid selects
// nothing). On a press OnMouseDown runs first, then the grid's own selection.
//
// Keys: the grid is a Tab stop. It shows a focus cell, a white frame inside a black one, while
// it has the focus from the keyboard (Tab, or a key pressed while it is focused; a click, or
// the window's first focus, shows none until the first key, which only shows the cell). The focus cell starts
// on the selection (the foreground, or the background when the foreground is disabled). Left
// and Right move it by one square, Up and Down by one row, Home and End to the first and last
// square, stopping at the ends. The release of Space clicks the focus cell with the left
// button, the release of Shift+Space or the menu key with the right button: the same events a
// mouse click there gives (OnMouseDown, the selection, OnClick, OnMouseUp). Keys do nothing
// while a mouse button is held on the grid, and a release whose press the grid did not see
// does nothing.
//
// Setting ForegroundIndex or BackgroundIndex, by the mouse or from code, to a new value of an
// enabled selection redraws the squares and then runs OnChange; setting it to its current value
// or setting a disabled selection does nothing. While the owning form is being built, the index
// is stored as given (enabled or not) and nothing runs. An index outside 0..15 raises the range
// error.
#pragma once
#include <array>
#include "platform/forms/WinControl.h"

enum TGridOrdering { go16x1, go8x2, go4x4, go2x8, go1x16 };

// The 16 colours, by square: the 16 standard VGA colours, plain RGB values; and their names,
// which a screen reader gives the squares.
extern const std::array<TColor, 16> ColorGridColors;
extern const std::array<const char*, 16> ColorGridColorNames;

class TColorGrid : public TWinControl {
public:
    explicit TColorGrid(TComponent* owner);
    TCanvas* Canvas() const { return ScreenCanvas(); }

    TGridOrdering GridOrdering() const { return ordering_; }
    void SetGridOrdering(TGridOrdering o);

    int ForegroundIndex() const { return foregroundIndex_; }
    void SetForegroundIndex(int i);
    int BackgroundIndex() const { return backgroundIndex_; }
    void SetBackgroundIndex(int i);
    bool ForegroundEnabled() const { return foregroundEnabled_; }
    void SetForegroundEnabled(bool e);
    bool BackgroundEnabled() const { return backgroundEnabled_; }
    void SetBackgroundEnabled(bool e);

    TColor ForegroundColor() const { return ColorGridColors[static_cast<size_t>(foregroundIndex_)]; }
    TColor BackgroundColor() const { return ColorGridColors[static_cast<size_t>(backgroundIndex_)]; }

    // The square at (x, y) in the grid's coordinates, or -1 outside every square.
    int SquareAt(int x, int y) const;
    // Square i's rectangle in the grid's coordinates.
    TRect SquareRect(int i) const;

    TNotifyEvent OnChange;
    virtual void Change();

    void SetBounds(int left, int top, int width, int height) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyUp(WORD& key, TShiftState shift) override;
    // Space clicks the focus cell, which starts on the selection: nothing new is picked.
    bool ActsOnSpace() const override { return false; }

    // The square the keys act on, and whether it shows.
    int FocusCell() const { return focusCell_; }
    bool FocusCellShown() const { return focusShown_; }

protected:
    void PaintControl(const TRect& clip) override;
    void FontChanged() override;
    void FocusChanged(bool focused, TFocusCause cause) override;

private:
    int Columns() const;
    int Rows() const { return 16 / Columns(); }
    // Selects the square under (x, y) as foreground (left) or background (other buttons).
    void SelectAt(TMouseButton button, int x, int y);
    void SetIndex(int& index, bool enabled, int value);
    void DrawSquare(int i);
    void MoveFocusCell(int to);
    void ShowFocusCell(bool shown);
    // The square a movement key leads to from the focus cell, or -1 for another key.
    int CellAfterKey(WORD key) const;
    TGridOrdering ordering_ = go4x4;
    int foregroundIndex_ = 0;
    int backgroundIndex_ = 0;
    bool foregroundEnabled_ = true;
    bool backgroundEnabled_ = true;
    bool pressed_ = false;
    TMouseButton pressedButton_ = mbLeft;
    int focusCell_ = 0;
    bool focusShown_ = false;
    // The press of the key whose release clicks (Space or the menu key) came to the grid.
    WORD clickKeyDown_ = 0;
    bool clickingByKey_ = false;  // the press under way is the keys' own
    bool shownWhenWindowLeft_ = false;
};
