// The Tinker window driven through real clicks: the colours from the cycle, the clears and the
// gradient of the window, the line after the shaded strokes, the status bar on the header, the
// window's paint limited to the part being painted, the first size and later resizes showing
// the status bar at the new width, and start-up without the logo.
#include <fstream>
#include <sstream>
#include "tests/tinker/TinkerTest.h"

using namespace formtest;
using namespace tinkertest;

namespace {

TColor HeaderPixelOf(TfrmTinker& form, int x, int y) { return SurfacePixel(form.pnlHeader, x, y); }

// A form that runs in the folder of the start-up bitmaps.
class TinkerTest : public ::testing::Test {
protected:
    ScopedFolder in{ASSETS_DIR};
    FormPtr<TfrmTinker> form = CreateForm<TfrmTinker>();
    TInitialStuffPanel& panel() { return *form->InitialStuff; }
    void ClickButton(TControl* b) { Click(b, b->Width() / 2, b->Height() / 2); }
    TColor WindowPixel(int x, int y) { return SurfacePixel(form.get(), x, y); }
    TColor HeaderPixel(int x, int y) { return HeaderPixelOf(*form, x, y); }
    // The To-coloured pixels of row y between x0 and x1 of the window.
    int CountInRow(int y, int x0, int x1, TColor colour) {
        int n = 0;
        for (int x = x0; x < x1; ++x) n += WindowPixel(x, y) == colour;
        return n;
    }
};

// In a death-test child each check prints what failed and counts; the exit code is the count.
struct ChildChecks {
    int failures = 0;
    void Check(bool ok, const std::string& what) {
        if (!ok) {
            ++failures;
            fprintf(stderr, "FAILED: %s\n", what.c_str());
        }
    }
    [[noreturn]] void Exit() {
        fflush(stderr);
        std::_Exit(failures);
    }
};

std::string Hex(TColor c) {
    std::ostringstream s;
    s << std::hex << c;
    return s.str();
}

}  // namespace

