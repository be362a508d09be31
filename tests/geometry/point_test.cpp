// Tests of the point operations: exact equality without the use count, the use count kept by
// every operation that produces a point, normalising, and results that alias their inputs.
#include <gtest/gtest.h>

#include "kovec.h"
#include "support/point_checks.h"

namespace {

using namespace vectest;

TEST(Point, EqualityComparesCoordinatesExactlyAndIgnoresTheUseCount) {
    struct Case {
        VecPoint a;
        VecPoint b;
        int32_t equal;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, {-0.0f, 0, 0, 0}, 1},      {{1, 2, 3, 7}, {1, 2, 3, 9}, 1},
        {{1, 2, 3, 0}, {1, 2, 3.0000002f, 0}, 0}, {{1, 2, 3, 0}, {1, 2.5f, 3, 0}, 0},
        {{1, 2, 3, 0}, {0, 2, 3, 0}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ko_VecPointIsEqual(&c.a, &c.b), c.equal)
            << c.a.x << "," << c.a.y << "," << c.a.z << " against " << c.b.x << "," << c.b.y << ","
            << c.b.z;
    }
}

TEST(Point, CopyKeepsTheUseCountAndResetClearsIt) {
    VecPoint source{1, 2, 3, 40};
    VecPoint destination{9, 9, 9, 5};
    Ko_VecPointCopy(&destination, &source);
    expectPoint(destination, 1, 2, 3);
    EXPECT_EQ(destination.useCount, 5);
    Ko_VecPointReset(&destination);
    expectPoint(destination, 0, 0, 0);
    EXPECT_EQ(destination.useCount, 0);
}

TEST(Point, NormalizeScalesToLengthOneAndLeavesTheZeroVector) {
    VecPoint p{3, 0, 4, 11};
    Ko_VecPointNormalize(&p);
    expectPoint(p, 0.6f, 0, 0.8f);
    EXPECT_EQ(p.useCount, 11);

    VecPoint zero{0, 0, 0, 3};
    Ko_VecPointNormalize(&zero);
    expectPoint(zero, 0, 0, 0);
    EXPECT_EQ(zero.useCount, 3);

    // The smallest float: its square vanishes in float arithmetic but not here.
    VecPoint tiny{1e-45f, 0, 0, 0};
    Ko_VecPointNormalize(&tiny);
    expectPoint(tiny, 1, 0, 0);
}

TEST(Point, Magnitude) {
    VecPoint p{3, 4, 12, 99};
    EXPECT_EQ(Ko_VecPointMagnitude(&p), 13.0f);
    // Squares beyond the float range still give the length.
    VecPoint large{1.5e38f, 0, 2e38f, 0};
    EXPECT_FLOAT_EQ(Ko_VecPointMagnitude(&large), 2.5e38f);
}

TEST(Point, CrossProductWithTheResultInEveryPosition) {
    const VecPoint a{1, 2, 3, 0};
    const VecPoint b{4, 5, 6, 0};
    VecPoint r{0, 0, 0, 21};
    Ko_VecPointCross(&r, &a, &b);
    expectPoint(r, -3, 6, -3);
    EXPECT_EQ(r.useCount, 21);

    VecPoint first = a;
    Ko_VecPointCross(&first, &first, &b);
    expectPoint(first, -3, 6, -3);
    VecPoint second = b;
    Ko_VecPointCross(&second, &a, &second);
    expectPoint(second, -3, 6, -3);
    VecPoint both = a;
    Ko_VecPointCross(&both, &both, &both);
    expectPoint(both, 0, 0, 0);
}

TEST(Point, NormalPointsAgainstTheCounterclockwiseTurn) {
    const VecPoint p1{0, 0, 0, 0};
    const VecPoint p2{1, 0, 0, 0};
    const VecPoint p3{0, 1, 0, 0};
    VecPoint r{5, 5, 5, 8};
    Ko_VecPointGetNormal(&r, &p1, &p2, &p3);
    expectPoint(r, 0, 0, -1);
    EXPECT_EQ(r.useCount, 8);

    // Not normalised, and the same with the result in place of each corner.
    const VecPoint q1{1, 1, 1, 0};
    const VecPoint q2{3, 1, 1, 0};
    const VecPoint q3{1, 4, 1, 0};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        VecPoint c[3] = {q1, q2, q3};
        Ko_VecPointGetNormal(&c[i], &c[0], &c[1], &c[2]);
        expectPoint(c[i], 0, 0, -6);
    }
}

}  // namespace
