// The decoders of foreign images, chosen by the offer's type from the table of image formats
// (ImageFormats.h), each behind the one size check.
#include "platform/clipboard/ImageDecode.h"
#include <utility>
#include "platform/images/ImageFormats.h"
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/Exceptions.h"

TImageOffer ImageOfferOf(const std::string& type) {
    const TImageFormat* format = ImageFormatOfType(type);
    return TImageOffer{format};
}

void DecodeImageOffer(const std::string& type, const uint8_t* data, size_t size, TBitmap& out) {
    if (data == nullptr || size == 0) throw EInvalidGraphic();
    const TImageFormat* format = ImageFormatOfType(type);
    if (format == nullptr) throw EInvalidGraphic();
    TBitmap decoded;
    format->decode(data, size, decoded);
    // Moved, not copied: the picture exists once.
    out.Surface() = std::move(decoded.Surface());
    out.SetPixelFormat(pf32bit);
}
