/*
 * Matches known phrases in Qt's startup messages and turns each match into a reason, in message
 * order. The fatal text supplies the list of installed plugins, used only when a message reports a
 * missing plugin. If no phrase matches, one general reason quotes the first message, or the fatal
 * text when there are no messages. The reasons are then joined behind the command name.
 */
#include "platform/forms/NoDisplay.h"

namespace {
bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// The text between the first pair of double quotes after `after`, or empty.
std::string QuotedAfter(const std::string& text, const std::string& after) {
    const auto at = text.find(after);
    if (at == std::string::npos) return {};
    // Starts at the last character of `after`, so a marker ending in a quote supplies the opening
    // quote itself: platform plugin "xcb" gives xcb.
    const auto open = text.find('"', at + after.size() - 1);
    const auto close = open == std::string::npos ? open : text.find('"', open + 1);
    return close == std::string::npos ? std::string() : text.substr(open + 1, close - open - 1);
}

std::string OneLine(std::string text) {
    // Breaks become spaces first, so the loop below trims a final line break too; inner ones stay
    // as spaces.
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}
}  // namespace

std::string NoDisplayLine(const std::string& command, const std::vector<std::pair<std::string, std::string>>& messages,
                          const std::string& fatal, const char* display, const char* waylandDisplay) {
    std::vector<std::string> missing;
    const std::string plugins = "Available platform plugins are: ";
    const auto listed = fatal.find(plugins);
    std::string installed = listed == std::string::npos ? std::string() : OneLine(fatal.substr(listed + plugins.size()));
    // The list's closing full stop would otherwise end up inside the parentheses.
    if (!installed.empty() && installed.back() == '.') installed.pop_back();
    for (const auto& [category, text] : messages) {
        if (StartsWith(text, "could not connect to display")) {
            std::string name = OneLine(text.substr(std::string("could not connect to display").size()));
            // With trailing spaces already cut, a message that names no display leaves this empty,
            // while " :0" becomes ":0".
            name.erase(0, name.find_first_not_of(' '));
            missing.push_back(name.empty() ? "DISPLAY is not set" : "no X server answers at display " + name);
        } else if (StartsWith(text, "Failed to create wl_display")) {
            // Null is tested first because a std::string must not be built from it.
            missing.push_back(waylandDisplay && *waylandDisplay
                                  ? "no Wayland compositor answers at WAYLAND_DISPLAY=" + std::string(waylandDisplay)
                                  : "no Wayland compositor answers (WAYLAND_DISPLAY is not set)");
        } else if (text.find("Could not find the Qt platform plugin") != std::string::npos) {
            missing.push_back("the platform plugin \"" + QuotedAfter(text, "platform plugin \"") + "\" is not installed" +
                              (installed.empty() ? "" : " (installed: " + installed + ")"));
        }
    }
    if (missing.empty()) {
        std::string what = "the window system could not start";
        // An empty DISPLAY counts as unset, like null.
        if (!display || !*display) what += " (DISPLAY is not set)";
        const std::string said = messages.empty() ? OneLine(fatal) : OneLine(messages.front().second);
        if (!said.empty()) what += ": " + said;
        missing.push_back(what);
    }
    std::string line = command + ": no display to open a window on: ";
    for (size_t i = 0; i < missing.size(); ++i) line += (i ? "; " : "") + missing[i];
    return line + "\n";
}
