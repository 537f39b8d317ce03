#include "platform/forms/qt/Screen.h"
#include <QBackingStore>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <span>
#include "platform/forms/Application.h"
#include "platform/forms/qt/ScreenCopy.h"
#include "platform/forms/qt/XShmRoute.h"
#include "toolkit/canvas/CanvasRecorder.h"

TScreenCanvas::TScreenCanvas(QWidget* widget) : widget_(widget) {
    canvas_.OnChange = [this](const TChangeRegion& r) {
        // Only what the call changed goes to the screen. Inside the platform's paint the whole
        // painted part is copied anyway.
        if (!platformPaint_) TScreen::Instance().Note(*this, r);
    };
}

TScreenCanvas::~TScreenCanvas() { TScreen::Instance().Forget(*this); }

void TScreenCanvas::Resize(int w, int h, uint32_t fill) {
    surface_.Resize(w, h, fill);
    // The image shares the surface's memory; Resize may have moved it.
    image_ = surface_.Empty() ? QImage()
                              : QImage(reinterpret_cast<uchar*>(surface_.Data()), surface_.Width(), surface_.Height(),
                                       static_cast<qsizetype>(surface_.StrideBytes()), QImage::Format_RGB32);
}

namespace {

QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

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

// The smallest rectangle holding every box (boxes not empty).
TRect BoundsOf(std::span<const TRect> boxes) {
    TRect b = boxes.front();
    for (const TRect& r : boxes.subspan(1)) {
        b.Left = std::min(b.Left, r.Left);
        b.Top = std::min(b.Top, r.Top);
        b.Right = std::max(b.Right, r.Right);
        b.Bottom = std::max(b.Bottom, r.Bottom);
    }
    return b;
}

// Where the direct route writes: the window's backing store and the control's place in it.
struct TDirectTarget {
    QWidget* window = nullptr;
    QBackingStore* store = nullptr;
    QPoint at;
};

// Whether the direct route shows exactly what Qt's paint would for `w`, as far as can be told
// before the backing store is opened (the conditions are listed in Screen.h); the rest (the
// image's format, scale and size) is checked once it is open.
bool DirectRouteHolds(QWidget* w, TDirectTarget& t) {
    if (!w->isVisible() || w->testAttribute(Qt::WA_NativeWindow)) return false;
    QWidget* top = w->window();
    QWindow* window = top->windowHandle();
    QBackingStore* store = top->backingStore();
    if (!window || !store || !window->isExposed() || window->format().hasAlpha()) return false;
    if (window->devicePixelRatio() != 1.0) return false;
    if (w->nativeParentWidget() != top) return false;
    // Another widget over part of this one: what is left of it is Qt's to work out.
    const QRegion visible = w->visibleRegion();
    if (visible.rectCount() != 1 || visible.boundingRect() != w->rect()) return false;
    t = {top, store, w->mapTo(top, QPoint(0, 0))};
    return true;
}

// Copies `boxes` of the surface into the backing store and sends them to the window.
// Returns false, having changed nothing on the screen, when the direct route does not hold.
// The platform's part of the conditions is checked by the caller.
//
// Qt is told of one rectangle, the boxes' bounds: opening the backing store for it clears
// nothing on these platforms, and flushing it from an image that is up to date everywhere
// shows the same as flushing the boxes. Only what goes to an X server is sent box by box,
// joined where a request costs more than the pixels it saves (`sendBoxes`, worked out only
// then).
bool PresentDirectly(TScreenCanvas& s, std::span<const TRect> boxes, bool sendsBoxes, std::vector<TRect>& sendBoxes) {
    TDirectTarget t;
    QWidget* w = s.Widget();
    if (!DirectRouteHolds(w, t)) return false;
    const TRect bounds = IntersectRect(BoundsOf(boxes), {0, 0, w->width(), w->height()});
    if (IsRectEmpty(bounds)) return true;
    const QRegion onWindow(ToQRect(bounds).translated(t.at));
    t.store->beginPaint(onWindow);
    QPaintDevice* device = t.store->paintDevice();
    auto* image = device && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
    // A scaled image, or one not yet grown to the window's new size, does not take the rows.
    const bool fits = image && TakesSurfaceRows(*image) && image->rect().contains(QRect(t.at, w->size()));
    if (fits) {
        const TSurface& surface = s.Surface();
        const TRect within = IntersectRect(surface.Bounds(), bounds);
        const qsizetype toStride = image->bytesPerLine(), fromStride = static_cast<qsizetype>(surface.StrideBytes());
        uchar* const to = image->bits() + t.at.y() * toStride + static_cast<qsizetype>(t.at.x()) * 4;
        for (const TRect& r : boxes) {
            const TRect c = IntersectRect(r, within);
            if (IsRectEmpty(c)) continue;
            CopyPixelRows(reinterpret_cast<const uchar*>(surface.ScanLine(c.Top) + c.Left), fromStride,
                          to + c.Top * toStride + static_cast<qsizetype>(c.Left) * 4, toStride, c.Width(), c.Height());
        }
    }
    t.store->endPaint();
    if (!fits) return false;
    if (!sendsBoxes) {
        t.store->flush(onWindow, t.window->windowHandle());
        return true;
    }
    // On X the boxes go straight from the image through shared memory where that holds,
    // without the round trip Qt's flush makes before its next write (XShmRoute.h).
    // In the window's coordinates, within the control.
    const size_t joined = JoinNeighbours(boxes, kSendCost, sendBoxes).size();
    size_t count = 0;
    for (size_t i = 0; i < joined; ++i) {
        const TRect r = IntersectRect(sendBoxes[i], bounds);
        if (!IsRectEmpty(r)) sendBoxes[count++] = {r.Left + t.at.x(), r.Top + t.at.y(), r.Right + t.at.x(), r.Bottom + t.at.y()};
    }
    const std::span<const TRect> sent(sendBoxes.data(), count);
    if (!SendThroughSharedMemory(t.window->windowHandle(), *image, sent))
        t.store->flush(RegionOf(sent), t.window->windowHandle());
    return true;
}

}  // namespace

