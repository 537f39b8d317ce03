#include "easel/EaselKeys.h"
#include "easel/F_Easel.h"
#include "platform/files/InterruptedSaves.h"
#include "suite/SuiteProgram.h"

// Easel is the program that saves: at its start it tells of saves in place that did not finish.
int main(int argc, char** argv) {
    return RunSuiteProgram(argc, argv, SuiteProgramFacts("Easel", EaselKeys(), EaselKeysNote(), TSurfaceKeys::KeyboardPointer), frmEasel,
                           ReportInterruptedSaves);
}
