// Decoding an image that another program offers, apart from the clipboard that carries it, so
// that it can be tested and fuzzed without a window system.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class TBitmap;

// The reader family of an offer of MIME type `type` (compared without regard to case): the kind
// of the format table's record for the type (ImageFormats.h), by which an offer's first bytes are
// judged (OfferStart.h) and a failed paste falls back to another kind.
enum class TImageOffer {
    None,   // not an image type we decode
    Bmp,    // image/bmp, image/x-bmp, image/x-ms-bmp: the bitmap reader
    Png,    // image/png: the PNG reader
    Jpeg,   // image/jpeg: the JPEG reader
    Other,  // GIF and the portable any-maps: Qt's readers, for pictures of up to half the limit
};
TImageOffer ImageOfferOf(const std::string& type);

// Decodes `size` bytes offered as `type` into `out` (pf32bit; transparency composed over white).
// Every decoder checks the image's claimed size against the one image limit (ImageLimit.h)
// before it allocates. Ours decode straight into the bitmap's rows; Qt's readers decode into a
// picture of their own first, so they take pictures of up to half the limit only, which keeps
// the two together within the memory of one picture at the limit. Types whose files can nest
// other images (icons, cursors) or be slow to parse (XPM) are not taken. `out` is unchanged
// when this fails.
// Errors: EOutOfResources ("The image of W x H pixels is too large"); "Bitmap image is not
// valid" (EInvalidGraphic) for no data, damaged data or a type that is not an image.
void DecodeImageOffer(const std::string& type, const uint8_t* data, size_t size, TBitmap& out);
