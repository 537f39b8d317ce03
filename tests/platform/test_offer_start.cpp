// The first bytes of an image offer, judged while the rest is still arriving: a start that is no
// image of its type, or a header past the limit, ends the transfer; a plausible one bounds how
// long the rest may be by the size it claims.
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>
#include "platform/clipboard/OfferStart.h"

namespace {

// 257 MiB, or 269484032 bytes. It is passed as the last argument of each CheckOfferStart call
// here, and is also the answer expected wherever the claimed size gives no smaller bound.
constexpr size_t kLimit = size_t{257} << 20;

// Writes v as four bytes from `at`, most significant first when big is true: 40000 (0x9C40)
// becomes 00 00 9C 40 for a PNG and 40 9C 00 00 for a BMP. Nothing checks the range, so at + 4
// must not pass the end of b.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v, bool big) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (big ? 24 - 8 * i : 8 * i));
}

std::vector<uint8_t> PngStart(uint32_t w, uint32_t h) {
    std::vector<uint8_t> b(kOfferStartBytes, 0);
    const uint8_t head[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    std::copy(head, head + 16, b.begin());
    // Width and height follow the 16 fixed bytes. Everything after them, bit depth, colour type
    // and checksum included, stays zero, so a plausible verdict on this start rests on none of
    // those.
    Put32(b, 16, w, true);
    Put32(b, 20, h, true);
    return b;
}

// A negative h marks a top-down bitmap and goes in as two's complement: -10 is stored as F6 FF FF
// FF.
std::vector<uint8_t> BmpStart(int32_t w, int32_t h, uint16_t bits) {
    std::vector<uint8_t> b(kOfferStartBytes, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 14, 40, false);
    Put32(b, 18, static_cast<uint32_t>(w), false);
    Put32(b, 22, static_cast<uint32_t>(h), false);
    // Only the low byte of the 16-bit depth is written, which is enough for depths up to 255.
    b[28] = static_cast<uint8_t>(bits);
    return b;
}

// `s` and zeros after it, `n` bytes in all (or `s` whole when it is longer).
std::vector<uint8_t> Text(const std::string& s, size_t n) {
    // A string longer than n is not cut: "P4 #" with its 70 letters gives 74 bytes, all of them
    // comment, so no size can be read.
    std::vector<uint8_t> b(s.begin(), s.end());
    if (b.size() < n) b.resize(n, 0);
    return b;
}

TEST(OfferStart, JudgesTheFirstBytesOfEachType) {
    const struct {
        const char* what;
        const char* type;
        std::vector<uint8_t> bytes;
        // True when nothing more will arrive. It turns a short start from NeedMore into Invalid.
        bool complete;
        TOfferStart::Verdict verdict;
        // Worked bounds, each with 16 MiB of slack: a PNG row of 100 pixels counts 1 + 8 * 100 =
        // 801 bytes, plus a 64th of the total; a BMP row of 10 pixels at 24 bits is 30 bytes
        // padded to 32, and the rows are doubled. For 8192 x 8192 the PNG sum passes 512 MiB, so
        // kLimit takes over. One row more is TooLarge, and so is 40000 x 2 with its mere 80000
        // pixels: a side alone can be too long.
        size_t most;  // for a plausible start: the most the offer may hold
    } cases[] = {
        {"too few bytes yet", "image/png", [] { auto b = PngStart(10, 10); b.resize(20); return b; }(), false,
         TOfferStart::NeedMore, 0},
        {"a whole offer too short to be a PNG", "image/png", {0x89, 'P', 'N', 'G'}, true, TOfferStart::Invalid, 0},
        {"a PNG of 100 x 100", "image/png", PngStart(100, 100), false, TOfferStart::Plausible,
         100 * 801 + 100 * 801 / 64 + (size_t{16} << 20)},
        {"a PNG signature and then zeros", "image/png",
         [] { auto b = PngStart(1, 1); std::fill(b.begin() + 8, b.end(), 0); return b; }(), false,
         TOfferStart::Invalid, 0},
        {"a PNG claiming 8192 x 8193", "image/png", PngStart(8192, 8193), false, TOfferStart::TooLarge, 0},
        {"a PNG at the limit: the limit bounds it", "image/png", PngStart(8192, 8192), false, TOfferStart::Plausible, kLimit},
        {"a BMP of 10 x 10 at 24 bits", "image/bmp", BmpStart(10, 10, 24), false, TOfferStart::Plausible,
         2 * 32 * 10 + (size_t{16} << 20)},
        {"a top-down BMP", "image/x-bmp", BmpStart(10, -10, 24), false, TOfferStart::Plausible,
         2 * 32 * 10 + (size_t{16} << 20)},
        {"a BMP claiming 40000 x 2", "image/bmp", BmpStart(40000, 2, 8), false, TOfferStart::TooLarge, 0},
        {"PNG bytes offered as BMP", "image/bmp", PngStart(10, 10), false, TOfferStart::Invalid, 0},
        {"a JPEG's start", "image/jpeg", [] { std::vector<uint8_t> b(64, 0); b[0] = 0xFF; b[1] = 0xD8; b[2] = 0xFF; return b; }(),
         false, TOfferStart::Plausible, kLimit},
        {"not a JPEG", "image/jpeg", std::vector<uint8_t>(64, 'J'), false, TOfferStart::Invalid, 0},
        {"a GIF claiming 65535 x 65535", "image/gif",
         [] { std::vector<uint8_t> b(64, 0xFF); std::copy_n("GIF89a", 6, b.begin()); return b; }(), false,
         TOfferStart::TooLarge, 0},
        {"a GIF of 300 x 200: the limit bounds its frames", "image/gif",
         [] { std::vector<uint8_t> b(64, 0); std::copy_n("GIF89a\x2c\x01\xc8\x00", 10, b.begin()); return b; }(), false,
         TOfferStart::Plausible, kLimit},
        {"a pixmap of 30 x 20 to 65535", "image/x-portable-pixmap", Text("P6\n30 20\n65535\n", 64), false,
         TOfferStart::Plausible, 15 + 30 * 20 * 3 * 2 + (size_t{16} << 20)},
        {"a text grey map of 30 x 20", "image/x-portable-graymap", Text("P2 30 20 255\n", 64), false,
         TOfferStart::Plausible, 13 + 30 * 20 * 8 + (size_t{16} << 20)},
        {"a pixmap claiming 9000 x 8000", "image/x-portable-pixmap", Text("P6 9000 8000 255 ", 64), false,
         TOfferStart::TooLarge, 0},
        {"a header whose comment runs on", "image/x-portable-bitmap", Text("P4 #" + std::string(70, 'c'), 64), false,
         TOfferStart::Plausible, kLimit},
        {"no any-map", "image/x-portable-anymap", Text("P9 30 20 255\n", 64), false, TOfferStart::Invalid, 0},
        {"a type we do not decode", "image/x-icon", PngStart(10, 10), false, TOfferStart::Invalid, 0},
    };
    for (const auto& c : cases) {
        const TOfferStart r = CheckOfferStart(c.type, c.bytes.data(), c.bytes.size(), c.complete, kLimit);
        EXPECT_EQ(r.verdict, c.verdict) << c.what;
        // maxBytes is compared for plausible starts only; the 0 in the other rows is a filler.
        if (c.verdict == TOfferStart::Plausible) {
            EXPECT_EQ(r.maxBytes, c.most) << c.what;
        }
    }
}

TEST(OfferStart, ATooLargeVerdictNamesTheClaimedSize) {
    // Both elements must deduce to the same pair type for the braced list to compile. 40000 x 10
    // is few pixels, so it is the width that gets refused, read once from big-endian and once from
    // little-endian bytes.
    for (const auto& [type, bytes] : {std::pair{"image/png", PngStart(40000, 10)}, std::pair{"image/bmp", BmpStart(40000, 10, 24)}}) {
        const TOfferStart r = CheckOfferStart(type, bytes.data(), bytes.size(), false, kLimit);
        // Stops the test on another verdict, since the sizes below are expected only with
        // TooLarge.
        ASSERT_EQ(r.verdict, TOfferStart::TooLarge) << type;
        EXPECT_EQ(r.width, 40000) << type;
        EXPECT_EQ(r.height, 10) << type;
    }
}

}  // namespace
