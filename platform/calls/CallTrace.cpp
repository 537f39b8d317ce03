#include "platform/calls/CallTrace.h"
#include <cerrno>
#include <csignal>
#include <string>
#include <unistd.h>

TCallTrace::TCallTrace(int fd) : fd_(fd) {
    // A write to a pipe whose reader is gone raises SIGPIPE, which would end the program.
    std::signal(SIGPIPE, SIG_IGN);
}

void TCallTrace::GroupDone(const TCallGroup& group) {
    if (!writing_) return;
    const std::string text = TraceText(FormatCallGroup(group, runs_.Next(group.handler)));
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            writing_ = false;  // the reader is gone (EPIPE) or the file cannot take more
            if (OnEnded) OnEnded();
            return;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
}
