// Windows bitmap files: the public corpus, hand-built headers and run-length data, round
// trips through the writer, and the file errors.
#include <gtest/gtest.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include "tests/support/AsciiGrid.h"
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/Bmp.h"

namespace fs = std::filesystem;

namespace {

// Subfolders used by the tests: g holds files that must load, b files that must be refused, q
// files that may do either, and ref the PPM pictures that the files in g are compared with.
const fs::path kSuite = fs::path(TEST_DATA_DIR) / "bmpsuite";

// A file that cannot be opened gives an empty vector, not an error. Callers notice later: ReadPpm
// finds no "P6" in it, and the corpus test then fails on the empty picture.
std::vector<uint8_t> ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// directory_iterator has no defined order. Sorting keeps the order of failures stable, and the
// damage test depends on it as well, because one random sequence runs across all files. A missing
// folder throws; a folder without .bmp files gives an empty list, which callers have to check.
std::vector<fs::path> FilesIn(const std::string& folder) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(kSuite / folder))
        if (e.path().extension() == ".bmp") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// A binary PPM (P6, 8 bits a channel) as stored pixels.
struct Picture {
    // A picture that could not be read has no pixels, which is what callers test for. Otherwise
    // pixels holds width * height values, top row first, so pixel (x, y) is at y * width + x.
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

Picture ReadPpm(const fs::path& p) {
    const std::vector<uint8_t> b = ReadFile(p);
    size_t pos = 0;
    // Skips whitespace and whole '#' comment lines, then collects bytes up to the next whitespace.
    // It leaves pos on that whitespace byte, which the step before the samples relies on, and
    // gives "" at the end of the data.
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
    // Exactly one byte may be skipped here, not a run of whitespace: the first sample can itself
    // have the value of a space or newline.
    ++pos;  // the one whitespace byte before the samples
    if (b.size() - pos < static_cast<size_t>(pic.width) * pic.height * 3) return {};
    for (int i = 0; i < pic.width * pic.height; ++i, pos += 3)
        pic.pixels.push_back(kPixelOpaque | (uint32_t{b[pos]} << 16) | (uint32_t{b[pos + 1]} << 8) | b[pos + 2]);
    return pic;
}

// The first pixel that differs, or "" when the bitmap shows the picture exactly.
std::string FirstDifference(const TBitmap& bmp, const Picture& pic) {
    std::ostringstream out;
    // The sizes are compared first because the loops below run over the picture's size and would
    // read outside a smaller bitmap.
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
void MakeSentinel(TBitmap& bmp) {
    // Size, format and the last pixel (2, 1) are what ExpectSentinel checks, so a change here
    // needs the same change there.
    bmp.SetSize(3, 2);
    bmp.SetPixelFormat(pf8bit);
    bmp.ScanLine(1)[2] = PixelOf(clRed);
}
void ExpectSentinel(const TBitmap& bmp) {
    EXPECT_EQ(bmp.Width(), 3);
    EXPECT_EQ(bmp.Height(), 2);
    EXPECT_EQ(bmp.PixelFormat(), pf8bit);
    EXPECT_EQ(bmp.ScanLine(1)[2], PixelOf(clRed));
}

// Runs the reader; "ok", "invalid" (the invalid-image error with its text), or what else
// came out.
std::string Outcome(const std::vector<uint8_t>& bytes, TBitmap& bmp) {
    // The result is a string, so that a failing EXPECT_EQ shows what happened instead. After an
    // exception bmp is left as the reader left it, which lets callers check it with
    // ExpectSentinel.
    try {
        ReadBmp(bytes.data(), bytes.size(), bmp);
        return "ok";
    } catch (const EInvalidGraphic& e) {
        // The text is part of the contract: the right exception type with another message yields a
        // different string and fails the tests that expect "invalid".
        return e.Message == "Bitmap image is not valid" ? "invalid" : "invalid with text " + e.Message;
    } catch (const std::exception& e) {
        return std::string("other error: ") + e.what();
    }
}

// ---- hand-built files --------------------------------------------------------------------

void Put(std::vector<uint8_t>& v, size_t at, uint32_t x, int bytes) {
    // Little-endian, lowest byte first: Put(f, 2, 70, 4) stores 70, 0, 0, 0. Bytes of x above the
    // requested count are dropped, and a negative value cast to uint32_t becomes its two's
    // complement field. The vector must already reach at + bytes, since nothing is grown here.
    for (int i = 0; i < bytes; ++i) v[at + i] = static_cast<uint8_t>(x >> (8 * i));
}

// The defaults describe an uncompressed 2 x 2 image of 24 bits with a 40-byte header. Nothing
// checks that the values fit together, so a test can also describe a file that the reader has to
// refuse.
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
std::vector<uint8_t> Build(const Spec& s) {
    // The 12-byte header has 16-bit width and height, no compression, size or colour count fields,
    // and colour entries of 3 bytes instead of 4.
    const bool core = s.headerSize == 12;
    // A 40-byte header has no room for masks, so they follow it and push the colour table and
    // pixels back: three masks move the pixels from 54 to 66. In a longer header the same offset
    // 54 falls inside the header, so nothing is added.
    const size_t masksAfter = s.headerSize == 40 ? 4 * s.masks.size() : 0;
    const size_t entry = core ? 3 : 4;
    // For Rgb24 this is 14 + 40 + 0 + 0 = 54, and with 16 bytes of pixels the file has 70 bytes.
    // With the four colours of kPalette the pixels start at 54 + 16 = 70.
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
        // Pixels a metre across and down. The density cases in FieldsThatCannotBeRightAreRefused
        // overwrite these two fields.
        Put(f, 38, 2835, 4);
        Put(f, 42, 2835, 4);
        Put(f, 46, static_cast<uint32_t>(s.palette.size()), 4);
        // Offset 54 is right for both layouts: just after a 40-byte header, or at the mask fields
        // of a longer one.
        for (size_t i = 0; i < s.masks.size(); ++i) Put(f, 54 + 4 * i, s.masks[i], 4);
    }
    size_t at = 14 + s.headerSize + masksAfter;
    for (uint32_t c : s.palette) {
        Put(f, at, c, 3);  // blue, green, red
        // With 4-byte entries the step leaves the fourth byte at the zero the vector was filled
        // with.
        at += entry;
    }
    std::copy(s.bits.begin(), s.bits.end(), f.begin() + static_cast<std::ptrdiff_t>(off));
    return f;
}

// A 2 x 2 24-bit file: rows bottom-up, 6 bytes of pixels and 2 of padding each.
Spec Rgb24() {
    Spec s;
    s.bits = {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0, 0,   // bottom: red, green
              0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0, 0};  // top: blue, white
    return s;
}

const std::map<char, TColor> kLegend{{'.', clWhite}, {'#', clBlack}, {'r', clRed}, {'g', clLime}, {'b', clBlue}};

// White, black, red, blue: the colour table of the small indexed fixtures.
const std::vector<uint32_t> kPalette{0xFFFFFF, 0x000000, 0xFF0000, 0x0000FF};

// Draws the whole bitmap as text, top row first, one legend character a pixel, for comparison with
// Rows.
std::string Grid(const TBitmap& bmp) { return AsciiGrid(bmp.Surface(), bmp.Surface().Bounds(), kLegend); }

// ---- the corpus --------------------------------------------------------------------------

TEST(BmpCorpus, EveryGoodFileShowsItsReferencePicture) {
    const auto files = FilesIn("g");
    // Without this check an empty folder would let the loop, and so the test, pass without having
    // looked at a single file.
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        const Picture ref = ReadPpm(kSuite / "ref" / (file.stem().string() + ".ppm"));
        ASSERT_FALSE(ref.pixels.empty()) << "no reference picture";
        TBitmap bmp;
        bmp.LoadFromFile(file.string());
        EXPECT_EQ(FirstDifference(bmp, ref), "");
    }
}

