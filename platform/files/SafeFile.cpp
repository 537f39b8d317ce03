// Saving a file without losing the old one.
//
//   replace by rename (the usual case):
//     folder/.name.XXXXXX   written unnamed (O_TMPFILE) or named and locked, fsync'ed, given
//                           the old mode, then
//     rename -> folder/name atomic: readers see the old file or the new one, never a part
//   rewrite in place (a file with other hard links, or in a folder we may not write):
//     the old content copied whole to a backup and recorded (SaveBackup.h), the new content's
//     space reserved on the disc, then it is written over the old, cut to length and fsync'ed;
//     the backup goes last. A save killed in between leaves the record for the next start.
//
// A temporary carries an exclusive flock from before it has a name until it is renamed, so a
// temporary nobody holds locked was left by a save that was killed; each save removes those of
// its own name.
#include "platform/files/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <string>
#include "platform/files/FileAttributes.h"
#include "platform/files/SaveBackup.h"
#include "platform/files/SavePath.h"
#include "toolkit/canvas/Exceptions.h"

namespace {

// The mode a newly created file would get: 0666 less the process's umask. umask() can only be
// read by setting it; the programs run their user interface on one thread, so putting it back
// at once is safe.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool IsWriteFailure(int err) { return err == ENOSPC || err == EIO || err == EDQUOT || err == EFBIG; }

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    int Release() {
        const int f = fd;
        fd = -1;
        return f;
    }
};

// All of `bytes` at the file's current offset, or false with errno set.
bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            if (put == 0) errno = EIO;
            return false;
        }
        done += static_cast<size_t>(put);
    }
    return true;
}

// fsync, where the file system supports it (EINVAL: it does not, the data was written anyway).
bool Sync(int fd) { return ::fsync(fd) == 0 || errno == EINVAL; }

// Removes the temporaries of `name` in `folder` that no running save holds.
void RemoveAbandonedTemporaries(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    while (const dirent* e = ::readdir(dir)) {
        const std::string candidate = e->d_name;
        if (!IsTemporaryOf(candidate, name)) continue;
        const std::string full = JoinPath(folder, candidate);
        Fd f;
        f.fd = ::open(full.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (f.fd < 0) continue;
        struct stat held {}, named {};
        if (::fstat(f.fd, &held) != 0 || !S_ISREG(held.st_mode)) continue;
        if (::flock(f.fd, LOCK_EX | LOCK_NB) != 0) continue;  // a save in progress
        // Still the same file under that name: then nobody can be writing it.
        if (::lstat(full.c_str(), &named) == 0 && named.st_ino == held.st_ino && named.st_dev == held.st_dev)
            ::unlink(full.c_str());
    }
    ::closedir(dir);
}

// The temporary beside the target: unnamed while written where the file system allows, named
// and locked otherwise. Owns the name until it has been renamed into place.
struct Temporary {
    std::string folder;
    std::string pattern;
    std::string name;  // empty while unnamed
    Fd file;
    bool placed = false;
    ~Temporary() {
        if (!placed && !name.empty()) ::unlink(name.c_str());
    }

    bool Open() {
        file.fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (file.fd >= 0) return ::flock(file.fd, LOCK_EX) == 0;
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
        // Named from the start: locked at once, and made again if a cleaner took it between.
        for (int tries = 0; tries < 8; ++tries) {
            std::string n = JoinPath(folder, pattern);
            const int fd = ::mkostemp(n.data(), O_CLOEXEC);
            if (fd < 0) return false;
            file.fd = fd;
            struct stat held {}, named {};
            if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &held) == 0 && ::lstat(n.c_str(), &named) == 0 &&
                held.st_ino == named.st_ino && held.st_dev == named.st_dev) {
                name = n;
                return true;
            }
            ::close(file.Release());
        }
        return false;
    }

    // Gives an unnamed temporary its hidden name, for the rename.
    bool Name() {
        if (!name.empty()) return true;
        const std::string proc = "/proc/self/fd/" + std::to_string(file.fd);
        for (int tries = 0; tries < 8; ++tries) {
            std::string n = JoinPath(folder, pattern);
            // A fresh random name in the pattern's place (mkstemp makes and removes it).
            const int probe = ::mkostemp(n.data(), O_CLOEXEC);
            if (probe < 0) return false;
            ::close(probe);
            ::unlink(n.c_str());
            if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, n.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                name = n;
                return true;
            }
            if (errno != EEXIST) return false;
        }
        return false;
    }
};

