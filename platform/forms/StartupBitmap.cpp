#include "platform/forms/StartupBitmap.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdint>
#include <exception>
#include <vector>
#include "platform/forms/Application.h"
#include "toolkit/canvas/Exceptions.h"
#include "toolkit/canvas/ImageLimit.h"

namespace {

// The largest bitmap file the image limit lets through: every pixel at 4 bytes, plus a MiB for
// the headers, a colour table and any slack before the pixels. A longer file is no bitmap we
// would read, so it is refused without reading it.
constexpr int64_t kMaxStartupFileBytes = kMaxImagePixels * 4 + (int64_t{1} << 20);

struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// The bytes of `fileName`, read only when it is a regular file of a size a bitmap can have.
// O_NONBLOCK keeps open() from waiting for a writer when the name is a FIFO; it changes nothing
// for a regular file. The size from fstat bounds the read, so a file that grows meanwhile is not
// followed either.
std::vector<uint8_t> ReadStartupFile(const std::string& fileName) {
    Fd f{::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (f.fd < 0) throw EFOpenError(fileName);
    struct stat st {};
    if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) throw EFOpenError(fileName);
    if (st.st_size > kMaxStartupFileBytes) throw EInvalidGraphic();
    std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(f.fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw EReadError();
        if (got == 0) break;  // cut short meanwhile: the reader sees what is there
        done += static_cast<size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

void ReadBitmapFile(TBitmap& bitmap, const std::string& fileName) {
    const std::vector<uint8_t> bytes = ReadStartupFile(fileName);
    {
        // Recorded as the file it came from, with the pixels read.
        const TCallsMuted reading(bitmap.Canvas().Recorder());
        bitmap.LoadFromBytes(bytes.data(), bytes.size());
    }
    if (TCanvasRecorder* r = bitmap.Canvas().Recorder()) [[unlikely]]
        if (r->BitmapCall(bitmap.Canvas(), "LoadFromFile", fileName)) r->Result(TCallPixels{bitmap.Surface()});
}

void ReadFromCurrentOrDataFolder(TBitmap& bitmap, const std::string& fileName) {
    try {
        ReadBitmapFile(bitmap, fileName);
        return;
    } catch (const EFOpenError&) {
        // Not in the current folder (or not a readable file there): try the installed copy.
    }
    const std::string& data = Application->DataFolder();
    // A name with a folder of its own names one file, not one to look for.
    if (data.empty() || fileName.empty() || fileName.find('/') != std::string::npos) throw EFOpenError(fileName);
    try {
        ReadBitmapFile(bitmap, data + fileName);
    } catch (const EFOpenError&) {
        throw EFOpenError(fileName);
    }
}

}  // namespace

bool LoadStartupBitmap(TBitmap& bitmap, const std::string& fileName) {
    try {
        ReadFromCurrentOrDataFolder(bitmap, fileName);
        return true;
    } catch (...) {
        Application->HandleException(std::current_exception());
        return false;
    }
}