TEST(TinkerFreshStartDeathTest, SwatchesTakeTheFirstTwoCycleColoursAndTheButtonsTheNext) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A child process, so the colour cycle starts where a started program's does.
    EXPECT_EXIT(
        {
            ChildChecks c;
            ScopedFolder in(ASSETS_DIR);
            auto form = CreateForm<TfrmTinker>();
            TInitialStuffPanel& p = *form->InitialStuff;
            c.Check(form->InitialStuff->ccFrom->Colour == clMaroon, "ccFrom " + Hex(form->InitialStuff->ccFrom->Colour));
            c.Check(form->InitialStuff->ccTo->Colour == clRed, "ccTo " + Hex(form->InitialStuff->ccTo->Colour));
            c.Check(SurfacePixel(form->InitialStuff->ccFrom, 14, 11) == clMaroon, "ccFrom shows maroon");
            c.Check(SurfacePixel(form->InitialStuff->ccTo, 0, 0) == clRed, "ccTo shows red");
            c.Check(p.FromColour() == clWhite && p.ToColour() == clRed, "shapes start white and red");
            c.Check(SurfacePixel(form.get(), 10, 500) == clWhite, "window starts white");
            Click(p.btnFromColour, 30, 12);
            c.Check(p.FromColour() == clGreen, "first FromColour gives green: " + Hex(p.FromColour()));
            c.Check(SurfacePixel(p.shpFromColour, 14, 11) == clGreen, "the From shape shows green");
            Click(p.btnToColour, 30, 12);
            c.Check(p.ToColour() == clLime, "then ToColour gives lime: " + Hex(p.ToColour()));
            form.reset();
            c.Exit();
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(TinkerTest, SwatchClicksAdvanceTheSharedCycle) {
    // The swatches and the From/To buttons hand out the one cycle in call order.
    const TColor from = form->InitialStuff->ccFrom->Colour, to = form->InitialStuff->ccTo->Colour;
    EXPECT_EQ(to, CycleAfter(from));
    Click(form->InitialStuff->ccFrom, 5, 5);
    EXPECT_EQ(form->InitialStuff->ccFrom->Colour, CycleAfter(to));
    EXPECT_EQ(form->InitialStuff->ccTo->Colour, to);
    ClickButton(panel().btnToColour);
    EXPECT_EQ(panel().ToColour(), CycleAfter(form->InitialStuff->ccFrom->Colour));
    Click(form->InitialStuff->ccTo, 27, 22);  // the bottom-right pixel is still the swatch
    EXPECT_EQ(form->InitialStuff->ccTo->Colour, CycleAfter(panel().ToColour()));
    Settle();
    EXPECT_EQ(SurfacePixel(form->InitialStuff->ccFrom, 0, 0), form->InitialStuff->ccFrom->Colour);
    EXPECT_EQ(SurfacePixel(form->InitialStuff->ccTo, 27, 22), form->InitialStuff->ccTo->Colour);
    // The shapes' colours never reach the swatches, nor the swatches' the shapes.
    EXPECT_EQ(panel().FromColour(), clWhite);
}

TEST_F(TinkerTest, GraduClearRunsFromTheFromColourOnTopTowardsTheToColour) {
    ClickButton(panel().btnFromColour);
    const TColor from = panel().FromColour(), to = panel().ToColour();
    ClickButton(panel().btnGraduClear);
    const int h = form->ClientHeight();
    for (int y : {0, 1, 100, 370, h - 1})
        EXPECT_EQ(WindowPixel(10, y), BlendColour(from, to, static_cast<float>(y) / h)) << "row " << y;
    // The whole row, in the gaps the panel leaves, is one colour.
    EXPECT_EQ(WindowPixel(1015, 400), WindowPixel(0, 400));
    // The screen shows it.
    const QImage shot = ScreenOf(form.get());
    EXPECT_EQ(ScreenPixel(shot, 10, 370), WindowPixel(10, 370));
}

TEST_F(TinkerTest, RepaintingPartOfTheWindowClearsOnlyThatPartWithTheCurrentFromColour) {
    ClickButton(panel().btnGraduClear);
    ClickButton(panel().btnFromColour);  // the repaint takes the new From colour
    const TColor gradient = WindowPixel(150, 500);
    ASSERT_NE(gradient, panel().FromColour());
    // A window over part of ours, then gone: that part is painted again.
    auto* cover = new TPanel(form.get());
    cover->SetParent(form.get());
    cover->SetBounds(100, 450, 120, 80);
    Settle();
    cover->Hide();
    Settle();
    delete cover;
    EXPECT_EQ(WindowPixel(100, 450), panel().FromColour());
    EXPECT_EQ(WindowPixel(219, 529), panel().FromColour());
    EXPECT_EQ(WindowPixel(150, 500), panel().FromColour());
    // Around it the gradient stays.
    EXPECT_EQ(WindowPixel(99, 500), gradient);
    EXPECT_EQ(WindowPixel(220, 500), gradient);
    EXPECT_NE(WindowPixel(150, 449), panel().FromColour());
    EXPECT_NE(WindowPixel(150, 530), panel().FromColour());
    // A paint of the whole window replaces the whole drawing.
    form->Invalidate();
    Settle();
    EXPECT_EQ(WindowPixel(10, 700), panel().FromColour());
    EXPECT_EQ(WindowPixel(1015, 60), panel().FromColour());
}

TEST_F(TinkerTest, SolidClearFillsWithTheFromColourAndLeavesItOnTheWindowBrush) {
    ClickButton(panel().btnGraduClear);
    ClickButton(panel().btnFromColour);
    ClickButton(panel().btnSolidClear);
    EXPECT_EQ(WindowPixel(0, 41), panel().FromColour());
    EXPECT_EQ(WindowPixel(1015, 740), panel().FromColour());
    EXPECT_EQ(form->Canvas()->Brush.Color(), panel().FromColour());
    EXPECT_EQ(form->Canvas()->Brush.Style(), bsSolid);
}

TEST_F(TinkerTest, LineAfterLinesIsTwoPixelsWideInTheToColour) {
    // The line runs from (300, 300) to (600, 600); row 450 crosses it near x = 450.
    const TColor to = panel().ToColour();
    ClickButton(panel().btnLine);
    EXPECT_EQ(CountInRow(450, 430, 470, to), 1);
    ClickButton(panel().btnLines);
    EXPECT_NE(WindowPixel(150, 100), panel().FromColour()) << "the shaded band";
    EXPECT_EQ(form->Canvas()->Pen.Width(), 2);
    ClickButton(panel().btnLine);
    EXPECT_EQ(WindowPixel(150, 100), panel().FromColour()) << "the line clears first";
    EXPECT_GE(CountInRow(450, 430, 470, to), 2);
    EXPECT_EQ(form->Canvas()->Pen.Color(), to);
    EXPECT_EQ(form->Canvas()->Pen.Width(), 2);
    EXPECT_EQ(form->Canvas()->Brush.Color(), panel().FromColour());
}

TEST_F(TinkerTest, LineToFarCoordinatesIsCutAtTheWindowEdge) {
    panel().spinFromX->SetValue(-999999);
    panel().spinFromY->SetValue(-999999);
    panel().spinToX->SetValue(999999);
    panel().spinToY->SetValue(999999);
    ClickButton(panel().btnLine);
    EXPECT_EQ(WindowPixel(0, 0), panel().ToColour());
    EXPECT_EQ(WindowPixel(450, 450), panel().ToColour());
    EXPECT_EQ(WindowPixel(740, 740), panel().ToColour());
    EXPECT_EQ(WindowPixel(451, 450), panel().FromColour());
}

TEST_F(TinkerTest, SolidIsAlwaysEnabledAndArrowChangesNothingElse) {
    EXPECT_TRUE(panel().ckbSolid->Enabled());
    ClickButton(panel().ckbArrow);
    EXPECT_TRUE(panel().ckbArrow->Checked());
    EXPECT_TRUE(panel().ckbSolid->Enabled());
    ClickButton(panel().ckbSolid);
    EXPECT_TRUE(panel().ckbSolid->Checked());
}

TEST_F(TinkerTest, PyramidClearCoversTheWindowFromTheEdgesToTheCentre) {
    ClickButton(panel().btnPyramidClear);
    const int w = form->ClientWidth(), h = form->ClientHeight();
    EXPECT_EQ(WindowPixel(0, h / 2), panel().FromColour());
    EXPECT_EQ(WindowPixel(w / 2, 0), panel().FromColour());
    EXPECT_EQ(WindowPixel(w / 2, h / 2), panel().ToColour());
}

TEST_F(TinkerTest, StatusBarPaintsTheHeaderThroughItsCopyWithTheLogoAndOneUnpaintedColumn) {
    const TColor from = form->InitialStuff->ccFrom->Colour, to = form->InitialStuff->ccTo->Colour;
    ASSERT_EQ(form->bmpHeader->Width(), 1016);
    ASSERT_EQ(form->bmpHeader->Height(), 41);
    ClickButton(panel().btnStatusBar);
    // A = (0, 0, 508, 41) from the From swatch to the To swatch; B = (509, 0, 1016, 41) back.
    EXPECT_EQ(HeaderPixel(0, 20), from);
    EXPECT_EQ(HeaderPixel(254, 20), BlendColour(from, to, 0.5f));
    EXPECT_EQ(HeaderPixel(509, 20), to);
    EXPECT_EQ(HeaderPixel(1015, 20), BlendColour(to, from, 506.0f / 507.0f));
    // No border two pixels in: the gradient runs on there.
    EXPECT_EQ(HeaderPixel(2, 2), BlendColour(from, to, 2.0f / 508.0f));
    // The column x = 508 is what the copy holds there: white, as a freshly sized bitmap is.
    EXPECT_EQ(HeaderPixel(508, 20), clWhite);
    // The logo at (1016 - 85, 1), its key colour left out.
    const TBitmap& logo = *form->bmpLogo;
    const TColor key = logo.TransparentColor();
    int drawn = 0, left = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x) {
            const TColor l = logo.Canvas().Pixel(x, y);
            const TColor shown = HeaderPixel(931 + x, 1 + y);
            if (l == key) {
                left += shown == form->bmpHeader->Canvas().Pixel(931 + x, 1 + y) && shown != key;
            } else {
                EXPECT_EQ(shown, l) << x << "," << y;
                ++drawn;
            }
        }
    EXPECT_GT(drawn, 100);
    EXPECT_GT(left, 100);
    // The header and its copy show the same.
    for (int x : {0, 300, 508, 700, 931, 1000}) EXPECT_EQ(HeaderPixel(x, 30), form->bmpHeader->Canvas().Pixel(x, 30)) << x;
}

TEST(TinkerStart, TheFirstSizeComesWithTheFirstShowThenTheHeaderIsPaintedPlain) {
    ScopedFolder in(ASSETS_DIR);
    auto form = CreateForm<TfrmTinker>(false);
    // The creation handler leaves the header's copy empty; the window has no size yet.
    EXPECT_TRUE(form->bmpHeader->Empty());
    ShowForm(form.get());
    EXPECT_EQ(form->bmpHeader->Width(), 1016);
    EXPECT_EQ(form->bmpHeader->Height(), 41);
    // The resize painted the bar into the copy; the first paint, which follows it, shows the
    // header as a plain panel.
    EXPECT_EQ(form->bmpHeader->Canvas().Pixel(0, 20), form->InitialStuff->ccFrom->Colour);
    const QImage header = ScreenOf(form->pnlHeader);
    for (int x : {300, 700, 1000}) EXPECT_EQ(ScreenPixel(header, x, 20), ColorToRGB(clBtnFace)) << x;
}

namespace {
// The bar across the header at width w, as the screen shows it: the From swatch's colour at
// both ends and the To swatch's in the middle, the one unpainted column showing whatever the
// copy held there, and the logo's left edge at w - 85.
void ExpectBarOnScreen(TfrmTinker& form, int w) {
    ASSERT_EQ(form.pnlHeader->Width(), w);
    ASSERT_EQ(form.bmpHeader->Width(), w);
    ASSERT_EQ(form.bmpHeader->Height(), 41);
    const QImage shot = ScreenOf(form.pnlHeader);
    const TColor from = form.InitialStuff->ccFrom->Colour, to = form.InitialStuff->ccTo->Colour;
    const int half = w / 2;
    EXPECT_EQ(ScreenPixel(shot, 0, 10), from);
    EXPECT_EQ(ScreenPixel(shot, half - 1, 10), BlendColour(from, to, static_cast<float>(half - 1) / half));
    EXPECT_EQ(ScreenPixel(shot, half + 1, 10), to);
    const int widthB = w - (half + 1);
    EXPECT_EQ(ScreenPixel(shot, w - 1, 2), BlendColour(to, from, static_cast<float>(widthB - 1) / widthB));
    const TBitmap& logo = *form.bmpLogo;
    int logoPixels = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x) {
            const TColor l = logo.Canvas().Pixel(x, y);
            if (l == logo.TransparentColor()) continue;
            EXPECT_EQ(ScreenPixel(shot, w - 85 + x, 1 + y), l) << x << "," << y;
            ++logoPixels;
        }
    EXPECT_GT(logoPixels, 100);
    // The screen shows the header's surface, which is the copy.
    EXPECT_EQ(shot, ImageOf(form.pnlHeader));
    for (int x : {0, half, w - 85, w - 1}) EXPECT_EQ(HeaderPixelOf(form, x, 30), form.bmpHeader->Canvas().Pixel(x, 30)) << x;
}
}  // namespace