TEST(BmpCorpus, PixelFormatComesFromTheFile) {
    // The format follows the bits a pixel and not the compression: pal4 and pal4rle both give
    // pf4bit. Files of 16 bits a pixel come in two kinds, and the 5-6-5 one is told apart as
    // pf16bit from those reported as pf15bit.
    const std::pair<const char*, TPixelFormat> cases[] = {
        {"pal1", pf1bit},        {"pal4", pf4bit},   {"pal4rle", pf4bit},       {"pal8", pf8bit},
        {"pal8os2", pf8bit},     {"pal8rle", pf8bit}, {"rgb16", pf15bit},       {"rgb16bfdef", pf15bit},
        {"rgb16-565", pf16bit},  {"rgb24", pf24bit},  {"rgb32", pf32bit},       {"rgb32bf", pf32bit},
    };
    for (const auto& [name, format] : cases) {
        TBitmap bmp;
        bmp.LoadFromFile((kSuite / "g" / (std::string(name) + ".bmp")).string());
        EXPECT_EQ(bmp.PixelFormat(), format) << name;
    }
}

TEST(BmpCorpus, EveryBadFileIsRefusedAndLeavesTheBitmapAlone) {
    const auto files = FilesIn("b");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        TBitmap bmp;
        // The bitmap gets known content before the load, so a reader that resizes or fills it
        // before finding the fault is caught.
        MakeSentinel(bmp);
        EXPECT_EQ(Outcome(ReadFile(file), bmp), "invalid");
        ExpectSentinel(bmp);
    }
}

TEST(BmpCorpus, QuestionableFilesLoadOrAreRefused) {
    const auto files = FilesIn("q");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        TBitmap bmp;
        const std::string outcome = Outcome(ReadFile(file), bmp);
        EXPECT_TRUE(outcome == "ok" || outcome == "invalid") << outcome;
        // A refused file has no picture to check; the size and opacity below hold only for files
        // that did load.
        if (outcome != "ok") continue;
        EXPECT_EQ(bmp.Width(), 127);
        EXPECT_EQ(bmp.Height(), 64);
        // Masking leaves just the opaque bits, so colours are free here, but each pixel must be
        // fully opaque whatever the file holds in spare bits or leaves undrawn.
        for (int y = 0; y < bmp.Height(); ++y)
            for (int x = 0; x < bmp.Width(); ++x) ASSERT_EQ(bmp.ScanLine(y)[x] & kPixelOpaque, kPixelOpaque);
    }
}

