#include "F_Tinker.h"

int main(int argc, char** argv) {
    Application->Initialize(argc, argv);
    Application->CreateForm(frmTinker);
    Application->Run();
    return 0;
}
