// Where the "Canvas calls" window opens (platform-internal): beside the main window when the
// screen has room for it there, else where it covers the least of the main window, and over the
// main window's drawing surface only when nothing else fits.
#pragma once
#include <QRect>
#include <QSize>

class QWidget;

// All rectangles on the screen; the windows' ones are their frames (decorations included).
struct TCallsPlacement {
    QRect available;  // the screen's area for windows (empty: not known)
    QRect main;       // the main window
    QRect surface;    // the main window's drawing surface
    QSize wanted;     // the calls window at its full size
    QSize least;      // the smallest calls window still of use: narrower or shorter than wanted
                      // only when that keeps it off the main window or its drawing surface
};

// The calls window's frame, inside the available area. Its sizes tried: the wanted one (cut to
// the area), the least width, and narrower or shorter ones that fill a gap beside the main
// window or above or below its drawing surface, not smaller than `least`. (Its height is cut
// only to clear the drawing surface: the list of calls needs it more than width.) Of the places tried it takes the one
// that covers the least of the drawing surface, then the least of the main window, then the
// largest; on a tie the first tried: beside the main window's right edge, then its left one,
// then against the area's edges, each at the main window's top first.
QRect PlaceCallsWindow(const TCallsPlacement& p);

// Shows `calls` where PlaceCallsWindow puts it beside `main`, whose drawing surface is
// `surface` (all of main's client area when null). A main window that the window manager has not
// framed and shown yet is waited for, so that its frame and final place are known.
void ShowCallsWindowBeside(QWidget* calls, QWidget* main, QWidget* surface);
