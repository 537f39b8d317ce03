// The Trio window: its layout and start, the drawing shown on the surface, the surface's
// indifference to the mouse, clears after resizing, and start-up without a usable pattern.
#include <gtest/gtest.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include "trio/F_Trio.h"
#include "tests/support/FormTest.h"
#include "toolkit/ZubCommon.h"

using namespace formtest;

namespace {

// Switches the process's working directory for as long as the object lives, so a form created
// meanwhile finds files it opens by bare name, such as Brush_8x8.bmp, in the given folder.
class ScopedFolder {
public:
    explicit ScopedFolder(const std::filesystem::path& folder) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~ScopedFolder() { std::filesystem::current_path(old_); }

private:
    std::filesystem::path old_;
};

// Owns a fresh directory and deletes it with its contents. Declare it before a ScopedFolder that
// enters it: locals are destroyed in reverse order, so the process has left the directory before
// it is removed.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "trio-XXXXXX").string();
        // mkdtemp writes the generated name over the six X's, so it needs a writable buffer; its
        // result points into pattern, and path_ copies the text before that string goes.
        path_ = mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

class TrioTest : public ::testing::Test {
protected:
    // The members below depend on this order: the asset folder is current and the message recorder
    // in place before the form runs its start-up, and p needs form to exist before it can bind to
    // the panels.
    ScopedFolder in{ASSETS_DIR};
    MessageBoxRecorder boxes;
    FormPtr<TfrmTrio> form = CreateForm<TfrmTrio>();
    TPenBrushFontPanels& p = *form->Panels;
    TColor Shown(int x, int y) { return SurfacePixel(form->pntOnScreen, x, y); }
    void ClickMiddle(TControl* c) { Click(c, c->Width() / 2, c->Height() / 2); }
    // The click lands halfway between the square's Top and Bottom, at a fixed x of 16.
    void ClickSquare(TColorGrid* g, int i) {
        const TRect r = g->SquareRect(i);
        Click(g, 16, (r.Top + r.Bottom) / 2);
    }
};

}  // namespace

TEST_F(TrioTest, StartsWithAWhiteDrawingOfTheSurfaceSizeAndTheDefaults) {
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(form->Caption(), "ZUB Talk - TCanvas basics and techniques");
    EXPECT_EQ(form->ClientWidth(), 1016);
    EXPECT_EQ(form->pntOnScreen->BoundsRect(), (TRect{4, 4, 1012, 352}));
    EXPECT_EQ(form->pnlOnScreen->BoundsRect(), (TRect{0, 385, 1016, 741}));
    EXPECT_EQ(p.pnlBrush->BoundsRect(), (TRect{256, 44, 441, 392}));
    EXPECT_EQ(p.pnlPen->BoundsRect(), (TRect{442, 44, 627, 392}));
    EXPECT_EQ(p.pnlFont->BoundsRect(), (TRect{628, 44, 813, 392}));
    ASSERT_EQ(form->bmpDrawing->Width(), 1008);
    ASSERT_EQ(form->bmpDrawing->Height(), 348);
    EXPECT_EQ(form->bmpPattern->Width(), 8);
    for (int x : {0, 500, 1007}) EXPECT_EQ(Shown(x, 347), clWhite) << x;
    // Row 18 is the middle of the 37-pixel-high example, where the sample line runs.
    EXPECT_EQ(SurfacePixel(p.pntPenExample, 40, 18), clBlack);
    EXPECT_EQ(SurfacePixel(p.pntBrushExample, 40, 18), clWhite);
    EXPECT_EQ(p.txtFontName->Caption(), "MS Sans Serif");
    EXPECT_EQ(p.txtFontExample->Font(), form->bmpDrawing->Canvas().Font);
    // The screen shows the drawing.
    const QImage shot = ScreenOf(form->pntOnScreen);
    EXPECT_EQ(ScreenPixel(shot, 500, 100), clWhite);
}

TEST_F(TrioTest, BrushColourThenClearShowsTheDrawingInThatColour) {
    ClickSquare(p.cgrBrushColour, 13);  // fuchsia
    ClickMiddle(p.btnClear);
    EXPECT_EQ(form->bmpDrawing->Canvas().Pixel(1007, 347), clFuchsia);
    const QImage shot = ScreenOf(form->pntOnScreen);
    EXPECT_EQ(ScreenPixel(shot, 0, 0), clFuchsia);
    EXPECT_EQ(ScreenPixel(shot, 1007, 347), clFuchsia);
}

TEST_F(TrioTest, TheMouseOnTheSurfaceChangesNothing) {
    // A picked pen colour and a gradient replace the blank start-up drawing, so the images
    // compared have content for a stray stroke or redraw to disturb.
    ClickSquare(p.cgrPenColour, 9);
    ClickMiddle(p.btnGraduVertical);
    const QImage before = ImageOf(form->pntOnScreen);
    Press(form->pntOnScreen, 100, 100);
    Drag(form->pntOnScreen, 100, 100, 400, 300);
    Release(form->pntOnScreen, 400, 300);
    Click(form->pntOnScreen, 50, 50, Qt::RightButton);
    DoubleClick(form->pntOnScreen, 60, 60);
    EXPECT_EQ(ImageOf(form->pntOnScreen), before);
}

