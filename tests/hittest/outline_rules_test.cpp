// Tests of the two outline rules on their own: the distance of a point to a segment, exact over
// the whole 32-bit device range, and the relative tolerance with its single-precision constant
// and its undefined and infinite deviations.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>

#include "hittest/outline_rules.h"

namespace {

using vec::DevicePoint;
using vec::vecPointOnSegment;

struct SegmentCase {
    DevicePoint p, a, b;
    int32_t expected;
};

void expectSegments(std::initializer_list<SegmentCase> cases) {
    for (const SegmentCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "P (" << c.p.x << ", " << c.p.y << ") on (" << c.a.x
                                        << ", " << c.a.y << ")-(" << c.b.x << ", " << c.b.y << ")");
        EXPECT_EQ(vecPointOnSegment(c.p, c.a, c.b), c.expected);
        EXPECT_EQ(vecPointOnSegment(c.p, c.b, c.a), c.expected) << "ends swapped";
    }
}

TEST(PointOnSegment, WithinHalfAUnitOfTheClosedSegment) {
    expectSegments({
        // One point: only that point.
        {{7, 7}, {7, 7}, {7, 7}, 1},
        {{8, 7}, {7, 7}, {7, 7}, 0},
        {{6, 6}, {7, 7}, {7, 7}, 0},
        // Along the axes, ends included, nothing beside or beyond them.
        {{10, 20}, {10, 20}, {30, 20}, 1},
        {{30, 20}, {10, 20}, {30, 20}, 1},
        {{20, 21}, {10, 20}, {30, 20}, 0},
        {{31, 20}, {10, 20}, {30, 20}, 0},
        {{5, 0}, {5, -9}, {5, 9}, 1},
        {{6, 0}, {5, -9}, {5, 9}, 0},
        // A slope of 1/2: distances 0.447 pass, 0.894 fail.
        {{2, 1}, {0, 0}, {10, 5}, 1},
        {{3, 1}, {0, 0}, {10, 5}, 1},
        {{3, 2}, {0, 0}, {10, 5}, 1},
        {{1, 0}, {0, 0}, {10, 5}, 1},
        {{4, 1}, {0, 0}, {10, 5}, 0},
        {{0, 1}, {0, 0}, {10, 5}, 0},
        {{11, 5}, {0, 0}, {10, 5}, 0},
        {{-1, 0}, {0, 0}, {10, 5}, 0},
        // The diagonal: its neighbours are 0.707 away.
        {{5, 5}, {0, 0}, {10, 10}, 1},
        {{5, 6}, {0, 0}, {10, 10}, 0},
        {{-5, 5}, {0, 0}, {-10, 10}, 1},
        {{-5, 4}, {0, 0}, {-10, 10}, 0},
        // Long and steep, far from both ends.
        {{150, 60}, {300, 10}, {0, 110}, 1},
        {{150, 61}, {300, 10}, {0, 110}, 0},
        {{1, 110}, {300, 10}, {0, 110}, 1},
        {{1, 108}, {300, 10}, {0, 110}, 0},
    });
}

TEST(PointOnSegment, ExactAcrossTheWholeDeviceRange) {
    const int64_t lo = INT32_MIN, hi = INT32_MAX;
    expectSegments({
        {{0, 0}, {lo, lo}, {hi, hi}, 1},
        {{0, 1}, {lo, lo}, {hi, hi}, 0},
        {{hi, hi - 1}, {lo, lo}, {hi, hi}, 0},
        {{lo, lo}, {lo, lo}, {hi, hi}, 1},
        {{0, -1}, {lo, hi}, {hi, lo}, 1},
        {{0, 0}, {lo, hi}, {hi, lo}, 0},
        // Rising by one over the whole width: at x = 0 the line is 0.5000000001 above y = 0
        // and 0.4999999999 below y = 1.
        {{0, 0}, {lo, 0}, {hi, 1}, 0},
        {{0, 1}, {lo, 0}, {hi, 1}, 1},
        {{-1, 0}, {lo, 0}, {hi, 1}, 1},
        {{hi, 0}, {lo, 0}, {hi, 1}, 0},
        {{lo, 1}, {lo, 0}, {hi, 1}, 0},
        {{hi, 1}, {lo, 0}, {hi, 1}, 1},
        // Vertical over the whole height, and a point at the corner of the range.
        {{5, 0}, {5, lo}, {5, hi}, 1},
        {{6, 0}, {5, lo}, {5, hi}, 0},
        {{hi, lo}, {hi, lo}, {hi, lo}, 1},
        {{hi - 1, lo}, {hi, lo}, {hi, lo}, 0},
        // Probes one unit beyond the range.
        {{hi + 1, 0}, {hi, 0}, {hi, 0}, 0},
        {{lo - 1, lo - 1}, {lo, lo}, {hi, hi}, 0},
    });
}

TEST(PointOnSegment, AgreesWithTheEuclideanDistance) {
    // With small coordinates no point lies at exactly half a unit (4 cross^2 = length^2 has no
    // solution but the degenerate one), so a double-precision distance decides the same.
    std::mt19937 random(7);
    std::uniform_int_distribution<int64_t> coordinate(-40, 40);
    for (int i = 0; i < 200000; ++i) {
        DevicePoint a{coordinate(random), coordinate(random)};
        DevicePoint b{coordinate(random), coordinate(random)};
        DevicePoint p{coordinate(random), coordinate(random)};
        double dx = static_cast<double>(b.x - a.x), dy = static_cast<double>(b.y - a.y);
        double length2 = dx * dx + dy * dy;
        double px = static_cast<double>(p.x - a.x), py = static_cast<double>(p.y - a.y);
        double t = length2 == 0 ? 0 : (px * dx + py * dy) / length2;
        t = t < 0 ? 0 : t > 1 ? 1 : t;
        double distance = std::hypot(px - t * dx, py - t * dy);
        ASSERT_EQ(vecPointOnSegment(p, a, b), distance <= 0.5 ? 1 : 0)
            << "P (" << p.x << ", " << p.y << ") on (" << a.x << ", " << a.y << ")-(" << b.x << ", "
            << b.y << "), distance " << distance;
    }
}

TEST(OutlineTolerance, SinglePrecisionConstantComparedInDouble) {
    const double tolerance = static_cast<double>(0.04f);  // 0.039999999105930328
    EXPECT_EQ(vec::kOutlineTolerance, tolerance);
    struct Case {
        double difference;
        double divisor;
        bool passes;
    };
    const Case cases[] = {
        {0, 0, true},   // undefined
        {1, 0, false},  // infinite
        {-1, 0, false},
        {0, 5, true},
        {0.0399999990, 1, true},
        {tolerance, 1, false},     // 0.04 or more fails
        {0.0399999995, 1, false},  // between the float and the double 0.04
        {-0.0399999990, 1, true},
        {-0.0399999995, 1, false},
        {4, 100, false},
        {3.99, 100, true},
        {-1, -100, true},
        {10, -100, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vec::vecPassesTolerance(c.difference, c.divisor), c.passes)
            << c.difference << " / " << c.divisor;
    }
}

}  // namespace
