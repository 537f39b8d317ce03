// The gradients' double-precision fractions and colours against the extended-precision
// arithmetic they stand for: the same 32-bit real and the same colour to the last bit, and the
// same error where the arithmetic fails.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>
#include "toolkit/ZubCommon.h"

namespace {

using ZubDetail::Divide;
using ZubDetail::GradientColour;
using ZubDetail::GradientColours;
using ZubDetail::GradientFraction;

// The arithmetic itself: what the gradients computed before.
float ExtendedFraction(int32_t n, int32_t d) { return static_cast<float>(Divide(n, d)); }

// A result or the message of the error it raised.
template <class F>
std::string Outcome(F f) {
    try {
        return std::to_string(f());
    } catch (const Exception& e) {
        return "error: " + e.Message;
    }
}

std::string Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return std::to_string(u);
}

TEST(GradientFraction, EveryQuotientUpTo4096IsTheExtendedOne) {
    for (int32_t w = 1; w <= 4096; ++w)
        for (int32_t i = 0; i <= w; ++i)
            ASSERT_EQ(Bits(GradientFraction(i, w)), Bits(ExtendedFraction(i, w))) << i << " / " << w;
}

TEST(GradientFraction, LargeDenominatorsAndTheEdgesOfTheFastRange) {
    std::mt19937 rng(21);
    std::vector<int32_t> ws = {(1 << 24) - 1, 1 << 24, (1 << 24) + 1, (1 << 29) - 1, 1 << 29, (1 << 29) + 1,
                               std::numeric_limits<int32_t>::max()};
    for (int k = 0; k < 200; ++k) ws.push_back(1 + static_cast<int32_t>(rng() % std::numeric_limits<int32_t>::max()));
    for (int32_t w : ws) {
        std::vector<int32_t> is = {0, 1, 2, w / 3, w / 2, w - 1, w};
        for (int k = 0; k < 200; ++k) is.push_back(static_cast<int32_t>(rng() % (static_cast<uint32_t>(w) + 1)));
        for (int32_t i : is) ASSERT_EQ(Bits(GradientFraction(i, w)), Bits(ExtendedFraction(i, w))) << i << " / " << w;
    }
}

TEST(GradientFraction, OutsideTheFastRangeTheExtendedQuotientAndItsErrors) {
    const int32_t big = std::numeric_limits<int32_t>::max(), least = std::numeric_limits<int32_t>::min();
    const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {5, 0}, {-5, 0}, {-1, 3}, {7, 3}, {3, -7}, {-3, -7},
                                                 {big, 1}, {least, 3}, {1, least}, {big, big}, {least, least}};
    for (auto [n, d] : cases)
        EXPECT_EQ(Outcome([&] { return GradientFraction(n, d); }), Outcome([&] { return ExtendedFraction(n, d); }))
            << n << " / " << d;
}

// Every pair of channel values (as red, green and blue in turn) with fractions that make exact
// halves, fractions that come close to them, the smallest fraction taken in double precision
// and its neighbours, and the fractions of a 1008-pixel gradient.
TEST(GradientColour, EveryChannelPairWithTheHardFractionsIsBlendColour) {
    std::vector<float> fractions = {0.0f, 1.0f, 0x1p-21f, std::nextafter(0x1p-21f, 0.0f),
                                    std::nextafter(0x1p-21f, 1.0f), std::nextafter(1.0f, 0.0f), 0.5f, 0.25f, 0.75f};
    for (int32_t i = 1; i < 1008; i += 37) fractions.push_back(GradientFraction(i, 1008));
    for (int32_t d : {3, 7, 255, 510}) fractions.push_back(GradientFraction(1, d));
    for (float f : {0.5f / 255, 1.5f / 255, 0.5f / 3, 2.5f / 7}) {
        fractions.push_back(f);
        fractions.push_back(std::nextafter(f, 0.0f));
        fractions.push_back(std::nextafter(f, 1.0f));
    }
    for (int shift : {0, 8, 16})
        for (int32_t a = 0; a < 256; ++a)
            for (int32_t b = 0; b < 256; ++b)
                for (float f : fractions)
                    ASSERT_EQ(GradientColour(a << shift, b << shift, f), BlendColour(a << shift, b << shift, f))
                        << a << " to " << b << " at " << f << " shifted " << shift;
}

