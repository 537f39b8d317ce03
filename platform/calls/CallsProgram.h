// The session's calls kept whole for "Save as program…" and --calls-program: every group
// since recording last started, written out as one C++ program (toolkit/canvas/CallProgram.h).
#pragma once
#include <string>
#include <vector>
#include "toolkit/canvas/CanvasRecorder.h"

class TCallsProgram : public TCallSink {
public:
    void GroupDone(const TCallGroup& group) override;

    // Writes the program to `path` (through a file beside it, renamed into place, so that a
    // failed write leaves an older file whole). Returns false with `error` set on failure.
    bool Save(const std::string& path, const std::string& program, std::string& error) const;

    const std::vector<TCallGroup>& Groups() const { return groups_; }
    void Clear() { groups_.clear(); }

private:
    std::vector<TCallGroup> groups_;
};
