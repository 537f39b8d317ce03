// A slow disc for one process, loaded with LD_PRELOAD: every write() takes at most
// SLOW_WRITE_CHUNK bytes (4096 by default) and sleeps SLOW_WRITE_US microseconds (300) first;
// every fsync() sleeps ten times that. A save then spends its time in many small steps, and a
// kill at a random moment lands anywhere among them.
#include <dlfcn.h>
#include <unistd.h>
#include <cstdlib>

namespace {
long Setting(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? std::atol(v) : fallback;
}
}  // namespace

extern "C" ssize_t write(int fd, const void* buf, size_t n) {
    using Write = ssize_t (*)(int, const void*, size_t);
    static const Write real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
    if (fd > 2) {
        const long chunk = Setting("SLOW_WRITE_CHUNK", 4096);
        if (chunk > 0 && n > static_cast<size_t>(chunk)) n = static_cast<size_t>(chunk);
        usleep(static_cast<useconds_t>(Setting("SLOW_WRITE_US", 300)));
    }
    return real(fd, buf, n);
}

extern "C" int fsync(int fd) {
    using Fsync = int (*)(int);
    static const Fsync real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
    usleep(static_cast<useconds_t>(10 * Setting("SLOW_WRITE_US", 300)));
    return real(fd);
}
