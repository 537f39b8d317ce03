/*
 * Hands Tinker's facts and frmTinker to RunSuiteProgram and returns its result.
 */
#include "tinker/F_Tinker.h"
#include "suite/SuiteProgram.h"

int main(int argc, char** argv) { return RunSuiteProgram(argc, argv, SuiteProgramFacts("Tinker"), frmTinker); }
