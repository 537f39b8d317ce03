/*
 * Times bare X drawing: the constructor builds the connection, window and shared segment in that
 * order, and a failed stage records its reason and returns early. Step then inverts pixels in the
 * segment and queues puts that refer to them by offset, and Idle sends the queue. Step uses the
 * segment unchecked, so Error() must be empty before the first call.
 */
#include "bench/MinimalXClient.h"
#include <sys/ipc.h>
#include <sys/shm.h>
#include <cstdlib>

TMinimalXClient::TMinimalXClient(int width, int height) : width_(width), height_(height) {
    c_ = xcb_connect(nullptr, nullptr);
    if (!c_ || xcb_connection_has_error(c_)) {
        error_ = "no X display";
        return;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    if (screen->root_depth != 24) {
        error_ = "the screen's depth is not 24";
        return;
    }
    window_ = xcb_generate_id(c_);
    const uint32_t values[] = {screen->black_pixel, XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, uint16_t(width), uint16_t(height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK,
                      values);
    gc_ = xcb_generate_id(c_);
    const uint32_t noExposures = 0;
    xcb_create_gc(c_, gc_, window_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    xcb_map_window(c_, window_);
    // Shown once the first expose has come: puts to an unmapped window cost the server nothing.
    xcb_flush(c_);
    // The mask drops the bit that marks events sent by another client. A null event means the
    // connection has failed, which also ends the wait.
    while (xcb_generic_event_t* e = xcb_wait_for_event(c_)) {
        const bool exposed = (e->response_type & 0x7f) == XCB_EXPOSE;
        std::free(e);
        if (exposed) break;
    }
    const size_t bytes = size_t(width) * size_t(height) * 4;
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    // shmat reports failure as -1, not null, so a failed shmget is folded into the same value and
    // one test covers both.
    void* memory = id < 0 ? reinterpret_cast<void*>(-1) : shmat(id, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        error_ = "no shared memory";
        return;
    }
    segment_ = xcb_generate_id(c_);
    xcb_generic_error_t* attachError = xcb_request_check(c_, xcb_shm_attach_checked(c_, segment_, uint32_t(id), 1));
    // The checked attach has been answered by now, so removing the id only makes the kernel free
    // the segment once both sides detach, even after a crash.
    shmctl(id, IPC_RMID, nullptr);
    pixels_ = static_cast<uint32_t*>(memory);
    if (attachError) {
        std::free(attachError);
        error_ = "the X server cannot attach shared memory";
    }
}

TMinimalXClient::~TMinimalXClient() {
    if (pixels_) shmdt(pixels_);
    if (c_) xcb_disconnect(c_);
}

void TMinimalXClient::RoundTrip() {
    // The server handles a client's requests in order, so this reply shows that the earlier puts
    // are done.
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
}

void TMinimalXClient::Step(std::span<const TRect> rects, bool roundTrip) {
    // Each rectangle's pixels one after another, the rows of each packed: the server reads, and
    // the processors' caches pass between client and server, only the lines of the change.
    size_t offset = 0;
    for (const TRect& r : rects) {
        uint32_t* p = pixels_ + offset;
        const size_t count = size_t(r.Width()) * size_t(r.Height());
        if (offset + count > size_t(width_) * size_t(height_)) break;   // more than the window holds
        for (size_t i = 0; i < count; ++i) p[i] ^= 0x00FFFFFFu;
        const auto w = uint16_t(r.Width()), h = uint16_t(r.Height());
        xcb_shm_put_image(c_, window_, gc_, w, h, 0, 0, w, h, int16_t(r.Left), int16_t(r.Top), 24,
                          XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment_, uint32_t(offset * 4));
        // Counted in pixels: after a 10 x 5 rectangle the next starts at pixel 50, byte 200 of the
        // segment.
        offset += count;
    }
    Idle(roundTrip);
}

void TMinimalXClient::Idle(bool roundTrip) {
    if (roundTrip)
        RoundTrip();
    else
        xcb_flush(c_);
}
