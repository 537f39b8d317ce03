// GIF files decoded straight into a bitmap's rows: the first picture of the file (an animation's
// first frame) on its logical screen, interlaced or not, its transparent colour composed over
// white. The screen's size is checked against the image limit, and the file read up to the
// first picture's data, before any pixel memory exists.
#pragma once
#include <cstddef>
#include <cstdint>

class TBitmap;
struct TOfferStart;

// Decodes the first picture of a GIF into `out` (pf32bit, opaque). Pixels the picture does not
// cover (and those after an end code that comes early) take the screen's background colour, or
// white when the picture has a transparent colour or the file no colour table; pixels of the
// transparent colour, and of colours past the table, are white.
// Errors: EOutOfResources ("The image of W x H pixels is too large") past the limit;
// "Bitmap image is not valid" (EInvalidGraphic) for a damaged header, no picture, or a file that
// ends inside the picture's data.
// `out` is unchanged when this fails.
void ReadGif(const uint8_t* data, size_t size, TBitmap& out);

// What the first `size` bytes of a GIF offer say (OfferStart.h), `size` >= 8.
TOfferStart GifOfferStart(const uint8_t* data, size_t size, size_t limit);