TScreen& TScreen::Instance() {
    // Never destroyed: controls that the application object still owns at exit go after the
    // static objects, and each tells the screen it is going.
    static TScreen* const screen = new TScreen;
    return *screen;
}

void TScreen::Note(TScreenCanvas& s, const TChangeRegion& change) {
    if (change.Empty()) return;
    if (!s.waiting_) {
        s.waiting_ = true;
        waiting_.push_back(&s);
        // A handler's drawing goes when the outermost handler returns.
        PresentBeforeTheLoopWaits();
        if (!Application->InHandler()) PresentAtTheNextTurn();
    }
    std::vector<TRect>& pending = s.pending_;
    if (pending.empty() || !ComesBefore(*change.begin(), pending.back())) {
        pending.insert(pending.end(), change.begin(), change.end());
        return;
    }
    // Both in order: merged, so that what an erase and a draw changed side by side lie next to
    // each other for the joining.
    merged_.resize(pending.size() + static_cast<size_t>(change.Count()));
    std::merge(pending.begin(), pending.end(), change.begin(), change.end(), merged_.begin(), ComesBefore);
    pending.swap(merged_);
}

void TScreen::Present() {
    if (waiting_.empty()) return;
    // Inside a widget's paint the backing store is Qt's: the changes wait for the loop's turn.
    if (widgetPaints_ > 0) {
        PresentAtTheNextTurn();
        return;
    }
    // Each control leaves the list before it is presented, so the list stays right whatever a
    // presentation does.
    while (!waiting_.empty()) {
        TScreenCanvas* s = waiting_.back();
        waiting_.pop_back();
        s->waiting_ = false;
        PresentOne(*s);
    }
}

void TScreen::PresentOne(TScreenCanvas& s) {
    // The rectangles copied are joined where that saves copying calls, the region flushed where
    // it saves requests to the window system.
    const std::span<const TRect> copied = JoinNeighbours(s.pending_, kCopyCost, copyBoxes_);
    s.pending_.clear();
    // A platform paint due on the control has to run first: Qt's paint does that.
    if (PlatformKeepsOneImage() && s.invalid_.isEmpty() && PresentDirectly(s, copied, sendsBoxes_, sendBoxes_)) return;
    s.Widget()->update(RegionOf(JoinNeighbours(copied, kSendCost, sendBoxes_)));
}

// The platforms whose backing store is one image that stays the program's between flushes:
// the image holds what was flushed last, and beginPaint of an opaque window clears nothing.
// Looked up once for each application object (tests make several).
bool TScreen::PlatformKeepsOneImage() {
    if (!platformOf_ || platformOf_ != qGuiApp) {
        platformOf_ = qGuiApp;
        const QString name = QGuiApplication::platformName();
        sendsBoxes_ = name == QLatin1String("xcb");
        keepsOneImage_ = sendsBoxes_ || name == QLatin1String("offscreen");
    }
    return keepsOneImage_;
}

void TScreen::Send() { SendQueuedPuts(); }

void TScreen::Forget(TScreenCanvas& s) {
    if (!s.waiting_) return;
    waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), &s), waiting_.end());
    s.waiting_ = false;
    s.pending_.clear();
}

