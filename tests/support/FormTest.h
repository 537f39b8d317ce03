// Helpers for tests of forms: build a form as its program does, find the Qt widget of a
// control, send real mouse and key events through the control's window (so the platform's
// capture and key-preview rules apply), and read back a control's surface and what the screen
// shows of it. Tests run under Qt's offscreen platform.
#pragma once
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>
#include "platform/dialogs/MessageBox.h"
#include "platform/forms/Forms.h"
#include "platform/forms/qt/Bridge.h"

// fontconfig keeps its start-up allocations for the life of the process; the leak checker
// is told to ignore them (weak, so another file of the same test program may say it too).
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace formtest {

// Starts the application once for the whole test program (offscreen unless told otherwise).
inline void EnsureApplication() {
    if (Application->Initialized()) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize();
}

template <class T>
struct FormDeleter {
    void operator()(T* f) const { Application->DestroyForm(f); }
};
// Owns a form built by CreateForm; destroying it runs OnDestroy, as at program end.
template <class T>
using FormPtr = std::unique_ptr<T, FormDeleter<T>>;

inline void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

inline void ShowForm(TForm* f) {
    f->Show();
    (void)QTest::qWaitForWindowExposed(f->Widget());
    Settle();
}

// Builds the form through the application object (its OnCreate runs), then shows it.
template <class T>
FormPtr<T> CreateForm(bool show = true) {
    EnsureApplication();
    T* form = nullptr;
    Application->CreateForm(form);
    FormPtr<T> owner(form);
    if (show) ShowForm(form);
    return owner;
}

inline QWidget* WidgetOf(const TControl* c) { return c->Widget(); }
inline QWindow* WindowOf(const TControl* c) { return c->Widget()->window()->windowHandle(); }
// A point in the control's coordinates as a point of its window.
inline QPoint WindowPoint(const TControl* c, int x, int y) {
    return c->Widget()->mapTo(c->Widget()->window(), QPoint(x, y));
}

// Mouse input at control coordinates, through the window. (QTest sends an event at the
// window's point (0, 0) to its centre instead: keep away from the window's top-left pixel.)
inline void Press(const TControl* c, int x, int y, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
    QTest::mousePress(WindowOf(c), b, m, WindowPoint(c, x, y));
}
inline void Release(const TControl* c, int x, int y, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
    QTest::mouseRelease(WindowOf(c), b, m, WindowPoint(c, x, y));
}
inline void Move(const TControl* c, int x, int y) { QTest::mouseMove(WindowOf(c), WindowPoint(c, x, y)); }
inline void Click(const TControl* c, int x, int y, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
    QTest::mouseClick(WindowOf(c), b, m, WindowPoint(c, x, y));
}
// Press, release, press (recognised as a double click), release.
inline void DoubleClick(const TControl* c, int x, int y) {
    QTest::mouseDClick(WindowOf(c), Qt::LeftButton, {}, WindowPoint(c, x, y));
}
// Moves in `steps` equal steps from (x0, y0) to (x1, y1), both ends included.
inline void Drag(const TControl* c, int x0, int y0, int x1, int y1, int steps = 4) {
    for (int i = 0; i <= steps; ++i) Move(c, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
}

// Key input to the form's window (it goes to the focused control, after key preview).
inline void KeyPress(const TForm* f, Qt::Key k, Qt::KeyboardModifiers m = {}, bool autoRepeat = false) {
    QTest::simulateEvent(WindowOf(f), true, k, m, QString(), autoRepeat);
}
inline void KeyRelease(const TForm* f, Qt::Key k, Qt::KeyboardModifiers m = {}, bool autoRepeat = false) {
    QTest::simulateEvent(WindowOf(f), false, k, m, QString(), autoRepeat);
}

// The control's own surface (controls with a canvas only).
inline const TSurface& SurfaceOf(TControl* c) { return TPlatformBridge::Screen(c)->Surface(); }
inline TColor SurfacePixel(TControl* c, int x, int y) { return ColorOf(SurfaceOf(c).ScanLine(y)[x]); }

// What the screen shows of the control, after pending paints ran.
inline QImage ScreenOf(const TControl* c) {
    Settle();
    QWidget* top = c->Widget()->window();
    const QImage window = top->screen()->grabWindow(top->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    return window.copy(QRect(WindowPoint(c, 0, 0), c->Widget()->size()));
}
inline TColor ScreenPixel(const QImage& shot, int x, int y) {
    const QRgb p = shot.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}
// How many pixels of two images of one size differ.
inline int DifferingPixels(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}
// A whole surface as an image of the same layout, for comparing with ScreenOf.
inline QImage ImageOf(TControl* c) {
    const TSurface& s = SurfaceOf(c);
    return QImage(reinterpret_cast<const uchar*>(s.Data()), s.Width(), s.Height(),
                  static_cast<qsizetype>(s.StrideBytes()), QImage::Format_RGB32).copy();
}

// Records the message boxes shown while it lives instead of showing them (outside one, a
// message box fails the test: support/UnexpectedModals.cpp).
struct MessageBoxRecorder {
    struct Shown {
        std::string Caption, Text;
        TMessageIcon Icon;
    };
    std::vector<Shown> shown;
    MessageBoxRecorder() : before_(std::move(MessageBoxHook)) {
        MessageBoxHook = [this](const std::string& caption, const std::string& text, TMessageIcon icon) {
            shown.push_back({caption, text, icon});
        };
    }
    ~MessageBoxRecorder() { MessageBoxHook = std::move(before_); }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

private:
    TMessageBoxHook before_;
};

}  // namespace formtest
