// The samples of the pen, brush and font panels under a dark desktop theme (the Fusion style
// with a dark palette, set before the application starts, as a desktop's theme is): each shows
// its line, hatch or text against its own background with a contrast of 3:1 or more, as on
// the screen, opaque and transparent; the drawing's own colours stay as under a light theme.
// (Its own program: the palette holds for every test in it.)
#include <QApplication>
#include <QPalette>
#include <QStyleFactory>
#include <algorithm>
#include <cmath>
#include "tests/panels/PanelHosts.h"

using namespace formtest;
using namespace paneltest;

namespace {

// A dark palette as dark desktop themes give: light text on dark panels and fields.
QPalette DarkPalette() {
    QPalette p;
    const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Light, QColor(80, 80, 80));
    p.setColor(QPalette::Midlight, QColor(66, 66, 66));
    p.setColor(QPalette::Mid, QColor(40, 40, 40));
    p.setColor(QPalette::Dark, QColor(25, 25, 25));
    p.setColor(QPalette::Shadow, QColor(10, 10, 10));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(127, 127, 127));
    return p;
}

// The relative luminance of a colour, and the contrast of two (1 to 21), as for readable text.
double Luminance(TColor c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    const TColor rgb = ColorToRGB(c);
    return 0.2126 * channel(GetRValue(rgb)) + 0.7152 * channel(GetGValue(rgb)) + 0.0722 * channel(GetBValue(rgb));
}
double Contrast(TColor a, TColor b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How many pixels of the shot stand out from its background (the colour at `bg`) by 3:1.
int Readable(const QImage& shot, QPoint bg) {
    const TColor background = ScreenPixel(shot, bg.x(), bg.y());
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) n += Contrast(ScreenPixel(shot, x, y), background) >= 3.0;
    return n;
}

class DarkThemeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (Application->Initialized()) return;
        // Before the application exists, as a theme applies at start-up: the desktop colours
        // are read from the palette once the application starts.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(DarkPalette());
        EnsureApplication();
    }
    void SetUp() override {
        // The theme took: the panels are dark and their own text light.
        ASSERT_LT(Luminance(clBtnFace), 0.05);
        ASSERT_GT(Luminance(clWindowText), 0.7);
    }
    FormPtr<TBrushHostForm> form = CreateForm<TBrushHostForm>();
    TPenBrushFontPanels& p = *form->panels;
    TCanvas& drawing = form->drawing->Canvas();
};

TEST_F(DarkThemeTest, TheFontExampleIsReadableOpaqueAndTransparent) {
    // "Example" in the drawing's font, 90 x 30: its letters are some tens of pixels.
    const int opaque = Readable(ScreenOf(p.txtFontExample), {88, 28});
    EXPECT_GE(opaque, 40) << "the opaque example shows its text on its background";
    ClickMiddle(p.ckbFontTransparent);
    ASSERT_TRUE(p.txtFontExample->Transparent());
    EXPECT_GE(Readable(ScreenOf(p.txtFontExample), {88, 28}), 40) << "the transparent example";
    // A brush colour of the drawing behind it, and text in a colour of the drawing.
    ClickMiddle(p.ckbFontTransparent);
    ClickSquare(p.cgrBrushColour, 11);  // yellow
    ClickSquare(p.cgrFontColour, 4);    // navy
    EXPECT_GE(Readable(ScreenOf(p.txtFontExample), {88, 28}), 40) << "navy on yellow";
}

TEST_F(DarkThemeTest, ThePenExampleShowsItsLineAtEveryWidth) {
    for (int width : {1, 3}) {
        p.spinPenWidth->SetValue(width);
        Settle();
        // The line runs across the box's 87 columns, `width` rows of it at least.
        EXPECT_GE(Readable(ScreenOf(p.pntPenExample), {40, 2}), 87 * width) << "width " << width;
    }
}

TEST_F(DarkThemeTest, TheBrushExampleShowsAHatchInADarkColour) {
    ClickSquare(p.cgrBrushColour, 0);  // black
    ClickItem(p.rdoBrushStyle, 1);     // horizontal lines
    ASSERT_EQ(drawing.Brush.Style(), bsHorizontal);
    // Every eighth row is a hatch line across the box.
    EXPECT_GE(Readable(ScreenOf(p.pntBrushExample), {40, 3}), 3 * 80);
}

TEST_F(DarkThemeTest, TheDrawingKeepsItsOwnColours) {
    // The drawing starts white, its pen black and its text black, whatever the theme.
    EXPECT_EQ(drawing.Pixel(10, 10), clWhite);
    EXPECT_EQ(ColorToRGB(drawing.Pen.Color()), clBlack);
    EXPECT_EQ(ColorToRGB(drawing.Font.Color()), clBlack);
    drawing.TextOut(10, 10, "Wg");
    int dark = 0;
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 40; ++x) dark += drawing.Pixel(x, y) == clBlack;
    EXPECT_GT(dark, 10) << "text on the drawing is black";
}

}  // namespace
