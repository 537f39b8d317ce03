// Folders found from the running program's own file rather than from the current folder, so
// that a program finds its data wherever it is installed and from the build tree alike.
#pragma once
#include <string>

// The folder `relative` leads to from the folder holding the running program's file, cleaned
// of "." and ".." and ending in "/" ("/opt/x/bin" and "../share/y" give "/opt/x/share/y/").
// Needs the started application (TApplication::Initialize).
std::string FolderFromProgram(const std::string& relative);
