// Windows bitmap headers built by hand: every header variant, colour tables, bit masks, and
// the fields that cannot be right.
#include <gtest/gtest.h>
#include <climits>
#include <functional>
#include <string>
#include <vector>
#include "tests/canvas/test_bmp_support.h"

using namespace bmptest;

namespace {

// Builds small files in memory and hands them to the reader. Build derives sizes and offsets from
// a Spec, so a test can start from a consistent file and spoil chosen fields with Put. Accepted
// files are compared with pixels worked out by hand; spoiled ones must give "invalid", and the
// header field cases also check that the sentinel bitmap is unchanged.
TEST(BmpHeaders, SmallFilesDecodeInEveryHeaderVariant) {
    // The same 2 x 2 picture as 24 bits under each header, and top-down.
    for (uint32_t headerSize : {12u, 40u, 52u, 56u, 108u, 124u}) {
        Spec s = Rgb24();
        s.headerSize = headerSize;
        const auto f = Build(s);
        TBitmap bmp;
        ReadBmp(f.data(), f.size(), bmp);
        EXPECT_EQ(Grid(bmp), Rows({"b.", "rg"})) << headerSize;
    }
    Spec s = Rgb24();
    // A negative height makes the first stored row the top one, so the same bytes show the two
    // lines swapped.
    s.height = -2;
    TBitmap bmp;
    const auto f = Build(s);
    ReadBmp(f.data(), f.size(), bmp);
    EXPECT_EQ(Grid(bmp), Rows({"rg", "b."}));
}

TEST(BmpHeaders, IndexedRowsUseTheColourTable) {
    // 1, 4 and 8 bits a pixel, 5 pixels wide: indexes 1 2 3 0 1 on one row.
    struct Case { uint16_t bits; std::vector<uint8_t> row; uint32_t colours; };
    // Rows are padded to a multiple of 4 bytes: 5 pixels need 1, 3 or 5 bytes and take 4, 4 or 8.
    // The high nibble comes first, so 0x12 0x30 0x10 reads as 1 2 3 0 1 with the last nibble
    // unused.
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
            // The 12-byte header has no colour count. Four colours at 4 or 8 bits are fewer than
            // the depth allows, so there the table's end shows only in the pixel offset.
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
    const uint16_t px[5] = {0xF800, 0x07E0, 0x001F, 0x8410, 0x0000};
    for (uint16_t p : px) {
        s.bits.push_back(static_cast<uint8_t>(p));
        s.bits.push_back(static_cast<uint8_t>(p >> 8));
    }
    s.bits.resize(12, 0);
    auto f = Build(s);
    TBitmap bmp;
    ReadBmp(f.data(), f.size(), bmp);
    // 0x8410 holds red 16 of 31, green 32 of 63 and blue 16 of 31, which scale to 0x84, 0x82 and
    // 0x84. Plain shifts would give 0x80 for all three and leave full channels short of 0xFF.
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
    // The top 2 bits lie outside the masks and are set to show that they have no effect. The
    // 10-bit values 0x3FF, 0x200 and 0x001 become 0xFF, 0x80 and 0x00.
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
    // Bytes run blue, green, red, then the ignored one. Its values 0x00 and 0x7F would show as
    // transparency if used, but both pixels must come out opaque.
    s.bits = {0x10, 0x20, 0x30, 0x00, 0x40, 0x50, 0x60, 0x7F};
    const auto f = Build(s);
    TBitmap bmp;
    ReadBmp(f.data(), f.size(), bmp);
    EXPECT_EQ(bmp.ScanLine(0)[0], 0xFF302010u);
    EXPECT_EQ(bmp.ScanLine(0)[1], 0xFF605040u);
}

TEST(BmpHeaders, FieldsThatCannotBeRightAreRefused) {
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    auto field = [](size_t at, uint32_t v, int bytes) {
        // Captures by copy, because the returned function runs after this call has ended.
        return [=](std::vector<uint8_t>& f) { Put(f, at, v, bytes); };
    };
    // The undamaged file has 70 bytes: 14 + 40 of headers and 16 of pixels. So offset 30 lies
    // inside the header, a 124-byte header runs past the end, and image size 17 is one too many.
    // "rows missing" also corrects the file size and clears the image size, leaving the lost byte
    // as the only fault. 65536 x 65536 is 2^32, which wraps to 0 in 32 bits.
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
    auto indexed = [] {
        Spec s;
        s.width = 4;
        s.height = 1;
        s.bitCount = 8;
        s.palette = kPalette;
        s.bits = {0, 1, 2, 3};
        return s;
    };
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
    s.bits[2] = 4;
    cases.push_back({"index past the table", Build(s)});
    s = indexed();
    s.palette.assign(257, 0);
    cases.push_back({"257 colours for 8 bits", Build(s)});
    s = indexed();
    s.bitCount = 1;
    // Four pixels at 1 bit still fit the 4 data bytes, so the colour count is what is wrong.
    s.palette.resize(3);
    cases.push_back({"3 colours for 1 bit", Build(s)});
    auto overlap = Build(indexed());
    // The four entries fill offsets 54 to 69; 62 is where the third begins.
    Put(overlap, 10, 54 + 8, 4);  // pixels would start inside the colour table
    cases.push_back({"pixels inside the colour table", overlap});
    cases.push_back({"a zero mask", Build(masked({0xF800, 0x07E0, 0}))});
    // 0x0FE0 shares bit 11 with 0xF800. In the next two cases 0x05E0 lacks bit 9 between bits 8
    // and 10, and 0x1F800 reaches bit 16.
    cases.push_back({"overlapping masks", Build(masked({0xF800, 0x0FE0, 0x001F}))});
    cases.push_back({"a mask with a gap", Build(masked({0xF800, 0x05E0, 0x001F}))});
    cases.push_back({"a mask outside 16 bits", Build(masked({0x1F800, 0x07E0, 0x001F}))});
    auto noMasks = Build(masked({0xF800, 0x07E0, 0x001F}));
    Put(noMasks, 10, 54, 4);  // pixels where the masks are
    cases.push_back({"pixels over the masks", noMasks});
    for (const auto& [what, bytes] : cases) {
        TBitmap bmp;
        EXPECT_EQ(Outcome(bytes, bmp), "invalid") << what;
    }
}

TEST(BmpHeaders, EmptyImageLoadsAsEmptyBitmap) {
    Spec s = Rgb24();
    s.width = 0;
    // The pixel offset now equals the file size. That is refused for an image with pixels, but
    // zero-width rows need no data.
    s.bits.clear();
    const auto f = Build(s);
    TBitmap bmp;
    MakeSentinel(bmp);
    ReadBmp(f.data(), f.size(), bmp);
    EXPECT_TRUE(bmp.Empty());
    EXPECT_EQ(bmp.PixelFormat(), pf24bit);
}

}  // namespace
