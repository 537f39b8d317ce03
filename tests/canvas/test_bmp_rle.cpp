// Run-length coded bitmap data: runs, literals and skips in 8 and 4 bits, and the codes that
// cannot be right.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "tests/canvas/test_bmp_support.h"

using namespace bmptest;

namespace {

Spec Rle(uint16_t bits, int width, int height, std::vector<uint8_t> data) {
    Spec s;
    s.width = width;
    s.height = height;
    s.bitCount = bits;
    s.compression = bits == 8 ? 1 : 2;
    s.palette = kPalette;
    s.bits = std::move(data);
    return s;
}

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
    EXPECT_EQ(Outcome(Build(Rle(8, 4, 2, {0, 0, 0, 0, 0, 1})), bmp), "ok");
    EXPECT_EQ(Grid(bmp), Rows({"....", "...."}));
}

TEST(BmpRle, HugeImageFromAFewBytesIsRefused) {
    // An end-of-bitmap code alone for 20000 x 20000 pixels: the data cannot justify the image.
    TBitmap bmp;
    EXPECT_EQ(Outcome(Build(Rle(8, 20000, 20000, {0, 1})), bmp), "invalid");
    // The same code for a modest image is a blank picture.
    EXPECT_EQ(Outcome(Build(Rle(8, 200, 100, {0, 1})), bmp), "ok");
    EXPECT_EQ(bmp.Width(), 200);
}

}  // namespace
