// Loading and saving a bitmap as a Windows bitmap file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/Bmp.h"

namespace {

// No bitmap we accept needs a file larger than this: 2^28 pixels of 4 bytes, plus headers,
// colour table and slack. A larger file is refused before it is read.
constexpr size_t kMaxFileBytes = (size_t{1} << 30) + (size_t{1} << 20);

// Closes the descriptor on every path.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// Reads the whole file, however long its headers say it is: the reader sees only the bytes
// really there.
std::vector<uint8_t> ReadWholeFile(const std::string& fileName) {
    Fd f{::open(fileName.c_str(), O_RDONLY | O_CLOEXEC)};
    if (f.fd < 0) throw EFOpenError(fileName);
    struct stat st {};
    if (::fstat(f.fd, &st) != 0 || S_ISDIR(st.st_mode)) throw EFOpenError(fileName);

    std::vector<uint8_t> bytes;
    if (S_ISREG(st.st_mode) && st.st_size > 0) {
        if (static_cast<uint64_t>(st.st_size) > kMaxFileBytes) throw EInvalidGraphic();
        bytes.reserve(static_cast<size_t>(st.st_size));
    }
    // Read until end of file: the size from fstat is only a hint (the file may change, or be
    // a device or pipe).
    for (;;) {
        if (bytes.size() == bytes.capacity()) {
            if (bytes.size() >= kMaxFileBytes) throw EInvalidGraphic();
            bytes.reserve(std::min(kMaxFileBytes, std::max<size_t>(bytes.size() * 2, 64 * 1024)));
        }
        const size_t before = bytes.size();
        const size_t room = bytes.capacity() - before;
        bytes.resize(bytes.capacity());
        const ssize_t got = ::read(f.fd, bytes.data() + before, room);
        if (got < 0) {
            bytes.resize(before);
            if (errno == EINTR) continue;
            throw EReadError();
        }
        bytes.resize(before + static_cast<size_t>(got));
        if (got == 0) break;
    }
    return bytes;
}

}  // namespace

void TBitmap::LoadFromFile(const std::string& fileName) {
    const std::vector<uint8_t> bytes = ReadWholeFile(fileName);
    ReadBmp(bytes.data(), bytes.size(), *this);
    // The pixels read are part of the record: the calls can be run again without the file.
    if (TCanvasRecorder* r = canvas_.Recorder()) [[unlikely]]
        if (r->BitmapCall(canvas_, "LoadFromFile", fileName)) r->Result(TCallPixels{surface_});
}

void TBitmap::LoadFromBytes(const uint8_t* data, size_t size) {
    ReadBmp(data, size, *this);
    if (TCanvasRecorder* r = canvas_.Recorder()) [[unlikely]]
        if (r->BitmapCall(canvas_, "LoadFromStream", TCallWord{"bytes"})) r->Result(TCallPixels{surface_});
}

std::vector<uint8_t> TBitmap::SaveToBytes() const { return WriteBmp(*this); }

void TBitmap::SaveToFile(const std::string& fileName) const {
    // Encode first: a failure to encode leaves an existing file as it was.
    const std::vector<uint8_t> bytes = WriteBmp(*this);
    Fd f{::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)};
    if (f.fd < 0) throw EFCreateError(fileName);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(f.fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) throw EWriteError();
        done += static_cast<size_t>(put);
    }
    const int fd = f.fd;
    f.fd = -1;
    // A deferred write error (a full disc, a network file system) shows up at close.
    if (::close(fd) != 0) throw EWriteError();
}
