// The trace of canvas calls: each finished group written to a file (standard output) as it
// happens, one line per call, the whole group in one write so each handler's run is flushed
// when it ends. A reader that has gone (a closed pipe) ends the trace; the program goes on.
#pragma once
#include <functional>
#include "toolkit/canvas/CallFormat.h"
#include "toolkit/canvas/CanvasRecorder.h"

class TCallTrace : public TCallSink {
public:
    // Writes to the file descriptor `fd` (not closed here). Writing to a pipe without a reader
    // then fails with an error instead of ending the program.
    explicit TCallTrace(int fd);

    void GroupDone(const TCallGroup& group) override;
    // False once a write failed: nothing more is written.
    bool Writing() const { return writing_; }
    // Runs once when a write fails.
    std::function<void()> OnEnded;

private:
    int fd_;
    bool writing_ = true;
    TCallRunCounter runs_;
};
