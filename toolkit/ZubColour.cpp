// Colour arithmetic (rounding, channel clamping, blending) and the colour cycle.
#include <cmath>
#include "toolkit/ZubCommon.h"

namespace {

// The cycle's position: one for the whole program, before the first entry at start-up.
int32_t gCyclePosition = -1;

constexpr TColor kCycle[10] = {clMaroon, clRed,  clGreen, clLime,  clNavy,
                               clBlue,   clOlive, clYellow, clWhite, clBlack};

}  // namespace

int32_t RoundOff(long double value) {
    // Truncating a value that is not a number is an invalid operation, not a range problem.
    if (std::isnan(value)) throw EInvalidOp();
    const long double magnitude = std::fabs(value) + 0.5L;
    // The truncated magnitude must fit a signed 32-bit integer before the sign is applied, so
    // -2147483648 is refused as well. Testing the real first keeps the truncation defined.
    if (!(magnitude < 2147483648.0L)) throw ERangeError();
    const int32_t truncated = static_cast<int32_t>(static_cast<int64_t>(magnitude));
    return value < 0 ? -truncated : truncated;
}

uint8_t ClampByte(double value) {
    if (value > 255.0) return 255;
    if (value >= 0.0) return static_cast<uint8_t>(RoundOff(value));
    return 0;  // below zero, or not a number
}

TColor BlendColour(TColor first, TColor second, float fraction) {
    if (first < 0 || second < 0) throw ERangeError();
    const long double f = fraction;
    auto channel = [&](int shift) -> int32_t {
        const int32_t from = (first >> shift) & 0xFF;
        const int32_t diff = ((second >> shift) & 0xFF) - from;
        // 0 x infinity has no value: the platform reports it instead of making a NaN.
        if (diff == 0 && std::isinf(f)) throw EInvalidOp();
        const long double mixed = static_cast<long double>(diff) * f + from;
        return ClampByte(static_cast<double>(mixed));
    };
    const int32_t red = channel(0);
    const int32_t green = channel(8);
    const int32_t blue = channel(16);
    return red + green * 256 + blue * 65536;
}

TColor NextColour() {
    gCyclePosition = (gCyclePosition + 1) % 10;
    return kCycle[gCyclePosition];
}
