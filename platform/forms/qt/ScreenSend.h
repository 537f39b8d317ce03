// Sending what drawing calls changed on a control's surface to the screen (platform-internal).
//
// A drawing call outside a paint reports the rectangles it changed. They wait with the control
// until the outermost event handler returns (drawing outside handlers: until the event loop next
// turns, a zero timer), before the event loop waits, or until SendScreenChanges is called; then
// all the calls' rectangles go at once: copied from the surface straight into the window's
// backing store and flushed to the window system for the part they cover. A rubber-band step
// (an erase and a draw, several calls) is one send.
//
// Qt's widget repaint would do the same work through a region union per call, a posted update
// request, a painter opened on the backing store and the paint event: several microseconds, more
// than the few thousand pixels of a rubber band cost to copy. That path stays wherever the
// direct one does not apply: the window not exposed, scaled or being resized, the control
// covered by another widget or drawn on its own native window, or a platform paint due there.
#pragma once
#include "toolkit/canvas/ChangeRegion.h"

struct TScreenCanvas;

// Adds what one call changed on `s` (surface coordinates) to what waits for the screen.
void NoteScreenChange(TScreenCanvas& s, const TChangeRegion& change);
// Sends everything waiting, of every control, now; while a widget of ours is being painted (the
// backing store is Qt's then), at the event loop's next turn.
void SendScreenChanges();
// Drops what waits for `s`, which is going away.
void ForgetScreenChanges(TScreenCanvas& s);

