/*
 * Sorts command-line arguments into the program's own options, the window system's and unknown
 * ones, and builds the help and error texts. Each check stops at the first option it does not
 * accept and hands it back for the usage text. Both checks reject --help, so a caller has to try
 * AsksForHelp before them.
 */
#include "platform/calls/CallOptions.h"

// Options met before an unknown one stay set in `options` when this returns false. An empty
// argument is passed over, while a lone "-" counts as an unknown option.
bool ParseCallOptions(const std::vector<std::string>& args, TCallOptions& options, std::string& unknown) {
    for (const std::string& a : args) {
        if (a == "--calls") {
            options.window = true;
        } else if (a == "--trace") {
            options.trace = true;
        } else if (!a.empty() && a[0] == '-') {
            unknown = a;
            return false;
        }
    }
    return true;
}

bool CheckLongOptions(const std::vector<std::string>& args, std::string& unknown) {
    // The window system's own options, which it also takes with two dashes.
    static const char* const windowSystem[] = {
        "platform", "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry", "geometry",
        "qwindowtitle", "title", "qwindowicon", "icon", "reverse", "session", "display", "name",
        "style", "stylesheet", "widgetcount", "qmljsdebugger", "nograb", "dograb", "sync", "visual"};
    for (const std::string& a : args) {
        if (a.rfind("--", 0) != 0 || a == "--calls" || a == "--trace") continue;
        // Cuts off the dashes and any value: --style=fusion has its '=' at 7, so 5 characters from
        // 2 give "style". A bare "--" gives an empty name, which is unknown.
        const std::string name = a.substr(2, a.find('=') == std::string::npos ? std::string::npos : a.find('=') - 2);
        bool known = false;
        for (const char* w : windowSystem) known = known || name == w;
        if (!known) {
            unknown = a;
            return false;
        }
    }
    return true;
}

bool AsksForHelp(const std::vector<std::string>& args) {
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") return true;
    return false;
}

std::string CallOptionsHelp(const std::string& program) {
    return "usage: " + program + " [--calls] [--trace]\n"
           "  --calls   open the \"Canvas calls\" window at start (F12 opens and closes it)\n"
           "  --trace   write each canvas call to standard output as it happens\n";
}

std::string CallOptionsUsage(const std::string& program, const std::string& unknown) {
    return program + ": unknown option " + unknown + "\nusage: " + program + " [--calls] [--trace]\n";
}