TEST_F(TinkerTest, WideningTheWindowShowsTheStatusBarAcrossTheNewWidth) {
    ClickButton(panel().btnGraduClear);
    form->Widget()->resize(1216, 741);
    Settle();
    ExpectBarOnScreen(*form, 1216);
    // The window itself was painted anew: the From colour where the gradient was, the new
    // strip included.
    const QImage window = ScreenOf(form.get());
    for (int x : {10, 1100, 1215}) EXPECT_EQ(ScreenPixel(window, x, 700), panel().FromColour()) << x;
    // The panel keeps its size and moves its centre proportionally.
    EXPECT_EQ(panel().pnlInitialStuff->Width(), 255);
    EXPECT_NEAR(panel().pnlInitialStuff->Left() + 127, (588 + 127) * 1216.0 / 1016, 1.0);
    // Back to the designed width: the bar again at that width.
    form->Widget()->resize(1016, 741);
    Settle();
    ExpectBarOnScreen(*form, 1016);
    // A repaint of the header (here through Invalidate) shows it plain, until the next resize.
    form->pnlHeader->Invalidate();
    EXPECT_EQ(ScreenPixel(ScreenOf(form->pnlHeader), 300, 20), ColorToRGB(clBtnFace));
}

TEST_F(TinkerTest, MaximisingAndRestoringRepaintTheStatusBarAtEachWidth) {
    form->Widget()->showMaximized();
    Settle();
    const int maximised = form->ClientWidth();
    ASSERT_NE(maximised, 1016);
    ExpectBarOnScreen(*form, maximised);
    form->Widget()->showNormal();
    Settle();
    ExpectBarOnScreen(*form, 1016);
}

