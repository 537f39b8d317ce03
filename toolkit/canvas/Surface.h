// A raster surface: rows of 32-bit pixels in memory order blue, green, red, fourth byte.
// The fourth byte is kept at 0xFF (opaque), the layout a screen image uses, so a surface
// can be shown without conversion.
//
// A surface is its width, its height, its stride and its pixels: row y starts Stride() pixels
// after row y - 1, and the stride is at least the width (the pixels between the end of a row
// and the start of the next belong to no row). Code that walks rows goes through ScanLine or
// the stride, never width * 4.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "toolkit/canvas/Types.h"

constexpr uint32_t kPixelOpaque = 0xFF000000u;

// A plain colour as a stored pixel.
inline uint32_t PixelOf(TColor rgb) {
    uint32_t c = static_cast<uint32_t>(rgb);
    return kPixelOpaque | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
// A stored pixel as a plain colour.
inline TColor ColorOf(uint32_t px) {
    return static_cast<TColor>(((px >> 16) & 0xFF) | (px & 0xFF00) | ((px & 0xFF) << 16));
}

class TSurface {
public:
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }
    // Pixels from the start of one row to the start of the next.
    int Stride() const { return stride_; }
    size_t StrideBytes() const { return static_cast<size_t>(stride_) * 4; }
    uint32_t* ScanLine(int y) { return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(stride_); }
    const uint32_t* ScanLine(int y) const {
        return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(stride_);
    }
    // The first row; Height() rows of StrideBytes() each follow from here.
    uint32_t* Data() { return pixels_.data(); }
    const uint32_t* Data() const { return pixels_.data(); }
    TRect Bounds() const { return {0, 0, width_, height_}; }
    // Resizes keeping the content at the top left; new pixels take the fill colour. The rows
    // are `stride` pixels apart (never less than the width), or StrideFor(w) apart when no
    // stride is given.
    void Resize(int w, int h, uint32_t fill, int stride = 0);
    // The stride a surface w pixels wide gets: the width, padded where rows the width apart
    // would alias in the cache.
    static int StrideFor(int w);
    void Fill(uint32_t px);

private:
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    std::vector<uint32_t> pixels_;
};
