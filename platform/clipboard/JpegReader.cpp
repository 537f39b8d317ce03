// libjpeg reports errors through error_exit, which must not return and must not throw (a C++
// exception crossing libjpeg's C frames is undefined). So every libjpeg call happens in Decode,
// whose frame holds only C objects; error_exit jumps back to its setjmp and it returns a result
// the C++ caller turns into an exception.
#include "platform/clipboard/JpegReader.h"
#include <algorithm>
#include <csetjmp>
#include <type_traits>
#include <cstdio>
#include <cstring>
#include <vector>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <jerror.h>
#include "platform/clipboard/JpegCoefficients.h"
#include "platform/clipboard/OfferStart.h"
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/Exceptions.h"
#include "toolkit/canvas/ImageLimit.h"

namespace {

constexpr int64_t kMinScans = 64;
constexpr int64_t kScanPixelBudget = kMinScans * kMaxImagePixels;

enum class Result { Ok, Invalid, TooLarge, TooManyScans };

// The coefficients' room comes first: libjpeg's client_data points to it (JpegCoefficients.h),
// and so to the decoder.
struct Decoder {
    TJpegCoefficientRoom room;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    jpeg_progress_mgr progress;
    jmp_buf jump;
    int64_t maxScans = kMinScans;
    bool tooManyScans = false;
    bool created = false;
    ~Decoder() {
        if (created) jpeg_destroy_decompress(&cinfo);
    }
};

Decoder* DecoderOf(j_common_ptr c) { return reinterpret_cast<Decoder*>(static_cast<TJpegCoefficientRoom*>(c->client_data)); }

[[noreturn]] void ErrorExit(j_common_ptr c) { std::longjmp(DecoderOf(c)->jump, 1); }
void OutputMessage(j_common_ptr) {}

// Called as the decoder goes through the file: a scan past the bound ends the decoding.
void CountScans(j_common_ptr c) {
    Decoder* d = DecoderOf(c);
    if (reinterpret_cast<j_decompress_ptr>(c)->input_scan_number > d->maxScans) {
        d->tooManyScans = true;
        std::longjmp(d->jump, 1);
    }
}

// CMYK (as Adobe writes it, inverted) to the bitmap's blue, green, red, opaque.
void CmykRow(const JSAMPLE* in, uint32_t* out, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, in += 4) {
        uint32_t c = in[0], m = in[1], y = in[2], k = in[3];
        if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        const uint32_t r = (c * k + 127) / 255, g = (m * k + 127) / 255, b = (y * k + 127) / 255;
        out[x] = kPixelOpaque | (r << 16) | (g << 8) | b;
    }
}

// The start-of-scan markers of a JPEG file, counted by walking its segments and skipping each
// scan's coded data: a file of too many scans is refused before any of it is decoded.
int64_t ScanMarkers(const uint8_t* d, size_t size) {
    int64_t scans = 0;
    size_t at = 2;
    while (at + 4 <= size) {
        const uint8_t marker = d[at + 1];
        if (d[at] != 0xFF || marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0xD9) break;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        at += 2 + (size_t{d[at + 2]} << 8 | d[at + 3]);
        if (marker != 0xDA) continue;
        ++scans;
        // The coded data ends at the first marker that is neither a stuffed zero nor a restart.
        while (at + 1 < size && !(d[at] == 0xFF && d[at + 1] != 0 && d[at + 1] != 0xFF && (d[at + 1] & 0xF8) != 0xD0)) ++at;
    }
    return scans;
}

