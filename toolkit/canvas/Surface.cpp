#include "toolkit/canvas/Surface.h"
#include <algorithm>
#include <cstring>

int TSurface::StrideFor(int w) {
    // Rows whose starts lie a multiple of 2048 bytes apart share their cache sets: a walk down
    // a column (an upright line, a rubber band's edge) then evicts its own rows and costs
    // twenty times as much. One cache line more between rows spreads them over every set.
    constexpr int kAliasPixels = 2048 / 4, kLinePixels = 64 / 4;
    return w > 0 && w % kAliasPixels == 0 ? w + kLinePixels : w;
}

void TSurface::Resize(int w, int h, uint32_t fill, int stride) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    stride = stride > 0 ? std::max(stride, w) : StrideFor(w);
    if (w == width_ && h == height_ && stride == stride_) return;
    std::vector<uint32_t> next(static_cast<size_t>(stride) * static_cast<size_t>(h), fill);
    const int keepW = std::min(w, width_), keepH = std::min(h, height_);
    for (int y = 0; keepW > 0 && y < keepH; ++y)
        std::memcpy(next.data() + static_cast<size_t>(y) * static_cast<size_t>(stride), ScanLine(y),
                    static_cast<size_t>(keepW) * 4);
    pixels_.swap(next);
    width_ = w;
    height_ = h;
    stride_ = stride;
}

// Also overwrites the padding between rows.
void TSurface::Fill(uint32_t px) { std::fill(pixels_.begin(), pixels_.end(), px); }
