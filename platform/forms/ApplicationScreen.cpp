// Bringing the screen up to date: what handlers drew, the paints waiting in Qt's queue, then the
// display server.
#include "platform/forms/Application.h"
#include "platform/forms/qt/Screen.h"
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <xcb/xcb.h>
#include <cstdlib>

void TApplication::UpdateScreen() {
    TScreen::Instance().Present();
    QApplication::processEvents();
    // An update asked for while the queue ran is painted now too.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    // On an X display: a round trip on the connection Qt draws through, which sends what is
    // still buffered (with the round trip's request, in one write) and returns once the server
    // has handled all of it. Qt and the screen send everything through this connection; the
    // few calls made through its Xlib display wait for their replies, so nothing waits there.
    // Looked up once for each application object.
    static QPointer<QGuiApplication> lookedUp;
    static xcb_connection_t* connection = nullptr;
    if (!lookedUp || lookedUp != qGuiApp) {
        lookedUp = qGuiApp;
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        connection = x11 ? x11->connection() : nullptr;
    }
    if (connection) std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

void TApplication::HandlersDone() noexcept { TScreen::Instance().Present(); }

void TApplication::ProcessMessages() {
    TScreen::Instance().Present();
    QApplication::processEvents();
    // The loop did not wait, so what was presented has not been handed over yet.
    TScreen::Instance().Send();
}
