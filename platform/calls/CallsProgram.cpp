/*
 * Keeps finished groups of canvas calls up to a limit on records and writes them out as a program
 * on demand. GroupDone fills the list that Save reads; Save changes none of it, so it can be
 * called again while recording goes on.
 */
#include "platform/calls/CallsProgram.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <unistd.h>
#include "toolkit/canvas/CallProgram.h"

void TCallsProgram::GroupDone(const TCallGroup& group) {
    // Recording started again: the state it starts from says all there is, and what came
    // before it would only run on canvases that state replaces.
    if (group.startsRecording) Clear();
    // Once one group is left out, later ones are too, even small ones that would fit: the kept
    // calls stay an unbroken beginning.
    if (leftOut_ > 0 || records_ + group.records.size() > kMaxRecords) {
        ++leftOut_;
        return;
    }
    records_ += group.records.size();
    groups_.push_back(group);
}

bool TCallsProgram::Save(const std::string& path, const std::string& program, std::string& error) const {
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "Cannot create file " + path + ": " + std::strerror(errno);
            return false;
        }
        WriteCallProgram(out, groups_, program);
        if (leftOut_ > 0)
            out << "// The session went on for " << leftOut_ << " more handler runs, more than is kept (" << kMaxRecords
                << " calls): this program draws the canvases as they were before them.\n";
        // Flushed before the check, as a full disk may show only when the buffer is written.
        out.flush();
        if (!out) {
            error = "Cannot write file " + path + ": " + std::strerror(errno);
            out.close();
            ::unlink(part.c_str());
            return false;
        }
    }
    if (std::rename(part.c_str(), path.c_str()) != 0) {
        error = "Cannot create file " + path + ": " + std::strerror(errno);
        ::unlink(part.c_str());
        return false;
    }
    return true;
}
