// The one limit on images decoded from outside data: bitmap files (the start-up bitmaps and any
// file read), and the clipboard's BMP, PNG and other image offers. Every decoder asks before it
// allocates pixel memory, so a small file claiming a huge picture costs nothing, and every
// decoder refuses with the same message.
#pragma once
#include <cstdint>
#include <string>

// 64 Mpx (8192 x 8192, 256 MiB at 32 bits a pixel), and no side longer than 32768 pixels.
// The fuzz builds set a lower count (IMAGE_LIMIT_PIXELS), so that the fuzzer's inputs claiming
// big pictures stop at the same header checks without costing it the memory.
#ifdef IMAGE_LIMIT_PIXELS
constexpr int64_t kMaxImagePixels = IMAGE_LIMIT_PIXELS;
#else
constexpr int64_t kMaxImagePixels = int64_t{64} << 20;
#endif
constexpr int64_t kMaxImageSide = 32768;
// The most a decoder may hold for one image at the limit: 8 bytes a pixel (16-bit channels),
// in MiB. Libraries with an allocation limit of their own are given this one.
constexpr int kMaxImageDecodeMiB = static_cast<int>(kMaxImagePixels * 8 >> 20);

// Whether a decoder may build an image of width x height pixels. Sizes of zero are acceptable
// (they need no memory); negative sizes are not.
bool ImageSizeAcceptable(int64_t width, int64_t height) noexcept;

// "The image of <width> x <height> pixels is too large".
std::string ImageTooLargeMessage(int64_t width, int64_t height);

// Raises EOutOfResources with ImageTooLargeMessage unless the size is acceptable.
void CheckImageSize(int64_t width, int64_t height);
