// Encoding through libjpeg.
//
// libjpeg reports errors through error_exit, which must not return. It must not throw either:
// a C++ exception crossing libjpeg's C frames is undefined. So the encoder runs in a plain
// function whose only locals are C objects; error_exit jumps back to its setjmp point and the
// function returns the message code, which the C++ caller turns into EJPEG.
#include "platform/jpeg/JPEGImage.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/Exceptions.h"
#include "platform/files/SafeFile.h"

namespace {

struct ErrorJump {
    jpeg_error_mgr pub;  // first, so libjpeg's pointer to it is a pointer to this
    jmp_buf jump;
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
    ErrorJump* err = reinterpret_cast<ErrorJump*>(cinfo->err);
    std::longjmp(err->jump, 1);
}

// Warnings and traces are not shown: an error ends the encoding and becomes the exception.
void OutputMessage(j_common_ptr) {}

// What the encoder gets: the pixels, and a row buffer of width * 3 bytes the caller owns.
struct EncodeInput {
    const uint32_t* pixels;
    int width;
    int height;
    int quality;
    unsigned char* rgbRow;
};

// Encodes into a buffer libjpeg allocates with malloc (*out, *outSize; the caller frees it,
// also after an error). Returns 0, or the message code of the error that stopped libjpeg.
// Only trivially destructible objects live in this frame across setjmp.
int EncodeRaw(const EncodeInput* in, unsigned char** out, unsigned long* outSize) {
    jpeg_compress_struct cinfo;
    ErrorJump jerr;
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&jerr.pub);
    jerr.pub.error_exit = ErrorExit;
    jerr.pub.output_message = OutputMessage;
    if (setjmp(jerr.jump) != 0) {
        const int code = jerr.pub.msg_code;
        jpeg_destroy_compress(&cinfo);
        return code != 0 ? code : -1;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, out, outSize);

    // A width or height outside what a JPEG can hold is libjpeg's to refuse; only values that
    // do not fit its field type are clamped here, so they still reach its check.
    cinfo.image_width = static_cast<JDIMENSION>(in->width > 0 ? in->width : 0);
    cinfo.image_height = static_cast<JDIMENSION>(in->height > 0 ? in->height : 0);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, in->quality, TRUE);
#ifdef JCS_EXTENSIONS
    // The parameters above are those of three-component RGB input. The library can read the
    // surface's own rows (blue, green, red, unused byte) with the same RGB-to-YCbCr arithmetic,
    // which writes the same file without a conversion pass of our own.
    cinfo.in_color_space = JCS_EXT_BGRX;
    cinfo.input_components = 4;
#endif
    jpeg_start_compress(&cinfo, TRUE);

    // Rows top to bottom.
    while (cinfo.next_scanline < cinfo.image_height) {
        const uint32_t* src = in->pixels + static_cast<size_t>(cinfo.next_scanline) * static_cast<size_t>(in->width);
#ifdef JCS_EXTENSIONS
        JSAMPROW direct = const_cast<JSAMPROW>(reinterpret_cast<const unsigned char*>(src));
        jpeg_write_scanlines(&cinfo, &direct, 1);
#else
        unsigned char* dst = in->rgbRow;
        for (int x = 0; x < in->width; ++x) {
            const uint32_t px = src[x];
            dst[0] = static_cast<unsigned char>(px >> 16);
            dst[1] = static_cast<unsigned char>(px >> 8);
            dst[2] = static_cast<unsigned char>(px);
            dst += 3;
        }
        JSAMPROW row = in->rgbRow;
        jpeg_write_scanlines(&cinfo, &row, 1);
#endif
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return 0;
}

}  // namespace

void TJPEGImage::Assign(const TBitmap& bitmap) {
    width_ = bitmap.Width();
    height_ = bitmap.Height();
    pixels_.clear();
    if (bitmap.Empty()) {
        width_ = height_ = 0;
        return;
    }
    // Row by row: the surface's rows may lie further apart than its width.
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    for (int y = 0; y < height_; ++y) {
        const uint32_t* row = bitmap.ScanLine(y);
        std::copy(row, row + width_, pixels_.begin() + static_cast<ptrdiff_t>(y) * width_);
    }
}

std::vector<uint8_t> TJPEGImage::SaveToBytes() const {
    // One spare pixel keeps the row buffer valid for an empty image too (libjpeg refuses it
    // before any row is read).
    std::vector<unsigned char> rgbRow(static_cast<size_t>(width_) * 3 + 3);
    const uint32_t none = 0;
    const EncodeInput in{pixels_.empty() ? &none : pixels_.data(), width_, height_, quality_, rgbRow.data()};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const int code = EncodeRaw(&in, &buffer, &size);
    const std::unique_ptr<unsigned char, decltype(&std::free)> owned(buffer, &std::free);
    if (code != 0) throw EJPEG(code);
    return std::vector<uint8_t>(buffer, buffer + size);
}

void TJPEGImage::SaveToFile(const std::string& fileName) const {
    const std::vector<uint8_t> bytes = SaveToBytes();
    WriteFileReplacing(fileName, bytes);
}
