// Showing a control's surface: its changes as Qt regions, and the copy of a region of it onto
// the screen (platform-internal).
#pragma once
#include <QImage>
#include <QRegion>
#include "toolkit/canvas/ChangeRegion.h"

class QPainter;

// The canvas's change region as a Qt region of about as few rectangles as pays: neighbouring
// rectangles are joined where the pixels that adds cost less to send than the rectangle saved.
QRegion ToQRegion(const TChangeRegion& change);

// Copies the part `region` (widget coordinates) of `image`, the widget's surface, onto what
// `painter` paints the widget on. Where that is the window's backing-store image in the same
// pixel layout, unscaled, the rows are copied straight into it, within the part the window
// system lets the widget paint; otherwise the painter draws the image. Drawing through the
// painter costs about a microsecond a rectangle and more for tall narrow ones, far more than
// the pixels of a rubber band's edges.
void CopyToScreen(QPainter& painter, const QImage& image, const QRegion& region);
