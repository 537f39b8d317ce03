// Helpers for the bitmap file tests: the public corpus and its reference pictures, a bitmap
// that failed loads must leave alone, the reader's outcome as a word, and a builder of small
// files whose header fields agree with their content.
#pragma once
#include <gtest/gtest.h>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "tests/support/AsciiGrid.h"
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/Bmp.h"

namespace bmptest {

namespace fs = std::filesystem;

inline const fs::path kSuite = fs::path(TEST_DATA_DIR) / "bmpsuite";

inline std::vector<uint8_t> ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<fs::path> FilesIn(const std::string& folder) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(kSuite / folder))
        if (e.path().extension() == ".bmp") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// A binary PPM (P6, 8 bits a channel) as stored pixels.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

inline Picture ReadPpm(const fs::path& p) {
    const std::vector<uint8_t> b = ReadFile(p);
    size_t pos = 0;
    auto token = [&] {
        for (;;) {
            while (pos < b.size() && std::isspace(b[pos])) ++pos;
            if (pos < b.size() && b[pos] == '#') {
                while (pos < b.size() && b[pos] != '\n') ++pos;
                continue;
            }
            break;
        }
        std::string t;
        while (pos < b.size() && !std::isspace(b[pos])) t += static_cast<char>(b[pos++]);
        return t;
    };
    Picture pic;
    if (token() != "P6") return pic;
    pic.width = std::stoi(token());
    pic.height = std::stoi(token());
    if (token() != "255") return {};
    ++pos;  // the one whitespace byte before the samples
    if (b.size() - pos < static_cast<size_t>(pic.width) * pic.height * 3) return {};
    for (int i = 0; i < pic.width * pic.height; ++i, pos += 3)
        pic.pixels.push_back(kPixelOpaque | (uint32_t{b[pos]} << 16) | (uint32_t{b[pos + 1]} << 8) | b[pos + 2]);
    return pic;
}

// The first pixel that differs, or "" when the bitmap shows the picture exactly.
inline std::string FirstDifference(const TBitmap& bmp, const Picture& pic) {
    std::ostringstream out;
    if (bmp.Width() != pic.width || bmp.Height() != pic.height) {
        out << "size " << bmp.Width() << "x" << bmp.Height() << ", expected " << pic.width << "x" << pic.height;
        return out.str();
    }
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            const uint32_t got = bmp.ScanLine(y)[x], want = pic.pixels[static_cast<size_t>(y) * pic.width + x];
            if (got != want) {
                out << "pixel (" << x << ", " << y << ") is " << std::hex << got << ", expected " << want;
                return out.str();
            }
        }
    return "";
}

// A bitmap the failed loads must leave as it was.
inline void MakeSentinel(TBitmap& bmp) {
    bmp.SetSize(3, 2);
    bmp.SetPixelFormat(pf8bit);
    bmp.ScanLine(1)[2] = PixelOf(clRed);
}
inline void ExpectSentinel(const TBitmap& bmp) {
    EXPECT_EQ(bmp.Width(), 3);
    EXPECT_EQ(bmp.Height(), 2);
    EXPECT_EQ(bmp.PixelFormat(), pf8bit);
    EXPECT_EQ(bmp.ScanLine(1)[2], PixelOf(clRed));
}

// Runs the reader; "ok", "invalid" (the invalid-image error with its text), or what else
// came out.
inline std::string Outcome(const std::vector<uint8_t>& bytes, TBitmap& bmp) {
    try {
        ReadBmp(bytes.data(), bytes.size(), bmp);
        return "ok";
    } catch (const EInvalidGraphic& e) {
        return e.Message == "Bitmap image is not valid" ? "invalid" : "invalid with text " + e.Message;
    } catch (const std::exception& e) {
        return std::string("other error: ") + e.what();
    }
}

// ---- hand-built files ----

inline void Put(std::vector<uint8_t>& v, size_t at, uint32_t x, int bytes) {
    for (int i = 0; i < bytes; ++i) v[at + i] = static_cast<uint8_t>(x >> (8 * i));
}

struct Spec {
    uint32_t headerSize = 40;
    int32_t width = 2, height = 2;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    std::vector<uint32_t> masks;    // after a 40-byte header, or inside a longer one
    std::vector<uint32_t> palette;  // 0xRRGGBB
    std::vector<uint8_t> bits;
};

// A complete file whose header fields agree with its content.
inline std::vector<uint8_t> Build(const Spec& s) {
    const bool core = s.headerSize == 12;
    const size_t masksAfter = s.headerSize == 40 ? 4 * s.masks.size() : 0;
    const size_t entry = core ? 3 : 4;
    const size_t off = 14 + s.headerSize + masksAfter + entry * s.palette.size();
    std::vector<uint8_t> f(off + s.bits.size(), 0);
    f[0] = 'B';
    f[1] = 'M';
    Put(f, 2, static_cast<uint32_t>(f.size()), 4);
    Put(f, 10, static_cast<uint32_t>(off), 4);
    Put(f, 14, s.headerSize, 4);
    if (core) {
        Put(f, 18, static_cast<uint32_t>(s.width), 2);
        Put(f, 20, static_cast<uint32_t>(s.height), 2);
        Put(f, 22, 1, 2);
        Put(f, 24, s.bitCount, 2);
    } else {
        Put(f, 18, static_cast<uint32_t>(s.width), 4);
        Put(f, 22, static_cast<uint32_t>(s.height), 4);
        Put(f, 26, 1, 2);
        Put(f, 28, s.bitCount, 2);
        Put(f, 30, s.compression, 4);
        Put(f, 34, static_cast<uint32_t>(s.bits.size()), 4);
        Put(f, 38, 2835, 4);
        Put(f, 42, 2835, 4);
        Put(f, 46, static_cast<uint32_t>(s.palette.size()), 4);
        for (size_t i = 0; i < s.masks.size(); ++i) Put(f, 54 + 4 * i, s.masks[i], 4);
    }
    size_t at = 14 + s.headerSize + masksAfter;
    for (uint32_t c : s.palette) {
        Put(f, at, c, 3);  // blue, green, red
        at += entry;
    }
    std::copy(s.bits.begin(), s.bits.end(), f.begin() + static_cast<std::ptrdiff_t>(off));
    return f;
}

// A 2 x 2 24-bit file: rows bottom-up, 6 bytes of pixels and 2 of padding each.
inline Spec Rgb24() {
    Spec s;
    s.bits = {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0, 0,   // bottom: red, green
              0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0, 0};  // top: blue, white
    return s;
}

inline const std::map<char, TColor> kLegend{{'.', clWhite}, {'#', clBlack}, {'r', clRed}, {'g', clLime}, {'b', clBlue}};

// White, black, red, blue: the colour table of the small indexed fixtures.
inline const std::vector<uint32_t> kPalette{0xFFFFFF, 0x000000, 0xFF0000, 0x0000FF};

inline std::string Grid(const TBitmap& bmp) { return AsciiGrid(bmp.Surface(), bmp.Surface().Bounds(), kLegend); }

}  // namespace bmptest
