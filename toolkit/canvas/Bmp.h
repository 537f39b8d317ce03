// Windows bitmap files: reading every variant the bitmap class accepts, and writing.
#pragma once
#include <cstdint>
#include <vector>
#include "toolkit/canvas/Bitmap.h"

// Decodes a bitmap file into `out` (size, pixels, pixel format). Anything that is not a valid
// bitmap raises EInvalidGraphic; a valid one larger than the image limit (ImageLimit.h) raises
// EOutOfResources with the limit's "too large" message. Nothing is read out of bounds, no
// allocation is larger than the file can justify, and none is made before the size is checked.
void ReadBmp(const uint8_t* data, size_t size, TBitmap& out);

// Encodes a bitmap as a Windows bitmap file: 14-byte file header "BM", 40-byte information
// header, rows bottom-up padded to 4 bytes; 32 bits a pixel for pf32bit and pfDevice, else 24.
std::vector<uint8_t> WriteBmp(const TBitmap& bmp);
