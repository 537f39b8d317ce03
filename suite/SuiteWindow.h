// The window design every program of the suite shares: the caption, the designed client area,
// the place on the screen, the colour and font, the header strip along the top and the sunken
// drawing-surface panel along the bottom.
#pragma once
#include "platform/forms/Forms.h"

// 11-pixel "MS Sans Serif", bold or regular: the font of the windows and their panels.
inline TFont DesignFont(bool bold) {
    TFont f;
    f.SetName("MS Sans Serif");
    f.SetHeight(-11);
    f.SetStyle(bold ? TFontStyles{fsBold} : TFontStyles{0});
    return f;
}

// A bold font of `height` pixels in the symbol font, for captions of one character that show as
// a picture (a dot, an arrow).
inline TFont SymbolCaptionFont(int height) {
    TFont f;
    f.SetName("Wingdings");
    f.SetHeight(-height);
    f.SetStyle(fsBold);
    f.SetCharset(SYMBOL_CHARSET);
    return f;
}

// Caption, 1016 x 741 client area (1024 x 768 with the classic frame), centred on the screen,
// button-face colour, the design font, and key preview on.
inline void SetupSuiteWindow(TForm& form) {
    form.SetCaption("ZUB Talk - TCanvas basics and techniques");
    form.SetClientSize(1016, 741);
    form.SetPosition(poScreenCenter);
    form.SetColor(clBtnFace);
    form.SetFont(DesignFont(false));
    form.SetKeyPreview(true);
}

// The empty header strip, aligned to the top, 41 pixels high.
inline TPanel* MakeHeaderPanel(TForm& form) {
    auto* p = MakeControl<TPanel>(&form, &form);
    p->SetName("pnlHeader");
    p->SetAlign(alTop);
    p->SetHeight(41);
    return p;
}

// The panel along the bottom, 356 high with a lowered inner bevel of width 2, that holds the
// drawing surface.
inline TPanel* MakeSurfacePanel(TForm& form) {
    auto* p = MakeControl<TPanel>(&form, &form);
    p->SetAlign(alBottom);
    p->SetHeight(356);
    p->SetBevelInner(bvLowered);
    p->SetBevelWidth(2);
    return p;
}

// The drawing surface: a paint box filling that panel's client area, in the panel's colour.
inline TPaintBox* MakeDrawingSurface(TForm& form, TPanel* holder) {
    auto* box = MakeControl<TPaintBox>(&form, holder);
    box->SetName("pntOnScreen");
    box->SetAlign(alClient);
    box->SetParentColor(true);
    return box;
}

// A window of the suite: the design above and the header strip, with the form's creation and
// destruction run by FormCreate and FormDestroy (after the constructor, and before the
// destructor, as the application creates and takes down its forms).
class TSuiteForm : public TForm {
public:
    explicit TSuiteForm(TComponent* owner) : TForm(owner) {
        SetupSuiteWindow(*this);
        OnCreate = {"FormCreate", [this](TObject* s) { FormCreate(s); }};
        OnDestroy = {"FormDestroy", [this](TObject* s) { FormDestroy(s); }};
        pnlHeader = MakeHeaderPanel(*this);
    }

    TPanel* pnlHeader;

    virtual void FormCreate(TObject*) {}
    virtual void FormDestroy(TObject*) {}
};

// A window of the suite with the drawing surface along the bottom. The window calls
// CreateDrawingSurface at the point of its building where the surface comes.
class TSurfaceForm : public TSuiteForm {
public:
    using TSuiteForm::TSuiteForm;

    TPanel* pnlOnScreen = nullptr;
    TPaintBox* pntOnScreen = nullptr;

protected:
    void CreateDrawingSurface() {
        pnlOnScreen = MakeSurfacePanel(*this);
        pntOnScreen = MakeDrawingSurface(*this, pnlOnScreen);
    }
};
