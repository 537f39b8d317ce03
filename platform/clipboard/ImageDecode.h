// Decoding an image that another program offers, apart from the clipboard that carries it, so
// that it can be tested and fuzzed without a window system.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class TBitmap;

struct TImageFormat;

// The kind of image an offer of MIME type `type` is (compared without regard to case): the record
// of the format table that reads it (ImageFormats.h), which judges an offer's first bytes
// (OfferStart.h) and decodes it; a failed paste falls back to another kind. None for a type that
// is not an image we decode.
struct TImageOffer {
    const TImageFormat* format = nullptr;
    static const TImageOffer None;
    friend bool operator==(const TImageOffer&, const TImageOffer&) = default;
};
inline constexpr TImageOffer TImageOffer::None{};
TImageOffer ImageOfferOf(const std::string& type);

// Decodes `size` bytes offered as `type` into `out` (pf32bit; transparency composed over white).
// Every decoder is the project's own and checks the image's claimed size against the one image
// limit (ImageLimit.h) before it allocates, then decodes straight into the bitmap's rows. Types
// whose files can nest other images (icons, cursors) or be slow to parse (XPM) are not taken.
// `out` is unchanged when this fails.
void DecodeImageOffer(const std::string& type, const uint8_t* data, size_t size, TBitmap& out);
