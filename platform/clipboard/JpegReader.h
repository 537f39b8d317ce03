// JPEG files decoded through libjpeg straight into a bitmap's rows, with bounds on what a file
// may make the decoder do: its size is checked against the image limit before any pixel memory
// exists, libjpeg's own memory is capped, and the number of scans a file may hold goes down as
// its picture grows, so that no file keeps the decoder busy for more than a fraction of a second
// (a progressive file of thousands of empty scans took minutes).
#pragma once
#include <cstddef>
#include <cstdint>

class TBitmap;
struct TOfferStart;

// The most scans a JPEG of `pixels` pixels may have: every scan costs a pass over the whole
// picture, so the product is bounded (64 scans at the image limit), with 64 allowed for any size.
int64_t MaxJpegScans(int64_t pixels);

// Decodes a JPEG file into `out` (pf32bit, opaque). Grey, colour (YCbCr or RGB) and CMYK files.
// Errors: EOutOfResources ("The image of W x H pixels is too large") past the limit, for more
// scans than MaxJpegScans allows, or when the decoder would need more memory than the limit
// allows; "Bitmap image is not valid" (EInvalidGraphic) for anything libjpeg refuses.
// `out` is unchanged when this fails.
void ReadJpeg(const uint8_t* data, size_t size, TBitmap& out);

// What the first `size` bytes of a JPEG offer say (OfferStart.h): the size comes after
// segments of any length, so only the start is checked and the limit bounds the file.
TOfferStart JpegOfferStart(const uint8_t* data, size_t size, size_t limit);
