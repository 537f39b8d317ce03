// Decoding foreign image offers apart from the clipboard: every PNG colour type, depth and
// interlacing gives the pixels Qt's own reader gives (over white where transparent), images up
// to the one limit decode in every decoder, and past it each says "too large".
#include <gtest/gtest.h>
#include <png.h>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <zlib.h>
#include <random>
#include <string>
#include <vector>
#include "platform/clipboard/ImageDecode.h"
#include "platform/images/ImageFormats.h"
#include "platform/clipboard/QImagePixels.h"
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/Exceptions.h"

namespace {

// libpng's write callback. The io pointer is the vector given to png_set_write_fn, so each piece
// libpng emits is added at its end and the whole file builds up in memory.
void Append(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
// Nothing is buffered, so there is nothing to do. It still has to be passed, because with a null
// flush function libpng falls back to its own, which takes the io pointer for a FILE*.
void Flush(png_structp) {}

// A PNG written by libpng with random samples, in any colour type, depth and interlacing.
std::vector<uint8_t> RandomPng(int w, int h, int colourType, int depth, bool interlaced, unsigned seed) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handler given above, a libpng error jumps back here. The caller then gets an
    // empty vector and a recorded failure.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write the test image";
        return {};
    }
    png_set_write_fn(png, &out, Append, Flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), depth, colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The generator's sequence is fixed by the seed, so a failing image can be made again from the
    // same arguments.
    std::mt19937 rng(seed);
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        // As many entries as the depth can index (2, 16 or 256), so every random sample names an
        // existing palette entry.
        const int entries = 1 << depth;
        png_color palette[256];
        png_byte alpha[256];
        for (int i = 0; i < entries; ++i) {
            palette[i] = {static_cast<png_byte>(rng()), static_cast<png_byte>(rng()), static_cast<png_byte>(rng())};
            // Entry 3 is fully transparent and entry 5 about half. At depth 1 only entries 0 and 1
            // exist, so that palette stays opaque.
            alpha[i] = static_cast<png_byte>(i == 3 ? 0 : i == 5 ? 128 : 255);
        }
        // The palette and its alpha must be set before png_write_info, which writes them ahead of
        // the pixel data.
        png_set_PLTE(png, info, palette, entries);
        png_set_tRNS(png, info, alpha, entries, nullptr);
    }
    png_write_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    // Rows are packed: 13 pixels take 2 bytes at depth 1 and 104 bytes as 16-bit RGBA. The outer
    // vector never grows later, so the row pointers collected below stay valid.
    std::vector<std::vector<png_byte>> rows(static_cast<size_t>(h), std::vector<png_byte>(rowBytes));
    std::vector<png_bytep> pointers;
    for (auto& r : rows) {
        for (auto& b : r) b = static_cast<png_byte>(rng());
        pointers.push_back(r.data());
    }
    // Takes the whole image at once because interlacing needs each row again in several passes;
    // libpng runs those passes itself here.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The same bytes through Qt's reader, as the reference.
void ByQt(const std::vector<uint8_t>& bytes, TBitmap& bmp) {
    QImage img;
    EXPECT_TRUE(img.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "PNG"));
    BitmapFromQImage(img, bmp);
}

// Turns the outcome into a string that a test can compare: "ok", the exact message of
// EOutOfResources, or "invalid" for EInvalidGraphic. Another exception passes through and fails
// the test.
std::string Decode(const char* type, const std::vector<uint8_t>& bytes, TBitmap& out) {
    try {
        DecodeImageOffer(type, bytes.data(), bytes.size(), out);
        return "ok";
    } catch (const EOutOfResources& e) {
        return e.Message;
    } catch (const EInvalidGraphic&) {
        return "invalid";
    }
}

