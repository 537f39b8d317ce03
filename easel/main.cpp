#include "F_Easel.h"

int main(int argc, char** argv) {
    Application->Initialize(argc, argv);
    Application->CreateForm(frmEasel);
    Application->Run();
    return 0;
}
