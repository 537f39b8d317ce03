// The form's resize event: the window's first size when it is shown, then every change of its
// size; what the resize handler draws is what the screen shows, while a later invalidation or
// exposure still repaints plain.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "toolkit/canvas/Exceptions.h"
#include "tests/support/FormTest.h"

using namespace formtest;

namespace {

// A header panel aligned to the top and a paint box below it. Resizes and platform paints are
// logged in order; with `mark` set the resize handler draws on the header and on the form
// figures that depend on the new size, so a stale or wiped drawing shows.
class TResizeForm : public TForm {
public:
    explicit TResizeForm(TComponent* owner) : TForm(owner) {
        SetClientSize(400, 300);
        header = new TPanel(this);
        header->SetParent(this);
        header->SetAlign(alTop);
        header->SetHeight(30);
        box = new TPaintBox(this);
        box->SetParent(this);
        box->SetBounds(10, 100, 50, 40);
        box->OnPaint = [this](TObject*) { log.push_back("paint box"); };
        OnPaint = [this](TObject*) { log.push_back("paint form"); };
        OnResize = [this](TObject*) {
            log.push_back("resize " + std::to_string(ClientWidth()) + "x" + std::to_string(ClientHeight()));
            headerWidthSeen = header->Width();
            if (mark) Mark();
        };
    }
    // Header: red left half, blue right half. Form: a green 20 x 20 square in the bottom-right
    // corner.
    void Mark() {
        TCanvas* h = header->Canvas();
        const int w = header->Width();
        h->Brush.SetColor(clRed);
        h->FillRect(Rect(0, 0, w / 2, header->Height()));
        h->Brush.SetColor(clBlue);
        h->FillRect(Rect(w / 2, 0, w, header->Height()));
        TCanvas* f = Canvas();
        f->Brush.SetColor(clLime);
        f->FillRect(Rect(ClientWidth() - 20, ClientHeight() - 20, ClientWidth(), ClientHeight()));
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& e : log) n += e.rfind(what, 0) == 0;
        return n;
    }
    TPanel* header;
    TPaintBox* box;
    std::vector<std::string> log;
    int headerWidthSeen = -1;
    bool mark = false;
};

std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& e : v) s += (s.empty() ? "" : ", ") + e;
    return s;
}

}  // namespace

TEST(FormResize, FirstSizeArrivesOnceWhenShownAfterAlignmentAndBeforeTheFirstPaint) {
    auto form = CreateForm<TResizeForm>(false);
    EXPECT_TRUE(form->log.empty()) << Join(form->log);
    form->Show();
    // Already during Show, before any event processing.
    ASSERT_EQ(form->log.size(), 1u) << Join(form->log);
    EXPECT_EQ(form->log[0], "resize 400x300");
    EXPECT_EQ(form->headerWidthSeen, 400);
    Settle();
    (void)QTest::qWaitForWindowExposed(form->Widget());
    Settle();
    EXPECT_EQ(form->Count("resize"), 1) << Join(form->log);
    EXPECT_GE(form->Count("paint form"), 1) << Join(form->log);
    EXPECT_GE(form->Count("paint box"), 1) << Join(form->log);
    // Hidden and shown again at the same size: shown, not resized.
    form->Widget()->hide();
    Settle();
    form->Show();
    Settle();
    EXPECT_EQ(form->Count("resize"), 1) << Join(form->log);
}

namespace {
struct SizeCase {
    const char* name;
    int width, height;
    bool byProgram;  // SetClientSize, not the window system
};
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height << (c.byProgram ? " by the program" : " by the window system");
}
class FormResizeDrawing : public ::testing::TestWithParam<SizeCase> {};
}  // namespace

