// The application object: starts the window system, creates the forms, runs the event loop
// and reports every error that leaves an event handler.
#pragma once
#include <exception>
#include <string>
#include "platform/calls/CallOptions.h"
#include "platform/forms/ExitStatus.h"
#include "platform/forms/Form.h"

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // What the program's command line answers with (--help, --version); set it before
    // Initialize.
    void SetProgram(const TProgramFacts& program) { program_ = program; }

    // Starts the window system (once; later calls do nothing). The arguments are the
    // program's own; without them the program file is found from the running process. The
    // command line is read first: --help and --version end the program with their text and
    // status 0, a wrong one with one line on standard error and status 2, before the window
    // system starts. When the window system cannot start (no display), the program ends with
    // one line on standard error and status kExitNoDisplay.
    void Initialize();
    void Initialize(int argc, char** argv);
    bool Initialized() const;

    // Builds a form owned by the application, sets `reference` to it, then runs its
    // OnCreate. The first form created is the main form.
    template <class T>
    void CreateForm(T*& reference) {
        T* form = new T(this);
        reference = form;
        FormCreated(form);
    }
    TForm* MainForm() const { return mainForm_; }

    // Shows the main form and runs the event loop until the main form closes; then destroys
    // the forms, their OnDestroy handlers first. When the display goes away during the loop
    // the process ends with kExitDisplayLost instead.
    void Run();
    void ProcessMessages();
    // Runs the queued events, then every paint still waiting, so that what was drawn has been
    // handed to the window system; on an X display it then waits until the server has handled
    // every request sent so far (one round trip), so the pixels are on the screen.
    void UpdateScreen();
    void Terminate();

    // Runs OnDestroy of `form`, then deletes it.
    void DestroyForm(TForm* form);

    // The program file's name without its folder, cut at its first ".", every letter after the
    // first in lower case ("Easel").
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& t) { title_ = t; }

    // The folder of the program's installed data, where start-up files are looked for when the
    // current folder has none (see LoadStartupBitmap); empty, the default: nowhere else.
    const std::string& DataFolder() const { return dataFolder_; }
    void SetDataFolder(const std::string& folder) { dataFolder_ = folder; }

    // The name of the program's menu entry: its desktop file's name without ".desktop". The
    // desktop ties the program's windows to that entry (and its icon) by it. Set it before the
    // first form is shown. The windows' own icon is the icon theme's icon of that name, else
    // the PNG files of that name in `iconFolder`, laid out as an icon theme's folder is
    // ("48x48/apps/NAME.png"): the installed files, found without any icon theme.
    void SetDesktopFileName(const std::string& name, const std::string& iconFolder = {});

    // The one entry of every event handler: runs `handler` and reports what it throws. When
    // the outermost handler returns, what the handlers drew goes to the screen.
    template <class F>
    void Dispatch(F&& handler) noexcept {
        ++dispatching_;
        try {
            handler();
        } catch (...) {
            HandleException(std::current_exception());
        }
        if (--dispatching_ == 0) HandlersDone();
    }
    // Whether an event handler is running.
    bool InHandler() const { return dispatching_ > 0; }
    // Cancels any mouse capture, ignores a silent abort, and shows any other error in a
    // modal message box with the stop icon, captioned with the title.
    void HandleException(std::exception_ptr error) noexcept;
    void CancelCapture();

private:
    void HandlersDone() noexcept;
    void FormCreated(TForm* form);
    TForm* mainForm_ = nullptr;
    TProgramFacts program_;
    std::string title_;
    std::string dataFolder_;
    int dispatching_ = 0;
};

extern TApplication* const Application;

// The rules of the title and of the error box's text, on their own.
std::string ApplicationTitleFromPath(const std::string& path);
// The message with a full stop appended unless it is empty or its last character sorts at or
// below ".".
std::string ErrorBoxText(const std::string& message);
