#include "platform/forms/Application.h"
#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QPalette>
#include <QWidget>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>
#include "platform/calls/CallSession.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/forms/qt/Bridge.h"
#include "platform/forms/qt/KeyReleases.h"
#include "toolkit/canvas/Exceptions.h"

namespace {
TApplication theApplication;

// Qt keeps references to argc and argv for the life of the application.
int qtArgc = 0;
std::vector<std::string> qtArgStore;
std::vector<char*> qtArgv;
QApplication* qtApp = nullptr;

// Set while Run's event loop (and any loop nested in it) runs. The window system's plugin ends
// the process with exit() from inside the loop when the display connection breaks; by then Qt's
// own static objects are being destroyed around the forms' widgets, so the forms must not be
// destroyed at all: the process ends at once, with the status that says the display was lost.
bool inEventLoop = false;
void EndIfLeftFromTheEventLoop() {
    if (!inEventLoop) return;
    std::fflush(nullptr);
    std::_Exit(kExitDisplayLost);
}

std::string RunningProgramPath() {
    std::error_code ec;
    const auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

// The desktop palette behind the system colours comes from Qt's, so surfaces drawn in them
// match the Qt widgets around them.
void LoadDesktopPalette() {
    const QPalette pal = QApplication::palette();
    auto set = [&](int index, QPalette::ColorGroup group, QPalette::ColorRole role) {
        const QColor c = pal.color(group, role);
        SetSystemColor(index, RGB(c.red(), c.green(), c.blue()));
    };
    set(COLOR_BTNFACE, QPalette::Active, QPalette::Window);
    set(COLOR_WINDOW, QPalette::Active, QPalette::Base);
    set(COLOR_WINDOWTEXT, QPalette::Active, QPalette::WindowText);
    set(COLOR_BTNTEXT, QPalette::Active, QPalette::ButtonText);
    set(COLOR_BTNSHADOW, QPalette::Active, QPalette::Mid);
    set(COLOR_BTNHIGHLIGHT, QPalette::Active, QPalette::Light);
    set(COLOR_HIGHLIGHT, QPalette::Active, QPalette::Highlight);
    set(COLOR_HIGHLIGHTTEXT, QPalette::Active, QPalette::HighlightedText);
    set(COLOR_GRAYTEXT, QPalette::Disabled, QPalette::WindowText);
    set(COLOR_3DDKSHADOW, QPalette::Active, QPalette::Shadow);
    set(COLOR_3DLIGHT, QPalette::Active, QPalette::Midlight);
}
// The icon theme's icon of that name; without one (no theme installed, or none that has it),
// every size of it found among the icon files of `folder`.
QIcon WindowIcon(const std::string& name, const std::string& folder) {
    QIcon icon = QIcon::fromTheme(QString::fromStdString(name));
    if (!icon.isNull() || folder.empty()) return icon;
    std::error_code ec;
    for (const auto& size : std::filesystem::directory_iterator(folder, ec)) {
        const auto file = size.path() / "apps" / (name + ".png");
        if (std::filesystem::is_regular_file(file, ec)) icon.addFile(QString::fromStdString(file.string()));
    }
    return icon;
}
}  // namespace

TApplication* const Application = &theApplication;

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() = default;

void TApplication::Initialize() {
    const std::string self = RunningProgramPath();
    char* argv[] = {const_cast<char*>(self.c_str()), nullptr};
    Initialize(1, argv);
}

void TApplication::Initialize(int argc, char** argv) {
    if (qtApp) return;
    for (int i = 0; i < argc; ++i) qtArgStore.emplace_back(argv[i]);
    RefuseUnknownLongOptions();
    if (qtArgStore.empty()) qtArgStore.push_back(RunningProgramPath());
    for (auto& a : qtArgStore) qtArgv.push_back(a.data());
    qtArgv.push_back(nullptr);
    qtArgc = static_cast<int>(qtArgStore.size());
    qtApp = new QApplication(qtArgc, qtArgv.data());
    // The main form's close ends the loop (see Run), not the last window's.
    QApplication::setQuitOnLastWindowClosed(false);
    title_ = ApplicationTitleFromPath(qtArgStore.front());
    LoadDesktopPalette();
    AskForPhysicalKeyReleases();
    StartCallsFromOptions();
}

void TApplication::RefuseUnknownLongOptions() {
    std::string unknown;
    if (qtArgStore.size() > 1 && AsksForHelp(std::vector<std::string>(qtArgStore.begin() + 1, qtArgStore.end()))) {
        std::fputs(CallOptionsHelp(ApplicationTitleFromPath(qtArgStore.front())).c_str(), stdout);
        std::exit(0);
    }
    if (qtArgStore.size() > 1 &&
        !CheckLongOptions(std::vector<std::string>(qtArgStore.begin() + 1, qtArgStore.end()), unknown)) {
        std::fputs(CallOptionsUsage(ApplicationTitleFromPath(qtArgStore.front()), unknown).c_str(), stderr);
        std::exit(2);
    }
}

// The options Qt left: --calls and --trace start the record of canvas calls; an unknown
// option ends the program with the usage line.
void TApplication::StartCallsFromOptions() {
    const std::vector<std::string> own(qtArgv.begin() + 1, qtArgv.begin() + std::max(qtArgc, 1));
    TCallOptions options;
    std::string unknown;
    if (!ParseCallOptions(own, options, unknown)) {
        std::fputs(CallOptionsUsage(title_, unknown).c_str(), stderr);
        std::exit(2);
    }
    TCallSession::Instance().Start(options);
}

bool TApplication::Initialized() const { return qtApp != nullptr; }

void TApplication::SetDesktopFileName(const std::string& name, const std::string& iconFolder) {
    QGuiApplication::setDesktopFileName(QString::fromStdString(name));
    // The installed menu entry's icon, by the same name, becomes every window's icon, so that
    // window lists show it too where they do not match the window to its entry.
    const QIcon icon = WindowIcon(name, iconFolder);
    if (!icon.isNull()) QApplication::setWindowIcon(icon);
}

void TApplication::FormCreated(TForm* form) {
    if (!mainForm_) mainForm_ = form;
    form->AfterConstruction();
}

void TApplication::Run() {
    if (mainForm_) {
        mainForm_->Show();
        // Registered last, so it runs before every exit handler and static destructor that
        // existed when the loop started.
        static const bool registered = std::atexit(EndIfLeftFromTheEventLoop) == 0;
        (void)registered;
        inEventLoop = true;
        TCallSession::Instance().MainFormShown(mainForm_);
        QApplication::exec();
        inEventLoop = false;
    }
    // The forms go on the way out, their OnDestroy handlers first.
    while (ComponentCount() > 0) {
        TComponent* c = Components(ComponentCount() - 1);
        if (auto* f = dynamic_cast<TForm*>(c)) DestroyForm(f);
        else delete c;
    }
    TCallSession::Instance().Finish();
}

void TApplication::Terminate() { QApplication::quit(); }

void TApplication::DestroyForm(TForm* form) {
    if (!form) return;
    form->BeforeDestruction();
    if (form == mainForm_) mainForm_ = nullptr;
    delete form;
}

void TApplication::CancelCapture() {
    if (TControl* c = TPlatformBridge::capture) {
        TPlatformBridge::capture = nullptr;
        if (c->Widget()) c->Widget()->releaseMouse();
    }
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
}

void TApplication::HandleException(std::exception_ptr error) noexcept {
    try {
        CancelCapture();
        std::string message;
        try {
            std::rethrow_exception(error);
        } catch (const EAbort&) {
            return;
        } catch (const Exception& e) {
            message = e.Message;
        } catch (const std::exception& e) {
            message = e.what();
        } catch (...) {
            message = "Unknown error";
        }
        ShowMessageBox(Title(), ErrorBoxText(message), miStop);
    } catch (...) {
        // Reporting must not fail the event loop; nothing more can be shown.
    }
}

std::string ApplicationTitleFromPath(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    name = name.substr(0, name.find('.'));
    for (size_t i = 1; i < name.size(); ++i)
        name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    return name;
}

std::string ErrorBoxText(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.'))
        return message + ".";
    return message;
}
