#include "platform/clipboard/QImagePixels.h"
#include <cstdint>
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/Exceptions.h"
#include "toolkit/canvas/ImageLimit.h"

namespace {
// c over white by alpha a, rounded.
inline uint32_t OverWhite(uint32_t c, uint32_t a) { return (c * a + 255 * (255 - a) + 127) / 255; }
}  // namespace

void BitmapFromQImage(QImage image, TBitmap& out) {
    if (image.isNull()) throw EInvalidGraphic();
    CheckImageSize(image.width(), image.height());
    // One picture of 32-bit pixels (in place when the image has that depth already), then its
    // rows into the bitmap: the image and the bitmap are the only copies.
    image.setDevicePixelRatio(1.0);
    const bool alpha = image.hasAlphaChannel();
    image.convertTo(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull()) throw EInvalidGraphic();
    TSurface s;
    s.Resize(image.width(), image.height(), kPixelOpaque);
    for (int y = 0; y < image.height(); ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        uint32_t* dst = s.ScanLine(y);
        // 0xAARRGGBB, the surface's layout: transparency composed over white, the fourth byte
        // made opaque.
        if (!alpha) {
            for (int x = 0; x < image.width(); ++x) dst[x] = src[x] | kPixelOpaque;
            continue;
        }
        for (int x = 0; x < image.width(); ++x) {
            const uint32_t p = src[x], a = p >> 24;
            dst[x] = a == 255 ? p
                              : kPixelOpaque | (OverWhite((p >> 16) & 0xFF, a) << 16) |
                                    (OverWhite((p >> 8) & 0xFF, a) << 8) | OverWhite(p & 0xFF, a);
        }
    }
    out.Surface() = std::move(s);
    out.SetPixelFormat(pf32bit);
}
