// Images decoded by Qt's readers, for the types we have no reader of our own for.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class TBitmap;

// Whether Qt's readers on this machine take the MIME type `type` (lower-case).
bool QtReadsType(const std::string& type);

// Decodes through Qt's readers, for pictures of up to half the image limit. The header is read
// first and the image refused before any pixel memory exists if it claims too much.
// Errors: EOutOfResources past the limit, EInvalidGraphic for data Qt cannot read.
void DecodeWithQtReader(const uint8_t* data, size_t size, TBitmap& out);
