#include "platform/forms/Application.h"
#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QPalette>
#include <QWidget>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>
#include "platform/calls/CallSession.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/forms/NoDisplay.h"
#include "platform/forms/qt/Bridge.h"
#include "platform/forms/qt/Accessible.h"
#include "platform/forms/qt/CompositorLoss.h"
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
// While the window system starts, what it writes to standard error (its messages and those of
// the libraries under it) is held back in a file in memory: when it cannot start, one line of
// our own says what is missing instead of those lines and Qt's abort; when it starts, they go
// out as they would have.
struct TStart {
    std::string command;
    int standardError = -1;  // the real standard error meanwhile
    QtMessageHandler previous = nullptr;
    std::vector<std::pair<std::string, std::string>> messages;
} start;

void HoldStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        const std::string line = NoDisplayLine(start.command, start.messages, text.toStdString(),
                                               std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
        const int to = start.standardError >= 0 ? start.standardError : STDERR_FILENO;
        if (::write(to, line.data(), line.size()) < 0) {
            // Nowhere to say it; the status says it.
        }
        // At once: the window system is half made, and nothing of the program has started.
        std::_Exit(kExitNoDisplay);
    }
    start.messages.emplace_back(context.category ? context.category : "", text.toStdString());
    if (start.previous) start.previous(type, context, text);
}

// Creates the application object, standard error held back meanwhile (see TStart).
void StartWindowSystem(const std::string& command) {
    start.command = command;
    std::fflush(stderr);
    const int held = memfd_create("held standard error", MFD_CLOEXEC);
    start.standardError = held >= 0 ? fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3) : -1;
    if (start.standardError >= 0) dup2(held, STDERR_FILENO);
    start.previous = qInstallMessageHandler(HoldStartMessage);
    qtApp = new QApplication(qtArgc, qtArgv.data());
    qInstallMessageHandler(start.previous);
    std::fflush(stderr);
    if (start.standardError >= 0) {
        dup2(start.standardError, STDERR_FILENO);
        ::close(start.standardError);
        start.standardError = -1;
        char buffer[4096];
        ssize_t n;
        for (off_t at = 0; (n = pread(held, buffer, sizeof buffer, at)) > 0; at += n)
            if (::write(STDERR_FILENO, buffer, static_cast<size_t>(n)) < 0) break;
    }
    if (held >= 0) ::close(held);
    start.messages.clear();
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
    std::vector<std::string> args(argv, argv + argc);
    if (args.empty()) args.push_back(RunningProgramPath());
    const std::string command = CommandName(args.front());
    if (program_.name.empty()) program_.name = ApplicationTitleFromPath(args.front());
    int status = 0;
    std::string out, err;
    if (CommandLineEnds({args.begin() + 1, args.end()}, command, program_, status, out, err)) {
        std::fputs(out.c_str(), stdout);
        std::fputs(err.c_str(), stderr);
        std::exit(status);
    }
    const TCommandLine line = ReadCommandLine({args.begin() + 1, args.end()});
    // Qt sees the program's file and the window system's options only.
    qtArgStore = {args.front()};
    qtArgStore.insert(qtArgStore.end(), line.windowSystem.begin(), line.windowSystem.end());
    for (auto& a : qtArgStore) qtArgv.push_back(a.data());
    qtArgv.push_back(nullptr);
    qtArgc = static_cast<int>(qtArgStore.size());
    StartWindowSystem(command);
    // The main form's close ends the loop (see Run), not the last window's.
    QApplication::setQuitOnLastWindowClosed(false);
    title_ = ApplicationTitleFromPath(qtArgStore.front());
    LoadDesktopPalette();
    AskForPhysicalKeyReleases();
    InstallAccessibleInterfaces();
    EndWithDisplayLostWhenTheCompositorGoes();
    TCallSession::Instance().Start(line.options, title_);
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
        TCallSession::Instance().MainFormShown(mainForm_->Widget()->window(), mainForm_->DrawingSurfaceWidget());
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
