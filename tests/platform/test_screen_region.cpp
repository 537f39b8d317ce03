// Feedback drawn on a paint box reaches the screen through the region each call changed: the
// screen shows exactly the surface after every step of a rubber band, and pixels outside what
// a call reported are not sent again.
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <string>
#include <vector>
#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include "tests/platform/ProbeForm.h"

using namespace formtest;

namespace {

class ScreenRegionTest : public ::testing::Test {
protected:
    void SetUp() override {
        TCanvas* c = box()->Canvas();
        // The rubber band's pen: dotted, XOR, its gaps left alone.
        c->Brush.SetStyle(bsClear);
        c->Pen.SetStyle(psDot);
        c->Pen.SetMode(pmXor);
        c->Pen.SetColor(clWhite);
        // Something under the feedback besides the bare colour.
        TCanvas& d = *c;
        d.Pen.SetMode(pmCopy);
        d.Pen.SetStyle(psSolid);
        d.Pen.SetColor(clNavy);
        d.Rectangle(30, 20, 120, 80);
        d.Pen.SetStyle(psDot);
        d.Pen.SetMode(pmXor);
        d.Pen.SetColor(clWhite);
    }
    TPaintBox* box() { return form->box; }
    FormPtr<TProbeForm> form = CreateForm<TProbeForm>();
};

std::vector<TPoint> Rim(TPoint centre, int radius) {
    std::vector<TPoint> p;
    const int n = 24;
    for (int i = 0; i < n; ++i) {
        const double a = 6.283185307179586 * i / n;
        p.push_back({centre.X + static_cast<int>(std::lround(radius * std::cos(a))),
                     centre.Y + static_cast<int>(std::lround(radius * std::sin(a)))});
    }
    p.push_back(p.front());
    return p;
}

}  // namespace

// A marquee, a segment and a circle followed over several pointer positions: each step erases
// the last feedback and draws the new one; the screen equals the surface after every step and
// after the last erase.
TEST_F(ScreenRegionTest, ScreenEqualsTheSurfaceAfterEveryFeedbackStep) {
    struct Gesture {
        const char* name;
        std::function<void(TCanvas&, TPoint)> draw;  // drawing it twice at a point removes it
    };
    const Gesture gestures[] = {
        {"marquee", [](TCanvas& c, TPoint p) { c.DrawFocusRect(Rect(10, 8, p.X, p.Y)); }},
        {"segment", [](TCanvas& c, TPoint p) { c.Polyline({{5, 95}, p}); }},
        {"circle", [](TCanvas& c, TPoint p) {
             c.Polyline({{100, 50}, p});
             c.Polyline(Rim({100, 50}, std::abs(p.X - 100) + 3));
         }},
    };
    const TPoint pointer[] = {{150, 70}, {151, 71}, {180, 90}, {60, 30}, {199, 99}, {140, 12}};
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.name);
        TCanvas& c = *box()->Canvas();
        const QImage before = ScreenOf(box());
        for (size_t i = 0; i < std::size(pointer); ++i) {
            if (i > 0) g.draw(c, pointer[i - 1]);
            g.draw(c, pointer[i]);
            EXPECT_EQ(DifferingPixels(ScreenOf(box()), ImageOf(box())), 0) << "after step " << i;
        }
        g.draw(c, pointer[std::size(pointer) - 1]);
        EXPECT_EQ(DifferingPixels(ScreenOf(box()), before), 0) << "the last erase leaves the screen as it was";
    }
}

