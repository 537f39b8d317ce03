/*
 * Program entry that passes the command line, the name "Easel" and frmEasel to RunSuiteProgram and
 * returns its result as the exit code.
 */
#include "easel/F_Easel.h"
#include "suite/SuiteProgram.h"

int main(int argc, char** argv) { return RunSuiteProgram(argc, argv, "Easel", frmEasel); }
