// Saving a bitmap as a PNG file: 8 bits a channel, RGB, no alpha channel, every pixel exactly
// the bitmap's (PNG is lossless).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TBitmap;

// The complete PNG stream of the bitmap. Errors: "PNG error: <the encoder's reason>" (EPNG),
// for example for an empty bitmap.
std::vector<uint8_t> EncodePng(const TBitmap& bitmap);

// Encodes, then replaces the file safely (see WriteFileReplacing): an encoding error leaves an
// existing file untouched. Errors: EPNG, "Cannot create file <name>", "Stream write error".
void SavePngFile(const TBitmap& bitmap, const std::string& fileName);
