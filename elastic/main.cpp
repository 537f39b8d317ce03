#include "F_Elastic.h"

int main(int argc, char** argv) {
    Application->Initialize(argc, argv);
    Application->CreateForm(frmElastic);
    Application->Run();
    return 0;
}
