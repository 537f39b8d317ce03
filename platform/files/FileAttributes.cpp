/*
 * Copies extended attributes from a path to an open descriptor by listing the names, then reading
 * and setting one value at a time, so a failure costs only that attribute.
 */
#include "platform/files/FileAttributes.h"
#include <sys/types.h>
#include <sys/xattr.h>
#include <cerrno>
#include <vector>

namespace {

// The value of `name` on `path`, growing the buffer if the attribute grows between two calls.
bool ValueOf(const std::string& path, const char* name, std::vector<char>& value) {
    for (int tries = 0; tries < 4; ++tries) {
        const ssize_t size = ::lgetxattr(path.c_str(), name, nullptr, 0);
        if (size < 0) return false;
        value.resize(static_cast<size_t>(size));
        const ssize_t got = ::lgetxattr(path.c_str(), name, value.data(), value.size());
        if (got >= 0) {
            // The value may have shrunk since it was measured, so the unused tail is cut off.
            value.resize(static_cast<size_t>(got));
            return true;
        }
        // ERANGE means the value outgrew the buffer, so it is measured again, four times at most.
        if (errno != ERANGE) return false;
    }
    return false;
}

}  // namespace

void CopyExtendedAttributes(const std::string& from, int to) {
    std::vector<char> names;
    for (int tries = 0; tries < 4; ++tries) {
        const ssize_t size = ::llistxattr(from.c_str(), nullptr, 0);
        if (size <= 0) return;  // none, or the file system has none
        names.resize(static_cast<size_t>(size));
        const ssize_t got = ::llistxattr(from.c_str(), names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<size_t>(got));
            break;
        }
        if (errno != ERANGE) return;
        // After a fourth ERANGE the list stays empty and nothing is copied.
        names.clear();
    }
    std::vector<char> value;
    // Names lie end to end, each closed by a NUL: for "user.a\0user.b\0" `at` goes 0, 7, 14.
    for (size_t at = 0; at < names.size();) {
        const char* name = names.data() + at;
        size_t length = 0;
        while (at + length < names.size() && names[at + length] != '\0') ++length;
        at += length + 1;
        if (length == 0 || !ValueOf(from, name, value)) continue;
        (void)::fsetxattr(to, name, value.data(), value.size(), 0);
    }
}
