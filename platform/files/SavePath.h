// The path rules of saving: where a name's file lies, and the hidden temporary names a save
// writes beside it.
#pragma once
#include <string>

// The folder part of a path ("." for a bare name, "/" for a name in the root folder).
std::string FolderOf(const std::string& path);
// The file's own name: the part after the last "/".
std::string NameOf(const std::string& path);
// The extension of the file's own name: from its last "." to the end, as written ("" when the
// name has no dot; a dot in a folder name is no extension).
std::string ExtensionOf(const std::string& path);
// `folder` and `name` joined by one "/".
std::string JoinPath(const std::string& folder, const std::string& name);

// The stem of the temporaries for a file name: "." + the name, cut to 200 bytes so that the
// temporary's whole name stays within every file system's limit of 255 bytes.
std::string TemporaryStem(const std::string& name);
// The mkstemp pattern of a temporary for `name`: TemporaryStem(name) + ".XXXXXX".
std::string TemporaryPattern(const std::string& name);
// Whether the file name `candidate` is one a save of `name` could have made from the pattern:
// the stem, a dot, and six letters, digits or "_" / "-".
bool IsTemporaryOf(const std::string& candidate, const std::string& name);

// The file a save onto `path` writes. A symbolic link is followed to the file it names, link by
// link (a relative link from the folder the link lies in), also when that file does not exist
// yet. Sets `loop` (and returns `path`) when the links do not end within 40 steps.
std::string SaveTargetOf(const std::string& path, bool& loop);
