#include "platform/calls/CallSession.h"
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include "platform/calls/CallTrace.h"
#include "platform/calls/CallsProgram.h"
#include "platform/calls/CallsWindow.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/dialogs/SaveDialog.h"

// The main window and its drawing surface, as guarded pointers: null once destroyed.
struct TMainWindowGuard {
    QPointer<QWidget> window;
    QPointer<QWidget> surface;
};

namespace {
// F12, pressed in any window of the program, opens or closes the window. The key goes no
// further: no program has a use for it.
class TF12Filter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return QObject::eventFilter(watched, e);
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() != Qt::Key_F12) return false;
        // Taken at its first receiver, so it acts once and reaches no control.
        if (e->type() == QEvent::KeyPress && !key->isAutoRepeat()) TCallSession::Instance().ToggleWindow();
        return true;
    }
};
}  // namespace

namespace {
int signalPipe[2] = {-1, -1};

void WakeOnSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}
}  // namespace

TCallSession::TCallSession() : program_(std::make_unique<TCallsProgram>()) { recorder_.AddSink(program_.get()); }
TCallSession::~TCallSession() = default;

void TCallSession::EndOnSignals() {
    if (signalPipe[0] >= 0 || !QCoreApplication::instance()) return;
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::perror("--calls-program: the program file cannot be written on SIGTERM");
        return;
    }
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char bytes[16];
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        // As when the main window closes: the loop ends, the forms go, Finish writes the file.
        QCoreApplication::exit(0);
    });
    struct sigaction sa {};
    sa.sa_handler = WakeOnSignal;
    sigemptyset(&sa.sa_mask);
    // A second signal while the file is written ends the program at once.
    sa.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

bool TCallSession::SaveProgram(const std::string& path, std::string& error) {
    FlushWindow();
    return program_->Save(path, title_, error);
}

void TCallSession::SaveProgramAs() {
    TSaveDialog dialog;
    dialog.SetTitle("Save as program");
    dialog.SetFilter("C++ source|*.cpp");
    dialog.SetDefaultExt("cpp");
    dialog.SetFileName("calls_program.cpp");
    if (!dialog.Execute()) return;
    std::string error;
    if (!SaveProgram(dialog.FileName(), error)) ShowMessageBox("Save as program", error, miStop);
}

TCallSession& TCallSession::Instance() {
    // Never destroyed: it may be needed while static objects go at the program's end.
    static auto* session = new TCallSession;
    static bool filtering = false;
    if (!filtering && QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(new TF12Filter);
        filtering = true;
    }
    return *session;
}

void TCallSession::Start(const TCallOptions& options, const std::string& title) {
    title_ = title;
    if (!options.programFile.empty() && programFile_.empty()) {
        programFile_ = options.programFile;
        EndOnSignals();
    }
    std::string why;
    if (options.trace && !trace_ && !TCallTrace::CanWriteTo(STDOUT_FILENO, why)) {
        const std::string warning = title_ + ": " + why + ": the trace is off\n";
        (void)!::write(STDERR_FILENO, warning.data(), warning.size());
    } else if (options.trace && !trace_) {
        trace_ = std::make_unique<TCallTrace>(STDOUT_FILENO, title_);
        trace_->OnEnded = [this] { Update(); };
        recorder_.AddSink(trace_.get());
    }
    // The window records from now on, so it shows the main form's creation too; it appears
    // beside the main window when that is first shown.
    if (options.window && !window_) {
        Window();
        AttachWindow();
        openAtStart_ = true;
        recordingForWindow_ = true;
    }
    Update();
}

void TCallSession::AttachWindow() {
    recorder_.AddSink(window_.get());
    recorder_.SetWatcher(&window_->Pictures());
}

void TCallSession::DetachWindow() {
    recorder_.RemoveSink(window_.get());
    recorder_.SetWatcher(nullptr);
}

TCallsWindow& TCallSession::Window() {
    if (!window_) {
        window_ = std::make_unique<TCallsWindow>(QString::fromStdString(title_));
        window_->OnSaveProgram = [this] { SaveProgramAs(); };
        window_->OnClosed = [this] {
            windowWanted_ = false;
            DetachWindow();
            Update();
        };
    }
    return *window_;
}

void TCallSession::FlushWindow() {
    if (window_) window_->Flush();
}

void TCallSession::MainFormShown(QWidget* window, QWidget* drawingSurface) {
    mainWindow_ = std::make_unique<TMainWindowGuard>(TMainWindowGuard{window, drawingSurface});
    if (openAtStart_) {
        openAtStart_ = false;
        recordingForWindow_ = false;
        ShowWindowBesideMain();
        Update();
    }
}

void TCallSession::ShowWindowBesideMain() {
    // The window may show only once the main one is on the screen; it records from now.
    windowWanted_ = true;
    if (mainWindow_) window_->ShowBeside(mainWindow_->window.data(), mainWindow_->surface.data());
    else window_->ShowBeside(nullptr);
}

bool TCallSession::WindowOpen() const { return window_ && window_->isVisible(); }

void TCallSession::ToggleWindow() {
    if (WindowOpen()) {
        window_->Flush();
        window_->hide();
        windowWanted_ = false;
        DetachWindow();
        Update();
        return;
    }
    Window();
    DetachWindow();
    AttachWindow();
    ShowWindowBesideMain();
    Update();
}

void TCallSession::Finish() {
    if (!programFile_.empty()) {
        std::string error;
        if (!SaveProgram(programFile_, error)) std::fprintf(stderr, "%s: %s\n", title_.c_str(), error.c_str());
        programFile_.clear();
    }
    openAtStart_ = recordingForWindow_ = windowWanted_ = false;
    if (window_) {
        DetachWindow();
        window_.reset();
    }
    if (trace_) {
        recorder_.RemoveSink(trace_.get());
        trace_.reset();
    }
    Update();
}

void TCallSession::Update() {
    const bool wanted = (trace_ && trace_->Writing()) || WindowOpen() || windowWanted_ || recordingForWindow_ || !programFile_.empty();
    if (wanted && TCanvasRecorder::Active() != &recorder_) recorder_.Start(true);
    else if (!wanted && TCanvasRecorder::Active() == &recorder_) recorder_.Stop();
}
