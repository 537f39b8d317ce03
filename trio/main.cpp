#include "F_Trio.h"

int main(int argc, char** argv) {
    Application->Initialize(argc, argv);
    Application->CreateForm(frmTrio);
    Application->Run();
    return 0;
}
