// The base of every visible control: geometry, alignment and anchors, colour, font, caption,
// visibility, mouse events, and (for the controls that have one) a canvas shown on the screen.
#pragma once
#include <memory>
#include <string>
#include "toolkit/canvas/Canvas.h"
#include "platform/forms/Classes.h"
#include "toolkit/canvas/Font.h"
#include "toolkit/canvas/Types.h"

class QWidget;
class TWinControl;
struct TScreenCanvas;
class TPlatformBridge;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// What moved the keyboard focus: a click, the keys (Tab, Shift+Tab) or code, or the window
// itself (it was activated or deactivated, or first shown).
enum TFocusCause { fcMouse, fcKeyboard, fcWindow };

enum TAnchorKind : unsigned { akLeft = 1u << 0, akTop = 1u << 1, akRight = 1u << 2, akBottom = 1u << 3 };
// A set of TAnchorKind bits. With no anchors at all, a control keeps its size when its parent
// is resized and moves so that its centre keeps its proportional place.
using TAnchors = unsigned;

class TControl : public TComponent {
public:
    ~TControl() override;

    // The Qt widget that shows this control (for the platform layer and tests only).
    QWidget* Widget() const { return widget_; }

    TWinControl* Parent() const { return parent_; }
    void SetParent(TWinControl* parent);

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return {left_, top_, left_ + width_, top_ + height_}; }

    // The client area in the control's own coordinates: (0, 0, ClientWidth, ClientHeight).
    TRect ClientRect() const { return {0, 0, ClientWidth(), ClientHeight()}; }
    virtual int ClientWidth() const { return width_; }
    virtual int ClientHeight() const { return height_; }

    TAlign Align() const { return align_; }
    void SetAlign(TAlign a);
    TAnchors Anchors() const { return anchors_; }
    void SetAnchors(TAnchors a);

    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return enabled_; }
    // Disabling the control that holds the focus (or holds it inside) first moves the focus on:
    // to the next control in Tab order that is enabled, shown, takes the focus from Tab and
    // does nothing of its own on Space or Enter (see ActsOnSpace), wrapping round; when there
    // is none the window keeps the focus with no control focused. So the key the user presses
    // next never fires a command on a control they did not choose.
    void SetEnabled(bool e);

    // Whether Space or Enter on the focused control does something by itself: clicks, toggles,
    // types, presses, opens. Controls whose Space picks what is picked already (a colour grid,
    // whose focus cell starts on its selection) or is refused (a spin edit) say false; a
    // radio group is judged by its item (the selected item's Space selects nothing new).
    virtual bool ActsOnSpace() const { return true; }

    // Setting a colour turns ParentColor off; turning ParentColor on takes the parent's colour.
    TColor Color() const { return color_; }
    void SetColor(TColor c);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool p);

    // Setting a font turns ParentFont off; turning ParentFont on takes the parent's font.
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& f);
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool p);

    void SetName(const std::string& name) override;

    // Moves the control in Tab order to come right after `before` (both on one window); by
    // default Tab follows the order in which controls were placed on their parents.
    void PlaceInTabOrderAfter(const TControl* before);

    // What a screen reader calls the control where its caption does not say it (a symbol, no
    // caption, a label beside it), and a longer description of what it does.
    void SetAccessibleName(const std::string& name);
    void SetAccessibleDescription(const std::string& description);

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& c);

    // Marks the whole control for the platform's paint, which runs when the event loop next
    // paints. Repaint paints it now.
    void Invalidate();
    void Repaint();
    void Refresh() { Repaint(); }

    // Events (run through the application's dispatch point when the user causes them).
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnResize;

    // Fire the events above; derived controls override them to react first.
    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void Resize();

protected:
    // `widget` is the control's Qt widget, created by the derived control; the control owns
    // it. `hasCanvas` gives the control a screen surface of its client size and a canvas on it.
    TControl(TComponent* owner, QWidget* widget, bool hasCanvas);

    // The canvas of a control created with one (null otherwise); the controls that have one
    // make it public.
    TCanvas* ScreenCanvas() const;

    // The platform's paint of the part `clip` of the control (the canvas is clipped to it):
    // erase the background where the platform would, then draw the control's own look and run
    // its paint handler. The base erases in the control's colour.
    virtual void PaintControl(const TRect& clip);
    // The paint's name in the record of canvas calls: the paint handler's, else "Name.Paint".
    virtual const char* PaintName() const;

    // Hooks for derived controls.
    virtual void ColorChanged();
    virtual void FontChanged();
    virtual void CaptionChanged() {}
    virtual void BoundsChanged() {}
    virtual void VisibleChanged();

    // Marks `r` (client coordinates) for the platform's paint.
    void InvalidateRect(const TRect& r);

    // The control took (`focused`) or lost the keyboard focus.
    virtual void FocusChanged(bool /*focused*/, TFocusCause /*cause*/) {}
    // A click of `button` at (x, y) made from the keyboard: the press, then (for the left button
    // of a control whose release clicks) the click, then the release, each through the dispatch
    // point as the mouse's own events go, so the program's handlers see what a click gives them.
    void KeyboardClick(TMouseButton button, int x, int y);

    // Whether a left press on the control takes the mouse capture until the left release.
    bool captureMouse_ = false;
    // Whether a left press and a left release inside fire Click (controls whose Qt widget
    // reports its own clicks turn this off).
    bool clickOnRelease_ = true;

private:
    friend class TWinControl;
    friend class TForm;
    friend class TPlatformBridge;

    // Sets the geometry without recording it as the control's designed place (alignment,
    // anchors and the window system use this).
    void UpdateBounds(int left, int top, int width, int height, bool fromWindowSystem);
    // Remembers the place the anchors keep relative to the parent's current size.
    void RecordAnchorOrigin();
    void ApplyParentColor();
    void ApplyParentFont();
    void ApplyWidgetPalette();

    QWidget* widget_;
    std::unique_ptr<TScreenCanvas> screen_;
    TWinControl* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TAlign align_ = alNone;
    TAnchors anchors_ = akLeft | akTop;
    // The anchor rules: the centre (no anchors) or the right/bottom margins, and the parent's
    // client size when they were taken.
    int anchorX_ = 0, anchorY_ = 0, originParentW_ = 0, originParentH_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    TColor color_ = clBtnFace;
    bool parentColor_ = true;
    TFont font_;
    bool parentFont_ = true;
    std::string caption_;
    bool leftPressed_ = false;  // a left press arrived; the left release inside clicks
};
