// Recorded canvas calls made again on copies of the canvases they were made on: what the
// "Canvas calls" window shows a step of a group with. A copy is taken of each canvas as the
// group first used it (its pixels, pen, brush, font, pen position and clip, and for a bitmap
// its transparency); replaying the group's records in order on the copies then gives each
// canvas as it was after each call.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/CanvasRecorder.h"

class TReplayCanvases {
public:
    // A copy of `canvas` (held by `bitmap` when given) under `name`, replacing any.
    void Take(const std::string& name, const TCanvas& canvas, const TBitmap* bitmap);
    // The copy of a canvas by its name; null when none was taken.
    TBitmap* Find(const std::string& name) const;
    // Deep copies of every canvas.
    TReplayCanvases Clone() const;
    // The memory the pixels take.
    size_t Bytes() const;
    bool Empty() const { return canvases_.empty(); }

private:
    std::map<std::string, std::unique_ptr<TBitmap>> canvases_;
};

// Makes record `index` of `group` again on the copies. Routine and handler records and their
// ends make nothing themselves (their calls are the records between them); reads (Pixels[x, y],
// TextExtent) change nothing; a call on a canvas that has no copy is left out.
void ReplayRecord(const TCallGroup& group, size_t index, TReplayCanvases& canvases);

// The index just past the calls of record `index`: past its End for a routine or a handler,
// else index + 1.
size_t RecordEnd(const TCallGroup& group, size_t index);
