// The portable any-maps (P1 to P6: bitmaps, grey maps and pixmaps, in text or binary, with any
// largest value up to 65535) decoded straight into a bitmap's rows. The header gives the size,
// which is checked against the image limit, and the length the pixels need at the least is
// checked against the data, before any pixel memory exists.
#pragma once
#include <cstddef>
#include <cstdint>

class TBitmap;
struct TOfferStart;

// Decodes an any-map into `out` (pf32bit, opaque): a bit of 1 is black, grey and colour values
// are scaled from 0..maxval to 0..255, rounded.
// Errors: EOutOfResources ("The image of W x H pixels is too large") past the limit;
// "Bitmap image is not valid" (EInvalidGraphic) for a damaged header or too little data.
// `out` is unchanged when this fails.
void ReadPnm(const uint8_t* data, size_t size, TBitmap& out);

// What the first `size` bytes of an any-map offer say (OfferStart.h), `size` >= 8.
TOfferStart PnmOfferStart(const uint8_t* data, size_t size, size_t limit);
