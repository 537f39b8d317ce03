/*
 * Starts the Elastic form through the suite's runner, with the keyboard pointer.
 */
#include "elastic/F_Elastic.h"
#include "suite/SuiteProgram.h"

int main(int argc, char** argv) {
    return RunSuiteProgram(argc, argv, SuiteProgramFacts("Elastic", {}, {}, TSurfaceKeys::KeyboardPointer), frmElastic);
}