// Every channel value from every 1/1024 step: many mixes land exactly on a half.
TEST(GradientColour, DyadicFractionsThatLandOnHalvesAreBlendColour) {
    for (int32_t j = 0; j <= 1024; ++j) {
        const float f = static_cast<float>(j) / 1024;
        for (int32_t a = 0; a < 256; ++a)
            for (int32_t b : {0, 1, 2, 3, 127, 128, 129, 253, 254, 255})
                ASSERT_EQ(GradientColour(a, b, f), BlendColour(a, b, f)) << a << " to " << b << " at " << j << "/1024";
    }
}

TEST(GradientColour, RandomColoursAndFractionsIncludingTinyOnes) {
    std::mt19937 rng(22);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int k = 0; k < 300000; ++k) {
        const TColor a = static_cast<TColor>(rng() & 0xFFFFFF), b = static_cast<TColor>(rng() & 0xFFFFFF);
        float f = unit(rng);
        if (k % 4 == 1) f = std::ldexp(f, -static_cast<int>(rng() % 40));  // down to 2^-40
        ASSERT_EQ(GradientColour(a, b, f), BlendColour(a, b, f)) << a << " to " << b << " at " << f;
    }
}

TEST(GradientColour, OtherFractionsAndSystemColoursGoToBlendColourAndItsErrors) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> fractions = {-0.5f, -0.0f, 1.5f, 1e30f, -1e30f, inf, -inf, nan, 1e-30f, 0x1p-22f};
    const std::pair<TColor, TColor> colours[] = {{0x102030, 0xF0E0D0}, {0x123456, 0x123456}, {clBtnFace, clRed},
                                                 {clRed, clBtnFace}, {0, 0xFFFFFF}};
    for (auto [a, b] : colours)
        for (float f : fractions)
            EXPECT_EQ(Outcome([&] { return GradientColour(a, b, f); }), Outcome([&] { return BlendColour(a, b, f); }))
                << a << " to " << b << " at " << f;
}

// The colours of a run of steps, as the gradients take them a batch at a time: each one the
// colour of its own fraction, across the steps where the batch may work two at a time, its
// edges (2^21 steps, a last step at or past the denominator) and odd counts and starts.
TEST(GradientColours, EachColourOfARunIsTheColourOfItsFraction) {
    std::mt19937 rng(23);
    const int32_t denominators[] = {1,    2,    3,    7,           255,     347,         348,
                                    1007, 1008, 4096, (1 << 21) - 1, 1 << 21, (1 << 21) + 1, (1 << 29) - 1};
    std::vector<std::pair<TColor, TColor>> pairs = {
        {0, 0xFFFFFF}, {0xFFFFFF, 0}, {0x800000, 0x00FFFF}, {0x123456, 0x123456}};
    for (int k = 0; k < 12; ++k)
        pairs.push_back({static_cast<TColor>(rng() & 0xFFFFFF), static_cast<TColor>(rng() & 0xFFFFFF)});
    for (const int32_t d : denominators)
        for (const auto& [a, b] : pairs) {
            std::vector<std::pair<int32_t, int32_t>> runs = {{0, 64}, {0, 1}, {1, 63}, {d - 1, 2}, {d, 1}, {d - 2, 3}};
            for (int k = 0; k < 6; ++k)
                runs.push_back({static_cast<int32_t>(rng() % static_cast<uint32_t>(d)), 1 + static_cast<int32_t>(rng() % 64)});
            for (const auto& [from, count] : runs) {
                if (from < 0) continue;
                std::vector<TColor> got(static_cast<size_t>(count));
                GradientColours(a, b, from, count, d, got.data());
                for (int32_t i = 0; i < count; ++i)
                    ASSERT_EQ(got[static_cast<size_t>(i)], GradientColour(a, b, GradientFraction(from + i, d)))
                        << a << " to " << b << ", step " << from + i << " of " << d;
            }
        }
}

