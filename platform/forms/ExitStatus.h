// The exit statuses of the programs (the codes of <sysexits.h> where one fits). The code that
// ends a program uses these; --help and the manual pages list ExitStatuses().
#pragma once
#include <vector>

constexpr int kExitDone = 0;
// A wrong command line: an unknown option, a missing value, an argument no option takes.
constexpr int kExitUsage = 2;
// The window system could not start: no display to connect to, or its plugin is missing.
constexpr int kExitNoDisplay = 69;
// The display went away while the program ran (the X server ended or the connection to it
// broke): the program ends at once, without destroying its forms.
constexpr int kExitDisplayLost = 74;

struct TExitStatus {
    int status;
    const char* meaning;  // in lower case, without a full stop
};

inline const std::vector<TExitStatus>& ExitStatuses() {
    static const std::vector<TExitStatus> statuses = {
        {kExitDone, "the window was closed, or --help or --version answered"},
        {kExitUsage, "a wrong command line: an unknown option, or an argument the program does not take"},
        {kExitNoDisplay, "no display: the window system could not start (no X server or Wayland compositor to connect to, or its platform plugin missing)"},
        {kExitDisplayLost, "the display went away while the program ran"},
    };
    return statuses;
}
