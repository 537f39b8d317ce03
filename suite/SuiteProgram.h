// What each program of the suite tells the platform about itself at start-up, after the
// application is initialised and before its form is created: the name it goes by in error
// boxes (the program's own, whatever its installed command is called), the menu entry that
// the desktop ties its windows to, and the folder of the suite's installed data, found from
// the program's own file (SUITE_DATA_FROM_PROGRAM, set by the install layout) so that it is
// found under any prefix and from the build tree.
#pragma once
#include <string>
#include "platform/files/ProgramFolder.h"
#include "platform/forms/Forms.h"

#ifndef SUITE_DATA_FROM_PROGRAM
#error "SUITE_DATA_FROM_PROGRAM: the path from the programs' folder to the suite's data folder"
#endif

inline void IntroduceSuiteProgram(const std::string& name, const std::string& desktopFileName) {
    Application->SetTitle(name);
    Application->SetDesktopFileName(desktopFileName);
    Application->SetDataFolder(FolderFromProgram(SUITE_DATA_FROM_PROGRAM));
}
