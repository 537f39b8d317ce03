// The PNG reader undoes the rows' filters and makes the pixels itself: held against libpng's
// rows and transformations (the reader as it was, tests/support/LibpngReference.cpp) on the
// fuzz seeds (ImageMagick's PNGs of every colour type, depth, interlacing and transparency),
// on those seeds with bytes of their image data changed (the checksum made right again) or
// cut short, and on every input of the clipboard fuzz target's kept corpus whatever its type:
// the same verdict, and for those both take, the same pixels.
#include <gtest/gtest.h>
#include <zlib.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>
#include "platform/clipboard/PngReader.h"
#include "tests/support/LibpngReference.h"
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/Exceptions.h"

namespace {

namespace fs = std::filesystem;

template <class F>
std::string Outcome(F decode, const std::vector<uint8_t>& bytes, TBitmap& out) {
    try {
        decode(bytes.data() + 1, bytes.size() - 1, out);
        return "ok";
    } catch (const EOutOfResources& e) {
        return e.Message;
    } catch (const EInvalidGraphic&) {
        return "invalid";
    }
}

std::vector<uint8_t> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t Be32(const uint8_t* p) { return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]; }

// The PNG `png` (its offered type byte in front) with one byte of its first IDAT chunk's data
// changed and the chunk's checksum made right; unchanged when it has no such chunk.
std::vector<uint8_t> WithImageByteChanged(std::vector<uint8_t> png, std::mt19937& random) {
    for (size_t at = 9; at + 12 <= png.size();) {
        const uint32_t n = Be32(&png[at]);
        if (n > png.size() - at - 12) break;
        if (std::memcmp(&png[at + 4], "IDAT", 4) == 0 && n > 2) {
            png[at + 8 + 2 + random() % (n - 2)] ^= static_cast<uint8_t>(1 + random() % 255);
            const uint32_t crc = static_cast<uint32_t>(crc32(0, &png[at + 4], n + 4));
            for (int i = 0; i < 4; ++i) png[at + 8 + n + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (24 - 8 * i));
            break;
        }
        at += 12 + size_t{n};
    }
    return png;
}

// Both readers on `bytes` (an offer: the type byte, then the file); false when they differ.
bool SameAsLibpng(const std::vector<uint8_t>& bytes, int& decoded) {
    TBitmap ours, reference;
    const std::string a = Outcome(ReadPng, bytes, ours);
    const std::string b = Outcome(ReadPngThroughLibpng, bytes, reference);
    EXPECT_EQ(a, b);
    if (a != b) return false;
    if (a != "ok") return true;
    ++decoded;
    EXPECT_EQ(ours.Width(), reference.Width());
    EXPECT_EQ(ours.Height(), reference.Height());
    if (ours.Width() != reference.Width() || ours.Height() != reference.Height()) return false;
    int differ = 0;
    for (int y = 0; y < ours.Height(); ++y)
        for (int x = 0; x < ours.Width(); ++x)
            if (ours.ScanLine(y)[x] != reference.ScanLine(y)[x] && differ++ == 0)
                ADD_FAILURE() << "first difference at " << x << "," << y << ": " << std::hex << ours.ScanLine(y)[x]
                              << " against " << reference.ScanLine(y)[x];
    EXPECT_EQ(differ, 0);
    return differ == 0;
}

TEST(PngReader, GivesLibpngsVerdictAndPixels) {
    char dir[] = "/tmp/png-seeds-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string seeds = std::string(dir);
    ASSERT_EQ(std::system(("'" + std::string(SUITE_SOURCE_DIR) + "/fuzz/seeds.sh' '" + seeds + "' >/dev/null 2>&1").c_str()), 0);
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(fs::path(seeds) / "fuzz_clipboard_image")) files.push_back(e.path());
    for (const auto& e : fs::directory_iterator(fs::path(SUITE_SOURCE_DIR) / "fuzz" / "corpus" / "fuzz_clipboard_image"))
        files.push_back(e.path());
    std::mt19937 random(23);
    int decoded = 0, pngs = 0;
    for (const fs::path& p : files) {
        const std::vector<uint8_t> bytes = ReadAll(p);
        if (bytes.size() < 9) continue;
        SCOPED_TRACE(p.filename().string());
        if (!SameAsLibpng(bytes, decoded)) continue;
        if (bytes[1] != 0x89 || bytes.size() < 40) continue;
        ++pngs;
        for (int i = 0; i < 20; ++i) {
            SCOPED_TRACE("image byte changed, " + std::to_string(i));
            if (!SameAsLibpng(WithImageByteChanged(bytes, random), decoded)) break;
        }
        for (size_t keep : {bytes.size() - 1, bytes.size() - 12, bytes.size() * 3 / 4, bytes.size() / 2}) {
            SCOPED_TRACE("cut to " + std::to_string(keep));
            if (!SameAsLibpng(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(keep)), decoded)) break;
        }
    }
    std::filesystem::remove_all(seeds);
    std::printf("  %zu inputs, %d PNGs, %d decodes compared pixel for pixel\n", files.size(), pngs, decoded);
    EXPECT_GE(decoded, 50);
}

}  // namespace
