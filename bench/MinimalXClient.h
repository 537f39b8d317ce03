// The least an X client can do to show a step: a window of its own on the same display, an
// image in a shared segment the server has attached, and per step the changed pixels written
// into that image, each rectangle's rows packed one after another (as the screen's own route
// sends them: the server and the caches move only the change), and one shared-memory
// PutImage for each changed rectangle, then either a
// round trip (a GetInputFocus answered, as XSync does) or only the send. The figure the screen
// steps are held against: what a step costs X itself, with nothing of a toolkit around it.
#pragma once
#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <span>
#include <string>
#include "toolkit/canvas/Types.h"

class TMinimalXClient {
public:
    // Connects to $DISPLAY and shows a `width` x `height` window; Error() says what failed.
    TMinimalXClient(int width, int height);
    ~TMinimalXClient();
    TMinimalXClient(const TMinimalXClient&) = delete;
    TMinimalXClient& operator=(const TMinimalXClient&) = delete;

    const std::string& Error() const { return error_; }

    // One step: the pixels of `rects` changed in the shared image (each inverted, as a rubber
    // band's XOR does), one put each, then the round trip where `roundTrip`, else only the send.
    void Step(std::span<const TRect> rects, bool roundTrip);
    // A step that changes nothing: the round trip alone (a flush of nothing without it).
    void Idle(bool roundTrip);

private:
    void RoundTrip();

    xcb_connection_t* c_ = nullptr;
    xcb_window_t window_ = 0;
    xcb_gcontext_t gc_ = 0;
    xcb_shm_seg_t segment_ = 0;
    uint32_t* pixels_ = nullptr;
    int width_, height_;
    std::string error_;
};