void ReplaceByRename(const std::string& path, const std::string& target, const std::vector<uint8_t>& bytes,
                     bool exists, const struct stat& old) {
    Temporary tmp;
    tmp.folder = FolderOf(target);
    tmp.pattern = TemporaryPattern(NameOf(target));
    if (!tmp.Open()) throw EFCreateError(path);

    // "write": all of it, or the save fails.
    if (!WriteAll(tmp.file.fd, bytes)) throw EWriteError();
    // "mode": the replaced file's owner and permissions (the owner where we are allowed to
    // give it; the group and others' bits are kept either way).
    mode_t mode = NewFileMode();
    if (exists) {
        mode = old.st_mode & 07777;
        if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
            ::fchown(tmp.file.fd, old.st_uid, old.st_gid) != 0) {
            // Not allowed: the new file stays ours, as any file we create.
        }
    }
    if (::fchmod(tmp.file.fd, mode) != 0) throw EFCreateError(path);
    // "attributes": the replaced file's extended attributes and access lists, after the mode,
    // which would otherwise rewrite the access list's mask.
    if (exists) CopyExtendedAttributes(target, tmp.file.fd);
    // "flush": a full disc or an I/O error on a deferred write shows up here.
    if (!Sync(tmp.file.fd)) throw EWriteError();
    if (!tmp.Name()) throw EFCreateError(path);

    // "place": the one step that replaces the file.
    if (::rename(tmp.name.c_str(), target.c_str()) != 0) {
        if (IsWriteFailure(errno)) throw EWriteError();
        throw EFCreateError(path);
    }
    tmp.placed = true;
    // The lock goes with the close; the name it guarded is the target's now.
    if (::close(tmp.file.Release()) != 0 && errno != EINTR) throw EWriteError();

    // Make the new name durable as well; a failure here no longer changes what the folder holds.
    Fd dir;
    dir.fd = ::open(tmp.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir.fd >= 0) (void)::fsync(dir.fd);
    // A copy an interrupted in-place save kept of this name is of a file that is gone now.
    if (exists) ForgetInterruptedSave(AbsolutePathOf(target));
}

// The same file, rewritten: every name of it sees the new content. The content is complete in
// memory before the file is opened, and the disc space it needs is reserved first, so a full
// disc fails the save before the first old byte changes. Before that first byte changes, the old
// content is kept whole in a backup that a later start finds (SaveBackup.h); it goes only once
// the new content is on the disc. A rewrite that fails part way puts the old content back.
void RewriteInPlace(const std::string& path, const std::string& target, const std::vector<uint8_t>& bytes,
                    bool folderWritable) {
    Fd f;
    f.fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (f.fd < 0) throw EFCreateError(path);
    // "keep": without a whole copy of the old content there is no safe way to write over it.
    TInPlaceBackup backup;
    if (!backup.Keep(f.fd, AbsolutePathOf(target), folderWritable, bytes)) throw EFCreateError(path);
    if (!bytes.empty()) {
        const int err = ::posix_fallocate(f.fd, 0, static_cast<off_t>(bytes.size()));
        if (err != 0 && err != EOPNOTSUPP && err != EINVAL) {
            backup.Discard();  // nothing was written yet
            if (IsWriteFailure(err)) throw EWriteError();
            throw EFCreateError(path);
        }
    }
    // "rewrite": over the old bytes, cut to length, on the disc.
    const bool written = ::lseek(f.fd, 0, SEEK_SET) == 0 && WriteAll(f.fd, bytes) &&
                         ::ftruncate(f.fd, static_cast<off_t>(bytes.size())) == 0 && Sync(f.fd);
    if (!written) {
        // The old content back in its place; if even that fails, the backup and its record stay
        // for the next start to report.
        if (backup.RestoreInto(f.fd)) backup.Discard();
        throw EWriteError();
    }
    // "discard": only now that the new content is on the disc.
    backup.Discard();
    if (::close(f.Release()) != 0 && errno != EINTR) throw EWriteError();
}

}  // namespace

void WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (path.empty() || path.back() == '/') throw EFCreateError(path);
    bool loop = false;
    const std::string target = SaveTargetOf(path, loop);
    if (loop) throw EFCreateError(path);
    const std::string folder = FolderOf(target);

    // What is being replaced. A file we may not write is refused here, because rename() only
    // needs the folder to be writable and would replace it anyway. A privileged user passes
    // every access test, so a file without any write permission bit counts as read-only too.
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists) {
        if (!S_ISREG(old.st_mode)) throw EFCreateError(path);
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) throw EFCreateError(path);
        if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) throw EFCreateError(path);
    }
    const bool folderWritable = ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;

    // A rename would give this name a new file and leave the other names with the old one; and
    // without a writable folder there is nothing to rename in. Both rewrite the file itself.
    if (exists && (old.st_nlink > 1 || !folderWritable)) {
        RewriteInPlace(path, target, bytes, folderWritable);
        return;
    }
    if (folderWritable) RemoveAbandonedTemporaries(folder, NameOf(target));
    ReplaceByRename(path, target, bytes, exists, old);
}