// Every good file cut short is refused, also when its file size field is made to agree.
TEST(BmpCorpus, TruncatedGoodFilesAreRefused) {
    for (const auto& file : FilesIn("g")) {
        const std::vector<uint8_t> whole = ReadFile(file);
        // The step gives about 61 cuts for a large file and one cut a byte for a tiny one. With
        // 8000 bytes the step is 131 and the cuts are 0, 131, ... 7991. The full length is never
        // reached, so each part really is short.
        for (size_t cut = 0; cut < whole.size(); cut += std::max<size_t>(1, whole.size() / 61)) {
            for (bool fixSize : {false, true}) {
                std::vector<uint8_t> part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
                // Correcting the size field takes away the easy reason to refuse, a field that
                // claims more bytes than there are, so the reader has to find the missing data by
                // other means. The field covers bytes 2 to 5 and needs at least 6 bytes.
                if (fixSize && part.size() >= 6) Put(part, 2, static_cast<uint32_t>(part.size()), 4);
                TBitmap bmp;
                EXPECT_EQ(Outcome(part, bmp), "invalid") << file.filename() << " cut at " << cut;
            }
        }
    }
}

// Random damage to good files: the reader either loads or refuses, and never reads outside
// the data (the sanitizer build checks that).
TEST(BmpCorpus, DamagedGoodFilesNeverFailOtherwise) {
    // A fixed seed with the sorted file list repeats the same damage on each run, so the file and
    // round in a failure message are enough to reproduce it. Adding a file or another rng call
    // changes all damage after it.
    std::mt19937 rng(20261222);
    for (const auto& file : FilesIn("g")) {
        const std::vector<uint8_t> whole = ReadFile(file);
        for (int round = 0; round < 150; ++round) {
            std::vector<uint8_t> bytes = whole;
            // One to four hits. About three in four land in the first 80 bytes: the 14-byte file
            // header, 40 bytes of image header and the first 26 bytes after those. The rest may
            // land anywhere.
            const int hits = 1 + static_cast<int>(rng() % 4);
            for (int i = 0; i < hits; ++i) {
                // Mostly the headers and colour table, where one byte changes the most.
                const size_t span = (rng() % 4 == 0) ? bytes.size() : std::min<size_t>(bytes.size(), 80);
                bytes[rng() % span] = static_cast<uint8_t>(rng());
            }
            // Fifteen of the 150 rounds also shorten the file, down to any length from 0 to one
            // byte less than it had, so damage and truncation are tried together.
            if (round % 10 == 0) bytes.resize(rng() % bytes.size());
            TBitmap bmp;
            const std::string outcome = Outcome(bytes, bmp);
            ASSERT_TRUE(outcome == "ok" || outcome == "invalid") << file.filename() << " round " << round << ": " << outcome;
        }
    }
}

// ---- headers -----------------------------------------------------------------------------

TEST(BmpHeaders, SmallFilesDecodeInEveryHeaderVariant) {
    // The same 2 x 2 picture as 24 bits under each header, and top-down.
    for (uint32_t headerSize : {12u, 40u, 52u, 56u, 108u, 124u}) {
        // The compression stays 0 and no masks are given, so the mask fields in headers of 52
        // bytes and more are zero. They must be ignored here, although a zero mask is refused when
        // masks are in use.
        Spec s = Rgb24();
        s.headerSize = headerSize;
        const auto f = Build(s);
        TBitmap bmp;
        ReadBmp(f.data(), f.size(), bmp);
        EXPECT_EQ(Grid(bmp), Rows({"b.", "rg"})) << headerSize;
    }
    Spec s = Rgb24();
    // A negative height means the first stored row is the top one. The pixel bytes are unchanged,
    // so the picture comes out with its rows swapped compared with the loop above.
    s.height = -2;
    TBitmap bmp;
    const auto f = Build(s);
    ReadBmp(f.data(), f.size(), bmp);
    EXPECT_EQ(Grid(bmp), Rows({"rg", "b."}));
}

TEST(BmpHeaders, IndexedRowsUseTheColourTable) {
    // 1, 4 and 8 bits a pixel, 5 pixels wide: indexes 1 2 3 0 1 on one row.
    struct Case { uint16_t bits; std::vector<uint8_t> row; uint32_t colours; };
    // Rows are padded to a multiple of 4 bytes: five pixels need 1, 3 and 5 bytes and are stored
    // in 4, 4 and 8. The left pixel sits in the higher bits, so 0x12 is index 1 and then index 2.
    const Case cases[] = {
        {1, {0b10001000, 0, 0, 0}, 2},  // 1 0 0 0 1: black white white white black
        {4, {0x12, 0x30, 0x10, 0}, 4},
        {8, {1, 2, 3, 0, 1, 0, 0, 0}, 4},
    };
    for (const Case& c : cases) {
        for (bool core : {false, true}) {
            Spec s;
            s.headerSize = core ? 12 : 40;
            s.width = 5;
            s.height = 1;
            s.bitCount = c.bits;
            // The table is kept as short as the test allows, and 1 bit permits only two colours. A
            // 12-byte header has no colour count, so there the length shows only in the pixel
            // offset: 14 + 12 + 3 * 4 = 38 for four colours.
            s.palette.assign(kPalette.begin(), kPalette.begin() + c.colours);
            s.bits = c.row;
            const auto f = Build(s);
            TBitmap bmp;
            ReadBmp(f.data(), f.size(), bmp);
            EXPECT_EQ(Grid(bmp), c.bits == 1 ? Rows({"#...#"}) : Rows({"#rb.#"})) << c.bits << " bits, core " << core;
        }
    }
}

