// Flipping and mirroring a bitmap in place, through a source and a result bitmap.
#include <cstring>
#include <utility>
#include <vector>
#include "toolkit/ZubCommon.h"

namespace {

// A row is addressed as an array of at most 65536 pixels.
constexpr int kMaxRowPixels = 65536;

// The common frame. The bitmap's picture moves into the source temporary (an assignment that
// shares instead of copying) and moves back if making the result fails, so a failure leaves
// the bitmap as it was; on success the result's picture moves into the bitmap. make(source,
// result) gives the result the source's size and the reversed pixels, rows addressed through
// ScanLine; it may fail only before it moves a pixel.
template <class Make>
void Reverse(TBitmap& bitmap, Make make) {
    const bool transparent = bitmap.Transparent();
    const TColor transparentColour = bitmap.TransparentColor();

    TBitmap source, result;
    std::swap(source.Surface(), bitmap.Surface());
    struct GiveBack {
        TBitmap& from;
        TBitmap& to;
        bool armed = true;
        ~GiveBack() { if (armed) std::swap(from.Surface(), to.Surface()); }
    } giveBack{source, bitmap};
    source.SetPixelFormat(pf32bit);
    result.SetPixelFormat(pf32bit);

    make(source, result);

    giveBack.armed = false;
    std::swap(bitmap.Surface(), result.Surface());
    bitmap.SetPixelFormat(pf32bit);
    bitmap.SetTransparentColor(transparentColour);
    bitmap.SetTransparent(transparent);
}

}  // namespace

void FlipBitmap(TBitmap& bitmap) {
    Reverse(bitmap, [](TBitmap& source, TBitmap& result) {
        // Row r trades places with row h - 1 - r inside the source's picture, which then
        // becomes the result: each row is read and written once, as by a plain copy, and no
        // second picture is allocated.
        const int h = source.Height();
        const size_t rowBytes = static_cast<size_t>(source.Width()) * 4;
        if (rowBytes > 0) {
            std::vector<uint32_t> spare(static_cast<size_t>(source.Width()));
            for (int r = 0; r < h / 2; ++r) {
                uint32_t* top = source.ScanLine(r);
                uint32_t* bottom = source.ScanLine(h - 1 - r);
                std::memcpy(spare.data(), top, rowBytes);
                std::memcpy(top, bottom, rowBytes);
                std::memcpy(bottom, spare.data(), rowBytes);
            }
        }
        std::swap(result.Surface(), source.Surface());
    });
}

void MirrorBitmap(TBitmap& bitmap) {
    Reverse(bitmap, [](TBitmap& source, TBitmap& result) {
        const int h = source.Height();
        const int w = source.Width();
        if (h > 0 && w > 0) {
            // The first pixel's target column is w - 1: beyond 65535 the row index is out of
            // range, and the error comes before any pixel has moved.
            if (w > kMaxRowPixels) throw ERangeError();
            // Column c trades places with column w - 1 - c inside the source's picture, which
            // then becomes the result, as for the flip.
            for (int r = 0; r < h; ++r) {
                uint32_t* row = source.ScanLine(r);
                const int half = w / 2;
                for (int c = 0; c < half; ++c) {
                    const uint32_t t = row[c];
                    row[c] = row[w - 1 - c];
                    row[w - 1 - c] = t;
                }
            }
        }
        std::swap(result.Surface(), source.Surface());
    });
}
