// The one image size limit: what it accepts, its message, and the bitmap reader asking it
// before it allocates (files claiming more than the limit are refused as too large, files that
// are not sound bitmaps stay invalid whatever size they claim).
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/Bmp.h"
#include "toolkit/canvas/Exceptions.h"
#include "toolkit/canvas/ImageLimit.h"

namespace {

void Put(std::vector<uint8_t>& f, size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) f[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A file with an information header, a two-entry colour table and `data` as its pixels.
std::vector<uint8_t> File(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                          const std::vector<uint8_t>& data) {
    const size_t offBits = 14 + 40 + 8;
    std::vector<uint8_t> f(offBits + data.size(), 0);
    f[0] = 'B';
    f[1] = 'M';
    Put(f, 2, static_cast<uint32_t>(f.size()), 4);
    Put(f, 10, offBits, 4);
    Put(f, 14, 40, 4);
    Put(f, 18, static_cast<uint32_t>(width), 4);
    Put(f, 22, static_cast<uint32_t>(height), 4);
    Put(f, 26, 1, 2);
    Put(f, 28, bits, 2);
    Put(f, 30, compression, 4);
    Put(f, 46, 2, 4);                // two colours
    Put(f, 54 + 4, 0xFFFFFF, 4);     // black, white
    if (!data.empty()) std::memcpy(f.data() + offBits, data.data(), data.size());
    return f;
}

// Run-length data that ends the bitmap at once, padded to `bytes` (the padding is what lets a
// small file describe a large image).
std::vector<uint8_t> EndOfBitmap(size_t bytes) {
    std::vector<uint8_t> d(bytes, 0);
    d[1] = 1;
    return d;
}

// Uncompressed rows of 1 bit a pixel, all of them present.
std::vector<uint8_t> Rows1(int64_t width, int64_t height) {
    return std::vector<uint8_t>(static_cast<size_t>((width + 31) / 32 * 4 * height), 0);
}

std::string Outcome(const std::vector<uint8_t>& f, TBitmap& bmp) {
    try {
        ReadBmp(f.data(), f.size(), bmp);
        return "ok " + std::to_string(bmp.Width()) + " x " + std::to_string(bmp.Height());
    } catch (const EOutOfResources& e) {
        return e.Message;
    } catch (const EInvalidGraphic&) {
        return "invalid";
    }
}

}  // namespace

TEST(ImageLimit, SidesAndAreaAtAndPastTheLimit) {
    const struct { int64_t w, h; bool ok; } cases[] = {
        {0, 0, true},           {1, 1, true},          {8192, 8192, true},   {8192, 8193, false},
        {32768, 2048, true},    {32769, 1, false},     {1, 32769, false},    {16384, 16384, false},
        {-1, 1, false},         {1, -1, false},        {INT64_MAX, 1, false}, {1 << 20, 1 << 20, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ImageSizeAcceptable(c.w, c.h), c.ok) << c.w << " x " << c.h;
        if (c.ok) EXPECT_NO_THROW(CheckImageSize(c.w, c.h));
        else EXPECT_THROW(CheckImageSize(c.w, c.h), EOutOfResources);
    }
    EXPECT_EQ(ImageTooLargeMessage(16384, 16384), "The image of 16384 x 16384 pixels is too large");
}

TEST(BmpLimits, SoundFilesPastTheLimitAreTooLargeAndOthersStayInvalid) {
    const struct { const char* what; std::vector<uint8_t> file; std::string outcome; } cases[] = {
        // 256 KB of run-length data may describe 16384 x 16384 pixels: sound, but too large.
        {"RLE8 of 16384 x 16384 in 256 KB", File(16384, 16384, 8, 1, EndOfBitmap(256 * 1024)),
         "The image of 16384 x 16384 pixels is too large"},
        {"RLE8 one row past the limit", File(8192, 8193, 8, 1, EndOfBitmap(70000)),
         "The image of 8192 x 8193 pixels is too large"},
        {"RLE8 at the limit", File(8192, 8192, 8, 1, EndOfBitmap(65536)), "ok 8192 x 8192"},
        {"RLE4 with a side past the limit", File(32769, 1, 4, 2, EndOfBitmap(2)),
         "The image of 32769 x 1 pixels is too large"},
        {"1-bit rows past the limit, all present", File(8200, 8200, 1, 0, Rows1(8200, 8200)),
         "The image of 8200 x 8200 pixels is too large"},
        {"top-down rows past the limit", File(40000, -2, 1, 0, Rows1(40000, 2)),
         "The image of 40000 x 2 pixels is too large"},
        // No pixels at all, but a side past the limit: found by the fuzzer.
        {"no rows and a width past the limit", File(3670140, 0, 8, 0, {}), "The image of 3670140 x 0 pixels is too large"},
        {"no rows and a width within it", File(32768, 0, 8, 0, {}), "ok 32768 x 0"},
        // Claims the data cannot back are not sound files, whatever their size.
        {"RLE8 of 16384 x 16384 in 2 bytes", File(16384, 16384, 8, 1, EndOfBitmap(2)), "invalid"},
        {"rows missing past the limit", File(100000, 100000, 1, 0, Rows1(64, 1)), "invalid"},
    };
    for (const auto& c : cases) {
        TBitmap bmp;
        bmp.SetSize(3, 2);
        const std::string got = Outcome(c.file, bmp);
        EXPECT_EQ(got, c.outcome) << c.what;
        if (got.rfind("ok", 0) != 0) {
            EXPECT_EQ(bmp.Width(), 3) << c.what << ": the bitmap changed";
        }
    }
}

TEST(BmpLimits, LoadingAFileSaysTooLarge) {
    const std::vector<uint8_t> f = File(16384, 16384, 8, 1, EndOfBitmap(256 * 1024));
    TBitmap bmp;
    try {
        bmp.LoadFromBytes(f.data(), f.size());
        ADD_FAILURE() << "accepted";
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.Message, "The image of 16384 x 16384 pixels is too large");
    }
    EXPECT_TRUE(bmp.Empty());
}