TEST_P(FormResizeDrawing, WhatTheHandlerDrawsIsWhatTheScreenShows) {
    const SizeCase& c = GetParam();
    auto form = CreateForm<TResizeForm>();
    form->mark = true;
    // Feedback on the paint box before the change: the change repaints the whole window.
    form->box->Canvas()->Brush.SetColor(clYellow);
    form->box->Canvas()->FillRect(Rect(0, 0, 5, 5));
    form->log.clear();

    if (c.byProgram) form->SetClientSize(c.width, c.height);
    else form->Widget()->resize(c.width, c.height);
    Settle();

    ASSERT_EQ(form->ClientWidth(), c.width);
    ASSERT_EQ(form->header->Width(), c.width);
    // One resize, after the paints the change made due.
    ASSERT_EQ(form->Count("resize"), 1) << Join(form->log);
    EXPECT_EQ(form->log.back(), "resize " + std::to_string(c.width) + "x" + std::to_string(c.height))
        << Join(form->log);
    EXPECT_GE(form->Count("paint form"), 1) << Join(form->log);
    EXPECT_EQ(form->Count("paint box"), 1) << Join(form->log);

    // The header's screen is its surface, and that holds the bar at the new width.
    const QImage header = ScreenOf(form->header);
    EXPECT_EQ(header, ImageOf(form->header));
    const int half = c.width / 2;
    EXPECT_EQ(ScreenPixel(header, 0, 15), clRed);
    EXPECT_EQ(ScreenPixel(header, half - 1, 29), clRed);
    EXPECT_EQ(ScreenPixel(header, half, 0), clBlue);
    EXPECT_EQ(ScreenPixel(header, c.width - 1, 29), clBlue);
    // The form's corner square at the new corner, on the screen.
    const QImage window = ScreenOf(form.get());
    EXPECT_EQ(ScreenPixel(window, c.width - 20, c.height - 20), clLime);
    EXPECT_EQ(ScreenPixel(window, c.width - 1, c.height - 1), clLime);
    EXPECT_EQ(ScreenPixel(window, c.width - 21, c.height - 1), ColorToRGB(form->Color()));
    // The feedback went with the repaint.
    EXPECT_EQ(ScreenPixel(ScreenOf(form->box), 0, 0), ColorToRGB(form->Color()));
    // Nothing more arrives once the window has settled.
    const size_t events = form->log.size();
    Settle();
    EXPECT_EQ(form->log.size(), events) << Join(form->log);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FormResizeDrawing,
                         ::testing::Values(SizeCase{"Wider", 600, 300, false}, SizeCase{"Narrower", 250, 300, false},
                                           SizeCase{"Taller", 400, 420, false}, SizeCase{"WiderAndLower", 520, 200, false},
                                           SizeCase{"WiderByProgram", 640, 300, true},
                                           SizeCase{"NarrowerAndTallerByProgram", 300, 360, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(FormResize, AfterTheResizeAnInvalidateOrAnExposureStillRepaintsPlain) {
    auto form = CreateForm<TResizeForm>();
    form->mark = true;
    form->Widget()->resize(600, 320);
    Settle();
    ASSERT_EQ(ScreenPixel(ScreenOf(form->header), 500, 10), clBlue);
    const TColor plain = ColorToRGB(form->header->Color());

    // Invalidate: the header paints itself plain again.
    form->header->Invalidate();
    EXPECT_EQ(ScreenPixel(ScreenOf(form->header), 500, 10), plain);
    EXPECT_EQ(ScreenPixel(ScreenOf(form.get()), 599, 319), clLime);

    // Drawn again, then the window is unmapped and mapped (same size): everything is painted
    // anew, with no resize.
    form->Mark();
    ASSERT_EQ(ScreenPixel(ScreenOf(form->header), 10, 10), clRed);
    const int resizes = form->Count("resize");
    form->Widget()->hide();
    Settle();
    ShowForm(form.get());
    EXPECT_EQ(form->Count("resize"), resizes) << Join(form->log);
    EXPECT_EQ(ScreenPixel(ScreenOf(form->header), 10, 10), plain);
    EXPECT_EQ(ScreenPixel(ScreenOf(form.get()), 599, 319), ColorToRGB(form->Color()));
}

TEST(FormResize, WithoutAHandlerTheResizeStillRepaintsTheWholeWindow) {
    auto form = CreateForm<TResizeForm>();
    form->OnResize = nullptr;
    form->Mark();
    form->box->Canvas()->Brush.SetColor(clYellow);
    form->box->Canvas()->FillRect(Rect(0, 0, 5, 5));
    ASSERT_EQ(ScreenPixel(ScreenOf(form->box), 0, 0), clYellow);
    form->Widget()->resize(500, 300);
    Settle();
    const TColor plain = ColorToRGB(form->Color());
    EXPECT_EQ(ScreenPixel(ScreenOf(form->header), 10, 10), ColorToRGB(form->header->Color()));
    EXPECT_EQ(ScreenPixel(ScreenOf(form->box), 0, 0), plain);
    EXPECT_EQ(ScreenPixel(ScreenOf(form.get()), 399, 299), plain);
}

TEST(FormResize, AFailingPaintDuringTheResizeIsReportedAndTheHandlerStillRuns) {
    MessageBoxRecorder boxes;
    auto form = CreateForm<TResizeForm>();
    form->mark = true;
    form->box->OnPaint = [](TObject*) { throw Exception("Paint failed"); };
    form->Widget()->resize(480, 300);
    Settle();
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown[0].Text, "Paint failed.");
    EXPECT_EQ(form->Count("resize"), 2) << Join(form->log);
    EXPECT_EQ(ScreenPixel(ScreenOf(form->header), 479, 10), clBlue);
}
