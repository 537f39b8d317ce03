// Sending a part of a window's backing-store image to an X window through shared memory
// (platform-internal), beside Qt's own flush.
//
// Qt's flush on X writes the part through its own shared image and, before the next write into
// that image, waits for the server with a round trip (GetInputFocus), then sets clip rectangles
// and a graphics context for the puts. A rubber-band step would pay that round trip and those
// requests each pointer move. Here the part goes from the backing-store image, already up to
// date, through a shared staging image of ours: one shared-memory PutImage per rectangle and
// nothing else. The puts are not written to the connection at once: they go with the next
// request that is (a round trip's), or when the event loop is about to wait (SendQueuedPuts),
// so that a step costs the server one wake-up, not two. The staging image is written again only once the server has handled the puts
// that read it, which is known from any later answer the connection has read (the replies and
// events Qt reads anyway carry the server's sequence number); only when none has come yet is
// there a round trip. Two staging images take turns, so that the answer is usually in by then.
//
// Qt's backing store keeps holding what the window shows: the caller wrote the part into it
// first, so an expose or a later flush of Qt's sends the same pixels.
#pragma once
#include <QImage>
#include <span>
#include "toolkit/canvas/Types.h"

class QWindow;

// Sends the rectangles `part` (window coordinates, within the image, each non-empty; one put
// for each) of `image`, the backing-store image of
// `window`, to the window on the screen. Returns false, having sent nothing, where the route
// does not hold: not the X platform, no shared memory with the server (a remote display), a
// window whose depth is not 24 bits, an image not in a 32-bit RGB layout, a connection in
// error. The caller then flushes through Qt.
bool SendThroughSharedMemory(QWindow* window, const QImage& image, std::span<const TRect> part);

// Writes the puts queued on the connection, if any, to the server now.
void SendQueuedPuts();
