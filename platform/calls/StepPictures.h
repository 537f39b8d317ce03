// The pictures the "Canvas calls" window steps through: for a recent group, each canvas as it
// was after any of its calls. Copies of the canvases are taken as a group first uses them;
// the groups that follow run after run of the same handler (the moves of a drag) take no
// copies of their own but are replayed from those of the first, so a drag costs one copy per
// canvas for up to kMaxChain moves (or kMaxChainRecords calls), not one per move. A step's
// picture is made when asked for, by replaying the group's calls up to it (CallReplay.h). What
// is kept is bounded: the copies of the oldest runs go once they pass kMaxBytes; the newest run
// always stays.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>
#include "platform/calls/CallReplay.h"

class TStepPictures : public TCallWatcher {
public:
    static constexpr size_t kMaxBytes = 48u << 20;
    // A run stops reusing its copies after this many groups or records, so that no step
    // replays more than about that much.
    static constexpr size_t kMaxChain = 1000;
    static constexpr size_t kMaxChainRecords = 20000;
    // The records of all kept groups, at most (the newest run's always stay).
    static constexpr size_t kMaxRecords = 1000000;

    void CanvasUsed(const TCallGroup& group, int32_t name, const TCanvas& canvas, const TBitmap* bitmap) override;
    // A finished group (every group the recorder finished, in order), kept as it is shared.
    void GroupDone(std::shared_ptr<const TCallGroup> group);
    void Clear();

    // Whether the group with this serial can be stepped through.
    bool Has(uint64_t serial) const;

    struct TStep {
        std::string canvas;           // the canvas the calls drew on, by name
        const TBitmap* picture = nullptr;  // that canvas after them (valid until the next call)
        std::vector<bool> changed;    // per pixel of the picture (row by row): changed by them
        TRect bounds{};               // the changed pixels' bounds; empty when none changed
    };
    // The records [from, to) of the group `serial`, as a step: the canvas they drew on after
    // them and what they changed. False when the group's pictures are not kept.
    bool Step(uint64_t serial, size_t from, size_t to, TStep& out);

    // The memory the kept copies take.
    size_t Bytes() const;

private:
    struct Run {
        std::string handler;
        uint64_t open = 0;  // the group that is running and took or reused these copies
        TReplayCanvases base;
        std::vector<std::shared_ptr<const TCallGroup>> groups;
        size_t records = 0;
    };
    // Where a replay has got to: group `group` of run `run`, before record `record`.
    struct Position {
        const Run* run = nullptr;
        size_t group = 0, record = 0;
    };
    const Run* RunOf(uint64_t serial, size_t& index) const;
    // The canvases at `to`, continuing the replay kept in cache_ when it is on the way.
    TReplayCanvases& ReplayTo(const Position& to);
    void Trim();

    std::deque<Run> runs_;
    Position cached_;
    TReplayCanvases cache_;
    bool cacheValid_ = false;
    TReplayCanvases before_;
};
