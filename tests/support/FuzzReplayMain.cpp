// Replays inputs through a fuzz target's entry point, the way the fuzzer calls it, so that
// every input the fuzzer kept (and every crash it once found) is tried again on each test run.
//   replay_<target> FOLDER_OR_FILE...
// A crash or a sanitizer report ends the process, naming the input last printed. No input at
// all is a failure too: an empty or missing corpus replays nothing and must not pass as if it
// had.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const fs::path where(argv[i]);
        std::error_code error;
        if (fs::is_directory(where, error)) {
            for (const fs::directory_entry& e : fs::directory_iterator(where))
                if (e.is_regular_file()) inputs.push_back(e.path());
        } else if (fs::is_regular_file(where, error)) {
            inputs.push_back(where);
        } else {
            std::fprintf(stderr, "no corpus at %s\n", argv[i]);
            return 1;
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "no inputs to replay\n");
        return 1;
    }
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path& p : inputs) {
        std::ifstream in(p, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!in.eof() && in.fail()) {
            std::fprintf(stderr, "cannot read %s\n", p.c_str());
            return 1;
        }
        std::printf("%s (%zu bytes)\n", p.filename().c_str(), bytes.size());
        std::fflush(stdout);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("replayed %zu inputs\n", inputs.size());
    return 0;
}
