/*
 * Keeps canvas copies while groups run and later turns a span of calls into a picture with its
 * changed pixels. CanvasUsed opens or continues a run and takes the copies; GroupDone then
 * attaches the finished group to that run, so it has to come after the group's CanvasUsed calls.
 * Step finds the group, has ReplayTo bring the canvases to the start and then the end of the span,
 * and compares the two. The replay in cache_ refers to its run by address, so code that drops runs
 * has to invalidate it too.
 */
#include "platform/calls/StepPictures.h"
#include <algorithm>

namespace {
// Runs kept at most, however small their canvases.
constexpr size_t kMaxRuns = 64;

// A null handler becomes the empty name, so consecutive groups without one can share a run.
std::string HandlerOf(const TCallGroup& g) { return g.handler ? g.handler : ""; }

bool Draws(TCallKind k) {
    return k == TCallKind::Call || k == TCallKind::Property || k == TCallKind::Bitmap || k == TCallKind::BitmapProperty ||
           k == TCallKind::Procedure || k == TCallKind::Paint;
}

// The canvas a step drew on: for a whole group the last one it drew on, else the first one
// the step names.
std::string CanvasOf(const TCallGroup& g, size_t from, size_t to) {
    int32_t name = -1;
    if (from == 0 && to >= g.records.size()) {
        for (const TCallRecord& r : g.records)
            if (r.kind == TCallKind::Call && r.canvas >= 0) name = r.canvas;
    }
    // Reached with no name yet for a part of a group, or for a whole group without a named Call
    // record.
    for (size_t i = from; name < 0 && i < to && i < g.records.size(); ++i)
        if ((Draws(g.records[i].kind) || g.records[i].kind == TCallKind::Routine) && g.records[i].canvas >= 0)
            name = g.records[i].canvas;
    if (name < 0 || static_cast<size_t>(name) >= g.strings.size()) return {};
    return g.strings[static_cast<size_t>(name)];
}
}  // namespace

void TStepPictures::CanvasUsed(const TCallGroup& group, int32_t name, const TCanvas& canvas, const TBitmap* bitmap) {
    if (name < 0 || static_cast<size_t>(name) >= group.strings.size()) return;
    Run* run = runs_.empty() ? nullptr : &runs_.back();
    // Either the same group is using another canvas, or the next serial follows directly: after 7
    // is done, 8 may join but 9 may not, since the replay would lack what 8 drew.
    const bool continues =
        run && (run->open == group.serial ||
                (run->handler == HandlerOf(group) && !run->groups.empty() &&
                 run->groups.back()->serial + 1 == group.serial && run->groups.size() < kMaxChain &&
                 run->records < kMaxChainRecords));
    if (!continues) {
        runs_.push_back(Run{HandlerOf(group), group.serial, {}, {}});
        run = &runs_.back();
    }
    run->open = group.serial;
    const std::string& key = group.strings[static_cast<size_t>(name)];
    // Only the first use in a run is copied: a later copy would already contain drawing that the
    // replay repeats.
    if (!run->base.Find(key)) {
        run->base.Take(key, canvas, bitmap);
        Trim();
    }
}

void TStepPictures::GroupDone(std::shared_ptr<const TCallGroup> group) {
    // A group that reported no canvas never became the open one, and is not kept.
    if (runs_.empty() || runs_.back().open != group->serial) return;
    runs_.back().records += group->records.size();
    runs_.back().groups.push_back(std::move(group));
    Trim();
}

void TStepPictures::Clear() {
    runs_.clear();
    // A later run could get the address still held in cached_, so the flag has to go with the
    // runs.
    cacheValid_ = false;
    cache_ = {};
    before_ = {};
}

size_t TStepPictures::Bytes() const {
    size_t n = 0;
    for (const Run& r : runs_) n += r.base.Bytes();
    return n + (cacheValid_ ? cache_.Bytes() : 0) + before_.Bytes();
}

