// The record of canvas calls of the running program: one recorder, watching while the trace
// or the "Canvas calls" window wants it and detached otherwise, so that without either the
// canvases record nothing.
#pragma once
#include <memory>
#include <string>
#include "platform/calls/CallOptions.h"
#include "toolkit/canvas/CanvasRecorder.h"

class QWidget;
class TCallTrace;
class TCallsProgram;
class TCallsWindow;
struct TMainWindowGuard;

class TCallSession {
public:
    static TCallSession& Instance();

    // --trace starts the trace on standard output now; --calls opens the window when the main
    // window is first shown.
    // `title`: the program's title, which the window, the trace's messages and the exported
    // program carry (given, so that the session needs nothing of the application).
    void Start(const TCallOptions& options, const std::string& title);
    // The main window is on the screen: the window opens beside it, off its drawing surface.
    void MainFormShown(QWidget* window, QWidget* drawingSurface);
    // F12: opens the window beside the main one, or closes it.
    void ToggleWindow();
    bool WindowOpen() const;
    // The window (null until it is first wanted).
    TCallsWindow* WindowIfAny() const { return window_.get(); }

    // Shows what the window has waiting now.
    void FlushWindow();

    // Ends the trace and closes the window (the program's end); with --calls-program writes
    // the program file.
    void Finish();

    // Writes every call recorded since recording last started to `path` as a program
    // (toolkit/canvas/CallProgram.h). Returns false with `error` set when it cannot.
    bool SaveProgram(const std::string& path, std::string& error);
    // "Save as program…": asks where, then saves; a failure is shown in a message box.
    void SaveProgramAs();
    // The calls kept for the program (empty until something was recorded).
    const TCallsProgram& Program() const { return *program_; }

    TCanvasRecorder& Recorder() { return recorder_; }

private:
    TCallSession();
    ~TCallSession();
    // Watches while a sink wants the calls.
    void Update();
    // The window, built on first use.
    TCallsWindow& Window();
    // Shows the window beside the main one, clear of its drawing surface where it can be.
    void ShowWindowBesideMain();
    // The window takes the finished groups and keeps pictures of the canvases they use.
    void AttachWindow();
    void DetachWindow();

    // SIGTERM and SIGINT end the event loop as a closed window does, so that the program
    // file is written (a self-pipe read in the event loop; the handler only writes a byte).
    void EndOnSignals();

    TCanvasRecorder recorder_;
    std::unique_ptr<TCallTrace> trace_;
    std::unique_ptr<TCallsProgram> program_;
    // --calls-program FILE; empty without it.
    std::string programFile_;
    std::string title_;  // the program's, given by Start
    std::unique_ptr<TCallsWindow> window_;
    // The main window the window opens beside; null once that window is gone, so a session
    // that outlives its form (tests make many) never reaches a freed one. Held behind a
    // pointer so that this header, which program code includes, stays free of Qt.
    std::unique_ptr<TMainWindowGuard> mainWindow_;
    bool openAtStart_ = false;
    // --calls: the window records before it is first shown.
    bool recordingForWindow_ = false;
    // The window was asked to show (it may wait for the main window's first exposure) and has
    // not been closed since: it records.
    bool windowWanted_ = false;
};
