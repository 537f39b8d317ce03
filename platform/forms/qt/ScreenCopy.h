// Copying a control's surface onto what the screen shows (platform-internal).
#pragma once
#include <QImage>
#include <QRegion>

class QPainter;

// Copies the `width` x `height` pixels at `from` (rows `fromStride` bytes apart) to `to` (rows
// `toStride` bytes apart); 32-bit pixels, the same bytes in both.
void CopyPixelRows(const uchar* from, qsizetype fromStride, uchar* to, qsizetype toStride, int width, int height);

// Whether surface rows can be copied into `target` as they are: surface pixels are opaque RGB32,
// the same bytes in either 32-bit layout, and nothing is scaled.
bool TakesSurfaceRows(const QImage& target);

// Copies the part `region` (widget coordinates) of `image`, the widget's surface, onto what
// `painter` paints the widget on. Where that is the window's backing-store image in the same
// pixel layout, unscaled, the rows are copied straight into it, within the part the window
// system lets the widget paint; otherwise the painter draws the image. Drawing through the
// painter costs about a microsecond a rectangle and more for tall narrow ones, far more than
// the pixels of a rubber band's edges.
void CopyToScreen(QPainter& painter, const QImage& image, const QRegion& region);
