#include "platform/forms/qt/ScreenCopy.h"
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Rows of at most 64 pixels are copied with fixed-size moves (overlapping where the width is not
// a multiple of theirs) instead of a call a row: rubber bands are mostly such rows.
template <size_t N>
inline void Move(uchar* to, const uchar* from) {
    std::memcpy(to, from, N);
}

void CopyShortRows(const uchar* from, qsizetype fromStride, uchar* to, qsizetype toStride, size_t bytes, int height) {
    for (int y = 0; y < height; ++y, to += toStride, from += fromStride) {
        if (bytes > 64) {
            for (size_t o = 0; o + 16 < bytes; o += 16) Move<16>(to + o, from + o);
            Move<16>(to + bytes - 16, from + bytes - 16);
        } else if (bytes >= 32) {
            Move<16>(to, from);
            Move<16>(to + 16, from + 16);
            Move<16>(to + bytes - 32, from + bytes - 32);
            Move<16>(to + bytes - 16, from + bytes - 16);
        } else if (bytes >= 16) {
            Move<16>(to, from);
            Move<16>(to + bytes - 16, from + bytes - 16);
        } else if (bytes >= 8) {
            Move<8>(to, from);
            Move<8>(to + bytes - 8, from + bytes - 8);
        } else {
            Move<4>(to, from);
        }
    }
}

}  // namespace

void CopyPixelRows(const uchar* from, qsizetype fromStride, uchar* to, qsizetype toStride, int width, int height) {
    const size_t bytes = static_cast<size_t>(width) * 4;
    if (bytes <= 256) {
        CopyShortRows(from, fromStride, to, toStride, bytes, height);
        return;
    }
    for (int y = 0; y < height; ++y, to += toStride, from += fromStride) std::memcpy(to, from, bytes);
}

bool TakesSurfaceRows(const QImage& target) {
    const QImage::Format f = target.format();
    return (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32_Premultiplied) && target.devicePixelRatio() == 1.0;
}

namespace {

// The image the painter writes into, when rows can be copied into it as they are.
QImage* DirectTarget(QPainter& painter, const QImage& image) {
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) return nullptr;
    if (painter.deviceTransform().type() > QTransform::TxTranslate) return nullptr;
    auto* target = static_cast<QImage*>(device);
    if (!TakesSurfaceRows(*target) || image.format() != QImage::Format_RGB32) return nullptr;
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
        uchar* d = to + r.top() * toStride + static_cast<qsizetype>(r.left()) * 4;
        const uchar* s = from + (r.top() - offset.y()) * fromStride + static_cast<qsizetype>(r.left() - offset.x()) * 4;
        CopyPixelRows(s, fromStride, d, toStride, r.width(), r.height());
    }
}
