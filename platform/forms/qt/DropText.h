// The text of a drop, read once and within bounds, and handed on to a Qt editor's own drop
// handling (where the text goes, a move out of the editor itself).
//
// Qt reads another program's drag again at every read, and each read waits on that program
// five seconds for each type it asks for: a drag source that lists text and never sends it
// froze the program ten seconds at the drop. On an X server the text of a drag from another
// program is read here instead, from the drag's selection through the clipboard's own reader
// (XSelection.h): the list of types asked once, the best text type once and at most one other,
// about two seconds of waiting in all with the busy cursor after a moment, and never more than
// the editor could take held. A drag from this program, or on another platform, is Qt's.
#pragma once
#include <cstddef>
#include <functional>

class QDropEvent;
class QString;

// Starts watching for drops from other programs on an X server (the time of each drop, which
// the drag protocol asks the data for). Called by each editor that reads drops, before any
// drop; it does nothing after the first call, or on another platform.
void WatchForeignDrops();

enum class TDropText {
    Read,     // `text` holds it
    None,     // nothing to take: no text offered, or the source did not send it in time
    TooLong,  // longer than `maxBytes` as UTF-8: refused as it arrived
};
// The text `drop` carries. Read from another program on X, never more than `maxBytes` of UTF-8
// is held; the editor judges the length in characters in any case.
TDropText ReadDropText(const QDropEvent* drop, size_t maxBytes, QString& text);

// Hands `drop` on to `handle` (the editor's own drop handling) with `text` as what it carries;
// what the editor does with it (taken or not, copied or moved) is reported back on `drop`.
void HandOnDrop(QDropEvent* drop, const QString& text, const std::function<void(QDropEvent*)>& handle);
