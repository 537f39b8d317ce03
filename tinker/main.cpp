#include "tinker/F_Tinker.h"
#include "suite/SuiteProgram.h"

int main(int argc, char** argv) {
    Application->Initialize(argc, argv);
    IntroduceSuiteProgram("Tinker");
    Application->CreateForm(frmTinker);
    Application->Run();
    return 0;
}
