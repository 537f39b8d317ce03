// The unit tests' guard against modal windows (support/UnexpectedModals.cpp): a message box no
// test records fails the test that showed it, and a dialog a test drives is left alone while
// it is driven.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <QDialog>
#include <QTimer>
#include "platform/dialogs/MessageBox.h"
#include "tests/support/FormTest.h"

namespace {

TEST(UnexpectedModals, AMessageBoxNoTestRecordsFailsTheTest) {
    formtest::EnsureApplication();
    EXPECT_NONFATAL_FAILURE(ShowMessageBox("Caption", "Something went wrong", miWarning),
                            "a message box no test expected: \"Caption\": \"Something went wrong\"");
}

// The guard looks twice a second; a dialog open for three of its looks is well inside its limit
// and must come back with the answer the test gave it, not closed by the guard.
TEST(UnexpectedModals, ADialogATestDrivesIsLeftOpenUntilTheTestAnswers) {
    formtest::EnsureApplication();
    QDialog dialog;
    dialog.setWindowTitle("Driven");
    QTimer::singleShot(1500, &dialog, &QDialog::accept);
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
}

}  // namespace
