#include "platform/calls/CallsWindowPlacement.h"
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <limits>
#include <tuple>
#include <vector>

namespace {

long long Overlap(const QRect& a, const QRect& b) {
    const QRect both = a & b;
    return both.isEmpty() ? 0 : static_cast<long long>(both.width()) * both.height();
}

// `r` moved the least so that it lies inside `area` (it is no larger than the area).
QRect Inside(QRect r, const QRect& area) {
    r.moveLeft(std::clamp(r.left(), area.left(), area.right() + 1 - r.width()));
    r.moveTop(std::clamp(r.top(), area.top(), area.bottom() + 1 - r.height()));
    return r;
}

// The full extent, and each other one that is narrower but of use (not under the least).
std::vector<int> Extents(int full, int least, std::initializer_list<int> gaps) {
    std::vector<int> out{full};
    for (int gap : gaps)
        if (gap >= least && gap < full && std::find(out.begin(), out.end(), gap) == out.end()) out.push_back(gap);
    return out;
}

// The main window's frame margins (none while it is not framed).
QMargins FrameMargins(const QWidget* w) {
    const QRect frame = w->frameGeometry(), client = w->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

void PlaceAndShow(QWidget* calls, QWidget* main, QWidget* surface) {
    if (main) {
        // The calls window is framed as the main window is.
        const QMargins margins = FrameMargins(main);
        const QRect drawing = surface ? QRect(surface->mapToGlobal(QPoint(0, 0)), surface->size()) : main->geometry();
        const QScreen* screen = main->screen();
        TCallsPlacement p;
        p.available = screen ? screen->availableGeometry() : QRect();
        p.main = main->frameGeometry();
        p.surface = drawing;
        p.wanted = QSize(calls->width(), std::max(300, main->height())).grownBy(margins);
        p.least = QSize(320, 240).grownBy(margins);
        const QRect frame = PlaceCallsWindow(p);
        calls->resize(frame.size().shrunkBy(margins));
        calls->move(frame.topLeft());
    }
    calls->show();
}

// Runs `then` once, after the first exposure of the watched window has been handled, or after
// a while without one (a window that starts minimised), so that it is never lost.
class TFirstExposure : public QObject {
public:
    static constexpr int kLongestWaitMs = 2000;

    TFirstExposure(QWindow* window, std::function<void()> then) : QObject(window), then_(std::move(then)) {
        window->installEventFilter(this);
        QTimer::singleShot(kLongestWaitMs, this, [this] { Run(); });
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            // Later, so that whatever the main window does on being shown (keeping its frame on
            // the screen) is done first.
            QTimer::singleShot(0, this, [this] { Run(); });
        }
        return false;
    }

private:
    void Run() {
        if (done_) return;
        done_ = true;
        then_();
        deleteLater();
    }
    std::function<void()> then_;
    bool done_ = false;
};

}  // namespace

QRect PlaceCallsWindow(const TCallsPlacement& p) {
    const QRect& area = p.available;
    if (area.isEmpty()) return {p.main.topRight() + QPoint(1, 0), p.wanted};
    const int width = std::min(p.wanted.width(), area.width());
    const int height = std::min(p.wanted.height(), area.height());
    // Narrower where it covers less: as wide as a gap beside the main window, or the least.
    const std::vector<int> widths = Extents(
        width, p.least.width(), {area.right() - p.main.right(), p.main.left() - area.left(), p.least.width()});
    const std::vector<int> heights =
        Extents(height, p.least.height(), {p.surface.top() - area.top(), area.bottom() - p.surface.bottom()});

    QRect best;
    // What is covered of the surface and of the main window, less what the window has.
    auto score = std::make_tuple(std::numeric_limits<long long>::max(), 0LL, 0LL);
    for (int w : widths) {
        for (int h : heights) {
            const int xs[] = {p.main.right() + 1, p.main.left() - w, area.left(), area.right() + 1 - w};
            const int ys[] = {p.main.top(), area.top(), area.bottom() + 1 - h, p.surface.top() - h, p.surface.bottom() + 1};
            for (int x : xs) {
                for (int y : ys) {
                    const QRect r = Inside(QRect(x, y, w, h), area);
                    const auto s = std::make_tuple(Overlap(r, p.surface), Overlap(r, p.main),
                                                   -static_cast<long long>(w) * h);
                    if (s < score) {
                        score = s;
                        best = r;
                    }
                }
            }
        }
    }
    return best;
}

void ShowCallsWindowBeside(QWidget* calls, QWidget* main, QWidget* surface) {
    QWindow* handle = main ? main->windowHandle() : nullptr;
    if (handle && main->isVisible() && !handle->isExposed()) {
        QPointer<QWidget> c(calls), m(main), s(surface);
        new TFirstExposure(handle, [c, m, s] {
            if (c) PlaceAndShow(c, m, s);
        });
        return;
    }
    PlaceAndShow(calls, main, surface);
}