TEST(BmpHeaders, BitMasksScaleEachChannelToEightBits) {
    Spec s;
    s.width = 5;
    s.height = 1;
    s.bitCount = 16;
    s.compression = 3;
    s.masks = {0xF800, 0x07E0, 0x001F};
    // The fourth value tests the scaling: 0x8410 holds red 16 of 31, green 32 of 63 and blue 16 of
    // 31. Scaled to 255 that is 131.6 and 129.5, expected as 0x84 (132) and 0x82 (130). A plain
    // shift would give 0x80 for all three.
    const uint16_t px[5] = {0xF800, 0x07E0, 0x001F, 0x8410, 0x0000};
    for (uint16_t p : px) {
        s.bits.push_back(static_cast<uint8_t>(p));
        s.bits.push_back(static_cast<uint8_t>(p >> 8));
    }
    // Five pixels take 10 bytes; the row is padded to 12.
    s.bits.resize(12, 0);
    auto f = Build(s);
    TBitmap bmp;
    ReadBmp(f.data(), f.size(), bmp);
    const uint32_t want[5] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF848284, 0xFF000000};
    for (int x = 0; x < 5; ++x) EXPECT_EQ(bmp.ScanLine(0)[x], want[x]) << x;
    EXPECT_EQ(bmp.PixelFormat(), pf16bit);

    // Channels wider than 8 bits keep their top 8 bits; the fourth byte of the file is ignored.
    Spec w;
    w.width = 2;
    w.height = 1;
    w.bitCount = 32;
    w.compression = 3;
    w.masks = {0x3FF00000, 0x000FFC00, 0x000003FF};
    // Red 0x3FF becomes 0xFF, green 0x200 >> 2 becomes 0x80 and blue 1 >> 2 becomes 0. The two top
    // bits, 0xC0000000, lie outside all three masks and must not show up in the result.
    const uint32_t wide[2] = {0xC0000000u | (0x3FFu << 20) | (0x200u << 10) | 0x001u, 0x00000000u};
    for (uint32_t p : wide)
        for (int i = 0; i < 4; ++i) w.bits.push_back(static_cast<uint8_t>(p >> (8 * i)));
    f = Build(w);
    ReadBmp(f.data(), f.size(), bmp);
    EXPECT_EQ(bmp.ScanLine(0)[0], 0xFFFF8000u);
    EXPECT_EQ(bmp.ScanLine(0)[1], 0xFF000000u);
    EXPECT_EQ(bmp.PixelFormat(), pf32bit);
}

TEST(BmpHeaders, ThirtyTwoBitFilesIgnoreTheFourthByte) {
    Spec s;
    s.width = 2;
    s.height = 1;
    s.bitCount = 32;
    // Each pixel is stored as blue, green, red and a spare byte. The spare bytes differ, 0x00 and
    // 0x7F, yet both pixels must come out opaque.
    s.bits = {0x10, 0x20, 0x30, 0x00, 0x40, 0x50, 0x60, 0x7F};
    const auto f = Build(s);
    TBitmap bmp;
    ReadBmp(f.data(), f.size(), bmp);
    EXPECT_EQ(bmp.ScanLine(0)[0], 0xFF302010u);
    EXPECT_EQ(bmp.ScanLine(0)[1], 0xFF605040u);
}

