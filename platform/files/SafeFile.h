// Replacing a file safely: the new content is written beside the target and takes the target's
// place in one step, so a save that fails leaves the old file exactly as it was.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes `bytes` as the file `path`. Usually to a new temporary file in the target's folder,
// flushed to the disc, given the permission bits of the file it replaces (a new file gets 0666
// less the umask) and renamed over the target; on any failure the temporary file is removed and
// an existing file is left untouched. A symbolic link is followed to the file it names (which is
// created when missing) and stays a link. A file with more than one hard link, or an existing
// writable file in a folder that cannot be written, is rewritten in place instead: the content
// is complete and its disc space reserved before the old file is touched, so a full disc still
// leaves the old file whole. Hidden temporaries of the same name left by a save that was killed
// are removed.
//
// Errors: "Cannot create file <path>" (EFCreateError) when the folder does not exist or cannot
// be written (for a new file), the target is a folder or a read-only file, or the links loop;
// "Stream write error" (EWriteError) when writing fails part way (a full disc, an I/O error).
void WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes);
