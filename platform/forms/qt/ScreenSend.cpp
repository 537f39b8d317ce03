#include "platform/forms/qt/ScreenSend.h"
#include <QAbstractEventDispatcher>
#include <QBackingStore>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <span>
#include "platform/forms/Application.h"
#include "platform/forms/qt/Bridge.h"
#include "platform/forms/qt/ScreenCopy.h"

namespace {

// What rectangles cost besides their pixels, in pixels of the same cost. Sent to the window
// system, each rectangle is a request of its own: under X a few microseconds of the client and
// the server, the price of some 8,000 pixels (measured here). Copied in memory, each row of a
// rectangle is a call, about the price of 32 pixels.
struct TRectangleCost {
    int64_t perRectangle, perRow;
};
constexpr TRectangleCost kSendCost{8192, 0};
constexpr TRectangleCost kCopyCost{32, 32};

int64_t AreaOf(const TRect& r) { return int64_t(r.Width()) * r.Height(); }

// `rects` (ordered by top, then left) with neighbours in that order joined into their bounding
// box while the pixels that adds cost less than the rectangle and rows it saves, kept at the start
// of `boxes`. The boxes cover every rectangle; they may overlap one another.
std::span<const TRect> JoinNeighbours(std::span<const TRect> rects, TRectangleCost cost, std::vector<TRect>& boxes) {
    // The store only grows: the boxes are written before they are known to be kept.
    if (boxes.size() < rects.size()) boxes.resize(rects.size());
    if (rects.empty()) return {};
    // Whether a neighbour joins follows no pattern a branch predictor could learn: both outcomes
    // are worked out and one is kept, the box written out either way and kept only when closed.
    TRect box = rects[0];
    int64_t inBox = AreaOf(box);
    size_t closed = 0;
    for (size_t i = 1; i < rects.size(); ++i) {
        const TRect& r = rects[i];
        const TRect joined{std::min(box.Left, r.Left), std::min(box.Top, r.Top), std::max(box.Right, r.Right),
                           std::max(box.Bottom, r.Bottom)};
        // Overlapping parts count twice: an erase and a draw over the same pixels join readily.
        const int64_t area = AreaOf(r);
        const int64_t added = AreaOf(joined) - inBox - area;
        const int64_t rowsSaved = int64_t(box.Height()) + r.Height() - joined.Height();
        const bool join = added <= cost.perRectangle + cost.perRow * rowsSaved;
        boxes[closed] = box;
        closed += join ? 0 : 1;
        box = join ? joined : r;
        inBox = (join ? inBox : 0) + area;
    }
    boxes[closed++] = box;
    return {boxes.data(), closed};
}

QRegion RegionOf(std::span<const TRect> boxes) {
    QRegion region;
    for (const TRect& b : boxes) region += ToQRect(b);
    return region;
}

// The controls with changes waiting, each once.
std::vector<TScreenCanvas*>& Waiting() {
    static std::vector<TScreenCanvas*> waiting;
    return waiting;
}

// Sends the changes when the event loop next turns, for drawing done outside any handler. A
// zero timer rather than a posted event: starting it needs no wake-up of the event loop (a
// system call), and the loop runs it even when it only looks for what is due.
void StartTurnTimer() {
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, [] { SendScreenChanges(); });
    }
    if (!timer->isActive()) timer->start();
}

// Sends the changes before the event loop waits: a handler that drew and then opened a modal
// window (its own event loop) shows its drawing while the window is open.
void SendBeforeTheLoopWaits() {
    static QPointer<QAbstractEventDispatcher> connected;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher || dispatcher == connected) return;
    connected = dispatcher;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [] { SendScreenChanges(); });
}

// The backing-store image `w` can be drawn into directly, with its position there, when the
// window is in a state where that shows exactly what a widget paint would show.
struct TStraightTarget {
    QWidget* window = nullptr;
    QBackingStore* store = nullptr;
    QPoint at;
};

bool FindStraightTarget(QWidget* w, TStraightTarget& t) {
    if (!w->isVisible() || w->testAttribute(Qt::WA_NativeWindow)) return false;
    QWidget* top = w->window();
    QWindow* window = top->windowHandle();
    QBackingStore* store = top->backingStore();
    if (!window || !store || !window->isExposed() || window->format().hasAlpha()) return false;
    // A scaled image, or one not yet grown to the window's new size, is found out below.
    if (w->nativeParentWidget() != top) return false;
    // Another widget over part of this one: what is left of it is Qt's to work out.
    const QRegion visible = w->visibleRegion();
    if (visible.rectCount() != 1 || visible.boundingRect() != w->rect()) return false;
    t = {top, store, w->mapTo(top, QPoint(0, 0))};
    return true;
}

