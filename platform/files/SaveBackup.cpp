/*
 * Keeps the old content of a file while it is rewritten in place, and reads back the records that
 * describe such copies. Keep writes a record that calls the copy unfinished, copies the content,
 * then writes the record again as kept; from then on RestoreInto can undo the rewrite and Discard
 * ends it. Encode and ReadSaveRecord share one layout of fields, so they must change together. A
 * record's file name is a hash of the target's path, which lets ForgetInterruptedSave find it
 * without a search, and an flock held on it marks the save as running.
 */
#include "platform/files/SaveBackup.h"
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include "platform/files/SavePath.h"
#include "platform/files/StateFolder.h"

namespace {

// The first field of a record; ReadSaveRecord rejects a file that starts with anything else, so a
// changed text makes existing records unreadable.
constexpr char kRecordMagic[] = "zub-canvas-demos interrupted save 1";

// Closes its descriptor on each way out. Code that hands the descriptor on must set fd to -1
// first, as WriteRecord does, or it is closed under the new owner.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

bool WriteAll(int fd, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    while (size > 0) {
        const ssize_t put = ::write(fd, p, size);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        p += put;
        size -= static_cast<size_t>(put);
    }
    return true;
}

bool Sync(int fd) { return ::fsync(fd) == 0 || errno == EINVAL; }

// Makes the names in `folder` durable: a new file's name, or one removed.
void SyncFolder(const std::string& folder) {
    Fd dir;
    dir.fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir.fd >= 0) (void)::fsync(dir.fd);
}

std::string Hex(uint64_t v) {
    static const char digits[] = "0123456789abcdef";
    std::string s(16, '0');
    // Filled from the last digit back, so leading zeros stay: 0x2f gives fourteen zeros and then
    // "2f".
    for (int i = 15; i >= 0; --i, v >>= 4) s[static_cast<size_t>(i)] = digits[v & 15];
    return s;
}

// A fresh file at `path` (whatever had that name is removed first, so a link there is never
// written through), readable by the user alone.
int CreateFresh(const std::string& path) {
    ::unlink(path.c_str());
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

// The record's fields, each ended by a NUL, so that any file name fits.
std::string Encode(const TSaveRecord& r) {
    std::string s;
    for (const std::string& field :
         {std::string(kRecordMagic), std::string(r.backupWhole ? "kept" : "copying"), r.target, r.backup, std::to_string(r.device), std::to_string(r.inode),
          std::to_string(r.oldLength), std::to_string(r.newLength), std::to_string(r.newHash)}) {
        s += field;
        s += '\0';
    }
    return s;
}

bool ParseNumber(const std::string& s, uint64_t& out) {
    // The largest 64-bit value, 18446744073709551615, has 20 digits; one of 20 digits that is
    // still too large is caught through errno.
    if (s.empty() || s.size() > 20) return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || s[0] == '-') return false;
    out = v;
    return true;
}

}  // namespace

uint64_t ContentHash(const uint8_t* data, size_t size) {
    // Eight bytes a step, each step mixed by a multiply; the length goes in last.
    uint64_t h = 0x9E3779B97F4A7C15ull;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t w;
        std::memcpy(&w, data + i, 8);
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    uint64_t tail = 0;
    std::memcpy(&tail, data + i, size - i);
    // The last 0 to 7 bytes are padded with zeros, so the length is what tells content ending in
    // zero bytes from the same content without them.
    h = (h ^ tail ^ (uint64_t{size} << 3)) * 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 29);
}

std::string SaveRecordFolder() {
    const std::string state = StateFolder();
    return state.empty() ? std::string() : state + "/interrupted-saves";
}

std::string SaveRecordFileOf(const std::string& target) {
    const std::string folder = SaveRecordFolder();
    if (folder.empty()) return {};
    const auto* p = reinterpret_cast<const uint8_t*>(target.data());
    return folder + "/" + Hex(ContentHash(p, target.size())) + ".save";
}

std::string BackupBesideOf(const std::string& target) {
    return JoinPath(FolderOf(target), TemporaryStem(NameOf(target)) + ".before-save");
}

std::string AbsolutePathOf(const std::string& path) {
    const std::string folder = FolderOf(path);
    char resolved[PATH_MAX];
    // Only the folder must exist, so a target not yet created still gets an absolute path. Since
    // the record's name is hashed from this text, two spellings of one folder must resolve alike
    // here.
    if (::realpath(folder.c_str(), resolved) == nullptr) return path;
    return JoinPath(resolved, NameOf(path));
}