TEST_F(TrioTest, ResizingKeepsTheDrawingSizeAndShowsItFromTheCorner) {
    ClickSquare(p.cgrBrushColour, 6);  // teal
    form->Widget()->resize(1216, 841);
    Settle();
    // The surface takes the new width less 4 pixels either side, 1216 - 8 = 1208, but the drawing
    // stays 1008 wide, leaving columns 1008 to 1207 uncovered.
    EXPECT_EQ(form->pntOnScreen->Width(), 1208);
    EXPECT_EQ(form->pntOnScreen->Height(), 348);
    EXPECT_EQ(form->bmpDrawing->Width(), 1008);
    ClickMiddle(p.btnClear);
    EXPECT_EQ(Shown(1007, 100), clTeal);
    // Beyond the drawing the panel's background shows.
    EXPECT_EQ(Shown(1100, 100), ColorToRGB(form->pnlOnScreen->Color()));
    // A full repaint shows the drawing unchanged.
    form->Invalidate();
    form->pntOnScreen->Invalidate();
    Settle();
    EXPECT_EQ(Shown(0, 0), clTeal);
}

namespace {

struct BrokenPatternCase {
    const char* fileContent;  // null: no file at all
    const char* message;
};
class TrioBrokenPattern : public ::testing::TestWithParam<BrokenPatternCase> {};

}  // namespace

TEST_P(TrioBrokenPattern, StopBoxSaysCannotOpenFileOrImageNotValidAndThePanelsStillWork) {
    TempFolder empty;
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before the form tries to read it.
    if (GetParam().fileContent) std::ofstream(empty.Path() / "Brush_8x8.bmp") << GetParam().fileContent;
    ScopedFolder in(empty.Path());
    MessageBoxRecorder boxes;
    auto form = CreateForm<TfrmTrio>();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].Text, GetParam().message);
    EXPECT_EQ(boxes.shown[0].Icon, miStop);
    // The later start-up steps ran: the drawing and the font panel are there.
    ASSERT_TRUE(form->bmpDrawing && form->bmpPattern);
    EXPECT_EQ(form->bmpDrawing->Width(), 1008);
    TPenBrushFontPanels& p = *form->Panels;
    EXPECT_EQ(p.txtFontName->Caption(), "MS Sans Serif");
    // "Use Bitmap" with the empty pattern gives a plain white brush; the clears work.
    Click(p.ckbBrushUseBitmap, 40, 8);
    EXPECT_TRUE(p.ckbBrushUseBitmap->Checked());
    EXPECT_EQ(SurfacePixel(p.pntBrushExample, 40, 18), clWhite);
    const TRect r = p.cgrBrushColour->SquareRect(4);
    Click(p.cgrBrushColour, 16, (r.Top + r.Bottom) / 2);
    // The pyramid comes last, so the corner pixel tested next is what that clear left: navy, the
    // colour of square 4.
    for (TButton* b : {p.btnClear, p.btnGraduVertical, p.btnGraduHorizontal, p.btnGraduPyramid}) Click(b, 10, 10);
    EXPECT_EQ(SurfacePixel(form->pntOnScreen, 0, 0), clNavy);
    // Still the one start-up box: neither the checkbox nor the clears reported another error.
    EXPECT_EQ(boxes.shown.size(), 1u);
}

// The second content begins with BM, the bitmap file signature, but ends after 19 characters, too
// few for the headers, so the file opens and then fails as an image. The lambda names each case by
// whether it has content.
INSTANTIATE_TEST_SUITE_P(Files, TrioBrokenPattern,
                         ::testing::Values(BrokenPatternCase{nullptr, "Cannot open file Brush_8x8.bmp."},
                                           BrokenPatternCase{"BM but nothing else", "Bitmap image is not valid."}),
                         [](const auto& param) { return param.param.fileContent ? "NotABitmap" : "Missing"; });

// Keys straight after start reach the first control in Tab order, the brush colour grid, which
// shows no focus cell until a key is used: the first Space only shows it, and Space on it then
// picks the white that is picked already. Nothing of the brush changes.
TEST(TrioKeys, SpaceRightAfterStartChangesNoBrush) {
    ScopedFolder in{ASSETS_DIR};
    FormPtr<TfrmTrio> form = CreateForm<TfrmTrio>();
    QApplication::setActiveWindow(form->Widget());
    (void)QTest::qWaitForWindowActive(form->Widget());
    Settle();
    TPenBrushFontPanels& p = *form->Panels;
    TBrush& brush = form->bmpDrawing->Canvas().Brush;
    ASSERT_EQ(QApplication::focusWidget(), p.cgrBrushColour->Widget());
    EXPECT_FALSE(p.cgrBrushColour->FocusCellShown());
    for (Qt::Key k : {Qt::Key_Space, Qt::Key_Space, Qt::Key_Return, Qt::Key_Space}) {
        KeyPress(form.get(), k);
        KeyRelease(form.get(), k);
        Settle();
    }
    EXPECT_TRUE(p.cgrBrushColour->FocusCellShown());
    EXPECT_EQ(brush.Style(), bsSolid);
    EXPECT_EQ(brush.Color(), clWhite);
    EXPECT_EQ(p.rdoBrushStyle->ItemIndex(), 6);
    // The next Tab stop is the selected style, not the first one.
    KeyPress(form.get(), Qt::Key_Tab);
    KeyRelease(form.get(), Qt::Key_Tab);
    Settle();
    KeyPress(form.get(), Qt::Key_Space);
    KeyRelease(form.get(), Qt::Key_Space);
    Settle();
    EXPECT_EQ(brush.Style(), bsSolid);
    EXPECT_EQ(p.rdoBrushStyle->ItemIndex(), 6);
}
