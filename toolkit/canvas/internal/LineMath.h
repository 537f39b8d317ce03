// Exact integer helpers for walking and clipping lines (internal to the canvas).
//
// Coordinates are int32, so differences need 33 bits and products of two differences 66: the
// few products per segment that clipping needs are taken in 128 bits; the walk itself runs in
// 64-bit error terms.
#pragma once
#include <cstdint>

namespace raster {

__extension__ typedef __int128 Int128;

// Floor and ceiling of n / d for d > 0.
inline Int128 FloorDiv(Int128 n, Int128 d) {
    Int128 q = n / d;
    if ((n % d) != 0 && n < 0) --q;
    return q;
}
inline Int128 CeilDiv(Int128 n, Int128 d) {
    Int128 q = n / d;
    if ((n % d) != 0 && n > 0) ++q;
    return q;
}

// One segment of a one-pixel line, seen along its major axis.
//
// Pixel k (0 <= k < major) of the segment sits `k` steps along the major axis from the start and
// r(k) = floor((2 k minor + major - bias) / (2 major)) steps along the minor one: the pixel
// nearest to the ideal line in its column (or row). A tie (the line passing exactly halfway
// between two pixels) goes to the smaller coordinate whatever the direction of drawing, which
// `bias` encodes, so a segment and its reverse hit the same pixels except at their two ends:
//
//     (0,0)->(4,1):  x x . .     r(2) = 0.5 exactly: the upper pixel wins
//                    . . x x
struct MajorWalk {
    int64_t major = 0;  // pixels along the major axis = pixels of the segment
    int64_t minor = 0;  // |difference| along the minor axis, <= major
    int bias = 0;       // 1 when the walk goes towards larger minor coordinates

    // Below this every product the walk needs fits in 64 bits; 128-bit division is a library
    // call several times slower, and most lines are short.
    static constexpr int64_t kSmall = int64_t(1) << 30;

    // r(k) and its remainder, for 0 <= k <= major.
    void At(int64_t k, int64_t& r, int64_t& e) const {
        if (major < kSmall) {
            const int64_t n = 2 * k * minor + major - bias;
            r = n / (2 * major);
            e = n - r * 2 * major;
            return;
        }
        const Int128 n = Int128(2) * k * minor + major - bias;
        const Int128 q = n / (2 * Int128(major));
        r = static_cast<int64_t>(q);
        e = static_cast<int64_t>(n - q * 2 * Int128(major));
    }
    // The first k (clamped to [0, major]) with r(k) >= m.
    int64_t FirstReaching(int64_t m) const {
        if (m <= 0) return 0;
        if (minor == 0 || m > minor) return major;
        // Here 0 < m <= minor <= major.
        if (major < kSmall) {
            const int64_t n = 2 * major * m - major + bias, d = 2 * minor;
            const int64_t k = (n + d - 1) / d;  // n > 0
            return k > major ? major : k;
        }
        const Int128 k = CeilDiv(Int128(2) * major * m - major + bias, Int128(2) * minor);
        return k > major ? major : static_cast<int64_t>(k);
    }
};

// The k for which c0 + s k (s = +1 or -1) lies in [lo, hi), as [k0, k1), not clamped.
inline void AxisRange(int64_t c0, int s, int64_t lo, int64_t hi, int64_t& k0, int64_t& k1) {
    if (s > 0) {
        k0 = lo - c0;
        k1 = hi - c0;
    } else {
        k0 = c0 - hi + 1;
        k1 = c0 - lo + 1;
    }
}

// The runs of a walk with 0 < inc <= lim: the first run lasts until e passes lim, the others
// are q or q + 1 pixels long. Short lines divide in 32 bits, several times faster than in 64,
// and these are the two divisions of every segment walked by runs.
inline void SplitRuns(int64_t e, int64_t inc, int64_t lim, int64_t& run, int64_t& q) {
    if (lim <= INT32_MAX) {
        run = static_cast<uint32_t>(lim - e + inc - 1) / static_cast<uint32_t>(inc);
        q = static_cast<uint32_t>(lim) / static_cast<uint32_t>(inc);
    } else {
        run = (lim - e + inc - 1) / inc;
        q = lim / inc;
    }
}

}  // namespace raster
