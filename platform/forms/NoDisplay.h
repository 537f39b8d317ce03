// The one line a program prints when its window system cannot start, in place of the window
// system's own messages and abort: what is missing, read from those messages.
#pragma once
#include <string>
#include <utility>
#include <vector>

// `messages`: the window system's messages while it started, as (category, text); `fatal`: the
// one it ended with; `display`, `waylandDisplay`: the environment's DISPLAY and WAYLAND_DISPLAY
// (null when unset). Gives "zub-easel: no display to open a window on: DISPLAY is not set\n".
std::string NoDisplayLine(const std::string& command, const std::vector<std::pair<std::string, std::string>>& messages,
                          const std::string& fatal, const char* display, const char* waylandDisplay);
