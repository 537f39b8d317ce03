// A decoded QImage as a bitmap's pixels.
#pragma once
#include <QImage>

class TBitmap;

// Replaces `out` by the image as opaque 32-bit pixels (pf32bit), transparency composed over
// white; the image's size is checked against the image limit first.
// Errors: EOutOfResources past the limit, EInvalidGraphic for a null image.
void BitmapFromQImage(QImage image, TBitmap& out);
