/*
 * Splits and joins paths as text, derives the hidden names used beside a file, and follows
 * symbolic links to the file a save should write. Only SaveTargetOf looks at the file system; the
 * other functions neither check nor clean the paths they get.
 */
#include "platform/files/SavePath.h"
#include <sys/stat.h>
#include <unistd.h>
#include <cctype>
#include <vector>

namespace {
constexpr size_t kMaxTempStem = 200;
constexpr int kMaxLinks = 40;  // the kernel's own limit when it follows links
}  // namespace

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

std::string ExtensionOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.rfind('.');
    // In "a.d/file" the last dot is at 1 and the name starts at 4, so there is no extension.
    if (dot == std::string::npos || dot < nameStart) return {};
    return path.substr(dot);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string TemporaryStem(const std::string& name) {
    std::string stem = "." + name;
    if (stem.size() > kMaxTempStem) stem.resize(kMaxTempStem);
    return stem;
}

std::string TemporaryPattern(const std::string& name) { return TemporaryStem(name) + ".XXXXXX"; }

bool IsTemporaryOf(const std::string& candidate, const std::string& name) {
    // A long name's stem is cut, so a name of a stem's length, a dot and six letters would
    // otherwise be one of its own temporaries, and be removed as one abandoned.
    if (candidate == name) return false;
    const std::string stem = TemporaryStem(name) + ".";
    // For "a.txt" the stem with its dot is ".a.txt.", 7 bytes, so only names of 13 bytes can
    // match.
    if (candidate.size() != stem.size() + 6 || candidate.compare(0, stem.size(), stem) != 0) return false;
    for (size_t i = stem.size(); i < candidate.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(candidate[i]);
        if (!std::isalnum(c) && c != '_' && c != '-') return false;
    }
    return true;
}

std::string SaveTargetOf(const std::string& path, bool& loop) {
    loop = false;
    std::string at = path;
    for (int step = 0; step < kMaxLinks; ++step) {
        struct stat st {};
        // A missing file ends the walk too, so a dangling link yields the name to create.
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        // One byte more than the link's length: a readlink that fills the buffer shows that the
        // link grew meanwhile.
        std::vector<char> buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(at.c_str(), buf.data(), buf.size());
        if (n < 0 || static_cast<size_t>(n) >= buf.size()) return at;  // changed under us: left as it is
        const std::string to(buf.data(), static_cast<size_t>(n));
        // A link "../e/f" at "/d/l" gives "/d/../e/f"; the ".." is left for the system to resolve.
        at = !to.empty() && to.front() == '/' ? to : JoinPath(FolderOf(at), to);
    }
    loop = true;
    return path;
}
