/*
 * Filters auto-repeat out of key releases, first by Qt's own flag and then by the query in
 * keyHeld, which stays empty unless the X server refuses detectable auto-repeat or SetKeyHeldQuery
 * sets one.
 */
#include "platform/forms/qt/KeyReleases.h"
#include <QGuiApplication>
#include <X11/XKBlib.h>
#include <utility>

namespace {
TKeyHeldQuery keyHeld;

Display* X11Display() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}
}  // namespace

void AskForPhysicalKeyReleases() {
    Display* display = X11Display();
    if (!display) return;  // not an X server: Qt reports the repeats it makes itself
    Bool supported = False;
    XkbSetDetectableAutoRepeat(display, True, &supported);
    if (supported) return;
    keyHeld = [display](quint32 code) {
        char keys[32];
        XQueryKeymap(display, keys);
        // The map holds one bit per key code: code 38 is bit 6 of byte 4. The bound keeps the
        // index within the 32 bytes.
        return code < 256 && (keys[code / 8] & (1 << (code % 8))) != 0;
    };
}

bool IsPhysicalKeyRelease(const QKeyEvent& e) {
    if (e.isAutoRepeat()) return false;
    return !keyHeld || !keyHeld(e.nativeScanCode());
}

void SetKeyHeldQuery(TKeyHeldQuery query) { keyHeld = std::move(query); }
