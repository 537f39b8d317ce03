// What each program of the suite tells the platform about itself at start-up, after the
// application is initialised and before its form is created: the name it goes by in error
// boxes (the program's own, whatever its installed command is called), the menu entry that
// the desktop ties its windows to (SUITE_DESKTOP_FILE_NAME, set with the entry by the install
// rules) with the folder of the installed icon files (SUITE_ICONS_FROM_PROGRAM), and the folder
// of the suite's installed data (SUITE_DATA_FROM_PROGRAM), both found from the program's own
// file by the install layout, so that they are found under any prefix and from the build tree.
// Only a program's main.cpp includes this.
#pragma once
#include <string>
#include <vector>
#include "platform/calls/CallOptions.h"
#include "platform/files/ProgramFolder.h"
#include "platform/files/StandardDescriptors.h"
#include "platform/forms/Forms.h"

#ifndef SUITE_DATA_FROM_PROGRAM
#error "SUITE_DATA_FROM_PROGRAM: the path from the programs' folder to the suite's data folder"
#endif
#ifndef SUITE_ICONS_FROM_PROGRAM
#error "SUITE_ICONS_FROM_PROGRAM: the path from the programs' folder to the installed icon files"
#endif
#if !defined(SUITE_VERSION) || !defined(SUITE_PACKAGE_NAME)
#error "SUITE_VERSION, SUITE_PACKAGE_NAME: the suite's version and package, for --version"
#endif
#ifndef SUITE_DESKTOP_FILE_NAME
#error "SUITE_DESKTOP_FILE_NAME: the program's menu entry, without .desktop"
#endif

inline void IntroduceSuiteProgram(const std::string& name) {
    Application->SetTitle(name);
    Application->SetDesktopFileName(SUITE_DESKTOP_FILE_NAME, FolderFromProgram(SUITE_ICONS_FROM_PROGRAM));
    Application->SetDataFolder(FolderFromProgram(SUITE_DATA_FROM_PROGRAM));
}

// A program's whole run: closed standard descriptors opened on /dev/null before anything else
// opens one, the command line answered (--help, --version and a wrong one end it here), the
// application initialised, the program introduced, `atStart` run (when given) before its form
// is created, the form created and shown, and the events handled until the form closes.
template <class Form>
int RunSuiteProgram(int argc, char** argv, const TProgramFacts& program, Form*& form, void (*atStart)() = nullptr) {
    GuardStandardDescriptors();
    Application->SetProgram(program);
    Application->Initialize(argc, argv);
    IntroduceSuiteProgram(program.name);
    if (atStart != nullptr) atStart();
    Application->CreateForm(form);
    Application->Run();
    return 0;
}

// What the command line says about a program of the suite: its name, the suite's package and
// version (SUITE_PACKAGE_NAME and SUITE_VERSION, from the install rules), its keys, and whether
// its drawing surface takes the keyboard pointer (as its form sets it).
enum class TSurfaceKeys { None, KeyboardPointer };
inline TProgramFacts SuiteProgramFacts(const std::string& name, const std::vector<TProgramKey>& keys = {},
                                       const std::string& keysNote = {}, TSurfaceKeys surface = TSurfaceKeys::None) {
    return {name, SUITE_PACKAGE_NAME, SUITE_VERSION, keys, keysNote, surface == TSurfaceKeys::KeyboardPointer};
}
