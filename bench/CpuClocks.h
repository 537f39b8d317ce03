// Processor-time clocks the screen benchmarks read, in microseconds.
#pragma once
#include <time.h>
#include <cstdlib>
#include <fstream>
#include <string>

namespace bench_clocks {

// This thread's processor time: on a loaded machine it leaves out the time the thread waited
// for a processor (but also the display server's work).
inline double CpuMicros() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// The whole process's processor time (every thread: Qt reads the X connection on one of its
// own).
inline double ProcessCpuMicros() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// The display server's processor time so far, when the script that started it names its
// process (SCREEN_SERVER_PID); otherwise 0. From the scheduler's own count, in ns.
inline double ServerCpuMicros() {
    static const char* pid = std::getenv("SCREEN_SERVER_PID");
    if (!pid) return 0;
    std::ifstream stat(std::string("/proc/") + pid + "/schedstat");
    double ns = 0;
    stat >> ns;
    return ns / 1e3;
}

}  // namespace bench_clocks
