// A JPEG image made from a bitmap: it keeps its own copy of the pixels and encodes them when it
// is saved, as a baseline (sequential) colour JFIF stream at quality 90.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TBitmap;

class TJPEGImage {
public:
    TJPEGImage() = default;
    TJPEGImage(const TJPEGImage&) = delete;
    TJPEGImage& operator=(const TJPEGImage&) = delete;

    // Takes a copy of the bitmap's pixels; later changes to the bitmap do not reach the image.
    void Assign(const TBitmap& bitmap);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Quality on the encoder's scale of 1 to 100 (with baseline quantisation tables).
    int CompressionQuality() const { return quality_; }

    // The complete JPEG stream. Errors: "JPEG error #<code>" (EJPEG) with the encoder's message
    // code, for example for an empty image or one larger than a JPEG can describe.
    std::vector<uint8_t> SaveToBytes() const;
    // Encodes, then replaces the file safely (see WriteFileReplacing): an encoding error leaves
    // an existing file untouched. Errors: EJPEG, "Cannot create file <name>", "Stream write error".
    void SaveToFile(const std::string& fileName) const;

private:
    int width_ = 0;
    int height_ = 0;
    int quality_ = 90;
    std::vector<uint32_t> pixels_;  // rows top to bottom, 32-bit pixels as in a surface
};
