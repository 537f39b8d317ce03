#include "trio/F_Trio.h"
#include "suite/SuiteProgram.h"

int main(int argc, char** argv) {
    Application->Initialize(argc, argv);
    IntroduceSuiteProgram("Trio");
    Application->CreateForm(frmTrio);
    Application->Run();
    return 0;
}
