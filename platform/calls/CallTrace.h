// The trace of canvas calls: each finished group formatted as it ends, one line per call, and
// written to a file (standard output) by a thread of its own, so that a reader that does not
// keep up (a pipe nobody reads, a slow terminal) never holds up the program. What waits to be
// written is bounded: beyond the bound whole groups are dropped, and a line in their place says
// how many lines were lost. A write that fails (a closed pipe, a full device) ends the trace
// with one message on standard error; the program goes on.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include "toolkit/canvas/CallFormat.h"
#include "toolkit/canvas/CanvasRecorder.h"

class TCallTrace : public TCallSink {
public:
    // Text waiting to be written beyond this is dropped.
    static constexpr size_t kMaxQueuedBytes = 4u << 20;

    // Writes to the file descriptor `fd` (not closed here); `program` heads the message of a
    // failed write. Writing to a pipe without a reader then fails with an error instead of
    // ending the program.
    TCallTrace(int fd, const std::string& program);
    // Waits a moment for what is queued to be written (the end of a program's run), then
    // leaves a writer still held up by its reader to finish or fail on its own.
    ~TCallTrace() override;

    // Whether `fd` can take the trace at the program's start: false, with the reason, when it
    // was closed (see StandardDescriptors.h) or is not open for writing.
    static bool CanWriteTo(int fd, std::string& why);

    void GroupDone(const TCallGroup& group) override;
    // False once a write failed: nothing more is written.
    bool Writing() const;
    // Runs once, on the thread that records, when a write has failed.
    std::function<void()> OnEnded;

    // Waits up to `ms` milliseconds until everything queued has been written or the writer
    // has failed; returns whether nothing is left waiting.
    bool WaitWritten(int ms);

private:
    struct Queue;
    std::shared_ptr<Queue> queue_;
    bool ended_ = false;
    TCallRunCounter runs_;
};
