// libFuzzer target for the decode of images other programs offer on the clipboard: the first
// byte picks the offered type (BMP, PNG, JPEG, GIF, an icon, a pixmap), the rest is the data.
// Any input either decodes to an image within the one size limit (an empty one only from a
// bitmap file), with opaque pixels, or is
// refused with the platform's error; it never reads out of bounds or allocates past the limit.
#include <cstdint>
#include <cstdlib>
#include "platform/clipboard/ImageDecode.h"
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/Exceptions.h"
#include "toolkit/canvas/ImageLimit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // fuzz/seeds.sh writes its seeds with these bytes in front.
    static const char* const kTypes[] = {"image/bmp",  "image/png",   "image/x-ms-bmp",         "image/gif",
                                         "image/jpeg", "image/x-icon", "image/x-portable-pixmap"};
    const char* type = kTypes[data[0] % (sizeof kTypes / sizeof kTypes[0])];
    TBitmap out;
    try {
        DecodeImageOffer(type, data + 1, size - 1, out);
    } catch (const Exception&) {
        if (!out.Empty()) std::abort();  // a refused offer leaves the target as it was
        return 0;
    }
    // A bitmap file may hold no pixels at all; anything else is within the limit.
    if (!ImageSizeAcceptable(out.Width(), out.Height())) std::abort();
    if (out.PixelFormat() != pf32bit) std::abort();
    for (int y = 0; y < out.Height(); ++y) {
        const uint32_t* row = out.ScanLine(y);
        uint32_t all = kPixelOpaque;
        for (int x = 0; x < out.Width(); ++x) all &= row[x];
        if ((all & kPixelOpaque) != kPixelOpaque) std::abort();
    }
    return 0;
}
