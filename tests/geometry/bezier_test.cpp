// Tests of the Bezier helpers: the halves trace the same curve as the whole, and the stray bound
// holds for every point of random segments.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geometry/bezier.h"

namespace {

using vec::BezierSegment;
using vec::PlanePoint;

BezierSegment randomSegment(std::mt19937& random) {
    std::uniform_real_distribution<double> coordinate(-500, 500);
    BezierSegment s;
    for (PlanePoint& p : s.p) p = PlanePoint{coordinate(random), coordinate(random)};
    return s;
}

TEST(Bezier, EndsAreTheSegmentsEndsAndHalvesTraceTheWhole) {
    std::mt19937 random(17);
    for (int i = 0; i < 200; ++i) {
        const BezierSegment s = randomSegment(random);
        EXPECT_EQ(vec::vecBezierPoint(s, 0).x, s.p[0].x);
        EXPECT_EQ(vec::vecBezierPoint(s, 1).y, s.p[3].y);
        BezierSegment first, second;
        vec::vecSplitBezier(s, &first, &second);
        for (double t : {0.0, 0.125, 0.3, 0.5, 0.77, 1.0}) {
            const PlanePoint whole = vec::vecBezierPoint(s, t / 2);
            const PlanePoint half = vec::vecBezierPoint(first, t);
            EXPECT_NEAR(whole.x, half.x, 1e-9);
            EXPECT_NEAR(whole.y, half.y, 1e-9);
            const PlanePoint late = vec::vecBezierPoint(s, 0.5 + t / 2);
            const PlanePoint other = vec::vecBezierPoint(second, t);
            EXPECT_NEAR(late.x, other.x, 1e-9);
            EXPECT_NEAR(late.y, other.y, 1e-9);
        }
    }
}

TEST(Bezier, NoPointOfTheCurveStraysFurtherFromTheChordThanTheBound) {
    std::mt19937 random(23);
    for (int i = 0; i < 200; ++i) {
        const BezierSegment s = randomSegment(random);
        const double stray = vec::vecBezierStray(s);
        double farthest = 0;
        for (int k = 0; k <= 400; ++k) {
            farthest = std::fmax(farthest, vec::vecDistanceToSegment(
                                               vec::vecBezierPoint(s, k / 400.0), s.p[0], s.p[3]));
        }
        EXPECT_LE(farthest, stray + 1e-9);
    }
    // A straight segment with its control points on the chord does not stray at all.
    EXPECT_EQ(vec::vecBezierStray(BezierSegment{{{0, 0}, {1, 1}, {2, 2}, {3, 3}}}), 0.0);
}

TEST(Bezier, DistanceToASegmentMeasuresToTheNearestPointOfIt) {
    struct Case {
        PlanePoint p, a, b;
        double distance;
    };
    const Case cases[] = {
        {{5, 3}, {0, 0}, {10, 0}, 3},    // beside the middle
        {{-3, 4}, {0, 0}, {10, 0}, 5},   // beyond the start: to the end point
        {{13, -4}, {0, 0}, {10, 0}, 5},  // beyond the end
        {{3, 4}, {0, 0}, {0, 0}, 5},     // a segment of one point
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(vec::vecDistanceToSegment(c.p, c.a, c.b), c.distance)
            << c.p.x << "," << c.p.y;
    }
}

}  // namespace
