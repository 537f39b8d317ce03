/*
 * Hands the whole program run to RunSuiteProgram, whose result becomes the exit code.
 */
#include "trio/F_Trio.h"
#include "suite/SuiteProgram.h"

int main(int argc, char** argv) { return RunSuiteProgram(argc, argv, SuiteProgramFacts("Trio"), frmTrio); }
