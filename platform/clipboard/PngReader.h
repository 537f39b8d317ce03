// PNG files decoded straight into a bitmap's rows, with no picture in between: the pixels cost
// 4 bytes each and nothing more, whatever the file's depth, colour type or interlacing. The
// chunks are read and the rows' filters undone here, zlib inflating the data; the pixels are
// those libpng gave (tests/platform/test_png_reader.cpp holds them against it).
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>

class TBitmap;
struct TOfferStart;

// The longest a PNG's rows may take. The slowest files are those whose rows are all in the
// "Paeth" filter, each byte waiting on the one before: an 8192 x 8192 file of noisy RGBA rows
// takes 0.66 s here, interlaced 0.70 s (libpng took 1.7 and 1.9 s), an 8-bit RGB gradient 0.18 s;
// the limit leaves a slower machine three times that before a paste is refused, and no PNG
// keeps a paste waiting much longer.
constexpr std::chrono::milliseconds kPngDecodeTime{2000};

// Decodes a PNG file into `out` (pf32bit; pixels with transparency are composed over white).
// The header's size is checked against the image limit before any pixel memory exists.
// Errors: EOutOfResources ("The image of W x H pixels is too large") past the limit, or when
// its rows take longer than kPngDecodeTime;
// "Bitmap image is not valid" (EInvalidGraphic) for anything that is not a whole, valid PNG.
// `out` is unchanged when this fails.
void ReadPng(const uint8_t* data, size_t size, TBitmap& out);
// ReadPng with another time limit, for the tests.
void ReadPngWithin(const uint8_t* data, size_t size, TBitmap& out, std::chrono::milliseconds most);

// What the first `size` bytes of a PNG offer say (OfferStart.h): the header's size bounds the
// file's length.
TOfferStart PngOfferStart(const uint8_t* data, size_t size, size_t limit);
