// A Wayland clipboard owner for the hostile-paste runs (tests/e2e/e2e_wayland_paste_hostile.sh):
// a client with no window that sets the compositor's selection and serves it as told.
//
//   wl_clipboard_owner silent TYPE...          offers the types, takes every request, never writes
//   wl_clipboard_owner stream BYTES [W H]      offers image/png: a PNG signature (and a header of
//                                              W x H), then zeros, BYTES in all
//   wl_clipboard_owner many N TYPE FILE        offers N made-up types, then TYPE last, served from FILE
//   wl_clipboard_owner serve TYPE FILE...      offers each TYPE, served from its FILE
//
// It prints "ready" once the compositor has its selection and serves until it is killed. Each
// request is written by a child process of its own, so a reader that stops reading blocks
// nothing else. The selection needs a serial no older than the current selection's: the one
// the compositor hands out with a sync, plus one (the runs end each owner before the next).
#include <wayland-client.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace {

struct Offered {
    std::string type, file;
};

std::string mode;
std::vector<Offered> offered;
long long streamBytes = 0;
int streamW = 0, streamH = 0;
std::vector<int> held;  // the silent owner's pipes, never written nor closed

wl_seat* seat = nullptr;
wl_data_device_manager* manager = nullptr;
uint32_t lastSerial = 0;

void WriteAll(int fd, const void* data, size_t n) {
    const auto* p = static_cast<const char*>(data);
    while (n > 0) {
        const ssize_t w = write(fd, p, n);
        if (w <= 0) _exit(0);  // the reader went away
        p += w;
        n -= static_cast<size_t>(w);
    }
}

void Be32(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v >> 24); p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8); p[3] = static_cast<unsigned char>(v);
}

void Stream(int fd) {
    unsigned char start[33] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    size_t n = 8;
    if (streamW > 0) {
        Be32(start + 8, 13);
        std::memcpy(start + 12, "IHDR", 4);
        Be32(start + 16, static_cast<uint32_t>(streamW));
        Be32(start + 20, static_cast<uint32_t>(streamH));
        start[24] = 8; start[25] = 2; start[26] = 0; start[27] = 0; start[28] = 0;
        Be32(start + 29, static_cast<uint32_t>(crc32(0, start + 12, 17)));
        n = 33;
    }
    WriteAll(fd, start, n);
    static char zeros[1 << 16];
    for (long long left = streamBytes - static_cast<long long>(n); left > 0;) {
        const size_t k = static_cast<size_t>(std::min<long long>(left, sizeof zeros));
        WriteAll(fd, zeros, k);
        left -= static_cast<long long>(k);
    }
}

void OnTarget(void*, wl_data_source*, const char*) {}
void OnSend(void*, wl_data_source*, const char* type, int fd) {
    if (mode == "silent") {
        held.push_back(fd);
        return;
    }
    const std::string wanted = type;
    if (fork() == 0) {
        if (mode == "stream") {
            Stream(fd);
        } else {
            for (const Offered& o : offered)
                if (o.type == wanted && !o.file.empty()) {
                    const int in = open(o.file.c_str(), O_RDONLY);
                    char buf[1 << 16];
                    ssize_t r;
                    while (in >= 0 && (r = read(in, buf, sizeof buf)) > 0) WriteAll(fd, buf, static_cast<size_t>(r));
                    break;
                }
        }
        _exit(0);
    }
    close(fd);
}
void OnCancelled(void*, wl_data_source*) { std::exit(0); }  // another owner took the selection
void OnDndDropPerformed(void*, wl_data_source*) {}
void OnDndFinished(void*, wl_data_source*) {}
void OnAction(void*, wl_data_source*, uint32_t) {}
const wl_data_source_listener kSourceListener = {OnTarget, OnSend, OnCancelled, OnDndDropPerformed, OnDndFinished,
                                                 OnAction};

void OnGlobal(void*, wl_registry* r, uint32_t name, const char* interface, uint32_t version) {
    if (std::strcmp(interface, "wl_seat") == 0 && seat == nullptr)
        seat = static_cast<wl_seat*>(wl_registry_bind(r, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, "wl_data_device_manager") == 0)
        manager = static_cast<wl_data_device_manager*>(
            wl_registry_bind(r, name, &wl_data_device_manager_interface, version < 3 ? version : 3));
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

void OnSynced(void*, wl_callback* cb, uint32_t serial) {
    lastSerial = serial;
    wl_callback_destroy(cb);
}
const wl_callback_listener kSyncListener = {OnSynced};

int Usage() {
    std::fprintf(stderr, "usage: wl_clipboard_owner silent TYPE... | stream BYTES [W H] | many N TYPE FILE | "
                         "serve TYPE FILE...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    mode = argv[1];
    if (mode == "silent") {
        for (int i = 2; i < argc; ++i) offered.push_back({argv[i], ""});
    } else if (mode == "stream" && argc >= 3) {
        streamBytes = std::atoll(argv[2]);
        if (argc >= 5) streamW = std::atoi(argv[3]), streamH = std::atoi(argv[4]);
        offered.push_back({"image/png", ""});
    } else if (mode == "many" && argc == 5) {
        const long n = std::atol(argv[2]);
        for (long i = 0; i < n; ++i) offered.push_back({"application/x-made-up-" + std::to_string(i), ""});
        offered.push_back({argv[3], argv[4]});
    } else if (mode == "serve" && argc >= 4 && argc % 2 == 0) {
        for (int i = 2; i + 1 < argc; i += 2) offered.push_back({argv[i], argv[i + 1]});
    } else {
        return Usage();
    }
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGCHLD, SIG_IGN);  // the writers are not waited for
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "wl_clipboard_owner: no Wayland display\n");
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, nullptr);
    wl_display_roundtrip(display);
    if (seat == nullptr || manager == nullptr) {
        std::fprintf(stderr, "wl_clipboard_owner: the compositor has no seat or no clipboard\n");
        return 1;
    }
    wl_data_device* device = wl_data_device_manager_get_data_device(manager, seat);
    wl_data_source* source = wl_data_device_manager_create_data_source(manager);
    wl_data_source_add_listener(source, &kSourceListener, nullptr);
    // A long list goes out in parts, each sent before the next is made.
    for (size_t i = 0; i < offered.size(); ++i) {
        wl_data_source_offer(source, offered[i].type.c_str());
        if (i % 1000 == 999) wl_display_roundtrip(display);
    }
    wl_callback_add_listener(wl_display_sync(display), &kSyncListener, nullptr);
    wl_display_roundtrip(display);
    wl_data_device_set_selection(device, source, lastSerial + 1);
    wl_display_roundtrip(display);
    std::printf("ready\n");
    std::fflush(stdout);
    while (wl_display_dispatch(display) >= 0) {
    }
    return 0;
}
