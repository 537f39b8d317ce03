// The event loop: closing the main form ends Run, and the forms' OnDestroy runs on the way out.
#include <gtest/gtest.h>
#include <QTimer>
#include "toolkit/canvas/Exceptions.h"
#include "tests/support/FormTest.h"

using namespace formtest;

// Runs the real event loop once: a zero-delay timer closes the main form from inside Run, Run
// returns, and the error thrown by OnDestroy has to come out as one message box, with no form left
// in the application.
TEST(ApplicationRun, ClosingTheMainFormEndsRunAndOnDestroyRunsWithItsErrorReported) {
    EnsureApplication();
    ASSERT_EQ(Application->MainForm(), nullptr) << "a form of another test is still alive";
    MessageBoxRecorder boxes;
    std::vector<std::string> steps;
    TForm* main = nullptr;
    Application->CreateForm(main);
    ASSERT_EQ(Application->MainForm(), main);
    main->OnDestroy = [&](TObject*) {
        steps.push_back("destroy");
        throw EWriteError();
    };
    // Queued before Run, the callback can fire only once the loop is turning, so Close acts on a
    // running application.
    QTimer::singleShot(0, [&] {
        steps.push_back(main->Widget()->isVisible() ? "shown" : "hidden");
        main->Close();
    });
    Application->Run();
    EXPECT_EQ(steps, (std::vector<std::string>{"shown", "destroy"}));
    EXPECT_EQ(Application->MainForm(), nullptr);
    EXPECT_EQ(Application->ComponentCount(), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].Text, "Stream write error.");
}
