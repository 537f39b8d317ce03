// The canvas work done on this thread while a WorkDone lives: spans painted or dropped by the
// clip, and pixels walked by the one-pixel pen. Tests that claim a cost assert on it.
#pragma once
#include <cstdint>
#include "toolkit/canvas/internal/Raster.h"

namespace worktest {

class WorkDone {
public:
    uint64_t Spans() const { return raster::Work.spans - start_.spans; }
    uint64_t Walked() const { return raster::Work.walked - start_.walked; }

private:
    raster::WorkCounts start_ = raster::Work;
};

}  // namespace worktest
