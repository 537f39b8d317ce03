// Writing Windows bitmap files: the header and rows written, and round trips through the
// reader.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>
#include "tests/canvas/test_bmp_support.h"

using namespace bmptest;

namespace {

// The expected sizes follow from the row rule: two pixels of three bytes make 6, rounded up to a
// multiple of four gives 8, two rows give 16, and 14 + 40 bytes of headers bring the file to 70.
// Rows are stored bottom up, so row 1 of the bitmap comes first.
TEST(BmpWrite, HeaderAndRowsOfASmall24BitFile) {
    TBitmap bmp;
    bmp.SetSize(2, 2);
    bmp.SetPixelFormat(pf24bit);
    bmp.ScanLine(0)[0] = PixelOf(clRed);
    bmp.ScanLine(0)[1] = PixelOf(clLime);
    bmp.ScanLine(1)[0] = PixelOf(clBlue);
    bmp.ScanLine(1)[1] = PixelOf(RGB(1, 2, 3));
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

// At four bytes a pixel no row needs padding, so two rows of one pixel take 8 bytes after the 54
// of the headers. Both pixels go in with 0xFF in the top byte and must come out with 0 there.
TEST(BmpWrite, ThirtyTwoBitFileWritesZeroFourthBytes) {
    TBitmap bmp;
    bmp.SetSize(1, 2);
    bmp.SetPixelFormat(pf32bit);
    bmp.ScanLine(0)[0] = 0xFF112233;
    bmp.ScanLine(1)[0] = 0xFF445566;
    const std::vector<uint8_t> f = WriteBmp(bmp);
    ASSERT_EQ(f.size(), 54u + 8);
    // Offset 28 is the low byte of the bit count and 34 that of the pixel data size, each
    // little-endian.
    EXPECT_EQ(f[28], 32);
    EXPECT_EQ(f[34], 8);
    EXPECT_EQ(std::vector<uint8_t>(f.begin() + 54, f.end()),
              (std::vector<uint8_t>{0x66, 0x55, 0x44, 0, 0x33, 0x22, 0x11, 0}));
}

TEST(BmpWrite, RoundTripsArePixelExact) {
    struct Case { TPixelFormat format; int width, height; TPixelFormat readBack; };
    // The 24-bit widths cover different row paddings: 5 pixels take 15 bytes and one of padding,
    // 127 take 381 and three. pfDevice comes back as pf32bit, and pf8bit and pf1bit as pf24bit
    // with their random colours intact.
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
        // Whole pixels are compared below, top byte included, so the reader must set it to the
        // kPixelOpaque value that the file does not carry.
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) bmp.ScanLine(y)[x] = kPixelOpaque | (rng() & 0xFFFFFF);
        const std::vector<uint8_t> bytes = bmp.SaveToBytes();
        TBitmap back;
        back.LoadFromBytes(bytes.data(), bytes.size());
        EXPECT_EQ(back.Width(), c.width);
        EXPECT_EQ(back.Height(), c.height);
        EXPECT_EQ(back.PixelFormat(), c.readBack);
        // Starting from the size check keeps the row loop from reading rows or columns that a
        // wrongly sized result lacks.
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
    EXPECT_EQ(bytes.size(), 54u);
    TBitmap back;
    // A size of 4 by 4 beforehand makes the final check mean something: loading has to replace the
    // old contents with nothing.
    back.SetSize(4, 4);
    back.LoadFromBytes(bytes.data(), bytes.size());
    EXPECT_TRUE(back.Empty());
}

}  // namespace