// Presents the changes when the event loop next turns, for drawing done outside any handler. A
// zero timer rather than a posted event: starting it needs no wake-up of the event loop (a
// system call), and the loop runs it even when it only looks for what is due.
void TScreen::PresentAtTheNextTurn() {
    if (!turnTimer_) {
        turnTimer_ = new QTimer(QCoreApplication::instance());
        turnTimer_->setSingleShot(true);
        turnTimer_->setInterval(0);
        QObject::connect(turnTimer_, &QTimer::timeout, [this] { Present(); });
    }
    if (!turnTimer_->isActive()) turnTimer_->start();
}

// Presents the changes before the event loop waits: a handler that drew and then opened a
// modal window (its own event loop) shows its drawing while the window is open.
void TScreen::PresentBeforeTheLoopWaits() {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher || dispatcher == watchedDispatcher_) return;
    watchedDispatcher_ = dispatcher;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] {
        Present();
        Send();
    });
}

void TScreen::Invalidate(TScreenCanvas& s, const QRegion& part) {
    if (part.isEmpty()) return;
    s.invalid_ += part;
    s.Widget()->update(part);
}

void TScreen::InvalidateAll(TScreenCanvas& s) {
    s.invalid_ = QRegion(0, 0, s.surface_.Width(), s.surface_.Height());
    s.Widget()->update();
}

QRegion TScreen::TakeInvalid(TScreenCanvas& s) {
    const QRegion due = s.invalid_ & QRect(0, 0, s.surface_.Width(), s.surface_.Height());
    s.invalid_ = QRegion();
    return due;
}

void TScreen::RunPlatformPaint(TScreenCanvas& s, const QRegion& due, const std::function<void(const TRect& clip)>& paint,
                               const char* paintName) {
    s.invalid_ -= due;
    const QRect box = due.boundingRect();
    const TRect clip{box.left(), box.top(), box.left() + box.width(), box.top() + box.height()};
    // The paint runs once, with the canvas clipped to the bounding box of what is due. Where
    // that box holds more than the due part, the pixels of the rest are kept aside and put
    // back afterwards, so the paint changes exactly the part due and nothing beside it.
    struct TKept {
        QRect rect;
        std::vector<uint32_t> pixels;
    };
    std::vector<TKept> kept;
    TSurface& surface = s.surface_;
    const int width = surface.Width(), height = surface.Height();
    if (due.rectCount() > 1) {
        for (const QRect& r : QRegion(box) - due) {
            const QRect k = r & QRect(0, 0, width, height);
            if (k.isEmpty()) continue;
            TKept& part = kept.emplace_back(TKept{k, {}});
            part.pixels.reserve(static_cast<size_t>(k.width()) * static_cast<size_t>(k.height()));
            for (int y = k.top(); y <= k.bottom(); ++y) {
                const uint32_t* row = surface.ScanLine(y) + k.left();
                part.pixels.insert(part.pixels.end(), row, row + k.width());
            }
        }
    }
    s.platformPaint_ = true;
    s.canvas_.SetClipRect(clip);
    // The paint is recorded with its clip and the parts it leaves alone, the platform's own
    // drawing (the erase, a panel's bevels) and the paint handler's calls beneath it.
    TCanvasRecorder* const recorder = s.canvas_.Recorder();
    if (recorder) [[unlikely]] {
        std::vector<TRect> keptRects;
        for (const TKept& part : kept)
            keptRects.push_back({part.rect.left(), part.rect.top(), part.rect.left() + part.rect.width(),
                                 part.rect.top() + part.rect.height()});
        recorder->BeginPaint(s.canvas_, paintName ? paintName : "Paint", clip,
                             {keptRects.data(), static_cast<int>(keptRects.size())});
    }
    paint(clip);
    // Closed even when recording stopped meanwhile, so that no paint stays open in the recorder.
    if (recorder) [[unlikely]] recorder->EndPaint();
    s.canvas_.ResetClipRect();
    s.platformPaint_ = false;
    // A paint handler that resized the control replaced the surface, and all of it is due.
    if (surface.Width() == width && surface.Height() == height) {
        for (const TKept& part : kept) {
            const uint32_t* from = part.pixels.data();
            for (int y = part.rect.top(); y <= part.rect.bottom(); ++y, from += part.rect.width())
                std::copy(from, from + part.rect.width(), surface.ScanLine(y) + part.rect.left());
        }
    }
}

void TScreen::PaintEvent(TScreenCanvas& s, const QRegion& region, const std::function<void(const TRect& clip)>& paint,
                         const char* paintName) {
    const QRegion due = s.invalid_ & region;
    if (!due.isEmpty()) RunPlatformPaint(s, due, paint, paintName);
    if (s.image_.isNull()) return;
    // Copy only the dirty rectangles from the surface.
    QPainter painter(s.Widget());
    CopyToScreen(painter, s.image_, region);
}
