// The PNG reader as it was, through libpng's own rows and transformations: the reference the
// project's own reader is held against, pixel for pixel, on every PNG of the fuzz corpus.
#include "tests/support/LibpngReference.h"
#include <png.h>
#include <csetjmp>
#include <cstring>
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/Exceptions.h"
#include "toolkit/canvas/ImageLimit.h"

namespace {

struct Source {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t n) {
    auto* src = static_cast<Source*>(png_get_io_ptr(png));
    if (n > src->size - src->pos) png_error(png, "truncated");
    std::memcpy(out, src->data + src->pos, n);
    src->pos += n;
}

void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// Owns libpng's two structures.
struct Decoder {
    png_structp png = nullptr;
    png_infop info = nullptr;
    Decoder() {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
        if (png) info = png_create_info_struct(png);
    }
    ~Decoder() { png_destroy_read_struct(&png, &info, nullptr); }
};

enum class Step { Header, Rows };
enum class Result { Ok, Invalid, TooLarge, Done };

// The header (Step::Header: size and transformations) or the rows (Step::Rows, into `s`, which
// already has the image's size). Only plain values are made here, so a longjmp out of libpng
// back to the setjmp below leaves nothing behind.
Result Decode(Decoder& d, Source& src, Step step, TSurface* s, png_uint_32& width, png_uint_32& height,
              bool& hasAlpha) {
    if (setjmp(png_jmpbuf(d.png))) return Result::Invalid;
    if (step == Step::Header) {
        png_set_read_fn(d.png, &src, ReadFromMemory);
        png_read_info(d.png, d.info);
        int depth = 0, colourType = 0;
        png_get_IHDR(d.png, d.info, &width, &height, &depth, &colourType, nullptr, nullptr, nullptr);
        if (!ImageSizeAcceptable(width, height)) return Result::TooLarge;
        // Deflate packs at most 1032 bytes into one, so a file this short cannot hold the rows
        // it claims; refused before their memory is allocated.
        const uint64_t rowBytes = (uint64_t{width} * png_get_channels(d.png, d.info) * static_cast<uint64_t>(depth) + 7) / 8;
        if (uint64_t{height} * (rowBytes + 1) > uint64_t{1032} * src.size + 4096) return Result::Invalid;
        hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(d.png, d.info, PNG_INFO_tRNS) != 0;
        // Every colour type and depth becomes 8-bit blue, green, red, fourth byte: the pixel
        // layout of the bitmap's rows.
        png_set_expand(d.png);
        png_set_scale_16(d.png);
        png_set_gray_to_rgb(d.png);
        png_set_bgr(d.png);
        png_set_filler(d.png, 0xFF, PNG_FILLER_AFTER);
        png_set_interlace_handling(d.png);
        png_read_update_info(d.png, d.info);
        if (png_get_rowbytes(d.png, d.info) != static_cast<size_t>(width) * 4) return Result::Invalid;
        return Result::Done;
    }
    // Interlaced files come in seven passes over the same rows; each pass fills in its pixels.
    const int passes = png_set_interlace_handling(d.png);
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(d.png, reinterpret_cast<png_bytep>(s->ScanLine(static_cast<int>(y))), nullptr);
    png_read_end(d.png, nullptr);
    return Result::Ok;
}

// c over white by alpha a, rounded.
inline uint32_t OverWhite(uint32_t c, uint32_t a) { return (c * a + 255 * (255 - a) + 127) / 255; }

}  // namespace

void ReadPngThroughLibpng(const uint8_t* data, size_t size, TBitmap& out) {
    if (data == nullptr || size < 8 || png_sig_cmp(data, 0, 8) != 0) throw EInvalidGraphic();
    Decoder d;
    if (!d.png || !d.info) throw EOutOfResources("Not enough storage is available to process this command");
    Source src{data, size, 0};
    png_uint_32 width = 0, height = 0;
    bool hasAlpha = false;
    TSurface s;
    const Result header = Decode(d, src, Step::Header, nullptr, width, height, hasAlpha);
    if (header == Result::TooLarge) throw EOutOfResources(ImageTooLargeMessage(width, height));
    if (header != Result::Done || width == 0 || height == 0) throw EInvalidGraphic();
    s.Resize(static_cast<int>(width), static_cast<int>(height), kPixelOpaque);
    if (Decode(d, src, Step::Rows, &s, width, height, hasAlpha) != Result::Ok) throw EInvalidGraphic();
    if (hasAlpha) {
        for (int y = 0; y < static_cast<int>(height); ++y) {
            uint32_t* row = s.ScanLine(y);
            for (int x = 0; x < static_cast<int>(width); ++x) {
                const uint32_t p = row[x], a = p >> 24;
                row[x] = kPixelOpaque | (OverWhite((p >> 16) & 0xFF, a) << 16) |
                         (OverWhite((p >> 8) & 0xFF, a) << 8) | OverWhite(p & 0xFF, a);
            }
        }
    }
    out.Surface() = std::move(s);
    out.SetPixelFormat(pf32bit);
}

