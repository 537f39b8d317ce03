/*
 * Builds the shared inputs from generators with fixed seeds and hands them out as const references
 * to function-local statics. Each is made on first use and then kept, so later callers read the
 * same words. The alpha pictures are derived from the key pictures, which keeps their left-out
 * pixels in the same places.
 */
#include "bench/peers/PeerWork.h"
#include <random>

namespace peers {

const std::string kTextLine = "The quick brown fox jumps over the lazy dog";

const std::vector<Segment>& RandomSegments() {
    static const std::vector<Segment> segments = [] {
        std::mt19937 rng(42);
        std::uniform_int_distribution<int> x(0, W - 1), y(0, H - 1);
        std::vector<Segment> s(1000);
        // A braced list is evaluated left to right, so the draws go to x0, y0, x1, y1 in that
        // order.
        for (Segment& g : s) g = {x(rng), y(rng), x(rng), y(rng)};
        return s;
    }();
    return segments;
}

namespace {

std::vector<uint32_t> MakeKeyPicture(bool noisy) {
    std::vector<uint32_t> px(kPixels);
    std::mt19937 rng(1);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Blocky: pixel (0, 0) gives 0 + 0, not key; (64, 0) gives 1 + 0, key; (64, 32) gives
            // 2, not key again.
            const bool key = noisy ? (rng() & 1) : (((x / 64) + (y / 32)) & 1);
            px[static_cast<size_t>(y) * W + x] = key ? kKeyPixel : (0xFF000000u | (rng() & 0xFFFFFFu));
        }
    return px;
}

}  // namespace

const std::vector<uint32_t>& KeyPicture(bool noisy) {
    static const std::vector<uint32_t> blocky = MakeKeyPicture(false), noise = MakeKeyPicture(true);
    return noisy ? noise : blocky;
}

const std::vector<uint32_t>& AlphaPicture(bool noisy) {
    auto make = [](bool n) {
        std::vector<uint32_t> p = KeyPicture(n);
        for (uint32_t& v : p)
            if (v == kKeyPixel) v = 0;
        return p;
    };
    static const std::vector<uint32_t> blocky = make(false), noise = make(true);
    return noisy ? noise : blocky;
}

const std::vector<uint32_t>& NoisePicture() {
    static const std::vector<uint32_t> px = [] {
        std::vector<uint32_t> p(kPixels);
        std::mt19937 rng(3);
        for (uint32_t& v : p) v = 0xFF000000u | (rng() & 0xFFFFFFu);
        return p;
    }();
    return px;
}

}  // namespace peers
