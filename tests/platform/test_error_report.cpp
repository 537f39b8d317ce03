// The application's error report: title and full-stop rules, what is shown and what is not,
// and that the program goes on.
#include <gtest/gtest.h>
#include <stdexcept>
#include "toolkit/canvas/Exceptions.h"
#include "tests/platform/ProbeForm.h"

using namespace formtest;

TEST(ApplicationTitle, IsTheFileNameCutAtItsFirstDotWithLaterLettersLowered) {
    const struct { const char* path; const char* title; } cases[] = {
        {"/usr/local/bin/Easel", "Easel"},
        {"ELASTIC.EXE", "Elastic"},
        {"/opt/demo.d/TRIO.v2.bin", "Trio"},
        {"tinker", "tinker"},
        {"./build/bin/MixedCASE", "Mixedcase"},
        {"/usr/bin/.hidden", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ApplicationTitleFromPath(c.path), c.title) << c.path;
}

// Only the last byte counts, compared with '.' (0x2E). It has to be compared as unsigned: the
// final 0xA9 of the accented letter would be negative as a signed char and would wrongly sort
// below the dot.
TEST(ErrorBoxText, AppendsAFullStopUnlessEmptyOrEndingAtOrBelowDot) {
    const struct { const char* message; const char* shown; } cases[] = {
        {"Range check error", "Range check error."},
        {"", ""},
        {"Cannot open file Zub_80x40.bmp", "Cannot open file Zub_80x40.bmp."},
        {"Already a sentence.", "Already a sentence."},
        {"Shouted!", "Shouted!"},          // '!' sorts below '.'
        {"Trailing space ", "Trailing space "},
        {"a-", "a-"},                      // '-' sorts below '.'
        {"path/", "path/."},               // '/' sorts just above '.'
        {"JPEG error #42", "JPEG error #42."},
        {"caf\xc3\xa9", "caf\xc3\xa9."},   // a byte above 0x7F sorts above '.'
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorBoxText(c.message), c.shown) << '"' << c.message << '"';
}

class DispatchTest : public ::testing::Test {
protected:
    // The recorder is a member of the fixture, so each test starts with a fresh one and its counts
    // begin at zero.
    void SetUp() override { EnsureApplication(); }
    MessageBoxRecorder boxes;
};

TEST_F(DispatchTest, PlatformErrorIsShownWithStopIconCaptionedWithTheTitle) {
    Application->Dispatch([] { throw ERangeError(); });
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].Caption, Application->Title());
    EXPECT_EQ(boxes.shown[0].Text, "Range check error.");
    EXPECT_EQ(boxes.shown[0].Icon, miStop);
    // This name has no folder, dot or capital for the title rule to change, so the expected title
    // is test_platform itself.
    EXPECT_EQ(Application->Title(), ApplicationTitleFromPath("test_platform"));
}

TEST_F(DispatchTest, SilentAbortShowsNothingAndOtherErrorsShowTheirText) {
    Application->Dispatch([] { throw EAbort(); });
    // Checked before the next throws, so that a box shown for the abort cannot be mistaken for one
    // of theirs.
    EXPECT_TRUE(boxes.shown.empty());
    Application->Dispatch([] { throw std::runtime_error("Out of paper"); });
    // An int has no message to show and is not a std::exception, so just a non-empty text is asked
    // for below.
    Application->Dispatch([] { throw 42; });
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].Text, "Out of paper.");
    EXPECT_FALSE(boxes.shown[1].Text.empty());
}

TEST_F(DispatchTest, RestOfTheHandlerIsSkippedAndTheNextOneRuns) {
    std::vector<std::string> steps;
    Application->Dispatch([&] {
        steps.push_back("first");
        throw EInvalidOp();
        steps.push_back("never");
    });
    Application->Dispatch([&] { steps.push_back("next"); });
    EXPECT_EQ(steps, (std::vector<std::string>{"first", "next"}));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].Text, "Invalid floating point operation.");
}

// A form whose creation handler fails half-way.
class TFailingCreateForm : public TForm {
public:
    explicit TFailingCreateForm(TComponent* owner) : TForm(owner) {
        // Set in the constructor so that the handler is in place when the form is created; the
        // steps it records live in the form and can be read afterwards.
        OnCreate = [this](TObject*) {
            steps.push_back("before");
            throw EFOpenError("Zub_80x40.bmp");
            steps.push_back("after");
        };
    }
    std::vector<std::string> steps;
};

TEST_F(DispatchTest, FailureInOnCreateIsReportedAndTheWindowStillOpens) {
    auto form = CreateForm<TFailingCreateForm>();
    EXPECT_EQ(form->steps, std::vector<std::string>{"before"});
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].Text, "Cannot open file Zub_80x40.bmp.");
    // Qt can call a widget visible before the window system shows it, so the window's exposure is
    // checked as well.
    EXPECT_TRUE(form->Widget()->isVisible());
    EXPECT_TRUE(WindowOf(form.get())->isExposed());
}

TEST_F(DispatchTest, FailureInOnDestroyIsReported) {
    auto form = CreateForm<TProbeForm>(false);
    form->OnDestroy = [](TObject*) { throw EWriteError(); };
    // The handler runs while the form is being destroyed, so its error must already be recorded
    // when reset() returns.
    form.reset();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].Text, "Stream write error.");
}

TEST_F(DispatchTest, FailureInAMouseHandlerCancelsTheCaptureAndInputGoesOn) {
    auto form = CreateForm<TProbeForm>();
    TPaintBox* box = form->box;
    auto record = box->OnMouseMove;
    box->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) { throw EZeroDivide(); };
    Move(box, 10, 10);
    Press(box, 10, 10);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].Text, "Floating point division by zero.");
    // Forgets the events up to the failed press, so that Kinds() below covers the last three
    // actions alone. A capture still held would add the move and the release at (300, 150), which
    // lies outside the box, before the final "move".
    form->events.clear();
    Move(box, 300, 150);   // outside: without the capture the move does not reach the box
    Release(box, 300, 150);
    Move(box, 20, 20);     // the program goes on
    EXPECT_EQ(form->Kinds(), "move");
}