namespace {

// Start-up in a folder without a usable logo.
struct BrokenLogoCase {
    const char* what;
    const char* fileContent;  // null: no file at all
    const char* message;
};

class TinkerBrokenLogo : public ::testing::TestWithParam<BrokenLogoCase> {};

}  // namespace

TEST_P(TinkerBrokenLogo, StopBoxSaysCannotOpenFileOrImageNotValidAndEveryButtonStillWorks) {
    const BrokenLogoCase& c = GetParam();
    TempFolder empty;
    if (c.fileContent) std::ofstream(empty.Path() / "Zub_80x40.bmp") << c.fileContent;
    ScopedFolder in(empty.Path());
    MessageBoxRecorder boxes;
    auto form = CreateForm<TfrmTinker>();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].Text, c.message);
    EXPECT_EQ(boxes.shown[0].Icon, miStop);
    EXPECT_EQ(boxes.shown[0].Caption, Application->Title());

    // The swatches, the logo and the header copy all exist.
    ASSERT_NE(form->InitialStuff->ccFrom, nullptr);
    ASSERT_NE(form->InitialStuff->ccTo, nullptr);
    ASSERT_TRUE(form->bmpLogo && form->bmpLogo->Empty());
    EXPECT_EQ(form->bmpHeader->Width(), 1016);
    TInitialStuffPanel& p = *form->InitialStuff;
    for (TButton* b : {p.btnFromColour, p.btnToColour, p.btnSolidClear, p.btnLine, p.btnLines, p.btnGraduClear,
                       p.btnPyramidClear, p.btnStatusBar})
        Click(b, 10, 10);
    form->Widget()->resize(1100, 700);
    Settle();
    EXPECT_EQ(boxes.shown.size(), 1u) << (boxes.shown.size() > 1 ? boxes.shown[1].Text : "");
    // The bar is drawn at the new width, with nothing where the logo would be.
    EXPECT_EQ(form->bmpHeader->Width(), 1100);
    Click(p.btnStatusBar, 10, 10);
    const TColor from = form->InitialStuff->ccFrom->Colour;
    EXPECT_EQ(SurfacePixel(form->pnlHeader, 0, 5), from);
    for (int x = 1015; x < 1095; x += 10)
        EXPECT_EQ(SurfacePixel(form->pnlHeader, x, 20), SurfacePixel(form->pnlHeader, x, 0)) << x;
    EXPECT_EQ(boxes.shown.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, TinkerBrokenLogo,
    ::testing::Values(BrokenLogoCase{"missing", nullptr, "Cannot open file Zub_80x40.bmp."},
                      BrokenLogoCase{"not a bitmap", "not a bitmap at all", "Bitmap image is not valid."}),
    [](const auto& param) { return param.param.fileContent ? "NotABitmap" : "Missing"; });