std::vector<uint8_t> Encoded(const QImage& img, const char* format) {
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    EXPECT_TRUE(img.save(&buf, format));
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace

TEST(ImageDecode, EveryPngKindGivesQtsPixels) {
    const struct { int colourType, depth; } kinds[] = {
        {PNG_COLOR_TYPE_GRAY, 1},  {PNG_COLOR_TYPE_GRAY, 2},       {PNG_COLOR_TYPE_GRAY, 4},
        {PNG_COLOR_TYPE_GRAY, 8},  {PNG_COLOR_TYPE_GRAY, 16},      {PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {PNG_COLOR_TYPE_GRAY_ALPHA, 16}, {PNG_COLOR_TYPE_RGB, 8},  {PNG_COLOR_TYPE_RGB, 16},
        {PNG_COLOR_TYPE_RGBA, 8},  {PNG_COLOR_TYPE_RGBA, 16},      {PNG_COLOR_TYPE_PALETTE, 1},
        {PNG_COLOR_TYPE_PALETTE, 4}, {PNG_COLOR_TYPE_PALETTE, 8},
    };
    unsigned seed = 1;
    for (const auto& k : kinds) {
        for (bool interlaced : {false, true}) {
            const std::string what = "type " + std::to_string(k.colourType) + " depth " + std::to_string(k.depth) +
                                     (interlaced ? " interlaced" : "");
            // The width of 13 is no multiple of 8, so samples below 8 bits end in a partly used
            // byte. Each image gets its own seed.
            const std::vector<uint8_t> png = RandomPng(13, 7, k.colourType, k.depth, interlaced, seed++);
            TBitmap ours;
            ASSERT_EQ(Decode("image/png", png, ours), "ok") << what;
            TBitmap ref;
            ByQt(png, ref);
            ASSERT_EQ(ours.Width(), 13) << what;
            ASSERT_EQ(ours.Height(), 7) << what;
            EXPECT_EQ(ours.PixelFormat(), pf32bit);
            // Collects the largest difference over all pixels and all four bytes, alpha included,
            // so that one check covers the image.
            int worst = 0;
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 13; ++x)
                    for (int shift : {0, 8, 16, 24})
                        worst = std::max(worst, std::abs(static_cast<int>((ours.ScanLine(y)[x] >> shift) & 0xFF) -
                                                         static_cast<int>((ref.ScanLine(y)[x] >> shift) & 0xFF)));
            // Composing over white may round one step apart; opaque samples are exact.
            EXPECT_LE(worst, (k.colourType & PNG_COLOR_MASK_ALPHA) || k.colourType == PNG_COLOR_TYPE_PALETTE ? 1 : 0)
                << what;
        }
    }
}

// A transparent sample is composed over white and rounded to the nearest: c·a/255 + 255 - a,
// exactly, for every alpha, with channel values at both ends and around the middle (where a
// rounding down first shows).
TEST(ImageDecode, TransparentPngSamplesAreComposedOverWhiteRoundedToTheNearest) {
    const int channels[] = {0, 1, 127, 128, 254, 255};
    const int w = 256, h = static_cast<int>(std::size(channels));
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    ASSERT_EQ(setjmp(png_jmpbuf(png)), 0);
    png_set_write_fn(png, &out, Append, Flush);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Row y: red, green and blue all channels[y]; column x: alpha x.
    for (int y = 0; y < h; ++y) {
        std::vector<png_byte> row;
        for (int x = 0; x < w; ++x)
            for (int v : {channels[y], channels[y], channels[y], x}) row.push_back(static_cast<png_byte>(v));
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);

    TBitmap bmp;
    ASSERT_EQ(Decode("image/png", out, bmp), "ok");
    for (int y = 0; y < h; ++y) {
        for (int a = 0; a < w; ++a) {
            const int c = channels[y];
            // Adding 127, half of 255 rounded down, makes the integer division round to the
            // nearest. For c = 127 and a = 128 the sum is 16256 + 32385 + 127 = 48768, which gives
            // 191; without the 127 it would give 190. Alpha 0 gives 255 for every channel value.
            const uint32_t v = static_cast<uint32_t>((c * a + 255 * (255 - a) + 127) / 255);
            ASSERT_EQ(bmp.ScanLine(y)[a], 0xFF000000u | v << 16 | v << 8 | v) << "channel " << c << ", alpha " << a;
        }
    }
}

// Every spelling of the bitmap type (in any case) goes to the bitmap reader.
TEST(ImageDecode, EverySpellingOfTheBitmapTypeIsABitmap) {
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(qRgb(10, 20, 30));
    const std::vector<uint8_t> bmpFile = Encoded(img, "BMP");
    for (const char* type : {"image/bmp", "image/x-bmp", "image/x-ms-bmp", "IMAGE/BMP", "Image/X-MS-BMP"}) {
        SCOPED_TRACE(type);
        // Must be an ASSERT, since the next line reads through this pointer.
        ASSERT_NE(ImageOfferOf(type).format, nullptr);
        EXPECT_STREQ(ImageOfferOf(type).format->name, "Windows bitmap");
        TBitmap out;
        ASSERT_EQ(Decode(type, bmpFile, out), "ok");
        EXPECT_EQ(out.Width(), 3);
        // The last pixel of the last row: 10, 20, 30 are 0A, 14, 1E in hex, under an opaque alpha.
        EXPECT_EQ(out.ScanLine(1)[2], 0xFF0A141Eu);
    }
    // A near spelling that is not listed gets no offer.
    EXPECT_TRUE(ImageOfferOf("image/ms-bmp") == TImageOffer::None);
}

// Qt's reader alone refuses images past 128 MB of its own format; each decoder now takes every
// image up to the limit, and refuses the first past it with the one message.
TEST(ImageDecode, ImagesUpToTheLimitDecodeInEveryDecoder) {
    // At four bytes a pixel, 6000 x 6000 is 144,000,000 bytes, past the 134,217,728 of 128 MB. For
    // PNG the limit is pinned from both sides: 8192 x 8192 passes and one more row is refused.
    const struct { const char* type; const char* format; int w, h; std::string outcome; } cases[] = {
        {"image/png", "PNG", 6000, 6000, "ok"},
        {"image/png", "PNG", 8192, 8192, "ok"},
        {"image/png", "PNG", 8192, 8193, "The image of 8192 x 8193 pixels is too large"},
        {"image/jpeg", "JPEG", 6000, 6000, "ok"},
        {"image/jpeg", "JPEG", 8200, 8200, "The image of 8200 x 8200 pixels is too large"},
        {"image/bmp", "BMP", 6000, 6000, "ok"},
    };
    for (const auto& c : cases) {
        // One byte a pixel keeps the largest PNG sources near 64 MB instead of 256 MB. Only the
        // outcome and size are checked, so the colour does not matter.
        QImage img(c.w, c.h, c.type == std::string("image/png") ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
        img.fill(Qt::red);
        const std::vector<uint8_t> bytes = Encoded(img, c.format);
        TBitmap out;
        EXPECT_EQ(Decode(c.type, bytes, out), c.outcome) << c.type << " " << c.w << " x " << c.h;
        if (c.outcome == "ok") {
            EXPECT_EQ(out.Width(), c.w);
            EXPECT_EQ(out.Height(), c.h);
        }
    }
}

// A header that claims more rows than the file's compressed data could ever hold.
std::vector<uint8_t> ClaimingSize(std::vector<uint8_t> png, uint32_t w, uint32_t h) {
    // Width and height are stored big-endian at bytes 16 and 20, so 8000 becomes 00 00 1F 40.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<uint8_t>(w >> (24 - 8 * i));
        png[20 + i] = static_cast<uint8_t>(h >> (24 - 8 * i));
    }
    // The checksum covers the chunk's type and data but not its length. It is renewed so that the
    // claimed size, not a bad checksum, is what the decoder meets.
    const uint32_t crc = static_cast<uint32_t>(::crc32(0, png.data() + 12, 17));  // "IHDR" and its 13 bytes
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    return png;
}

TEST(ImageDecode, DamagedAndForeignOffersAreInvalidAndLeaveTheBitmap) {
    const std::vector<uint8_t> png = RandomPng(8, 8, PNG_COLOR_TYPE_RGB, 8, true, 7);
    // The closing IEND chunk takes 12 bytes, so cutting 20 also removes the end of the pixel
    // data's chunk.
    std::vector<uint8_t> cut(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() - 20));
    std::vector<uint8_t> badCrc = png;
    // Signature and IHDR fill the first 33 bytes, so byte 40 is the last letter of the next
    // chunk's type.
    badCrc[40] ^= 0x55;
    // The claimed 8000 x 8000 is below the accepted 8192 x 8192, so it must fail as invalid and
    // not as too large. The last two cases carry a sound PNG, so only their type can cause the
    // refusal.
    const struct { const char* what; const char* type; std::vector<uint8_t> bytes; } cases[] = {
        {"nothing", "image/png", {}},
        {"cut short", "image/png", cut},
        {"a damaged chunk", "image/png", badCrc},
        {"8000 x 8000 claimed by a file of 300 bytes", "image/png", ClaimingSize(png, 8000, 8000)},
        {"a bitmap offered as PNG", "image/png", {'B', 'M', 0, 0}},
        {"text", "text/plain", png},
        {"an unknown image type", "image/x-none-such", png},
    };
    for (const auto& c : cases) {
        TBitmap out;
        // A size unlike the 8 x 8 of the PNG, so a bitmap resized or emptied before the failure
        // would show.
        out.SetSize(3, 2);
        EXPECT_EQ(Decode(c.type, c.bytes, out), "invalid") << c.what;
        EXPECT_EQ(out.Width(), 3) << c.what;
    }
}
