// The floors: the fastest ways this processor has of filling the drawing row by row with a
// colour a row, and of copying a picture's rows, each measured in the same run as the rows
// that should reach them. A row's goal may be "within so much of a floor": the floor is the
// fastest of its ways here, whatever the processor, so the goal follows the machine that runs
// it instead of one processor's quirks.
#include <cstring>
#include <cwchar>
#include <vector>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include "bench/peers/PeerRows.h"
#include "bench/peers/PeerWork.h"

namespace peers {

namespace {

// The colour of row y: a different one every row, as a gradient along y gives.
uint32_t RowPixel(int y) { return 0xFF000000u | static_cast<uint32_t>(y) * 0x00010203u; }

#if defined(__x86_64__)
__attribute__((target("avx2"))) void FillAvx2(uint32_t* d, size_t n, uint32_t px) {
    const __m256i v = _mm256_set1_epi32(static_cast<int>(px));
    size_t i = 0;
    for (; i + 8 <= n; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), v);
    for (; i < n; ++i) d[i] = px;
}

__attribute__((target("avx2"))) void CopyAvx2(uint32_t* d, const uint32_t* s, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i)));
    for (; i < n; ++i) d[i] = s[i];
}

// 128-bit stores with the source asked for a kilobyte ahead (the canvas's own way for
// picture rows, measured faster here than the ways above).
void CopyPrefetched(uint32_t* d, const uint32_t* s, size_t n) {
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        _mm_prefetch(reinterpret_cast<const char*>(s + i + 256), _MM_HINT_T0);
        for (size_t j = 0; j < 16; j += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + j), _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + j)));
    }
    for (; i < n; ++i) d[i] = s[i];
}

void FillStos(uint32_t* d, size_t n, uint32_t px) { asm volatile("rep stosl" : "+D"(d), "+c"(n) : "a"(px) : "memory"); }

void CopyMovs(uint32_t* d, const uint32_t* s, size_t n) {
    size_t bytes = n * 4;
    asm volatile("rep movsb" : "+D"(d), "+S"(s), "+c"(bytes) : : "memory");
}
#endif

using RowFill = void (*)(uint32_t*, size_t, uint32_t);
using RowCopy = void (*)(uint32_t*, const uint32_t*, size_t);

void AddRowFill(const char* how, RowFill fill) {
    Add("row_fills", how, [fill](benchmark::State& state) {
        std::vector<uint32_t> buf(kPixels);
        for (auto _ : state) {
            for (int y = 0; y < H; ++y) fill(buf.data() + static_cast<size_t>(y) * W, W, RowPixel(y));
            benchmark::ClobberMemory();
        }
    });
}

void AddRowCopy(const char* how, RowCopy copy) {
    Add("row_copies", how, [copy](benchmark::State& state) {
        std::vector<uint32_t> a(NoisePicture()), b(kPixels);
        for (auto _ : state) {
            for (int y = 0; y < H; ++y) {
                const size_t at = static_cast<size_t>(y) * W;
                copy(b.data() + at, a.data() + at, W);
            }
            benchmark::ClobberMemory();
        }
    });
}

}  // namespace

void AddFloors() {
    AddRowFill("loop", [](uint32_t* d, size_t n, uint32_t px) {
        for (size_t i = 0; i < n; ++i) d[i] = px;
    });
    AddRowFill("wmemset", [](uint32_t* d, size_t n, uint32_t px) {
        std::wmemset(reinterpret_cast<wchar_t*>(d), static_cast<wchar_t>(px), n);
    });
    AddRowCopy("memcpy", [](uint32_t* d, const uint32_t* s, size_t n) { std::memcpy(d, s, n * 4); });
#if defined(__x86_64__)
    AddRowFill("stos", FillStos);
    AddRowCopy("movs", CopyMovs);
    AddRowCopy("sse2-prefetch", CopyPrefetched);
    if (__builtin_cpu_supports("avx2")) {
        AddRowFill("avx2", FillAvx2);
        AddRowCopy("avx2", CopyAvx2);
    }
#endif
}

}  // namespace peers