TEST_F(TinkerTest, NarrowWindowsGiveAnEmptyOrShortBarAndNoError) {
    MessageBoxRecorder boxes;
    for (int w : {90, 3, 1}) {
        form->Widget()->resize(w, 300);
        Settle();
        EXPECT_EQ(form->bmpHeader->Width(), form->pnlHeader->Width()) << w;
        panel().btnStatusBarClick(panel().btnStatusBar);
    }
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown[0].Text;
    // At 3 pixels: A = (0, 0, 1, 41) holds the From swatch's colour; x = 1 is left alone; B is
    // the one column x = 2 in the To swatch's colour.
    form->Widget()->resize(3, 300);
    Settle();
    ASSERT_EQ(form->pnlHeader->Width(), 3);
    panel().btnStatusBarClick(panel().btnStatusBar);
    EXPECT_EQ(SurfacePixel(form->pnlHeader, 0, 20), form->InitialStuff->ccFrom->Colour);
    EXPECT_EQ(SurfacePixel(form->pnlHeader, 2, 20), form->InitialStuff->ccTo->Colour);
}

// A window too small for the pyramid: the fill stops at its first 0 / 0 with the platform's
// floating-point error, reported like any handler's, and the program goes on.
TEST_F(TinkerTest, PyramidOnAWindowTooSmallReportsTheFloatingPointError) {
    MessageBoxRecorder boxes;
    form->Widget()->resize(1, 300);
    Settle();
    ASSERT_LT(form->ClientWidth(), 2);
    form->Canvas()->Pen.SetWidth(3);
    form->Canvas()->Pen.SetStyle(psDot);
    Application->Dispatch([&] { panel().btnPyramidClearClick(panel().btnPyramidClear); });
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].Text, "Invalid floating point operation.");
    EXPECT_EQ(boxes.shown[0].Icon, miStop);
    // The window's pen is the one it had: the fill restored it on the way out.
    EXPECT_EQ(form->Canvas()->Pen.Width(), 3);
    EXPECT_EQ(form->Canvas()->Pen.Style(), psDot);
    form->Widget()->resize(1016, 741);
    Settle();
    Application->Dispatch([&] { panel().btnPyramidClearClick(panel().btnPyramidClear); });
    EXPECT_EQ(boxes.shown.size(), 1u);
}

