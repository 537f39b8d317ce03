// The busy cursor over the program's windows while a paste or a drop from another program waits,
// and taken away at its end. The cursor is Qt's override cursor, so Qt's own idea of each
// window's cursor stays right; Qt's X connection is flushed at once, since its event loop does
// not run while the paste waits. (Under Wayland Qt's requests wait for its loop: the busy cursor
// shows once the paste is over, and goes at once.)
#pragma once
#include <QCursor>
#include <QGuiApplication>
#include <xcb/xcb.h>
#include "platform/clipboard/SelectionReader.h"

class TBusyPaste {
public:
    explicit TBusyPaste(TSelectionReader& reader) : reader_(reader) {
        reader_.BeginPaste([](bool busy) {
            if (busy) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            else QGuiApplication::restoreOverrideCursor();
            if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
                xcb_flush(x11->connection());
        });
    }
    ~TBusyPaste() { reader_.EndPaste(); }
    TBusyPaste(const TBusyPaste&) = delete;
    TBusyPaste& operator=(const TBusyPaste&) = delete;

private:
    TSelectionReader& reader_;
};