// Every pair of red values over the 1008 steps of a gradient across the drawing (green and
// blue from every 17th start value): the colour of each step's fraction, and from every 51st
// start value the extended arithmetic itself.
TEST(GradientColours, ChannelPairsAcrossTheDrawingAreBlendColour) {
    std::vector<TColor> got(1008);
    for (int shift : {0, 8, 16})
        for (int32_t a = 0; a < 256; a += shift == 0 ? 1 : 17)
            for (int32_t b = 0; b < 256; ++b) {
                const TColor from = a << shift, to = b << shift;
                GradientColours(from, to, 0, 1008, 1008, got.data());
                for (int32_t i = 0; i < 1008; ++i) {
                    const TColor want = a % 51 == 0 ? BlendColour(from, to, ExtendedFraction(i, 1008))
                                                    : GradientColour(from, to, GradientFraction(i, 1008));
                    ASSERT_EQ(got[static_cast<size_t>(i)], want)
                        << a << " to " << b << " at " << i << "/1008 shifted " << shift;
                }
            }
}

// Every step of every denominator up to 2100, and of some up to 2^21, between colours whose
// channels span 0 to 255 both ways: the batch takes its quotients in single precision, which
// must round as the double-precision quotient rounded to a 32-bit real does.
TEST(GradientColours, EveryStepOfManyDenominatorsIsTheColourOfItsFraction) {
    std::mt19937 rng(24);
    std::vector<int32_t> denominators;
    for (int32_t d = 1; d <= 2100; ++d) denominators.push_back(d);
    for (int k = 0; k < 20; ++k) denominators.push_back(2101 + static_cast<int32_t>(rng() % ((1u << 21) - 2101)));
    const std::pair<TColor, TColor> pairs[] = {{0, 0xFFFFFF}, {0xFFFFFF, 0}, {0x00FF00, 0xFF00FF}};
    std::vector<TColor> got;
    for (const int32_t d : denominators) {
        // Large denominators: a window of 4096 steps at a random place, and the last ones.
        const int32_t from = d <= 4096 ? 0 : static_cast<int32_t>(rng() % static_cast<uint32_t>(d - 4096));
        const int32_t count = std::min(d + 1, 4097);
        got.resize(static_cast<size_t>(count));
        for (const auto& [a, b] : pairs)
            for (const int32_t start : {from, d + 1 - count}) {
                GradientColours(a, b, start, count, d, got.data());
                for (int32_t i = 0; i < count; ++i)
                    ASSERT_EQ(got[static_cast<size_t>(i)], GradientColour(a, b, GradientFraction(start + i, d)))
                        << a << " to " << b << ", step " << start + i << " of " << d;
            }
    }
}

// A system colour fails on the first step, a zero denominator on 0 / 0, as the plain loop.
TEST(GradientColours, FailuresAreThoseOfTheFirstFailingStep) {
    struct Case {
        TColor a, b;
        int32_t from, count, d;
    };
    const Case cases[] = {{clBtnFace, clRed, 0, 8, 100}, {clRed, clBtnFace, 3, 8, 100}, {0x102030, 0x405060, 0, 4, 0}};
    for (const Case& c : cases) {
        std::vector<TColor> got(static_cast<size_t>(c.count));
        const std::string outcome = Outcome([&] {
            GradientColours(c.a, c.b, c.from, c.count, c.d, got.data());
            return 0;
        });
        const std::string plain = Outcome([&] {
            for (int32_t i = 0; i < c.count; ++i) (void)GradientColour(c.a, c.b, GradientFraction(c.from + i, c.d));
            return 0;
        });
        EXPECT_EQ(outcome, plain);
        EXPECT_NE(outcome.rfind("error: ", 0), std::string::npos);
    }
}

}  // namespace
