// What goes to the screen (platform-internal): the one owner of the changes waiting to be shown,
// the region of each control still invalid, and the route by which changes reach the window.
//
// A control with a canvas owns a TScreenCanvas: a surface of its client size shown through a
// QImage wrapping the same memory. Drawing on its canvas outside a paint reports the rectangles
// each call changed; the screen notes them. They wait until the outermost event handler returns
// (drawing outside handlers: until the event loop next turns, a zero timer), before the event
// loop waits, or until Present is called; then all the calls' rectangles of every control go at
// once. A rubber-band step (an erase and a draw, several calls) is one presentation.
//
// Two routes lead to the window, each used only where it shows exactly what the other would:
//
// - The direct route copies the rectangles from the surface into the window's backing store
//   and flushes them, with no paint event. Qt's repaint would do the same work through a
//   region union per call, a posted update request, a painter opened on the backing store and
//   the paint event: several microseconds, more than the few thousand pixels of a rubber band
//   cost to copy. It holds only where all of these are true (Screen.cpp checks them in
//   PlatformKeepsOneImage, DirectRouteHolds and PresentDirectly):
//     platform plugin   X11 ("xcb") or "offscreen": the backing store is one image, and opening
//                       it for a part of an opaque window clears nothing. (Qt's Wayland
//                       backing store clears the part it is opened for to transparent, its
//                       buffers having alpha, and expects it all painted.)
//     flushes           no flushed buffer is still the window system's: what was flushed last
//                       is in the image written next. On X, Qt waits in beginPaint until the
//                       server has read the shared image. On Wayland a flushed buffer is the
//                       compositor's until it releases it; meanwhile Qt opens another buffer,
//                       brought up to date by its own account of what was painted.
//     window            exposed, opaque (a translucent window's part is cleared when opened),
//                       not being resized, the control not on a native window of its own and
//                       not covered by another widget;
//     device pixels     one per pixel of the surface (device pixel ratio 1: no scaling);
//     buffer format     32-bit RGB or premultiplied ARGB, so surface rows (opaque pixels)
//                       copy as they are, and big enough for the control's place in it;
//     nothing due       no platform paint due on the control, and no widget of ours being
//                       painted (the backing store is Qt's then).
//   On X with shared memory the flush is not Qt's: the part goes from the backing store's
//   image to the window through a shared image of the route's own (XShmRoute.h), with no round
//   trip and no clip or context changes around the puts, which leave with the connection's next
//   write (at the latest when the event loop is about to wait: Send). The backing store still
//   holds the part, for Qt's next expose or flush. Elsewhere, or where that does not hold, Qt
//   flushes it. Qt is told of the part's bounding box; only what goes to an X server is sent
//   box by box.
// - Qt's own paint: the rectangles are handed to the widget's update(); its paint event runs
//   the platform paint of what is due and copies the rest from the surface (ScreenCopy.h).
//   It is correct on every platform, and used wherever the direct route does not hold.
#pragma once
#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <functional>
#include <vector>
#include "toolkit/canvas/Canvas.h"
#include "toolkit/canvas/ChangeRegion.h"
#include "toolkit/canvas/Surface.h"

class QWidget;

// A control's surface, its canvas, and the image the screen is copied from. What waits for
// the screen and the invalid region belong to TScreen, which alone changes them.
class TScreenCanvas {
public:
    // The canvas's changes outside a paint are noted for the screen of `widget`.
    explicit TScreenCanvas(QWidget* widget);
    ~TScreenCanvas();
    TScreenCanvas(const TScreenCanvas&) = delete;
    TScreenCanvas& operator=(const TScreenCanvas&) = delete;

    TSurface& Surface() { return surface_; }
    const TSurface& Surface() const { return surface_; }
    TCanvas& Canvas() { return canvas_; }
    const QImage& Image() const { return image_; }
    QWidget* Widget() const { return widget_; }
    // The surface's new size, filled with `fill`; the image follows it.
    void Resize(int w, int h, uint32_t fill);

private:
    friend class TScreen;
    TSurface surface_;
    TCanvas canvas_{&surface_};
    QImage image_;
    QWidget* widget_;
    QRegion invalid_;               // due for the platform's paint
    std::vector<TRect> pending_;    // changed since the last presentation, by top, then left
    bool waiting_ = false;          // in the screen's list of controls with changes pending
    bool platformPaint_ = false;    // the platform's paint runs: its drawing is not noted
};

// The application's screen: one object for every control with a canvas.
class TScreen {
public:
    static TScreen& Instance();

    // Notes what one drawing call changed on `s` (surface coordinates).
    void Note(TScreenCanvas& s, const TChangeRegion& change);
    // Presents everything waiting, of every control, now; while a widget of ours is being
    // painted, at the event loop's next turn.
    void Present();
    // Hands what was presented to the window system now. On X the direct route's requests
    // wait in the connection's buffer until then, the event loop is about to wait, or another
    // request goes out, whichever comes first (XShmRoute.h).
    void Send();
    // Drops what waits for `s`, which is going away.
    void Forget(TScreenCanvas& s);

    // Marks `part` of `s` (all of it) for the platform's paint and asks Qt to paint it.
    void Invalidate(TScreenCanvas& s, const QRegion& part);
    void InvalidateAll(TScreenCanvas& s);
    // Takes the part of the invalid region within the surface: it is valid once painted.
    QRegion TakeInvalid(TScreenCanvas& s);

    // The platform's paint of `due` (part of s's invalid region, which loses it): `paint` runs
    // once, with the canvas clipped to the bounding box of `due`, and the surface changes only
    // inside `due`. Its drawing is not noted: the whole part is copied to the screen anyway.
    // While calls are recorded, the paint is a scope named `paintName` (the control's paint,
    // TControl::PaintName) with its clip and the parts it leaves alone.
    void RunPlatformPaint(TScreenCanvas& s, const QRegion& due, const std::function<void(const TRect& clip)>& paint,
                          const char* paintName = nullptr);
    // A paint event of s's widget over `region`: the platform's paint of what is due there
    // first, then the region copied from the surface.
    void PaintEvent(TScreenCanvas& s, const QRegion& region, const std::function<void(const TRect& clip)>& paint,
                    const char* paintName = nullptr);

    // Held while a paint event of one of our widgets runs (the backing store is Qt's then).
    class TWidgetPaint {
    public:
        TWidgetPaint() { ++Instance().widgetPaints_; }
        ~TWidgetPaint() { --Instance().widgetPaints_; }
        TWidgetPaint(const TWidgetPaint&) = delete;
        TWidgetPaint& operator=(const TWidgetPaint&) = delete;
    };

private:
    TScreen() = default;
    void PresentOne(TScreenCanvas& s);
    bool PlatformKeepsOneImage();
    void PresentAtTheNextTurn();
    void PresentBeforeTheLoopWaits();

    std::vector<TScreenCanvas*> waiting_;   // the controls with changes pending, each once
    int widgetPaints_ = 0;
    QPointer<QTimer> turnTimer_;
    QPointer<QAbstractEventDispatcher> watchedDispatcher_;
    QPointer<QGuiApplication> platformOf_;   // the application keepsOneImage_ was found for
    bool keepsOneImage_ = false;
    bool sendsBoxes_ = false;   // the window system puts each rectangle flushed (X): not the bounds
    // Kept between presentations so that a step allocates nothing.
    std::vector<TRect> merged_, copyBoxes_, sendBoxes_;
};