TEST(BmpHeaders, FieldsThatCannotBeRightAreRefused) {
    // Each damage function edits a valid 70-byte Rgb24 file in place, so the named fault is the
    // reason for the refusal.
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // The inner lambda captures by copy because it runs long after this call has returned and its
    // parameters are gone.
    auto field = [](size_t at, uint32_t v, int bytes) {
        return [=](std::vector<uint8_t>& f) { Put(f, at, v, bytes); };
    };
    // Several cases need numbers to read. An image size of 17 is one more than the 16 pixel bytes
    // present. INT_MIN has no positive counterpart, so it cannot be negated into a row count, and
    // it must be refused even with width 0, which otherwise means an empty image. "rows missing"
    // leaves 15 of 16 bytes and repairs the size fields, so only the row arithmetic can notice.
    // 65536 x 65536 is 2^32, which wraps to 0 in 32 bits.
    const Case cases[] = {
        {"not BM", field(0, 'B' | ('A' << 8), 2)},
        {"file size beyond the end", [](auto& f) { Put(f, 2, static_cast<uint32_t>(f.size() + 1), 4); }},
        {"pixel offset inside the header", field(10, 30, 4)},
        {"pixel offset past the end", [](auto& f) { Put(f, 10, static_cast<uint32_t>(f.size()), 4); }},
        {"unknown header size", field(14, 20, 4)},
        {"header longer than the file", field(14, 124, 4)},
        {"negative width", field(18, static_cast<uint32_t>(-2), 4)},
        {"most negative height", field(22, static_cast<uint32_t>(INT_MIN), 4)},
        {"no width and the most negative height", [](auto& f) { Put(f, 18, 0, 4); Put(f, 22, 0x80000000u, 4); }},
        {"two planes", field(26, 2, 2)},
        {"7 bits a pixel", field(28, 7, 2)},
        {"64 bits a pixel", field(28, 64, 2)},
        {"JPEG compression", field(30, 4, 4)},
        {"8-bit run-length with 24 bits", field(30, 1, 4)},
        {"bit masks with 24 bits", field(30, 3, 4)},
        {"image size beyond the data", field(34, 17, 4)},
        {"negative density", field(38, static_cast<uint32_t>(-1), 4)},
        {"absurd density", field(42, 30000000, 4)},
        {"rows missing", [](auto& f) { f.pop_back(); Put(f, 2, static_cast<uint32_t>(f.size()), 4); Put(f, 34, 0, 4); }},
        {"absurd size in a tiny file", [](auto& f) { Put(f, 18, 100000, 4); Put(f, 22, 100000, 4); }},
        {"more pixels than any bitmap", [](auto& f) { Put(f, 18, 65536, 4); Put(f, 22, 65536, 4); }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> f = Build(Rgb24());
        c.damage(f);
        TBitmap bmp;
        MakeSentinel(bmp);
        EXPECT_EQ(Outcome(f, bmp), "invalid") << c.what;
        ExpectSentinel(bmp);
    }
}

TEST(BmpHeaders, ColourTablesAndMasksThatCannotBeRightAreRefused) {
    // Valid as returned: four pixels of 8 bits fill one row of 4 bytes, and indexes 0 to 3 all
    // exist in the table. Each case below then breaks one thing.
    auto indexed = [] {
        Spec s;
        s.width = 4;
        s.height = 1;
        s.bitCount = 8;
        s.palette = kPalette;
        s.bits = {0, 1, 2, 3};
        return s;
    };
    // Two 16-bit pixels make one full row of 4 bytes, and the masks follow the 40-byte header.
    auto masked = [](std::vector<uint32_t> masks) {
        Spec s;
        s.width = 2;
        s.height = 1;
        s.bitCount = 16;
        s.compression = 3;
        s.masks = std::move(masks);
        s.bits = {0, 0, 0, 0};
        return s;
    };
    std::vector<std::pair<const char*, std::vector<uint8_t>>> cases;
    Spec s = indexed();
    // The table has four entries, so 3 is the last index that exists.
    s.bits[2] = 4;
    cases.push_back({"index past the table", Build(s)});
    s = indexed();
    s.palette.assign(257, 0);
    cases.push_back({"257 colours for 8 bits", Build(s)});
    s = indexed();
    s.bitCount = 1;
    s.palette.resize(3);
    cases.push_back({"3 colours for 1 bit", Build(s)});
    auto overlap = Build(indexed());
    // The table fills bytes 54 to 69, so offset 62 points at its third entry.
    Put(overlap, 10, 54 + 8, 4);  // pixels would start inside the colour table
    cases.push_back({"pixels inside the colour table", overlap});
    // The mask cases differ from the valid 5-6-5 set in one mask each: 0x0FE0 shares bit 11 with
    // 0xF800, 0x05E0 is 0x07E0 without bit 9, and 0x1F800 needs bit 16 of a 16-bit pixel.
    cases.push_back({"a zero mask", Build(masked({0xF800, 0x07E0, 0}))});
    cases.push_back({"overlapping masks", Build(masked({0xF800, 0x0FE0, 0x001F}))});
    cases.push_back({"a mask with a gap", Build(masked({0xF800, 0x05E0, 0x001F}))});
    cases.push_back({"a mask outside 16 bits", Build(masked({0x1F800, 0x07E0, 0x001F}))});
    auto noMasks = Build(masked({0xF800, 0x07E0, 0x001F}));
    // The masks take bytes 54 to 65 and the pixels really start at 66, so this offset leaves the
    // masks no room.
    Put(noMasks, 10, 54, 4);  // pixels where the masks are
    cases.push_back({"pixels over the masks", noMasks});
    for (const auto& [what, bytes] : cases) {
        TBitmap bmp;
        EXPECT_EQ(Outcome(bytes, bmp), "invalid") << what;
    }
}

TEST(BmpHeaders, EmptyImageLoadsAsEmptyBitmap) {
    Spec s = Rgb24();
    // The height stays 2 and the file ends after its 54 header bytes, so the pixel offset equals
    // the file size. That offset is refused for an image with pixels but has to be accepted here.
    s.width = 0;
    s.bits.clear();
    const auto f = Build(s);
    TBitmap bmp;
    MakeSentinel(bmp);
    ReadBmp(f.data(), f.size(), bmp);
    EXPECT_TRUE(bmp.Empty());
    EXPECT_EQ(bmp.PixelFormat(), pf24bit);
}

// ---- run-length data ---------------------------------------------------------------------

Spec Rle(uint16_t bits, int width, int height, std::vector<uint8_t> data) {
    // Takes 8 or 4 bits, with compression 1 or 2 to match. The data is stored as given, without
    // any terminating code added, so tests can leave it incomplete.
    Spec s;
    s.width = width;
    s.height = height;
    s.bitCount = bits;
    s.compression = bits == 8 ? 1 : 2;
    s.palette = kPalette;
    s.bits = std::move(data);
    return s;
}

// Codes come in pairs. A first byte above 0 is a run: count, then value. After a 0, the second
// byte decides: 0 ends the line, 1 ends the bitmap, 2 is a skip followed by the steps right and
// up, and 3 or more is a literal of that many pixels, padded to an even number of bytes. That is
// why the literal of three indexes below has an extra 0.
TEST(BmpRle, EightBitCodesDrawRunsLiteralsAndSkips) {
    // Bottom row first: a run of 3 black, end of line; literal red black red, end of line;
    // skip one right, a run of 2 red, end of bitmap. Pixels never written keep index 0.
    const auto f = Build(Rle(8, 4, 3, {3, 1, 0, 0,                //
                                       0, 3, 2, 1, 2, 0, 0, 0,    //
                                       0, 2, 1, 0, 2, 2, 0, 1}));
    TBitmap bmp;
    ReadBmp(f.data(), f.size(), bmp);
    EXPECT_EQ(Grid(bmp), Rows({".rr.", "r#r.", "###."}));
    EXPECT_EQ(bmp.PixelFormat(), pf8bit);
}

// A run takes the high and low nibble in turn: 3 pixels from 0x12 are 1, 2, 1, shown as "#r#". The
// literal adds 1, 2, 3 as "#rb"; its last low nibble is unused. The two together give "#r##rb" and
// two untouched pixels.
TEST(BmpRle, FourBitCodesAlternateNibbles) {
    // A run of 3 from 0x12, a literal of 3 nibbles 1 2 3 (2 bytes, already even), end of
    // line, then a run of 8 from 0x30.
    const auto f = Build(Rle(4, 8, 2, {3, 0x12, 0, 3, 0x12, 0x30, 0, 0, 8, 0x30, 0, 1}));
    TBitmap bmp;
    ReadBmp(f.data(), f.size(), bmp);
    EXPECT_EQ(Grid(bmp), Rows({"b.b.b.b.", "#r##rb.."}));
    EXPECT_EQ(bmp.PixelFormat(), pf4bit);
}

TEST(BmpRle, BadCodesAreRefused) {
    // All cases are for a 4 x 2 image with four colours. Two line ends are still allowed, as the
    // position may rest just above the top row; a third one, or a pixel drawn there, is an error.
    // {4, 1} fills the bottom row correctly and fails only because the code 0, 1 never comes.
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"run past the end of the row", {5, 1, 0, 1}},
        {"literal past the end of the row", {0, 5, 1, 1, 1, 1, 1, 0, 0, 1}},
        {"skip past the right edge", {0, 2, 5, 0, 0, 1}},
        {"skip past the top", {0, 2, 0, 3, 0, 1}},
        {"skip cut short", {0, 2, 1}},
        {"literal cut short", {0, 4, 1, 1}},
        {"no end of bitmap", {4, 1}},
        {"index past the colour table", {2, 7, 0, 1}},
        {"end of line above the image", {0, 0, 0, 0, 0, 0, 0, 1}},
        {"pixels above the image", {0, 0, 0, 0, 1, 1, 0, 1}},
        {"nothing at all", {}},
    };
    for (const auto& [what, data] : cases) {
        TBitmap bmp;
        EXPECT_EQ(Outcome(Build(Rle(8, 4, 2, data)), bmp), "invalid") << what;
    }
    // Run-length rows are bottom-up only.
    Spec top = Rle(8, 4, 2, {0, 1});
    // The data is a lone end-of-bitmap code, which is accepted for a bottom-up image, so the sign
    // of the height is the only fault.
    top.height = -2;
    TBitmap bmp;
    EXPECT_EQ(Outcome(Build(top), bmp), "invalid") << "top-down";
    // Run-length needs the matching bit count.
    Spec mismatch = Rle(8, 4, 2, {0, 1});
    mismatch.compression = 2;
    EXPECT_EQ(Outcome(Build(mismatch), bmp), "invalid") << "4-bit codes with 8 bits";
}

