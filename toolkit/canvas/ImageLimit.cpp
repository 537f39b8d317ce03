/*
 * Tests a picture's sides, then its area, and turns a failed test into an exception carrying the
 * size.
 */
#include "toolkit/canvas/ImageLimit.h"
#include "toolkit/canvas/Exceptions.h"

bool ImageSizeAcceptable(int64_t width, int64_t height) noexcept {
    if (width < 0 || height < 0 || width > kMaxImageSide || height > kMaxImageSide) return false;
    // A side of 32768 leaves room for 2048 on the other; 2049 exceeds the area.
    return width * height <= kMaxImagePixels;  // both at most 2^15: no overflow
}

std::string ImageTooLargeMessage(int64_t width, int64_t height) {
    return "The image of " + std::to_string(width) + " x " + std::to_string(height) + " pixels is too large";
}

void CheckImageSize(int64_t width, int64_t height) {
    if (!ImageSizeAcceptable(width, height)) throw EOutOfResources(ImageTooLargeMessage(width, height));
}
