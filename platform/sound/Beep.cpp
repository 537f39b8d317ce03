/*
 * Counts each request for a beep and hands it to Qt when a widget application exists.
 */
#include "platform/sound/Beep.h"

#include <QApplication>
#include <atomic>

namespace {
std::atomic<unsigned long> beeps{0};
}

void MessageBeep() {
    // Relaxed order is enough: the count guards no other data.
    beeps.fetch_add(1, std::memory_order_relaxed);
    // QApplication::beep needs the widget application's platform integration.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) QApplication::beep();
}

unsigned long BeepCount() { return beeps.load(std::memory_order_relaxed); }
