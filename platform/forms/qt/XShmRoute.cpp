#include "platform/forms/qt/XShmRoute.h"
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "platform/forms/qt/ScreenCopy.h"

namespace {

// One shared staging image: a segment the server has attached, and the last put that reads it.
struct TStaging {
    xcb_shm_seg_t segment = 0;
    uchar* memory = nullptr;
    size_t capacity = 0;
    unsigned lastPut = 0;   // sequence number of the last put from it
    bool unread = false;    // whether the server may not have handled that put yet
};

// What the route knows of one application's X connection. Tests make several applications:
// a new one starts from nothing (the old connection is gone with its segments).
struct TRoute {
    QPointer<QGuiApplication> app;
    xcb_connection_t* connection = nullptr;
    bool usable = false;
    xcb_gcontext_t gc = 0;
    TStaging staging[2];
    int next = 0;   // the staging image the next send writes
    bool queued = false;   // puts not yet written to the connection
    // Windows looked at (each asks the server its depth once) and whether they take the puts.
    std::vector<std::pair<xcb_window_t, bool>> windows;
};

TRoute route;

void ReleaseStaging(TStaging& s) {
    if (s.memory) shmdt(s.memory);
    s = {};
}

// The connection of the X platform, with shared memory the server can attach and pixels the
// server reads as the image holds them (32 bits, least significant byte first, for depth 24).
xcb_connection_t* UsableConnection() {
    if (route.app == qGuiApp && route.app) return route.usable ? route.connection : nullptr;
    for (TStaging& s : route.staging) ReleaseStaging(s);
    route = {};
    route.app = qGuiApp;
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || xcb_connection_has_error(c)) return nullptr;
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
    if (!shm || !shm->present) return nullptr;
    const xcb_setup_t* setup = xcb_get_setup(c);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST || std::endian::native != std::endian::little) return nullptr;
    bool depth24Is32Bits = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == 24) depth24Is32Bits = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
    if (!depth24Is32Bits) return nullptr;
    route.connection = c;
    route.usable = true;
    return c;
}

// Whether `window` has depth 24: asked once for each window, the first time it is sent to.
bool WindowTakesPuts(xcb_connection_t* c, xcb_window_t window) {
    for (const auto& [id, takes] : route.windows)
        if (id == window) return takes;
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    const bool takes = g && g->depth == 24;
    std::free(g);
    if (takes && !route.gc) {
        // Any drawable of the screen with this depth takes the same context; it only copies.
        route.gc = xcb_generate_id(c);
        const uint32_t noExposures = 0;
        xcb_create_gc(c, route.gc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    }
    route.windows.emplace_back(window, takes);
    return takes;
}

// Returns once the server has handled the last put from `s`. The connection has usually read
// an answer to a later request by now (Qt's reader takes in every reply and event, each with
// the number of the last request the server handled); otherwise one round trip makes sure.
void WaitUntilRead(xcb_connection_t* c, TStaging& s) {
    if (!s.unread) return;
    void* reply = nullptr;
    if (!xcb_poll_for_reply(c, s.lastPut, &reply, nullptr)) {
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
    std::free(reply);
    s.unread = false;
}

// Gives `s` room for `bytes`: a new segment, attached by the server, where the old one is too
// small. False where the server cannot attach it (not on this machine): the route is then off.
bool MakeRoom(xcb_connection_t* c, TStaging& s, size_t bytes) {
    if (bytes <= s.capacity) return true;
    if (s.memory) {
        xcb_shm_detach(c, s.segment);
        ReleaseStaging(s);
    }
    // Rounded up so that a gesture that grows a little at a time does not make a segment a step.
    const size_t capacity = (bytes + (size_t(1) << 20) - 1) & ~((size_t(1) << 20) - 1);
    const int id = shmget(IPC_PRIVATE, capacity, IPC_CREAT | 0600);
    if (id < 0) return false;
    void* memory = shmat(id, nullptr, 0);
    const xcb_shm_seg_t segment = xcb_generate_id(c);
    xcb_generic_error_t* error = memory == reinterpret_cast<void*>(-1)
                                     ? nullptr
                                     : xcb_request_check(c, xcb_shm_attach_checked(c, segment, uint32_t(id), 1));
    // Marked for removal now: it goes once both sides have let go of it, even after a crash.
    shmctl(id, IPC_RMID, nullptr);
    if (memory == reinterpret_cast<void*>(-1)) return false;
    if (error) {
        std::free(error);
        shmdt(memory);
        return false;
    }
    s = {segment, static_cast<uchar*>(memory), capacity, 0, false};
    return true;
}

}  // namespace

bool SendThroughSharedMemory(QWindow* window, const QImage& image, std::span<const TRect> part) {
    if (!window || part.empty()) return false;
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied) return false;
    if (image.devicePixelRatio() != 1.0) return false;
    const TRect within{0, 0, image.width(), image.height()};
    for (const TRect& r : part)
        if (IsRectEmpty(r) || IntersectRect(r, within) != r) return false;
    xcb_connection_t* c = UsableConnection();
    if (!c) return false;
    if (xcb_connection_has_error(c)) {
        route.usable = false;
        return false;
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    if (!WindowTakesPuts(c, id)) return false;
    size_t bytes = 0;
    for (const TRect& r : part) bytes += size_t(r.Width()) * size_t(r.Height()) * 4;
    TStaging& s = route.staging[route.next];
    WaitUntilRead(c, s);
    if (!MakeRoom(c, s, bytes)) {
        route.usable = false;
        return false;
    }
    route.next ^= 1;
    // Each rectangle's rows one after another in the staging image, and one put for each.
    size_t offset = 0;
    for (const TRect& r : part) {
        const qsizetype rowBytes = qsizetype(r.Width()) * 4;
        CopyPixelRows(image.constScanLine(r.Top) + qsizetype(r.Left) * 4, image.bytesPerLine(), s.memory + offset,
                      rowBytes, r.Width(), r.Height());
        const auto w = uint16_t(r.Width()), h = uint16_t(r.Height());
        s.lastPut = xcb_shm_put_image(c, id, route.gc, w, h, 0, 0, w, h, int16_t(r.Left), int16_t(r.Top), 24,
                                      XCB_IMAGE_FORMAT_Z_PIXMAP, 0, s.segment, uint32_t(offset))
                        .sequence;
        s.unread = true;
        offset += size_t(rowBytes) * size_t(r.Height());
    }
    route.queued = true;
    return true;
}

void SendQueuedPuts() {
    if (!route.queued) return;
    route.queued = false;
    if (route.app == qGuiApp && route.usable) xcb_flush(route.connection);
}
