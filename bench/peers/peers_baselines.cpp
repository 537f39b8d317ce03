// memset and memcpy of the drawing's bytes: what every ratio of the table is taken against.
#include <cstring>
#include <vector>
#include "bench/peers/PeerRows.h"
#include "bench/peers/PeerWork.h"

namespace peers {

void AddBaselines() {
    Add("base", "memset", [](benchmark::State& state) {
        std::vector<uint32_t> buf(kPixels);
        for (auto _ : state) {
            std::memset(buf.data(), 0x5A, kBytes);
            benchmark::ClobberMemory();
        }
    });
    Add("base", "memcpy", [](benchmark::State& state) {
        std::vector<uint32_t> a(NoisePicture()), b(kPixels);
        for (auto _ : state) {
            std::memcpy(b.data(), a.data(), kBytes);
            benchmark::ClobberMemory();
        }
    });
}

}  // namespace peers
