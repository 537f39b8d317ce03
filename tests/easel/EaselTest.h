// Helpers for the workbench tests: the form built in a folder of its own (holding the start-up
// bitmaps, or not), real mouse and key input on its controls, and comparisons of the drawing,
// the paint box's surface and reference pictures drawn directly on the canvas.
#pragma once
#include <gtest/gtest.h>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include "easel/F_Easel.h"
#include "tests/support/FormTest.h"
#include "toolkit/ZubCommon.h"

namespace easeltest {
using namespace formtest;
namespace fs = std::filesystem;

// Runs the test in a fresh current folder, holding copies of the start-up bitmaps unless told
// otherwise; the old folder comes back at the end.
class ScratchFolder {
public:
    explicit ScratchFolder(bool withBitmaps) : old_(fs::current_path()) {
        std::string pattern = (fs::temp_directory_path() / "easel-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        if (withBitmaps)
            for (const char* name : {"Zub_80x40.bmp", "Brush_8x8.bmp"})
                fs::copy_file(fs::path(ASSETS_DIR) / name, dir_ / name);
        fs::current_path(dir_);
    }
    ~ScratchFolder() {
        fs::current_path(old_);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    const fs::path& Path() const { return dir_; }

private:
    fs::path old_;
    fs::path dir_;
};

// Pixels in which two pictures of the same size differ (-1 when the sizes differ).
inline int Differing(const TSurface& a, const TSurface& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
    int n = 0;
    for (int y = 0; y < a.Height(); ++y) {
        const uint32_t* pa = a.ScanLine(y);
        const uint32_t* pb = b.ScanLine(y);
        for (int x = 0; x < a.Width(); ++x) n += (pa[x] & 0xFFFFFFu) != (pb[x] & 0xFFFFFFu);
    }
    return n;
}

class EaselTest : public ::testing::Test {
protected:
    explicit EaselTest(bool withBitmaps = true) : folder_(withBitmaps) {}

    void SetUp() override {
        form = CreateForm<TfrmEasel>();
        Move(box(), 500, 200);  // the pointer starts over the drawing surface, no button held
    }
    void TearDown() override { form.reset(); }

    TPaintBox* box() { return form->pntOnScreen; }
    TBitmap& drawing() { return *form->bmpDrawing; }
    const TSurface& surface() { return SurfaceOf(box()); }

    // Selects a method by a real click on the left part of its radio item (the options lie
    // over the right part).
    void SelectMethod(int index) {
        const TRect r = form->rdoMethods->ItemRect(index);
        Click(form->rdoMethods, r.Left + 8, (r.Top + r.Bottom) / 2);
        Settle();
        ASSERT_EQ(form->rdoMethods->ItemIndex(), index) << "radio item " << index << " was not selected";
    }
    void ClickAt(int x, int y, Qt::MouseButton b = Qt::LeftButton) {
        Move(box(), x, y);
        Press(box(), x, y, b);
        Release(box(), x, y, b);
    }
    // A left drag: move to the start, press, move in steps, release at the end.
    void DragOn(int x0, int y0, int x1, int y1) {
        Move(box(), x0, y0);
        Press(box(), x0, y0);
        Drag(box(), x0, y0, x1, y1);
        Release(box(), x1, y1);
    }
    // Types into the memo through the keyboard (the memo has the focus).
    void TypeInMemo(const QString& text) {
        form->mmoTextToDisplay->SetFocus();
        Settle();
        QTest::keyClicks(form->mmoTextToDisplay->Widget(), text);
    }

    // A white picture of the drawing's size with the default pen and brush, drawn on by
    // `draw`: what the drawing should hold after a gesture.
    static std::unique_ptr<TBitmap> Reference(const std::function<void(TCanvas&)>& draw) {
        auto b = std::make_unique<TBitmap>();
        b->SetSize(1008, 348);
        draw(b->Canvas());
        return b;
    }
    // The drawing as it is now with feedback drawn on a copy, on a canvas set up as the
    // surface's: what the surface should show in the middle of a gesture.
    std::unique_ptr<TBitmap> WithFeedback(const std::function<void(TCanvas&)>& draw) {
        auto b = std::make_unique<TBitmap>();
        b->Assign(drawing());
        b->Canvas().Pen.Assign(box()->Canvas()->Pen);
        b->Canvas().Brush.Assign(box()->Canvas()->Brush);
        draw(b->Canvas());
        return b;
    }
    // The surface shows exactly the drawing: no feedback left anywhere.
    ::testing::AssertionResult SurfaceShowsTheDrawing() {
        Settle();
        const int n = Differing(surface(), drawing().Surface());
        if (n == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << n << " surface pixels differ from the drawing";
    }

    ScratchFolder folder_;
    FormPtr<TfrmEasel> form;
};

}  // namespace easeltest
