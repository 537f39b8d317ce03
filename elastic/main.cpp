#include "elastic/F_Elastic.h"
#include "suite/SuiteProgram.h"

int main(int argc, char** argv) {
    Application->Initialize(argc, argv);
    IntroduceSuiteProgram("Elastic");
    Application->CreateForm(frmElastic);
    Application->Run();
    return 0;
}