bool ReadSaveRecord(const std::string& recordFile, TSaveRecord& out) {
    Fd f;
    f.fd = ::open(recordFile.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (f.fd < 0) return false;
    struct stat st {};
    // The size limit bounds the allocation below, and O_NONBLOCK above keeps the open from waiting
    // on a pipe of that name.
    if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > 64 * 1024) return false;
    std::string text(static_cast<size_t>(st.st_size), '\0');
    if (::read(f.fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return false;
    std::vector<std::string> fields;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\0', at);
        // Text after the last NUL means the record was cut off, so it is refused whole.
        if (end == std::string::npos) return false;
        fields.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    if (fields.size() != 9 || fields[0] != kRecordMagic || (fields[1] != "kept" && fields[1] != "copying")) return false;
    // With the first field gone the indexes shift by one: 0 is the state, 1 the target, 2 the
    // backup, 3 to 7 the numbers.
    fields.erase(fields.begin());
    TSaveRecord r;
    r.backupWhole = fields[0] == "kept";
    r.target = fields[1];
    r.backup = fields[2];
    if (r.target.empty() || r.target[0] != '/' || r.backup.empty() || r.backup[0] != '/') return false;
    if (!ParseNumber(fields[3], r.device) || !ParseNumber(fields[4], r.inode) || !ParseNumber(fields[5], r.oldLength) ||
        !ParseNumber(fields[6], r.newLength) || !ParseNumber(fields[7], r.newHash))
        return false;
    out = r;
    return true;
}

bool CopyContent(int from, int to) {
    if (::lseek(from, 0, SEEK_SET) != 0 || ::lseek(to, 0, SEEK_SET) != 0) return false;
    std::vector<uint8_t> chunk(1 << 20);
    uint64_t copied = 0;
    for (;;) {
        const ssize_t got = ::read(from, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        if (!WriteAll(to, chunk.data(), static_cast<size_t>(got))) return false;
        copied += static_cast<uint64_t>(got);
    }
    // The cut matters when `to` was longer: 10 bytes copied over a file of 25 would otherwise
    // leave 15 old bytes at the end.
    return ::ftruncate(to, static_cast<off_t>(copied)) == 0 && Sync(to);
}

// Writes the record by rename, so that a record is always whole, and holds it locked.
bool TInPlaceBackup::WriteRecord() {
    const std::string text = Encode(record_);
    const std::string draft = recordFile_ + ".draft";
    Fd r;
    r.fd = CreateFresh(draft);
    // The draft is locked before the rename, so the record's name never leads to a new record that
    // is not yet held.
    if (r.fd < 0 || ::flock(r.fd, LOCK_EX) != 0 || !WriteAll(r.fd, text.data(), text.size()) || !Sync(r.fd) ||
        ::rename(draft.c_str(), recordFile_.c_str()) != 0) {
        ::unlink(draft.c_str());
        return false;
    }
    SyncFolder(FolderOf(recordFile_));
    // The earlier record's lock is given up only now that the new one is in place; the descriptor
    // then stays open in lock_ until the next write or the destructor.
    if (lock_ >= 0) ::close(lock_);
    lock_ = r.fd;
    r.fd = -1;
    return true;
}

bool TInPlaceBackup::Keep(int fd, const std::string& target, bool beside, const std::vector<uint8_t>& bytes) {
    const std::string records = SaveRecordFolder();
    if (records.empty() || !MakeFolders(records)) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    recordFile_ = SaveRecordFileOf(target);
    record_.target = target;
    // Away from the target, ".save" (5 characters) is cut from the record's path and the name
    // without its leading dot is added: "<hash>.save" for "a.txt" gives "<hash>.a.txt".
    record_.backup = beside ? BackupBesideOf(target)
                            : recordFile_.substr(0, recordFile_.size() - 5) + "." + TemporaryStem(NameOf(target)).substr(1);
    record_.device = st.st_dev;
    record_.inode = st.st_ino;
    record_.oldLength = static_cast<uint64_t>(st.st_size);
    record_.newLength = bytes.size();
    record_.newHash = ContentHash(bytes.data(), bytes.size());
    record_.backupWhole = false;

    // "announce": the record names the copy before the copy exists, so a copy cut short by a
    // kill is found and removed by the next start.
    if (!WriteRecord()) return false;
    const auto fail = [&] {
        ::unlink(record_.backup.c_str());
        ::unlink(recordFile_.c_str());
        return false;
    };
    // "copy": the old content whole and on the disc, under its name.
    {
        Fd copy;
        copy.fd = CreateFresh(record_.backup);
        if (copy.fd < 0 || !CopyContent(fd, copy.fd)) return fail();
        struct stat kept {};
        if (::fstat(copy.fd, &kept) != 0) return fail();
        // The length is taken again from the finished copy, because the file may have changed size
        // since the first fstat.
        record_.oldLength = static_cast<uint64_t>(kept.st_size);
    }
    SyncFolder(FolderOf(record_.backup));
    // "kept": from here on the target may change.
    record_.backupWhole = true;
    if (!WriteRecord()) return fail();
    kept_ = true;
    return true;
}

bool TInPlaceBackup::RestoreInto(int fd) const {
    // Before Keep has succeeded the copy may be partial, and writing it back would damage the
    // target.
    if (!kept_) return false;
    Fd copy;
    copy.fd = ::open(record_.backup.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    return copy.fd >= 0 && CopyContent(copy.fd, fd);
}

void TInPlaceBackup::Discard() {
    if (!kept_) return;
    ::unlink(record_.backup.c_str());
    // Flushed before the record is removed, so that a crash cannot bring back a copy which no
    // record names.
    SyncFolder(FolderOf(record_.backup));
    ::unlink(recordFile_.c_str());
    SyncFolder(FolderOf(recordFile_));
    kept_ = false;
}

// Only the lock is released. The record and copy stay on the disc unless Discard ran, which is how
// a failed restore is left for the next start.
TInPlaceBackup::~TInPlaceBackup() {
    if (lock_ >= 0) ::close(lock_);
}

bool SaveRecordHeld(const std::string& recordFile) {
    Fd f;
    f.fd = ::open(recordFile.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // When the lock is free this call takes it for a moment, and closing the descriptor gives it
    // back. A record that cannot be opened counts as not held.
    return f.fd >= 0 && ::flock(f.fd, LOCK_EX | LOCK_NB) != 0;
}

void ForgetInterruptedSave(const std::string& target) {
    const std::string recordFile = SaveRecordFileOf(target);
    if (recordFile.empty()) return;
    // The record may lie under either ending, ".save" or ".told".
    for (const std::string& name : {recordFile, recordFile.substr(0, recordFile.size() - 5) + ".told"}) {
        TSaveRecord r;
        // Two paths could share a hash, so the target inside the record decides whether it is
        // removed.
        if (!ReadSaveRecord(name, r) || r.target != target) continue;
        ::unlink(r.backup.c_str());
        ::unlink(name.c_str());
    }
}
