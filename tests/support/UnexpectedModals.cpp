// Modal windows in the unit tests fail the test at once instead of waiting for a click no one
// gives until ctest's timeout ends the whole program (a planted fault in a panel made one test
// wait ten minutes on an error box). Linked into every test program of forms:
// - a message box that no test is recording (MessageBoxRecorder, or a hook of its own) fails
//   the test that showed it, with its text, and returns as if OK had been clicked;
// - any other modal window (a file or font dialog a test does not drive) still open after
//   kModalLimit fails the test and is closed. Tests that drive a dialog close it well before:
//   their own guards give up after three to five seconds.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include "platform/dialogs/MessageBox.h"

namespace {
constexpr std::chrono::seconds kModalLimit{20};

class TUnexpectedMessageBoxes : public ::testing::Environment {
public:
    void SetUp() override {
        MessageBoxHook = [](const std::string& caption, const std::string& text, TMessageIcon) {
            ADD_FAILURE() << "a message box no test expected: \"" << caption << "\": \"" << text << "\"";
        };
    }
    void TearDown() override { MessageBoxHook = nullptr; }
};
[[maybe_unused]] const ::testing::Environment* const kMessageBoxes =
    ::testing::AddGlobalTestEnvironment(new TUnexpectedMessageBoxes);

// Started with the application (in the UI thread, parented to it): looks at the active modal
// window twice a second and closes the one that has stayed too long.
void WatchModalWindows() {
    auto* timer = new QTimer(QCoreApplication::instance());
    auto since = std::make_shared<std::chrono::steady_clock::time_point>();
    auto seen = std::make_shared<QPointer<QWidget>>();
    QObject::connect(timer, &QTimer::timeout, timer, [since, seen] {
        QWidget* modal = qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::activeModalWidget()
                                                                                   : nullptr;
        const auto now = std::chrono::steady_clock::now();
        if (modal != seen->data()) {
            *seen = modal;
            *since = now;
            return;
        }
        if (modal == nullptr || now - *since < kModalLimit) return;
        ADD_FAILURE() << "a modal " << modal->metaObject()->className() << " \""
                      << modal->windowTitle().toStdString() << "\" stayed open " << kModalLimit.count()
                      << " s with no test driving it; closed";
        *seen = nullptr;
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else modal->close();
    });
    timer->start(500);
}
Q_COREAPP_STARTUP_FUNCTION(WatchModalWindows)
}  // namespace
