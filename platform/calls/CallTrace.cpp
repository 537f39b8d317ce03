#include "platform/calls/CallTrace.h"
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>
#include "platform/files/StandardDescriptors.h"

// What the recording thread hands the writer, shared by both: the writer may outlive the trace
// (held up by its reader when the program ends).
struct TCallTrace::Queue {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::string> texts;
    size_t bytes = 0;
    // Lines dropped since the last text that was queued, said before the next one.
    uint64_t droppedLines = 0;
    bool writing = false;  // the writer holds a text it took off the queue
    bool closing = false;  // the trace has gone: the writer ends once the queue is empty
    bool failed = false;
    int fd = -1;
    std::string program;

    void Write();
    // Writes all of `text`; false, with errno, when the file takes no more.
    bool WriteAll(const std::string& text) const;
};

namespace {
std::string DroppedLine(uint64_t lines) {
    return "\u2026 " + std::to_string(lines) + " lines of the trace dropped: its reader did not keep up\n";
}
}  // namespace

bool TCallTrace::Queue::WriteAll(const std::string& text) const {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

void TCallTrace::Queue::Write() {
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [&] { return !texts.empty() || closing; });
        if (texts.empty()) return;  // closing, and all is written
        std::string text = std::move(texts.front());
        texts.pop_front();
        bytes -= text.size();
        writing = true;
        lock.unlock();
        const bool ok = WriteAll(text);
        if (!ok) {
            // Said before the failure is known, so that whoever waits for it sees the message.
            const std::string where = fd == STDOUT_FILENO ? "standard output" : "its file";
            const std::string message = program + ": the trace on " + where + " ended: " + std::strerror(errno) + "\n";
            (void)!::write(STDERR_FILENO, message.data(), message.size());
        }
        lock.lock();
        writing = false;
        if (!ok) {
            failed = true;
            texts.clear();
            bytes = 0;
            changed.notify_all();
            return;
        }
        changed.notify_all();
    }
}

TCallTrace::TCallTrace(int fd, const std::string& program) : queue_(std::make_shared<Queue>()) {
    // A write to a pipe whose reader is gone raises SIGPIPE, which would end the program.
    std::signal(SIGPIPE, SIG_IGN);
    queue_->fd = fd;
    queue_->program = program;
    std::thread([queue = queue_] { queue->Write(); }).detach();
}

TCallTrace::~TCallTrace() {
    {
        std::lock_guard lock(queue_->mutex);
        if (queue_->droppedLines && !queue_->failed) {
            queue_->texts.push_back(DroppedLine(queue_->droppedLines));
            queue_->droppedLines = 0;
        }
        queue_->closing = true;
    }
    queue_->changed.notify_all();
    WaitWritten(1000);
}

bool TCallTrace::CanWriteTo(int fd, std::string& why) {
    const char* what = fd == STDOUT_FILENO ? "standard output" : "the file";
    const int flags = fcntl(fd, F_GETFL);
    if (StandardDescriptorWasClosed(fd) || flags == -1) {
        why = std::string(what) + " is closed";
        return false;
    }
    if ((flags & O_ACCMODE) == O_RDONLY) {
        why = std::string(what) + " is not open for writing";
        return false;
    }
    return true;
}

bool TCallTrace::Writing() const {
    std::lock_guard lock(queue_->mutex);
    return !queue_->failed;
}

void TCallTrace::GroupDone(const TCallGroup& group) {
    if (ended_) return;
    if (!Writing()) {
        ended_ = true;
        if (OnEnded) OnEnded();
        return;
    }
    std::string text = TraceText(FormatCallGroup(group, runs_.Next(group)));
    {
        std::lock_guard lock(queue_->mutex);
        // One group larger than the bound is taken whole when nothing else waits.
        if (!queue_->texts.empty() && queue_->bytes + text.size() > kMaxQueuedBytes) {
            queue_->droppedLines += static_cast<uint64_t>(std::count(text.begin(), text.end(), '\n'));
            return;
        }
        if (queue_->droppedLines) {
            std::string dropped = DroppedLine(queue_->droppedLines);
            queue_->droppedLines = 0;
            queue_->bytes += dropped.size();
            queue_->texts.push_back(std::move(dropped));
        }
        queue_->bytes += text.size();
        queue_->texts.push_back(std::move(text));
    }
    queue_->changed.notify_all();
}

bool TCallTrace::WaitWritten(int ms) {
    std::unique_lock lock(queue_->mutex);
    return queue_->changed.wait_for(lock, std::chrono::milliseconds(ms), [&] {
        return queue_->failed || (queue_->texts.empty() && !queue_->writing);
    });
}