// From the keyboard: Tab reaches every control in reading order, the swatches after SolidClear
// in their row, and Enter or Space on a swatch takes the next colour as a click does.
TEST_F(TinkerTest, TheKeyboardReachesAndClicksEverySwatchAndButton) {
    TInitialStuffPanel& p = panel();
    const std::vector<TControl*> order{p.btnFromColour, p.btnToColour, p.btnSolidClear, p.ccFrom, p.ccTo, p.btnLine,
                                       p.spinFromX, p.spinFromY, p.spinToX, p.spinToY, p.ckbDot, p.ckbArrow};
    p.btnFromColour->SetFocus();
    Settle();
    auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = {}) {
        KeyPress(form.get(), k, m);
        KeyRelease(form.get(), k, m);
        Settle();
    };
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(ControlOf(QApplication::focusWidget()), order[i]) << "stop " << i;
        key(Qt::Key_Tab);
    }
    // Back to the From swatch: Enter, then Space, each takes one colour of the cycle.
    for (int i = 0; i < 9; ++i) key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(ControlOf(QApplication::focusWidget()), p.ccFrom);
    const TColor to = p.ccTo->Colour;
    const QImage focused = ScreenOf(p.ccFrom);
    key(Qt::Key_Return);
    EXPECT_EQ(p.ccFrom->Colour, CycleAfter(to));
    key(Qt::Key_Space);
    EXPECT_EQ(p.ccFrom->Colour, CycleAfter(CycleAfter(to)));
    // The focus frame shows on the swatch only while it has the focus.
    key(Qt::Key_Tab);
    const QImage left = ScreenOf(p.ccFrom);
    EXPECT_EQ(ScreenPixel(left, 0, 0), p.ccFrom->Colour);
    EXPECT_NE(ScreenPixel(focused, 0, 0), ScreenPixel(focused, 1, 0));   // the dotted frame
}