// Copies `boxes` of the surface into the backing store and flushes `region`, which holds them.
bool SendStraight(TScreenCanvas& s, std::span<const TRect> boxes, const QRegion& region) {
    TStraightTarget t;
    if (!FindStraightTarget(s.widget, t)) return false;
    const QRegion onWindow = region.translated(t.at);
    t.store->beginPaint(onWindow);
    QPaintDevice* device = t.store->paintDevice();
    auto* image = device && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
    const bool fits = image && TakesSurfaceRows(*image) && image->rect().contains(QRect(t.at, s.widget->size()));
    if (fits) {
        const TRect bounds = IntersectRect(s.surface.Bounds(), {0, 0, s.widget->width(), s.widget->height()});
        const qsizetype toStride = image->bytesPerLine(), fromStride = static_cast<qsizetype>(s.surface.StrideBytes());
        uchar* const to = image->bits() + t.at.y() * toStride + static_cast<qsizetype>(t.at.x()) * 4;
        for (const TRect& r : boxes) {
            const TRect c = IntersectRect(r, bounds);
            if (IsRectEmpty(c)) continue;
            CopyPixelRows(reinterpret_cast<const uchar*>(s.surface.ScanLine(c.Top) + c.Left), fromStride,
                          to + c.Top * toStride + static_cast<qsizetype>(c.Left) * 4, toStride, c.Width(), c.Height());
        }
    }
    t.store->endPaint();
    if (fits) t.store->flush(onWindow, t.window->windowHandle());
    return fits;
}

void Send(TScreenCanvas& s) {
    // The rectangles copied are joined where that saves copying calls, the region sent where it
    // saves requests to the window system.
    static std::vector<TRect> copyStore, sendStore;
    const std::span<const TRect> copied = JoinNeighbours(s.pending, kCopyCost, copyStore);
    s.pending.clear();
    const QRegion region = RegionOf(JoinNeighbours(copied, kSendCost, sendStore));
    // A platform paint due on the control would have to run first: Qt's paint does that.
    if (!s.invalid.isEmpty() || !SendStraight(s, copied, region)) s.widget->update(region);
}

}  // namespace

void NoteScreenChange(TScreenCanvas& s, const TChangeRegion& change) {
    if (change.Empty()) return;
    if (!s.waiting) {
        s.waiting = true;
        Waiting().push_back(&s);
        // A handler's drawing goes when the outermost handler returns.
        SendBeforeTheLoopWaits();
        if (!Application->InHandler()) StartTurnTimer();
    }
    if (s.pending.empty() || !ComesBefore(*change.begin(), s.pending.back())) {
        s.pending.insert(s.pending.end(), change.begin(), change.end());
        return;
    }
    // Both in order: merged, so that what an erase and a draw changed side by side lie next to
    // each other for the joining.
    static std::vector<TRect> merged;
    merged.resize(s.pending.size() + static_cast<size_t>(change.Count()));
    std::merge(s.pending.begin(), s.pending.end(), change.begin(), change.end(), merged.begin(), ComesBefore);
    s.pending.swap(merged);
}

void SendScreenChanges() {
    std::vector<TScreenCanvas*>& waiting = Waiting();
    // Inside a widget's paint the backing store is Qt's: the changes wait for the loop's turn.
    if (waiting.empty()) return;
    if (TPlatformBridge::widgetPaints > 0) {
        StartTurnTimer();
        return;
    }
    // Each control leaves the list before its send, so the list stays right whatever a send does.
    while (!waiting.empty()) {
        TScreenCanvas* s = waiting.back();
        waiting.pop_back();
        s->waiting = false;
        Send(*s);
    }
}

void ForgetScreenChanges(TScreenCanvas& s) {
    if (!s.waiting) return;
    auto& waiting = Waiting();
    waiting.erase(std::remove(waiting.begin(), waiting.end(), &s), waiting.end());
    s.waiting = false;
    s.pending.clear();
}
