// The modal message box with an OK button. Tests replace it through MessageBoxHook.
#pragma once
#include <functional>
#include <string>

enum TMessageIcon { miStop, miWarning, miInformation, miQuestion };

// Shows `text` captioned `caption` with `icon` and waits for OK; goes through MessageBoxHook
// when one is set.
void ShowMessageBox(const std::string& caption, const std::string& text, TMessageIcon icon);

using TMessageBoxHook = std::function<void(const std::string& caption, const std::string& text, TMessageIcon icon)>;
extern TMessageBoxHook MessageBoxHook;
