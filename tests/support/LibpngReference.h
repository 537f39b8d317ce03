// PNG files decoded through libpng's rows and transformations, as the clipboard's PNG reader
// did before it undid the filters itself: a reference for the tests.
#pragma once
#include <cstddef>
#include <cstdint>

class TBitmap;

// As ReadPng (pf32bit, transparency over white; EOutOfResources past the limit,
// EInvalidGraphic for a damaged file), with no time limit.
void ReadPngThroughLibpng(const uint8_t* data, size_t size, TBitmap& out);