// A pixel of the surface changed behind the canvas's back, inside the bounding box of a
// diagonal drawn next but away from its pixels, does not reach the screen: only the bands
// along the diagonal are painted. Inside them the screen shows the line.
TEST_F(ScreenRegionTest, OnlyTheChangedRegionIsSentToTheScreen) {
    TScreenCanvas& s = *TPlatformBridge::Screen(box());
    const QImage before = ScreenOf(box());
    const uint32_t hidden = 0xFF123456u;
    s.Surface().ScanLine(20)[20] = hidden;
    TCanvas& c = *box()->Canvas();
    c.Pen.SetStyle(psSolid);
    c.MoveTo(0, 99);
    c.LineTo(199, 0);
    const QImage after = ScreenOf(box());
    EXPECT_EQ(after.pixel(20, 20), before.pixel(20, 20)) << "a pixel outside the change was sent";
    s.Surface().ScanLine(20)[20] = before.pixel(20, 20);
    EXPECT_EQ(DifferingPixels(after, ImageOf(box())), 0) << "the line itself reached the screen";
}

namespace {

// Counts the paint events a widget receives.
struct PaintCounter : QObject {
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        paints += e->type() == QEvent::Paint;
        return false;
    }
    int paints = 0;
};

}  // namespace

// A rubber-band step goes from the surface straight to the window's backing store: the screen
// shows it once the event loop has turned, and the widget gets no paint event for it.
TEST_F(ScreenRegionTest, FeedbackReachesTheScreenWithoutAWidgetPaint) {
    TCanvas& c = *box()->Canvas();
    Settle();
    PaintCounter counter(box()->Widget());
    for (const TPoint p : {TPoint{150, 70}, TPoint{152, 71}, TPoint{90, 95}}) {
        c.DrawFocusRect(Rect(10, 8, p.X, p.Y));
        c.Polyline({{5, 95}, p});
        QApplication::processEvents();
        EXPECT_EQ(DifferingPixels(ScreenOf(box()), ImageOf(box())), 0) << "at " << p.X << "," << p.Y;
    }
    EXPECT_EQ(counter.paints, 0);
}

// Where another control covers part of the paint box, Qt's own paint shows what is left of it:
// the box's pixels outside the cover are the surface's, the cover stays on top.
TEST_F(ScreenRegionTest, ACoveredPaintBoxShowsTheSurfaceAroundTheCover) {
    auto* cover = new TPanel(form.get());
    cover->SetParent(form->panel);
    cover->SetBounds(40, 30, 60, 40);
    cover->SetColor(clRed);
    Settle();
    TCanvas& c = *box()->Canvas();
    c.Pen.SetStyle(psSolid);
    c.Pen.SetMode(pmCopy);
    c.Pen.SetColor(clLime);
    c.MoveTo(0, 50);
    c.LineTo(200, 50);
    const QImage shot = ScreenOf(box()), surface = ImageOf(box());
    QWidget* top = box()->Widget()->window();
    const QPoint at = cover->Widget()->mapTo(top, QPoint(0, 0)) - box()->Widget()->mapTo(top, QPoint(0, 0));
    const QRect covered(at, cover->Widget()->size());
    int wrong = 0;
    for (int x = 0; x < shot.width(); ++x) {
        const bool under = covered.contains(x, 50);
        wrong += under ? shot.pixel(x, 50) == surface.pixel(x, 50) : shot.pixel(x, 50) != surface.pixel(x, 50);
    }
    EXPECT_EQ(wrong, 0) << "the line shows beside the cover and not over it";
}

// A handler's drawing goes to the screen when the handler returns, or before, when the handler
// waits in an event loop of its own (a modal window): the screen shows it meanwhile.
TEST_F(ScreenRegionTest, AHandlerWaitingInItsOwnLoopShowsWhatItDrewMeanwhile) {
    const QImage before = ScreenOf(box());
    QImage meanwhile;
    Application->Dispatch([&] {
        box()->Canvas()->DrawFocusRect(Rect(10, 10, 100, 60));
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            meanwhile = ScreenOf(box());
            loop.quit();
        });
        loop.exec();
    });
    EXPECT_EQ(DifferingPixels(meanwhile, ImageOf(box())), 0);
    EXPECT_GT(DifferingPixels(meanwhile, before), 0);
}
