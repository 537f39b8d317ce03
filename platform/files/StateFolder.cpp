/*
 * Derives the user's state folder path from the environment or password database, and separately
 * creates a folder path, parents first.
 */
#include "platform/files/StateFolder.h"
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>

std::string StateFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') return std::string(state) + "/zub-canvas-demos";
    std::string home;
    if (const char* h = std::getenv("HOME"); h != nullptr && h[0] == '/') home = h;
    else if (const passwd* pw = ::getpwuid(::geteuid()); pw != nullptr && pw->pw_dir != nullptr) home = pw->pw_dir;
    if (home.empty()) return {};
    // A home of "/" becomes empty here, which still gives "/.local/state/zub-canvas-demos".
    if (home.back() == '/') home.pop_back();
    return home + "/.local/state/zub-canvas-demos";
}

bool MakeFolders(const std::string& folder) {
    if (folder.empty()) return false;
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    const size_t slash = folder.rfind('/');
    // With only "/a" present, "/a/b/c" recurses once to make "/a/b"; a slash at index 0 ends the
    // climb.
    if (slash != std::string::npos && slash > 0 && !MakeFolders(folder.substr(0, slash))) return false;
    // EEXIST is no failure: for "/a/b/" the recursion has just made "/a/b", and the second stat
    // confirms a folder.
    if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST)
        return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    return false;
}