void TStepPictures::Trim() {
    auto baseBytes = [&] {
        size_t n = 0;
        for (const Run& r : runs_) n += r.base.Bytes();
        return n;
    };
    auto records = [&] {
        size_t n = 0;
        for (const Run& r : runs_) n += r.records;
        return n;
    };
    while (runs_.size() > 1 && (runs_.size() > kMaxRuns || baseBytes() > kMaxBytes || records() > kMaxRecords)) {
        // Removing the front of a deque leaves the other runs where they are, so only a replay of
        // the front run loses its base.
        if (cacheValid_ && cached_.run == &runs_.front()) {
            cacheValid_ = false;
            cache_ = {};
        }
        runs_.pop_front();
    }
}

const TStepPictures::Run* TStepPictures::RunOf(uint64_t serial, size_t& index) const {
    for (const Run& r : runs_) {
        for (size_t i = 0; i < r.groups.size(); ++i) {
            if (r.groups[i]->serial == serial) {
                index = i;
                return &r;
            }
        }
    }
    return nullptr;
}

bool TStepPictures::Has(uint64_t serial) const {
    size_t i;
    return RunOf(serial, i) != nullptr;
}

TReplayCanvases& TStepPictures::ReplayTo(const Position& to) {
    // A replay only goes forward: from record 5 of a group, record 9 takes four more calls, while
    // record 3 starts again from the copies.
    const bool onTheWay = cacheValid_ && cached_.run == to.run &&
                          (cached_.group < to.group || (cached_.group == to.group && cached_.record <= to.record));
    if (!onTheWay) {
        cache_ = to.run->base.Clone();
        cached_ = {to.run, 0, 0};
        cacheValid_ = true;
    }
    while (cached_.group < to.group || cached_.record < to.record) {
        const TCallGroup& g = *to.run->groups[cached_.group];
        const size_t end = cached_.group < to.group ? g.records.size() : std::min(to.record, g.records.size());
        for (size_t i = cached_.record; i < end; ++i) ReplayRecord(g, i, cache_);
        if (cached_.group < to.group) {
            ++cached_.group;
            cached_.record = 0;
        } else {
            // Set to the requested position even if the group has fewer records, which ends the
            // loop.
            cached_.record = to.record;
        }
    }
    return cache_;
}

bool TStepPictures::Step(uint64_t serial, size_t from, size_t to, TStep& out) {
    size_t gi = 0;
    const Run* run = RunOf(serial, gi);
    if (!run) return false;
    const TCallGroup& g = *run->groups[gi];
    // Clamping `to` first gives from <= to <= size: with 10 records, [5, 3) becomes the empty [3,
    // 3).
    to = std::min(to, g.records.size());
    from = std::min(from, to);
    out.canvas = CanvasOf(g, from, to);
    if (out.canvas.empty()) return false;
    const TBitmap* start = ReplayTo({run, gi, from}).Find(out.canvas);
    if (!start) return false;
    // Both replays return the same cache_, so the earlier picture is copied before the second one
    // draws over it.
    before_ = {};
    before_.Take(out.canvas, start->Canvas(), start);
    const TBitmap* after = ReplayTo({run, gi, to}).Find(out.canvas);
    const TBitmap* was = before_.Find(out.canvas);
    out.picture = after;
    const int w = after->Width(), h = after->Height();
    out.changed.assign(static_cast<size_t>(w) * static_cast<size_t>(h), false);
    out.bounds = {};
    const bool sameSize = was->Width() == w && was->Height() == h;
    int left = w, top = h, right = 0, bottom = 0;
    for (int y = 0; y < h; ++y) {
        const uint32_t* a = after->ScanLine(y);
        // After a change of size there is no row to compare with, and every pixel counts as
        // changed.
        const uint32_t* b = sameSize ? was->ScanLine(y) : nullptr;
        for (int x = 0; x < w; ++x) {
            if (b && a[x] == b[x]) continue;
            out.changed[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = true;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
        }
    }
    // Right and bottom are exclusive: a single change at x 3, y 2 gives {3, 2, 4, 3}. Without
    // changes right stays 0 and the bounds stay empty.
    if (right > left) out.bounds = {left, top, right, bottom};
    return true;
}
