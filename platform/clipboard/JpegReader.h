// JPEG files decoded through libjpeg straight into a bitmap's rows, with bounds on what a file
// may make the decoder do: its size is checked against the image limit before any pixel memory
// exists, the scans are counted from the file's markers before any is decoded, and the number a
// file may hold goes down as its picture grows, so that no file keeps the decoder busy for more
// than a fraction of a second (a progressive file of thousands of empty scans took minutes). A
// multi-scan file's coefficients are kept in the bitmap's own rows (JpegCoefficients.h): grey
// and 4:2:0 files cost the bitmap alone, 4:4:4 ones 1.5 bitmaps, within 1.2 pictures at the
// limit (so a 4:4:4 multi-scan file is taken up to about 0.8 of the limit).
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
// scans than MaxJpegScans allows, or when the bitmap and the coefficients that do not fit in it
// would pass 1.2 pictures at the limit; "Bitmap image is not valid" (EInvalidGraphic) for anything libjpeg refuses.
// `out` is unchanged when this fails.
void ReadJpeg(const uint8_t* data, size_t size, TBitmap& out);

// What the first `size` bytes of a JPEG offer say (OfferStart.h): the size comes after
// segments of any length, so only the start is checked and the limit bounds the file.
TOfferStart JpegOfferStart(const uint8_t* data, size_t size, size_t limit);
