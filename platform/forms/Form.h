// A top-level window. Its client area is laid out as designed (1016 x 741 unless set), the
// window is centred on the screen and sizeable; the window manager adds its frame.
#pragma once
#include "platform/forms/WinControl.h"

class QWidget;

enum TPosition { poDesigned, poScreenCenter };

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    TCanvas* Canvas() const { return ScreenCanvas(); }

    void SetClientSize(int width, int height);
    void SetClientWidth(int w) { SetClientSize(w, Height()); }
    void SetClientHeight(int h) { SetClientSize(Width(), h); }

    TPosition Position() const { return position_; }
    void SetPosition(TPosition p) { position_ = p; }

    // With KeyPreview the form's OnKeyDown and OnKeyUp see each key first, then the focused
    // control receives it as well (unless a handler set Key to 0).
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool k) { keyPreview_ = k; }

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnPaint;

    // Ends the building of the form: property changes fire events from now on, and OnCreate
    // runs (an error in it is reported and the form stays usable). Application::CreateForm
    // calls it.
    void AfterConstruction();
    // Runs OnDestroy (an error in it is reported); call it before deleting the form.
    void BeforeDestruction();

    // The form's drawing surface, which windows opened beside it keep clear of: its largest
    // paint box (null for a form that draws on itself).
    QWidget* DrawingSurfaceWidget() const;

    // Shows the window (centred the first time when Position is poScreenCenter).
    void Show();
    void Close();

    // Runs OnResize. The window is given its size when it is first shown (after its children
    // are aligned, before anything of it is painted) and again at every change of its size.
    // A change while the window is on the screen makes the whole window due for the platform's
    // paint, and those paints (the form's and its controls') run first, into their surfaces,
    // so what the handler then draws lands on top of them and is what the screen shows.
    void Resize() override;

protected:
    void PaintControl(const TRect& clip) override;
    const char* PaintName() const override;
    void CaptionChanged() override;

private:
    friend class TPlatformBridge;
    TPosition position_ = poScreenCenter;
    bool keyPreview_ = false;
    bool created_ = false;
    bool destroyed_ = false;
    bool placed_ = false;
    bool sized_ = false;  // the first size, at the first show, has been reported
    // The client size at the window's last exposure; -1 while the window is not on the screen.
    int exposedWidth_ = -1, exposedHeight_ = -1;
};