// Step one (s == null): the header, the size check and the output set-up. Step two: the scans
// (a multi-scan file's coefficients laid in `s`'s rows, JpegCoefficients.h) and the rows,
// straight into `s`, which has the image's size by then. `cmykRow` is the caller's buffer of
// width * 4 bytes for CMYK files.
Result Decode(Decoder& d, const uint8_t* data, size_t size, TSurface* s, JSAMPLE* cmykRow) {
    if (setjmp(d.jump) != 0) {
        if (d.tooManyScans) return Result::TooManyScans;
        const int code = d.err.msg_code;
        return code == JERR_OUT_OF_MEMORY || code == JERR_NO_BACKING_STORE ? Result::TooLarge : Result::Invalid;
    }
    j_decompress_ptr c = &d.cinfo;
    if (s == nullptr) {
        c->err = jpeg_std_error(&d.err);
        d.err.error_exit = ErrorExit;
        d.err.output_message = OutputMessage;
        jpeg_create_decompress(c);
        d.created = true;
        c->client_data = &d.room;
        d.progress.progress_monitor = CountScans;
        c->progress = &d.progress;
        jpeg_mem_src(c, data, static_cast<unsigned long>(size));
        if (jpeg_read_header(c, TRUE) != JPEG_HEADER_OK) return Result::Invalid;
        if (!ImageSizeAcceptable(c->image_width, c->image_height)) return Result::TooLarge;
        const int64_t pixels = int64_t{c->image_width} * c->image_height;
        d.maxScans = MaxJpegScans(pixels);
        if (ScanMarkers(data, size) > d.maxScans) return Result::TooManyScans;
        // libjpeg's working memory besides the coefficients, and the bitmap, within 1.2 times
        // one picture at the limit.
        c->mem->max_memory_to_use = static_cast<long>(kMaxImagePixels * 4 * 6 / 5 - pixels * 4);
        const bool cmyk = c->jpeg_color_space == JCS_CMYK || c->jpeg_color_space == JCS_YCCK;
        c->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;  // BGRA: the bitmap's own layout, opaque
        return Result::Ok;
    }
    d.room.rows = reinterpret_cast<uint8_t*>(s->Data());
    d.room.rowBytes = s->StrideBytes();
    d.room.height = static_cast<size_t>(s->Height());
    // The coefficients that do not fit in the bitmap, and the bitmap, within 1.2 pictures at the
    // limit: a 4:4:4 multi-scan file needs 1.5 of its own, so it is taken up to 0.8 of the limit.
    d.room.mostSpill = static_cast<size_t>(std::max<int64_t>(0, kMaxImagePixels * 4 * 6 / 5 - static_cast<int64_t>(d.room.rowBytes * d.room.height)));
    PlaceJpegCoefficients(c, d.room);
    // A multi-scan file is read whole here, its coefficients in the bitmap's rows.
    jpeg_start_decompress(c);
    if (c->output_width != static_cast<JDIMENSION>(s->Width()) ||
        c->output_height != static_cast<JDIMENSION>(s->Height()))
        return Result::Invalid;
    const bool cmyk = c->out_color_space == JCS_CMYK;
    const bool inverted = c->saw_Adobe_marker;
    while (c->output_scanline < c->output_height) {
        uint32_t* row = s->ScanLine(static_cast<int>(c->output_scanline));
        JSAMPROW rows[1] = {cmyk ? cmykRow : reinterpret_cast<JSAMPROW>(row)};
        if (jpeg_read_scanlines(c, rows, 1) != 1) return Result::Invalid;
        if (cmyk) CmykRow(cmykRow, row, c->output_width, inverted);
    }
    jpeg_finish_decompress(c);
    return Result::Ok;
}

static_assert(std::is_standard_layout_v<Decoder>, "DecoderOf finds the decoder from its first member");

}  // namespace

int64_t MaxJpegScans(int64_t pixels) { return pixels <= 0 ? kMinScans : std::max(kMinScans, kScanPixelBudget / pixels); }

void ReadJpeg(const uint8_t* data, size_t size, TBitmap& out) {
    if (data == nullptr || size < 4 || data[0] != 0xFF || data[1] != 0xD8) throw EInvalidGraphic();
    Decoder d;
    const Result header = Decode(d, data, size, nullptr, nullptr);
    const int64_t width = d.created ? d.cinfo.image_width : 0, height = d.created ? d.cinfo.image_height : 0;
    if (header == Result::TooLarge || header == Result::TooManyScans) throw EOutOfResources(ImageTooLargeMessage(width, height));
    if (header != Result::Ok || width == 0 || height == 0) throw EInvalidGraphic();
    TSurface s;
    s.Resize(static_cast<int>(width), static_cast<int>(height), kPixelOpaque);
    std::vector<JSAMPLE> cmykRow(d.cinfo.out_color_space == JCS_CMYK ? static_cast<size_t>(width) * 4 : 0);
    switch (Decode(d, data, size, &s, cmykRow.data())) {
        case Result::Ok: break;
        case Result::TooLarge:
        case Result::TooManyScans: throw EOutOfResources(ImageTooLargeMessage(width, height));
        case Result::Invalid: throw EInvalidGraphic();
    }
    // Pixels past the width, in rows padded apart, may still hold coefficients.
    for (int y = 0; s.Stride() > s.Width() && y < s.Height(); ++y)
        std::fill(s.ScanLine(y) + s.Width(), s.ScanLine(y) + s.Stride(), kPixelOpaque);
    out.Surface() = std::move(s);
    out.SetPixelFormat(pf32bit);
}

TOfferStart JpegOfferStart(const uint8_t* d, size_t size, size_t limit) {
    if (size < 3 || d[0] != 0xFF || d[1] != 0xD8 || d[2] != 0xFF) return {TOfferStart::Invalid};
    return {TOfferStart::Plausible, limit};
}
