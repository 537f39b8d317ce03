// The two halves of a killed save, as a program of their own for tests/soak/save_kills.sh:
//   save_kill_helper save FILE CONTENT   saves the bytes of the file CONTENT as FILE
//   save_kill_helper recover             what a program's start does with interrupted saves:
//                                        prints each message it would show, one a line
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "platform/files/InterruptedSaves.h"
#include "platform/files/SafeFile.h"
#include "toolkit/canvas/Exceptions.h"

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "save") == 0) {
        std::ifstream in(argv[3], std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        try {
            WriteFileReplacing(argv[2], bytes);
        } catch (const Exception& e) {
            std::fprintf(stderr, "%s\n", e.Message.c_str());
            return 1;
        }
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "recover") == 0) {
        for (const std::string& m : RecoverInterruptedSaves()) std::printf("%s\n", m.c_str());
        return 0;
    }
    std::fprintf(stderr, "usage: save_kill_helper save FILE CONTENT | recover\n");
    return 2;
}
