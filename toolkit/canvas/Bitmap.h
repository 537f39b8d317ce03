// An off-screen bitmap with its own canvas.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "toolkit/canvas/Canvas.h"
#include "toolkit/canvas/Exceptions.h"
#include "toolkit/canvas/Surface.h"

// Pixels are always held as 32-bit values (see Surface.h); the pixel format records what the
// bitmap is (read from a file, or set) and decides how it is written to a file.
enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit };
enum TTransparentMode { tmAuto, tmFixed };

class EInvalidGraphicOperation : public Exception {
public:
    explicit EInvalidGraphicOperation(const std::string& m) : Exception(m) {}
};

class TBitmap {
public:
    TBitmap();
    // A bitmap shown by `name` in the record of canvas calls (its canvas takes the name).
    explicit TBitmap(const std::string& name);
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return surface_.Width(); }
    int Height() const { return surface_.Height(); }
    // Resizing keeps the picture at the top left; new pixels are white.
    void SetWidth(int w);
    void SetHeight(int h);
    void SetSize(int w, int h);
    bool Empty() const { return surface_.Empty(); }

    TPixelFormat PixelFormat() const { return pixelFormat_; }
    void SetPixelFormat(TPixelFormat f) { pixelFormat_ = f; }

    // Row `row`'s first pixel, row 0 at the top; rows hold Width() 32-bit pixels.
    uint32_t* ScanLine(int row);
    const uint32_t* ScanLine(int row) const;

    TCanvas& Canvas() { return canvas_; }
    const TCanvas& Canvas() const { return canvas_; }
    TSurface& Surface() { return surface_; }
    const TSurface& Surface() const { return surface_; }

    bool Transparent() const { return transparent_; }
    void SetTransparent(bool t);
    // The fixed colour, or in automatic mode the colour of the bottom-left pixel.
    TColor TransparentColor() const;
    // Fixes the transparent colour (the mode becomes tmFixed).
    void SetTransparentColor(TColor c);
    TTransparentMode TransparentMode() const { return transparentMode_; }
    void SetTransparentMode(TTransparentMode m);

    // Copies image, size and pixel format (the canvas's pen, brush and font stay).
    void Assign(const TBitmap& other);

    // Errors: "Cannot open file %s" (name as passed), "Bitmap image is not valid".
    void LoadFromFile(const std::string& fileName);
    void LoadFromBytes(const uint8_t* data, size_t size);
    // A Windows bitmap file in the pixel format (32 bits for pf32bit and pfDevice, else 24).
    std::vector<uint8_t> SaveToBytes() const;
    // Errors: "Cannot create file %s", "Stream write error".
    void SaveToFile(const std::string& fileName) const;

    // A reference to this bitmap that ends when it is freed (what a pattern brush holds).
    std::weak_ptr<const TBitmap> Lifetime() const { return self_; }

private:
    void Resize(int w, int h);

    TSurface surface_;
    TCanvas canvas_;
    TPixelFormat pixelFormat_ = pfDevice;
    bool transparent_ = false;
    TTransparentMode transparentMode_ = tmAuto;
    TColor transparentColor_ = 0;
    // Owns nothing; declared last so that it goes first, before the pixels.
    std::shared_ptr<const TBitmap> self_{this, [](const TBitmap*) {}};
};
