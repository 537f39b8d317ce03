// The user's state folder of the suite: what the programs keep between runs that is not a
// setting, such as the copies an in-place save keeps until it has finished.
#pragma once
#include <string>

// $XDG_STATE_HOME/zub-canvas-demos when XDG_STATE_HOME is an absolute path, else
// ~/.local/state/zub-canvas-demos (the home folder from $HOME, else the password database).
// Empty when no home folder is known. Does not create it.
std::string StateFolder();

// Creates `folder` and the folders above it that are missing (mode 0700 for those it makes);
// true when it exists as a folder afterwards.
bool MakeFolders(const std::string& folder);
