// Replacing a file safely: the new content is written beside the target and takes the target's
// place in one step, so a save that fails leaves the old file exactly as it was.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes `bytes` to a new temporary file in the target's folder, flushes it to the disc, gives
// it the permission bits of the file it replaces (a new file gets 0666 less the umask) and
// renames it over `path`. On any failure the temporary file is removed and an existing file is
// left untouched.
//
// Errors: "Cannot create file <path>" (EFCreateError) when the folder does not exist or cannot
// be written, or the target is a folder or a read-only file; "Stream write error" (EWriteError)
// when writing fails part way (a full disc, an I/O error).
void WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes);
