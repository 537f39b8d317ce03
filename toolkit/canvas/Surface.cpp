/*
 * Reallocates a surface's rows around the overlapping top-left pixels, or floods the buffer with
 * one value.
 */
#include "toolkit/canvas/Surface.h"
#include <algorithm>
#include <cstring>

void TSurface::Resize(int w, int h, uint32_t fill, int stride) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    stride = std::max(stride, w);
    // With the geometry unchanged, `fill` is ignored and row pointers stay valid.
    if (w == width_ && h == height_ && stride == stride_) return;
    std::vector<uint32_t> next(static_cast<size_t>(stride) * static_cast<size_t>(h), fill);
    const int keepW = std::min(w, width_), keepH = std::min(h, height_);
    // ScanLine still steps by the old stride, so the members change only after this loop.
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
