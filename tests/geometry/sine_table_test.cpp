// Tests of the whole-degree sine and cosine: the table against the run-time library's sine
// rounded to six decimals, the folding into four quadrants, and angles outside 0 to 359.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "kovec.h"

namespace {

const double kPi = 3.14159265358979323846;

// What a table entry must hold: sin(k degrees) rounded to six decimals, as a float.
float roundedSine(int k) {
    return static_cast<float>(std::round(std::sin(k * kPi / 180.0) * 1e6) / 1e6);
}

TEST(SineTable, EveryEntryIsTheSineRoundedToSixDecimals) {
    for (int k = 0; k <= 90; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Ko_VecSin(k), roundedSine(k));
        EXPECT_EQ(Ko_VecCos(90 - k), roundedSine(k));
    }
}

TEST(SineTable, NamedValues) {
    struct Case {
        const char* what;
        float actual;
        float expected;
    };
    const Case cases[] = {
        {"sin 0", Ko_VecSin(0), 0.0f},      {"sin 1", Ko_VecSin(1), 0.017452f},
        {"sin 30", Ko_VecSin(30), 0.5f},    {"sin 45", Ko_VecSin(45), 0.707107f},
        {"sin 90", Ko_VecSin(90), 1.0f},    {"sin 210", Ko_VecSin(210), -0.5f},
        {"sin 450", Ko_VecSin(450), 1.0f},  {"cos 0", Ko_VecCos(0), 1.0f},
        {"cos 300", Ko_VecCos(300), 0.5f},  {"cos 180", Ko_VecCos(180), -1.0f},
        {"sin 270", Ko_VecSin(270), -1.0f}, {"cos 360", Ko_VecCos(360), 1.0f},
        {"cos 120", Ko_VecCos(120), -0.5f}, {"sin 330", Ko_VecSin(330), -0.5f},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
    // A table value, not the exact sine.
    EXPECT_NE(Ko_VecSin(1), static_cast<float>(std::sin(kPi / 180.0)));
}

// The folding is right in every quadrant when each value is the rounded sine of its angle.
TEST(SineTable, FoldingFollowsTheSineInEveryQuadrant) {
    for (int a = 0; a < 1080; ++a) {
        SCOPED_TRACE(a);
        double radians = a * kPi / 180.0;
        EXPECT_NEAR(Ko_VecSin(a), std::sin(radians), 6e-7);
        EXPECT_NEAR(Ko_VecCos(a), std::cos(radians), 6e-7);
    }
}

// Axis crossings come out as a negated table zero where the fold negates.
TEST(SineTable, ZerosCarryTheQuadrantsSign) {
    EXPECT_FALSE(std::signbit(Ko_VecSin(0)));
    EXPECT_TRUE(std::signbit(Ko_VecSin(180)));
    EXPECT_TRUE(std::signbit(Ko_VecCos(90)));
    EXPECT_FALSE(std::signbit(Ko_VecCos(270)));
}

// A negative angle gives the value of the non-negative angle it equals, down to INT32_MIN.
TEST(SineTable, NegativeAnglesEqualTheirNonNegativeEquivalent) {
    for (int a = -1080; a < 0; ++a) {
        SCOPED_TRACE(a);
        int equivalent = ((a % 360) + 360) % 360;
        EXPECT_EQ(Ko_VecSin(a), Ko_VecSin(equivalent));
        EXPECT_EQ(Ko_VecCos(a), Ko_VecCos(equivalent));
    }
    // INT32_MIN = -5965232 * 360 - 128, so it is the angle 232; INT32_MAX is 127.
    EXPECT_EQ(Ko_VecSin(INT32_MIN), Ko_VecSin(232));
    EXPECT_EQ(Ko_VecCos(INT32_MIN), Ko_VecCos(232));
    EXPECT_EQ(Ko_VecSin(INT32_MAX), Ko_VecSin(127));
    EXPECT_EQ(Ko_VecCos(INT32_MAX), Ko_VecCos(127));
}

}  // namespace
