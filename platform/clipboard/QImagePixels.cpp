#include "platform/clipboard/QImagePixels.h"
#include <QPainter>
#include <cstdint>
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/Exceptions.h"
#include "toolkit/canvas/ImageLimit.h"

namespace {
// Any QImage as opaque 32-bit pixels; transparency is composed over white.
QImage ToRgb32(QImage img) {
    img.setDevicePixelRatio(1.0);
    if (!img.hasAlphaChannel()) return img.convertToFormat(QImage::Format_RGB32);
    QImage out(img.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, img);
    p.end();
    return out;
}
}  // namespace

void BitmapFromQImage(QImage image, TBitmap& out) {
    if (image.isNull()) throw EInvalidGraphic();
    CheckImageSize(image.width(), image.height());
    const QImage rgb = ToRgb32(std::move(image));
    if (rgb.isNull()) throw EInvalidGraphic();
    TBitmap decoded;
    decoded.SetSize(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(rgb.constScanLine(y));
        uint32_t* dst = decoded.ScanLine(y);
        // Format_RGB32 is 0xFFRRGGBB, the surface's layout; the fourth byte is kept opaque.
        for (int x = 0; x < rgb.width(); ++x) dst[x] = src[x] | kPixelOpaque;
    }
    out.Surface() = std::move(decoded.Surface());
    out.SetPixelFormat(pf32bit);
}