TEST(BmpRle, LinesToTheTopThenEndIsFine) {
    TBitmap bmp;
    // The two line ends move from row 0 to row 2, one past the last row. Nothing is drawn there,
    // so the image is complete and all its pixels have index 0, white.
    EXPECT_EQ(Outcome(Build(Rle(8, 4, 2, {0, 0, 0, 0, 0, 1})), bmp), "ok");
    EXPECT_EQ(Grid(bmp), Rows({"....", "...."}));
}

TEST(BmpRle, HugeImageFromAFewBytesIsRefused) {
    // An end-of-bitmap code alone for 20000 x 20000 pixels: the data cannot justify the image.
    TBitmap bmp;
    // That is 400 million pixels from 2 bytes, while the 20000 pixels of the next check are
    // accepted from the same 2 bytes. The reader's limit for such data has to lie between the two.
    EXPECT_EQ(Outcome(Build(Rle(8, 20000, 20000, {0, 1})), bmp), "invalid");
    // The same code for a modest image is a blank picture.
    EXPECT_EQ(Outcome(Build(Rle(8, 200, 100, {0, 1})), bmp), "ok");
    EXPECT_EQ(bmp.Width(), 200);
}

// ---- writing -----------------------------------------------------------------------------

TEST(BmpWrite, HeaderAndRowsOfASmall24BitFile) {
    TBitmap bmp;
    bmp.SetSize(2, 2);
    bmp.SetPixelFormat(pf24bit);
    bmp.ScanLine(0)[0] = PixelOf(clRed);
    bmp.ScanLine(0)[1] = PixelOf(clLime);
    bmp.ScanLine(1)[0] = PixelOf(clBlue);
    bmp.ScanLine(1)[1] = PixelOf(RGB(1, 2, 3));
    // Comparing the whole file pins each header byte, so any change in what the writer puts out
    // shows here. Rows go bottom-up, which puts ScanLine(1) first; each takes 6 bytes plus 2 of
    // padding, giving 54 + 16 = 70.
    const std::vector<uint8_t> want = {
        'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,   // file header: size 70, pixels at 54
        40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,  // header size, width, height, planes, bits
        0, 0, 0, 0, 16, 0, 0, 0,                           // uncompressed, 16 bytes of pixels
        0xC4, 0x0E, 0, 0, 0xC4, 0x0E, 0, 0,                // 3780 pixels a metre each way
        0, 0, 0, 0, 0, 0, 0, 0,                            // no colour table
        0xFF, 0, 0, 3, 2, 1, 0, 0,                         // bottom row: blue, (1, 2, 3), padding
        0, 0, 0xFF, 0, 0xFF, 0, 0, 0,                      // top row: red, green, padding
    };
    EXPECT_EQ(bmp.SaveToBytes(), want);
}

