// The session's calls kept whole for "Save as program…" and --calls-program: every group
// since recording last started, written out as one C++ program (toolkit/canvas/CallProgram.h).
#pragma once
#include <string>
#include <vector>
#include "toolkit/canvas/CanvasRecorder.h"

class TCallsProgram : public TCallSink {
public:
    // Records kept at most (some hundreds of megabytes): a session past it keeps its beginning,
    // and the program says where it stops.
    static constexpr size_t kMaxRecords = 20'000'000;

    void GroupDone(const TCallGroup& group) override;

    // Writes the program to `path` (through a file beside it, renamed into place, so that a
    // failed write leaves an older file whole). Returns false with `error` set on failure.
    bool Save(const std::string& path, const std::string& program, std::string& error) const;

    const std::vector<TCallGroup>& Groups() const { return groups_; }
    // Groups that came after the limit and were not kept.
    uint64_t LeftOut() const { return leftOut_; }
    void Clear() {
        groups_.clear();
        records_ = 0;
        leftOut_ = 0;
    }

private:
    std::vector<TCallGroup> groups_;
    size_t records_ = 0;
    uint64_t leftOut_ = 0;
};
