// Host forms for the panel tests. TBrushHostForm carries the pen, brush and font panels over a
// drawing surface, as a workbench does, and records the workbench hooks in the order they run.
// TStuffHostForm carries the initial-stuff panel in the workbench layout with a header, a logo
// and the two swatches.
#pragma once
#include "suite/SuiteWindow.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "tests/support/FormTest.h"
#include "panels/InitialStuffPanel.h"
#include "panels/PenBrushFontPanels.h"
#include "toolkit/ZubCommon.h"

namespace paneltest {


// A pattern of two colours that no fill of the tests produces: red and yellow in a checker.
inline void MakePattern(TBitmap& b) {
    b.SetSize(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) b.Canvas().SetPixel(x, y, (x + y) % 2 ? clYellow : clRed);
}

class TBrushHostForm : public TForm, public TPenBrushFontHost {
public:
    explicit TBrushHostForm(TComponent* owner) : TForm(owner) {
        SetFont(DesignFont(false));
        panels = new TPenBrushFontPanels(this, *this);
        pnlOnScreen = new TPanel(this);
        pnlOnScreen->SetParent(this);
        pnlOnScreen->SetAlign(alBottom);
        pnlOnScreen->SetHeight(356);
        pnlOnScreen->SetBevelInner(bvLowered);
        pnlOnScreen->SetBevelWidth(2);
        pntOnScreen = new TPaintBox(this);
        pntOnScreen->SetParent(pnlOnScreen);
        pntOnScreen->SetAlign(alClient);
        pntOnScreen->OnPaint = [this](TObject*) { pntOnScreen->Canvas()->Draw(0, 0, *drawing); };
        OnCreate = [this](TObject*) {
            pattern = std::make_unique<TBitmap>();
            MakePattern(*pattern);
            drawing = std::make_unique<TBitmap>();
            drawing->SetSize(pntOnScreen->Width(), pntOnScreen->Height());
            panels->SetFontControlsFromDrawing();
        };
        OnDestroy = [this](TObject*) { drawing->Canvas().Brush.SetBitmap(nullptr); };
    }

    TBitmap* Drawing() override { return drawing.get(); }
    TBitmap* Pattern() override { return pattern.get(); }
    TPaintBox* Surface() override { return pntOnScreen; }

    // The hooks record their runs; ArmUndo also the drawing's top-left pixel at that moment,
    // ForgetMarquee what the surface shows there.
    void ArmUndo(TObject*) override {
        calls.push_back("undo");
        atUndo = drawing->Canvas().Pixel(0, 0);
    }
    void ForgetMarquee() override {
        calls.push_back("marquee");
        atMarquee = formtest::SurfacePixel(pntOnScreen, 0, 0);
    }
    void BrushColourChanged(TColor c) override {
        calls.push_back("brush");
        brushColours.push_back(c);
    }
    void TextToDisplayChange(TObject*) override { calls.push_back("text"); }

    TPenBrushFontPanels* panels;
    TPanel* pnlOnScreen;
    TPaintBox* pntOnScreen;
    std::unique_ptr<TBitmap> drawing, pattern;
    std::vector<std::string> calls;
    std::vector<TColor> brushColours;
    TColor atUndo = -1, atMarquee = -1;
};

class TStuffHostForm : public TForm, public TInitialStuffHost {
public:
    explicit TStuffHostForm(TComponent* owner) : TForm(owner) {
        SetFont(DesignFont(false));
        pnlHeader = new TPanel(this);
        pnlHeader->SetParent(this);
        pnlHeader->SetAlign(alTop);
        pnlHeader->SetHeight(41);
        stuff = new TInitialStuffPanel(this, *this);
        OnCreate = [this](TObject*) {
            // A logo of black on a fuchsia key (the bottom-left pixel).
            logo = std::make_unique<TBitmap>();
            logo->SetSize(80, 40);
            SolidFill(logo->Canvas(), {0, 0, 80, 40}, clFuchsia);
            SolidFill(logo->Canvas(), {10, 10, 70, 30}, clBlack);
            logo->SetTransparent(true);
        };
    }
    TPanel* Header() override { return pnlHeader; }
    TBitmap* Logo() override { return logo.get(); }

    TPanel* pnlHeader;
    TInitialStuffPanel* stuff;
    std::unique_ptr<TBitmap> logo;
};

// Real clicks in the middle of a control, on a radio item, on a grid square.
inline void ClickMiddle(const TControl* c, Qt::MouseButton b = Qt::LeftButton) {
    formtest::Click(c, c->Width() / 2, c->Height() / 2, b);
}
inline void ClickItem(const TRadioGroup* g, int item) {
    const TRect r = g->ItemRect(item);
    formtest::Click(g, r.Left + 8, (r.Top + r.Bottom) / 2);
}
inline void ClickSquare(const TColorGrid* g, int square, Qt::MouseButton b = Qt::LeftButton) {
    const TRect r = g->SquareRect(square);
    formtest::Click(g, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2, b);
}

inline TColor Resolved(TColor c) { return ColorToRGB(c); }

}  // namespace paneltest