TEST(BmpWrite, ThirtyTwoBitFileWritesZeroFourthBytes) {
    TBitmap bmp;
    bmp.SetSize(1, 2);
    bmp.SetPixelFormat(pf32bit);
    // The pixels in memory carry 0xFF in the top byte, so a writer that copied them unchanged
    // would fail the check for zero fourth bytes.
    bmp.ScanLine(0)[0] = 0xFF112233;
    bmp.ScanLine(1)[0] = 0xFF445566;
    const std::vector<uint8_t> f = WriteBmp(bmp);
    ASSERT_EQ(f.size(), 54u + 8);
    // Low bytes of the bit count and of the image size, which is two rows of 4 bytes.
    EXPECT_EQ(f[28], 32);
    EXPECT_EQ(f[34], 8);
    EXPECT_EQ(std::vector<uint8_t>(f.begin() + 54, f.end()),
              (std::vector<uint8_t>{0x66, 0x55, 0x44, 0, 0x33, 0x22, 0x11, 0}));
}

TEST(BmpWrite, RoundTripsArePixelExact) {
    // readBack is the format after loading. The writer produces only 24 or 32 bits: pf8bit and
    // pf1bit bitmaps go out as 24 bits and pfDevice as 32, so their random colours survive. The
    // 24-bit widths 1, 5 and 127 need 1, 1 and 3 bytes of row padding.
    struct Case { TPixelFormat format; int width, height; TPixelFormat readBack; };
    const Case cases[] = {
        {pf24bit, 1, 1, pf24bit},   {pf24bit, 5, 3, pf24bit}, {pf24bit, 127, 64, pf24bit},
        {pf32bit, 1, 1, pf32bit},   {pf32bit, 7, 5, pf32bit}, {pfDevice, 6, 4, pf32bit},
        {pf8bit, 3, 3, pf24bit},    {pf1bit, 2, 9, pf24bit},
    };
    std::mt19937 rng(7);
    for (const Case& c : cases) {
        TBitmap bmp;
        bmp.SetSize(c.width, c.height);
        bmp.SetPixelFormat(c.format);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) bmp.ScanLine(y)[x] = kPixelOpaque | (rng() & 0xFFFFFF);
        const std::vector<uint8_t> bytes = bmp.SaveToBytes();
        TBitmap back;
        back.LoadFromBytes(bytes.data(), bytes.size());
        EXPECT_EQ(back.Width(), c.width);
        EXPECT_EQ(back.Height(), c.height);
        EXPECT_EQ(back.PixelFormat(), c.readBack);
        // The EXPECT checks above do not stop the test, so the size is tested again before rows
        // are compared; a smaller result would otherwise be read out of bounds.
        bool same = back.Width() == c.width && back.Height() == c.height;
        for (int y = 0; same && y < c.height; ++y)
            same = std::equal(bmp.ScanLine(y), bmp.ScanLine(y) + c.width, back.ScanLine(y));
        EXPECT_TRUE(same) << c.width << "x" << c.height << " format " << c.format;
    }
}

TEST(BmpWrite, EmptyBitmapRoundTrips) {
    TBitmap bmp;
    bmp.SetPixelFormat(pf24bit);
    const std::vector<uint8_t> bytes = bmp.SaveToBytes();
    // Just the 14-byte file header and the 40-byte image header.
    EXPECT_EQ(bytes.size(), 54u);
    TBitmap back;
    // Starts with a size, so that Empty() below shows the load cleared it.
    back.SetSize(4, 4);
    back.LoadFromBytes(bytes.data(), bytes.size());
    EXPECT_TRUE(back.Empty());
}

