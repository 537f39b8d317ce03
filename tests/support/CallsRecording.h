// Records canvas calls for a test: a recorder of its own, started for the test's length, and
// the trace text of every group that reached it, one entry a line.
#pragma once
#include <sstream>
#include <string>
#include <vector>
#include "toolkit/canvas/CallFormat.h"
#include "toolkit/canvas/CanvasRecorder.h"

namespace callstest {

class CallsRecording : public TCallSink {
public:
    CallsRecording() {
        recorder.AddSink(this);
        recorder.Start();
    }
    ~CallsRecording() override { recorder.Stop(); }

    void GroupDone(const TCallGroup& group) override {
        ++groups;
        std::istringstream text(TraceText(FormatCallGroup(group, runs.Next(group))));
        for (std::string line; std::getline(text, line);) lines.push_back(line);
    }

    // The lines of the calls `body` makes, run as the handler `handler`.
    template <class F>
    std::vector<std::string> Run(const char* handler, F&& body) {
        lines.clear();
        {
            const TCallGroupScope group(handler);
            body();
        }
        return lines;
    }

    // The lines of the calls a gesture makes, alone: `settle` runs the events waiting before it
    // (they are not the gesture's) and those it leaves after it (they are).
    template <class F, class S>
    std::vector<std::string> During(F&& gesture, S&& settle) {
        settle();
        Reset();
        gesture();
        settle();
        return lines;
    }

    // Forgets what was recorded so far.
    void Reset() {
        lines.clear();
        groups = 0;
    }

    TCanvasRecorder recorder;
    TCallRunCounter runs;
    std::vector<std::string> lines;
    int groups = 0;
};

// The whole text, for failure messages.
inline std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

}  // namespace callstest
