// "Save as program…" of the calls window: what the window recorded since it opened (the
// canvases as they were then, and the calls after) written as a program, through the save
// dialog; a file that cannot be written is said in a message box.
#include <gtest/gtest.h>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include "platform/calls/CallSession.h"
#include "platform/calls/CallsWindow.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/dialogs/SaveDialog.h"
#include "tests/support/FormTest.h"

using namespace formtest;

namespace {
namespace fs = std::filesystem;

// A form whose box draws only when pressed, so a simulated press gives one known set of calls to
// look for in the saved program.
class BoxForm : public TForm {
public:
    explicit BoxForm(TComponent* owner) : TForm(owner) {
        SetName("frmProbe");
        SetClientSize(300, 200);
        box = new TPaintBox(this);
        box->SetName("pntBox");
        box->SetParent(this);
        box->SetBounds(10, 10, 200, 150);
        // The rectangle follows the press point: a press at (20, 30) draws Rectangle(20, 30, 50,
        // 50), the very text the test later searches for.
        box->OnMouseDown = {"pntBoxMouseDown", [this](TObject*, TMouseButton, TShiftState, int x, int y) {
                                box->Canvas()->Brush.SetColor(clTeal);
                                box->Canvas()->Rectangle(x, y, x + 30, y + 20);
                            }};
    }
    TPaintBox* box;
};

// A file that cannot be opened reads as an empty string, so a save that wrote nothing shows up as
// a failed search in the caller.
std::string Contents(const fs::path& p) {
    std::ifstream in(p);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(CallsSaveProgram, TheWindowsButtonWritesItsCallsAsAProgramOrSaysWhyNot) {
    EnsureApplication();
    // The process id in the name keeps test processes running at the same time out of each other's
    // files.
    const fs::path dir = fs::temp_directory_path() / ("calls-save-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto form = CreateForm<BoxForm>();
    form->box->Canvas()->Pen.SetWidth(3);  // before the window opens: part of the stated canvas
    TCallSession& session = TCallSession::Instance();
    session.ToggleWindow();
    ASSERT_TRUE(session.WindowOpen());
    Press(form->box, 20, 30);
    Release(form->box, 20, 30);
    Settle();

    auto* button = session.WindowIfAny()->findChild<QPushButton*>(QStringLiteral("saveProgram"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Save as program\u2026"));
    std::string title;
    // Answers in place of the user: true accepts the name. The name is given without an extension,
    // yet the program is expected in session.cpp.
    SetSaveDialogHook([&](TSaveDialog& d) {
        title = d.Title();
        d.SetFileName((dir / "session").string());
        return true;
    });
    button->click();
    EXPECT_EQ(title, "Save as program");
    const std::string text = Contents(dir / "session.cpp");
    EXPECT_NE(text.find("pntBox->Canvas().Pen.SetWidth(3);"), std::string::npos) << text;
    EXPECT_NE(text.find("pntBox->Canvas().Rectangle(20, 30, 50, 50);"), std::string::npos) << text;
    EXPECT_NE(text.find("int main()"), std::string::npos);
    // After a successful save no partial file may be left beside the finished one.
    EXPECT_FALSE(fs::exists(dir / "session.cpp.part"));

    std::string said;
    const TMessageBoxHook before = MessageBoxHook;
    MessageBoxHook = [&](const std::string&, const std::string& message, TMessageIcon) { said = message; };
    SetSaveDialogHook([&](TSaveDialog& d) {
        d.SetFileName((dir / "no such folder" / "x.cpp").string());
        return true;
    });
    button->click();
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the reason after the colon open.
    EXPECT_EQ(said.rfind("Cannot create file " + (dir / "no such folder" / "x.cpp").string() + ": ", 0), 0u) << said;

    // Cancelled: nothing written, nothing said.
    said.clear();
    SetSaveDialogHook([](TSaveDialog&) { return false; });
    button->click();
    EXPECT_EQ(said, "");

    // The message hook refers to this test's local string, so it must not outlive the test; the
    // dialog hook is cleared as well.
    SetSaveDialogHook(nullptr);
    MessageBoxHook = before;
    session.ToggleWindow();
    session.Finish();
    fs::remove_all(dir);
}

}  // namespace