// ---- files -------------------------------------------------------------------------------

class BmpFiles : public ::testing::Test {
protected:
    // Runs before each test, and TearDown after it, so no test sees another's files. The process
    // id in the name keeps test processes that run at the same time apart.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("bmp-test-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // The stream is a temporary that is destroyed, and so flushed and closed, at the end of the
    // statement. The file is complete before a test reads it back.
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream(Path(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                         static_cast<std::streamsize>(bytes.size()));
    }
    fs::path dir_;
};

// Returns the message only for an error of type E; another standard exception or no error at all
// gives a text that matches no expected message. One EXPECT_EQ thus checks both kind and wording.
template <class E>
std::string MessageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const E& e) {
        return e.Message;
    } catch (const std::exception& e) {
        return std::string("wrong kind: ") + e.what();
    }
    return "no error";
}

TEST_F(BmpFiles, SaveThenLoadReplacesImageSizeAndFormat) {
    TBitmap out;
    out.SetSize(9, 4);
    out.SetPixelFormat(pf24bit);
    out.Canvas().Brush.SetColor(clRed);
    // The right and bottom edges are exclusive: columns 2 to 4 and rows 1 to 2 turn red, as the
    // grid below shows.
    out.Canvas().FillRect(Rect(2, 1, 5, 3));
    out.SaveToFile(Path("a.bmp"));

    TBitmap in;
    MakeSentinel(in);
    in.LoadFromFile(Path("a.bmp"));
    EXPECT_EQ(in.Width(), 9);
    EXPECT_EQ(in.Height(), 4);
    EXPECT_EQ(in.PixelFormat(), pf24bit);
    EXPECT_EQ(Grid(in), Rows({".........", "..rrr....", "..rrr....", "........."}));

    // Saving over a longer file leaves only the new file.
    TBitmap small;
    // The first file has 54 + 4 * 28 = 166 bytes. If saving overwrote it without truncating, the
    // size would stay 166 and the old tail would remain.
    small.SetSize(1, 1);
    small.SaveToFile(Path("a.bmp"));
    EXPECT_EQ(fs::file_size(Path("a.bmp")), small.SaveToBytes().size());
}

TEST_F(BmpFiles, OpenErrorsNameTheFileAsPassed) {
    TBitmap bmp;
    MakeSentinel(bmp);
    // The message must repeat the name exactly as passed, with its capitals and without a folder
    // added.
    EXPECT_EQ(MessageOf<EFOpenError>([&] { bmp.LoadFromFile("No_Such_File.bmp"); }),
              "Cannot open file No_Such_File.bmp");
    // A folder exists but is no file to read, and it must give the same open error as a missing
    // name.
    EXPECT_EQ(MessageOf<EFOpenError>([&] { bmp.LoadFromFile(dir_.string()); }), "Cannot open file " + dir_.string());
    ExpectSentinel(bmp);
}

TEST_F(BmpFiles, FilesThatAreNotBitmapsAreInvalid) {
    const std::vector<uint8_t> good = ReadFile(kSuite / "g" / "rgb24.bmp");
    // The file starts with a proper header and stops halfway, so the fault lies in the missing
    // data and not in the signature.
    Write("cut.bmp", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)));
    Write("text.bmp", {'h', 'e', 'l', 'l', 'o'});
    Write("empty.bmp", {});
    std::vector<uint8_t> huge = Build(Rgb24());
    // Claims 30000 rows of 90000 bytes, 2.7 billion in all, with 16 present. The refusal must also
    // leave the bitmap unchanged.
    Put(huge, 18, 30000, 4);
    Put(huge, 22, 30000, 4);
    Write("huge.bmp", huge);
    for (const char* name : {"cut.bmp", "text.bmp", "empty.bmp", "huge.bmp"}) {
        TBitmap bmp;
        MakeSentinel(bmp);
        EXPECT_EQ(MessageOf<EInvalidGraphic>([&] { bmp.LoadFromFile(Path(name)); }), "Bitmap image is not valid")
            << name;
        ExpectSentinel(bmp);
    }
}

TEST_F(BmpFiles, CreateAndWriteErrors) {
    TBitmap bmp;
    bmp.SetSize(64, 64);
    // The parent folder does not exist, and saving must report that as an error and not create it.
    const std::string nowhere = Path("missing-folder/out.bmp");
    EXPECT_EQ(MessageOf<EFCreateError>([&] { bmp.SaveToFile(nowhere); }), "Cannot create file " + nowhere);
    EXPECT_EQ(MessageOf<EFCreateError>([&] { bmp.SaveToFile(dir_.string()); }), "Cannot create file " + dir_.string());
    // On Linux /dev/full opens normally and then fails each write for lack of space, which gets
    // past the create step to the write error. Elsewhere the test counts as skipped, but the two
    // create checks above have already run.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    EXPECT_EQ(MessageOf<EWriteError>([&] { bmp.SaveToFile("/dev/full"); }), "Stream write error");
}

}  // namespace
