// Rounding, channel clamping, colour blending and the colour cycle.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include "toolkit/ZubCommon.h"

namespace {

constexpr long double kInf = std::numeric_limits<long double>::infinity();
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

TEST(RoundOff, HalvesGoAwayFromZero) {
    struct Case { long double in; int32_t out; };
    const Case cases[] = {
        {0.5L, 1},          {1.4999L, 1},       {-1.5L, -2},  {-0.0L, 0},  {2.5L, 3},
        {-2.5L, -3},        {-0.4L, 0},         {0.0L, 0},    {7.0L, 7},   {-7.49L, -7},
        {2147483647.4L, 2147483647},            {-2147483647.4L, -2147483647},
        // The largest double below one half: |x| + 0.5 is exactly representable in extended
        // precision and truncates to 0, where double arithmetic would round it up to 1.
        {0.49999999999999994L, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(RoundOff(c.in), c.out) << "RoundOff(" << static_cast<double>(c.in) << ")";
}

TEST(RoundOff, MagnitudesFromTheLimitUpAreRangeErrors) {
    // Checked on the magnitude before the sign goes back, so -2147483648 is refused too.
    for (long double v : {2147483647.5L, -2147483647.5L, -2147483648.0L, 4294967296.0L, 1e30L, -1e300L, kInf, -kInf}) {
        try {
            RoundOff(v);
            ADD_FAILURE() << "no error for " << static_cast<double>(v);
        } catch (const ERangeError& e) {
            EXPECT_EQ(e.Message, "Range check error");
        }
    }
    EXPECT_THROW(RoundOff(kNaN), EInvalidOp);
}

TEST(ClampByte, ClampsAndRounds) {
    struct Case { double in; int out; };
    const Case cases[] = {
        {255.4, 255}, {254.5, 255}, {254.49, 254}, {0.49, 0}, {0.5, 1}, {-0.2, 0}, {300.0, 255},
        {127.5, 128}, {1e300, 255}, {-1e300, 0},  {static_cast<double>(kInf), 255},
        {-static_cast<double>(kInf), 0}, {static_cast<double>(kNaN), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ClampByte(c.in), c.out) << "ClampByte(" << c.in << ")";
}

TEST(BlendColour, MixesEachChannelAndClamps) {
    struct Case { TColor a, b; float f; TColor out; };
    const Case cases[] = {
        {0x000000, 0x0000FF, 0.5f, 0x000080},   // 127.5 goes to 128
        {0x000000, 0x0000FF, 1.5f, 0x0000FF},   // 382.5 clamped to 255
        {0x000000, 0x0000FF, -0.5f, 0x000000},  // -127.5 clamped to 0
        {0x0000FF, 0x000000, 0.75f, 0x000040},  // 255 - 191.25 = 63.75
        {0x102030, 0x302010, 0.5f, 0x202020},   // channels mix independently, both ways
        {0x123456, 0xABCDEF, 0.0f, 0x123456},
        {0x123456, 0xABCDEF, 1.0f, 0xABCDEF},
        {0x7F123456, 0x7FABCDEF, 0.0f, 0x123456},  // the top byte is ignored and cleared
        {0x7F123456, 0x7FABCDEF, 1.0f, 0xABCDEF},
        {0x000000, 0xFFFFFF, 0.25f, 0x404040},
        {0x000000, 0x0000FF, 0.1f, 0x00001A},   // 25.5000004 (the float 0.1) rounds up
        {0x0000FF, 0x0000FF, std::numeric_limits<float>::quiet_NaN(), 0x000000},  // NaN clamps to 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlendColour(c.a, c.b, c.f), c.out)
            << std::hex << "BlendColour(" << c.a << ", " << c.b << ", " << c.f << ")";
}

TEST(BlendColour, SystemColoursAreRangeErrors) {
    const TColor sys = static_cast<TColor>(0x8000000Fu);
    for (auto [a, b] : {std::pair{sys, TColor{0}}, std::pair{TColor{0}, sys}, std::pair{sys, sys},
                        std::pair{clBtnFace, clWhite}}) {
        try {
            BlendColour(a, b, 0.5f);
            ADD_FAILURE() << std::hex << "no error for " << a << ", " << b;
        } catch (const ERangeError& e) {
            EXPECT_EQ(e.Message, "Range check error");
        }
    }
}

TEST(BlendColour, InfiniteFractionOnAnEqualChannelIsAnInvalidOperation) {
    // 0 x infinity: the red and green channels are equal here.
    EXPECT_THROW(BlendColour(0x000000, 0xFF0000, std::numeric_limits<float>::infinity()), EInvalidOp);
    // With every channel different the product is infinite and simply clamps.
    EXPECT_EQ(BlendColour(0x000000, 0x010101, std::numeric_limits<float>::infinity()), 0xFFFFFF);
}

const TColor kCycle[10] = {0x000080, 0x0000FF, 0x008000, 0x00FF00, 0x800000,
                           0xFF0000, 0x008080, 0x00FFFF, 0xFFFFFF, 0x000000};

TEST(NextColour, EveryCallTakesTheNextEntryAndWrapsAfterTen) {
    // The position is shared by the whole process, so start from wherever it stands.
    const TColor first = NextColour();
    int k = 0;
    while (k < 10 && kCycle[k] != first) ++k;
    ASSERT_LT(k, 10) << std::hex << first << " is not a cycle colour";
    for (int n = 1; n <= 25; ++n) EXPECT_EQ(NextColour(), kCycle[(k + n) % 10]) << "call " << n;
}

// A fresh process starts before the first entry: the first call is maroon, the eleventh
// maroon again. Run in a re-executed child so no earlier test has moved the position.
TEST(NextColourDeathTest, AFreshProgramStartsAtMaroon) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::string seen;
            for (int n = 0; n < 11; ++n) {
                char buf[16];
                std::snprintf(buf, sizeof buf, "%X ", static_cast<unsigned>(NextColour()));
                seen += buf;
            }
            std::fprintf(stderr, "[%s]\n", seen.c_str());
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "\\[80 FF 8000 FF00 800000 FF0000 8080 FFFF FFFFFF 0 80 \\]");
}

}  // namespace
