// Bringing the screen up to date: what handlers drew, the paints waiting in Qt's queue, then the
// display server.
#include "platform/forms/Application.h"
#include "platform/forms/qt/Screen.h"
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
// Last: its macros (Bool, Status ...) would clash with names of the headers above.
#include <X11/Xlib.h>

void TApplication::UpdateScreen() {
    TScreen::Instance().Present();
    QApplication::processEvents();
    // An update asked for while the queue ran is painted now too.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    // On an X display: a round trip on the connection Qt draws through, which sends what is
    // still buffered and returns once the server has handled all of it.
    // Looked up once for each application object.
    static QPointer<QGuiApplication> lookedUp;
    static Display* display = nullptr;
    if (!lookedUp || lookedUp != qGuiApp) {
        lookedUp = qGuiApp;
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        display = x11 ? x11->display() : nullptr;
    }
    if (display) XSync(display, False);
}

void TApplication::HandlersDone() noexcept { TScreen::Instance().Present(); }

void TApplication::ProcessMessages() {
    TScreen::Instance().Present();
    QApplication::processEvents();
}
