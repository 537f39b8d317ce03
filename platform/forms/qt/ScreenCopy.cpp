#include "platform/forms/qt/ScreenCopy.h"
#include <QPaintEngine>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// What one more rectangle costs, in pixels of the same cost. Measured here: under the X
// platform each rectangle is a request of its own, a few microseconds of the client and the
// server, the price of some 8,000 pixels; painting into an image in memory, a rectangle costs
// about as much as 500 pixels.
int64_t PixelsPerRectangle() {
    static const int64_t pixels = QGuiApplication::platformName() == QLatin1String("xcb") ? 8192 : 512;
    return pixels;
}

int64_t AreaOf(const TRect& r) { return int64_t(r.Width()) * r.Height(); }

}  // namespace

QRegion ToQRegion(const TChangeRegion& change) {
    // Neighbours in the region's order are joined into their bounding box while the pixels
    // that adds cost less than the rectangles it saves.
    const int64_t worth = PixelsPerRectangle();
    QRegion region;
    if (change.Empty()) return region;
    TRect box = change[0];
    int64_t inBox = AreaOf(box);
    auto add = [&] { region += QRect(box.Left, box.Top, box.Width(), box.Height()); };
    for (int i = 1; i < change.Count(); ++i) {
        const TRect& r = change[i];
        const TRect joined{std::min(box.Left, r.Left), std::min(box.Top, r.Top), std::max(box.Right, r.Right),
                           std::max(box.Bottom, r.Bottom)};
        if (AreaOf(joined) - inBox - AreaOf(r) <= worth) {
            box = joined;
            inBox += AreaOf(r);
        } else {
            add();
            box = r;
            inBox = AreaOf(r);
        }
    }
    add();
    return region;
}

namespace {

// The image the painter writes into, when rows can be copied into it as they are.
QImage* DirectTarget(QPainter& painter, const QImage& image) {
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) return nullptr;
    if (painter.deviceTransform().type() > QTransform::TxTranslate) return nullptr;
    auto* target = static_cast<QImage*>(device);
    // Surface pixels are opaque RGB32: the same bytes in either layout.
    const QImage::Format f = target->format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32_Premultiplied) return nullptr;
    if (target->devicePixelRatio() != 1.0 || image.format() != QImage::Format_RGB32) return nullptr;
    // Without a clip from the window system we would not know what the widget may cover.
    if (engine->systemClip().isEmpty()) return nullptr;
    return target;
}

}  // namespace

void CopyToScreen(QPainter& painter, const QImage& image, const QRegion& region) {
    QImage* target = DirectTarget(painter, image);
    if (!target) {
        for (const QRect& r : region) painter.drawImage(r.topLeft(), image, r);
        return;
    }
    const QTransform& t = painter.deviceTransform();
    const QPoint offset(static_cast<int>(t.dx()), static_cast<int>(t.dy()));
    // In the target's coordinates, within what the widget may paint and what the surface has.
    const QRegion parts = (region & image.rect()).translated(offset) & painter.paintEngine()->systemClip() & target->rect();
    uchar* const to = target->bits();
    const qsizetype toStride = target->bytesPerLine(), fromStride = image.bytesPerLine();
    const uchar* const from = image.constBits();
    for (const QRect& r : parts) {
        const size_t bytes = static_cast<size_t>(r.width()) * 4;
        uchar* d = to + r.top() * toStride + static_cast<qsizetype>(r.left()) * 4;
        const uchar* s = from + (r.top() - offset.y()) * fromStride + static_cast<qsizetype>(r.left() - offset.x()) * 4;
        if (bytes == 4) {
            // A column of single pixels: no call per row.
            for (int y = 0; y < r.height(); ++y, d += toStride, s += fromStride) std::memcpy(d, s, 4);
        } else {
            for (int y = 0; y < r.height(); ++y, d += toStride, s += fromStride) std::memcpy(d, s, bytes);
        }
    }
}
