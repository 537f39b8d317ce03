#include "toolkit/canvas/Surface.h"
#include <algorithm>
#include <cstring>

void TSurface::Resize(int w, int h, uint32_t fill) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    if (w == width_ && h == height_) return;
    std::vector<uint32_t> next(static_cast<size_t>(w) * static_cast<size_t>(h), fill);
    const int keepW = std::min(w, width_), keepH = std::min(h, height_);
    for (int y = 0; keepW > 0 && y < keepH; ++y)
        std::memcpy(next.data() + static_cast<size_t>(y) * w, ScanLine(y), static_cast<size_t>(keepW) * 4);
    pixels_.swap(next);
    width_ = w;
    height_ = h;
}

void TSurface::Fill(uint32_t px) { std::fill(pixels_.begin(), pixels_.end(), px); }
