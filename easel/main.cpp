#include "easel/F_Easel.h"
#include "suite/SuiteProgram.h"

int main(int argc, char** argv) {
    Application->Initialize(argc, argv);
    IntroduceSuiteProgram("Easel");
    Application->CreateForm(frmEasel);
    Application->Run();
    return 0;
}
