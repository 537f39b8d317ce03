// libFuzzer target for the rules of save names: the dialog's default extension and the path
// rules of saving (folder and name of a path, the hidden temporaries' names). The input is a
// file name and a default extension, split at the first NUL byte.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include "platform/dialogs/SaveDialog.h"
#include "platform/files/SavePath.h"

namespace {
void Check(bool ok) {
    if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* p = reinterpret_cast<const char*>(data);
    const char* nul = static_cast<const char*>(std::memchr(p, 0, size));
    const std::string name(p, nul ? static_cast<size_t>(nul - p) : size);
    const std::string ext = nul ? std::string(nul + 1, p + size) : std::string("JPG");

    // The extension rule: the name is kept as a prefix; what is added is the extension (one
    // dot at most between); applying the rule twice adds nothing more.
    const std::string named = WithDefaultExt(name, ext);
    Check(named.compare(0, name.size(), name) == 0);
    if (named != name) {
        std::string bare = ext;
        if (!bare.empty() && bare.front() == '.') bare.erase(0, 1);
        Check(named.size() - name.size() <= bare.size() + 1);
        Check(named.compare(named.size() - bare.size(), bare.size(), bare) == 0);
        Check(WithDefaultExt(named, ext) == named || bare.find('/') != std::string::npos ||
              bare.find('.') != std::string::npos);
    }

    // The path rules: a name has no "/"; folder and name put back together give the path.
    const std::string folder = FolderOf(name), file = NameOf(name);
    Check(file.find('/') == std::string::npos);
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos && slash > 0) Check(folder + "/" + file == name);
    if (slash == std::string::npos) Check(folder == "." && file == name);
    // A temporary's name stays within 255 bytes, is hidden, and is recognised as one of this
    // name's, never of a different name.
    std::string temp = TemporaryPattern(file);
    Check(temp.size() <= 207 && temp.front() == '.');
    temp.replace(temp.size() - 6, 6, "a1_B-9");
    Check(IsTemporaryOf(temp, file));
    Check(!IsTemporaryOf(temp, file + "x") || TemporaryStem(file) == TemporaryStem(file + "x"));
    Check(!IsTemporaryOf(file, file));
    return 0;
}
