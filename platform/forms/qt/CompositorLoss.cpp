#include "platform/forms/qt/CompositorLoss.h"
#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include "platform/forms/Application.h"

namespace {

QtMessageHandler previousHandler = nullptr;

// The plugin's two last words before it ends the process: "The Wayland connection broke. Did
// the Wayland compositor die?" and "The Wayland connection experienced a fatal error: ...".
bool SaysTheConnectionEnded(QtMsgType type, const QString& message) {
    return (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) &&
           message.startsWith(QLatin1String("The Wayland connection ")) &&
           QGuiApplication::platformName() == QLatin1String("wayland");
}

void WatchMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (previousHandler) previousHandler(type, context, message);
    else std::fprintf(stderr, "%s\n", qPrintable(message));
    if (!SaysTheConnectionEnded(type, message)) return;
    std::fflush(nullptr);
    std::_Exit(kExitDisplayLost);
}

}  // namespace

void EndWithDisplayLostWhenTheCompositorGoes() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    previousHandler = qInstallMessageHandler(WatchMessage);
}
