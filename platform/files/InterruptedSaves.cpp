#include "platform/files/InterruptedSaves.h"
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include "platform/dialogs/MessageBox.h"
#include "platform/forms/Application.h"

namespace {

// Files longer than this are not read to be judged: no save of ours writes one.
constexpr uint64_t kMaxJudgedBytes = uint64_t{2} << 30;

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// The whole content of `path`, or false (missing, not a regular file, too long, unreadable).
bool ReadContent(const std::string& path, std::vector<uint8_t>& out) {
    Fd f;
    f.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (f.fd < 0) return false;
    struct stat st {};
    if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > kMaxJudgedBytes)
        return false;
    out.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t got = ::read(f.fd, out.data() + done, out.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

// A bitmap file whose header gives a length other than its own.
bool BitmapHeaderDisagrees(const std::vector<uint8_t>& content) {
    if (content.size() < 6 || content[0] != 'B' || content[1] != 'M') return false;
    const uint32_t claimed = uint32_t{content[2]} | uint32_t{content[3]} << 8 | uint32_t{content[4]} << 16 |
                             uint32_t{content[5]} << 24;
    return claimed != content.size();
}

std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (const char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

bool Restore(const TSaveRecord& r) {
    Fd from, to;
    from.fd = ::open(r.backup.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    to.fd = ::open(r.target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    return from.fd >= 0 && to.fd >= 0 && CopyContent(from.fd, to.fd);
}

void Forget(const TSaveRecord& r, const std::string& recordFile) {
    ::unlink(r.backup.c_str());
    ::unlink(recordFile.c_str());
}

}  // namespace

TSaveRemains JudgeInterruptedSave(const TSaveRecord& r) {
    // Stopped while the copy was made: the file itself was not touched yet.
    if (!r.backupWhole) return TSaveRemains::Whole;
    std::vector<uint8_t> kept, now;
    if (!ReadContent(r.backup, kept)) return TSaveRemains::NoCopy;
    struct stat st {};
    if (::lstat(r.target.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !ReadContent(r.target, now))
        return TSaveRemains::Unclear;
    if (now.size() == r.newLength && ContentHash(now.data(), now.size()) == r.newHash) return TSaveRemains::Whole;
    if (now == kept) return TSaveRemains::Whole;
    // Another file under the name now: whatever it holds was not written by this save.
    if (st.st_dev != r.device || st.st_ino != r.inode) return TSaveRemains::Unclear;
    // The rewrite leaves the file at the longer of the two lengths until it is cut at the end.
    if (now.size() == std::max(r.oldLength, r.newLength) || BitmapHeaderDisagrees(now)) return TSaveRemains::Torn;
    return TSaveRemains::Unclear;
}

std::string RestoreCommandOf(const TSaveRecord& r) { return "cp -- " + Quoted(r.backup) + " " + Quoted(r.target); }

std::vector<std::string> RecoverInterruptedSaves() {
    std::vector<std::string> messages;
    const std::string folder = SaveRecordFolder();
    if (folder.empty()) return messages;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return messages;
    std::vector<std::string> records;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".save") == 0) records.push_back(folder + "/" + name);
        // A record a killed save had not finished writing; a running save holds its own locked.
        const std::string draft = folder + "/" + name;
        if (name.size() > 11 && name.compare(name.size() - 11, 11, ".save.draft") == 0 && !SaveRecordHeld(draft))
            ::unlink(draft.c_str());
    }
    ::closedir(dir);
    std::sort(records.begin(), records.end());

    for (const std::string& recordFile : records) {
        TSaveRecord r;
        if (SaveRecordHeld(recordFile) || !ReadSaveRecord(recordFile, r)) continue;  // a save running now, or not ours
        switch (JudgeInterruptedSave(r)) {
            case TSaveRemains::Whole:
            case TSaveRemains::NoCopy: Forget(r, recordFile); break;
            case TSaveRemains::Torn:
                if (Restore(r)) {
                    Forget(r, recordFile);
                    messages.push_back("A save of " + r.target +
                                       " did not finish and left it damaged; it has been put back as it was before "
                                       "that save.");
                    break;
                }
                [[fallthrough]];
            case TSaveRemains::Unclear:
                messages.push_back("A save of " + r.target + " did not finish. The file as it was before that save is kept in " +
                                   r.backup + ". To put it back: " + RestoreCommandOf(r));
                // Told once: the record stays with the copy, under a name no later start reads.
                ::rename(recordFile.c_str(), (recordFile.substr(0, recordFile.size() - 5) + ".told").c_str());
                break;
        }
    }
    return messages;
}

void ReportInterruptedSaves() {
    for (const std::string& message : RecoverInterruptedSaves()) {
        std::fprintf(stderr, "%s: %s\n", Application->Title().c_str(), message.c_str());
        ShowMessageBox(Application->Title(), message, miWarning);
    }
}
