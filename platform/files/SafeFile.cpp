// Replacing a file through a temporary file and rename().
//
//   folder/.name.XXXXXX   created with mkstemp, written, fsync'ed, given the old mode
//   rename -> folder/name  atomic: readers see the old file or the new one, never a part
#include "platform/files/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include "toolkit/canvas/Exceptions.h"

namespace {

// The longest temporary name we build: short enough for every file system (NAME_MAX 255).
constexpr size_t kMaxTempStem = 200;

// Where the new file goes. A symbolic link to an existing file is followed, so the file it
// points to is replaced and the link stays a link.
std::string ResolveTarget(const std::string& path) {
    struct stat lst {};
    if (::lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) != nullptr) return resolved;
    }
    return path;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The mode a newly created file would get: 0666 less the process's umask. umask() can only be
// read by setting it; the programs run their user interface on one thread, so putting it back
// at once is safe.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Owns the temporary file until it has been renamed into place.
struct TempFile {
    std::string name;
    int fd = -1;
    bool placed = false;
    ~TempFile() {
        if (fd >= 0) ::close(fd);
        if (!placed && !name.empty()) ::unlink(name.c_str());
    }
};

bool IsWriteFailure(int err) { return err == ENOSPC || err == EIO || err == EDQUOT || err == EFBIG; }

}  // namespace

void WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (path.empty() || path.back() == '/') throw EFCreateError(path);
    const std::string target = ResolveTarget(path);

    // What is being replaced. A file we may not write is refused here, because rename() only
    // needs the folder to be writable and would replace it anyway. A privileged user passes
    // every access test, so a file without any write permission bit counts as read-only too.
    mode_t mode = NewFileMode();
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists) {
        if (!S_ISREG(old.st_mode)) throw EFCreateError(path);
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) throw EFCreateError(path);
        if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) throw EFCreateError(path);
        mode = old.st_mode & 07777;
    }

    TempFile tmp;
    const std::string folder = FolderOf(target);
    std::string stem = NameOf(target);
    if (stem.size() > kMaxTempStem) stem.resize(kMaxTempStem);
    tmp.name = (folder == "/" ? std::string("/") : folder + "/") + "." + stem + ".XXXXXX";
    tmp.fd = ::mkostemp(tmp.name.data(), O_CLOEXEC);
    if (tmp.fd < 0) {
        tmp.name.clear();  // nothing was created
        throw EFCreateError(path);
    }

    // "write": all of it, or the save fails.
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(tmp.fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) throw EWriteError();
        done += static_cast<size_t>(put);
    }
    // "mode": the replaced file's owner and permissions (the owner where we are allowed to
    // give it; the group and others' bits are kept either way).
    if (exists) {
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
            (void)::fchown(tmp.fd, old.st_uid, old.st_gid);
    }
    if (::fchmod(tmp.fd, mode) != 0) throw EFCreateError(path);
    // "flush": a full disc or an I/O error on a deferred write shows up here or at close.
    // fsync is not supported on every file system (EINVAL): the data was written all the same.
    if (::fsync(tmp.fd) != 0 && errno != EINVAL) throw EWriteError();
    const int fd = tmp.fd;
    tmp.fd = -1;
    if (::close(fd) != 0 && errno != EINTR) throw EWriteError();

    // "place": the one step that replaces the file.
    if (::rename(tmp.name.c_str(), target.c_str()) != 0) {
        if (IsWriteFailure(errno)) throw EWriteError();
        throw EFCreateError(path);
    }
    tmp.placed = true;

    // Make the new name durable as well; a failure here no longer changes what the folder holds.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        (void)::fsync(dirFd);
        ::close(dirFd);
    }
}
