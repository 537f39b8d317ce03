// PNG files decoded straight into a bitmap's rows, with no picture in between: the pixels cost
// 4 bytes each and nothing more, whatever the file's depth, colour type or interlacing.
#pragma once
#include <cstddef>
#include <cstdint>

class TBitmap;
struct TOfferStart;

// Decodes a PNG file into `out` (pf32bit; pixels with transparency are composed over white).
// The header's size is checked against the image limit before any pixel memory exists.
// Errors: EOutOfResources ("The image of W x H pixels is too large") past the limit;
// "Bitmap image is not valid" (EInvalidGraphic) for anything that is not a whole, valid PNG.
// `out` is unchanged when this fails.
void ReadPng(const uint8_t* data, size_t size, TBitmap& out);

// What the first `size` bytes of a PNG offer say (OfferStart.h): the header's size bounds the
// file's length.
TOfferStart PngOfferStart(const uint8_t* data, size_t size, size_t limit);
