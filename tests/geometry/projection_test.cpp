// Tests of the projection of points to device integers: camera turn and tilt, the pan and the
// viewport's offset, truncation of each product toward the centre, and 32-bit wrap-around.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>

#include "kovec.h"
#include "support/test_drawing.h"

namespace {

class Projection : public vectest::ProjectionTest {};

TEST_F(Projection, ViewExamples) {
    struct Case {
        const char* what;
        int32_t viewMode;
        int32_t turn;
        int32_t tilt;
        POINT pan;
        VecPoint point;
        POINT expected;
    };
    const Case cases[] = {
        {"fit, far corner", 0, 0, 0, {0, 0}, {100, 50, 0, 0}, {200, 50}},
        {"fit, origin", 0, 0, 0, {0, 0}, {0, 0, 0, 0}, {0, 150}},
        {"fit, centre", 0, 0, 0, {0, 0}, {50, 25, 0, 0}, {100, 100}},
        {"stretch, far corner", 1, 0, 0, {0, 0}, {100, 50, 0, 0}, {200, 0}},
        {"stretch, origin", 1, 0, 0, {0, 0}, {0, 0, 0, 0}, {0, 200}},
        {"turn 90, far corner", 0, 90, 0, {0, 0}, {100, 50, 0, 0}, {50, 0}},
        {"turn 90, origin", 0, 90, 0, {0, 0}, {0, 0, 0, 0}, {150, 200}},
        {"turn 180, far corner", 0, 180, 0, {0, 0}, {100, 50, 0, 0}, {0, 150}},
        {"tilt 270, above the centre", 0, 0, 270, {0, 0}, {50, 25, 10, 0}, {100, 80}},
        {"tilt 270, y has no effect", 0, 0, 270, {0, 0}, {50, 40, 0, 0}, {100, 100}},
        {"tilt 0, z has no effect", 0, 0, 0, {0, 0}, {50, 25, 10, 0}, {100, 100}},
        {"tilt 90, below the centre", 0, 0, 90, {0, 0}, {50, 25, 10, 0}, {100, 120}},
        {"pan, far corner", 0, 0, 0, {30, -20}, {100, 50, 0, 0}, {170, 70}},
        {"pan, origin", 0, 0, 0, {30, -20}, {0, 0, 0, 0}, {-30, 170}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        handle_.viewMode = c.viewMode;
        handle_.camera.turn = c.turn;
        handle_.camera.tilt = c.tilt;
        handle_.pan = c.pan;
        POINT p = project(c.point);
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
    }
}

TEST_F(Projection, TheCentreLandsInTheViewportsMiddleShiftedByThePan) {
    handle_.viewport = RECT{10, 20, 210, 220};
    POINT p = project(handle_.center);
    EXPECT_EQ(p.x, 110);
    EXPECT_EQ(p.y, 120);
    handle_.pan = POINT{30, -20};
    p = project(handle_.center);
    EXPECT_EQ(p.x, 80);
    EXPECT_EQ(p.y, 140);
}

// 0.4 device units either side of the centre truncate to the centre; truncating the sum with
// the half width instead would put the left point one unit off.
TEST_F(Projection, EachProductTruncatesTowardTheCentre) {
    POINT left = project(VecPoint{49.8f, 24.8f, 0, 0});
    POINT right = project(VecPoint{50.2f, 25.2f, 0, 0});
    EXPECT_EQ(left.x, 100);
    EXPECT_EQ(right.x, 100);
    EXPECT_EQ(left.y, 100);
    EXPECT_EQ(right.y, 100);
}

TEST_F(Projection, DeviceArithmeticWrapsIn32Bits) {
    // 2 * (3e9 - 50) is past 2^32; its low 32 bits are 1705032604.
    POINT distant = project(VecPoint{3e9f, 25, 0, 0});
    EXPECT_EQ(distant.x, 1705032604 + 100);
    VecProjectionInfo i = info();
    i.halfWidth = INT32_MAX;
    i.halfHeight = INT32_MIN;
    i.panOffsetX = INT32_MIN;
    VecPoint corner{100, 50, 0, 0};
    POINT p;
    Ko_VecProjection(&i, &p, &corner);
    EXPECT_EQ(p.x, 99);              // 100 + INT32_MAX - INT32_MIN, wrapped
    EXPECT_EQ(p.y, INT32_MAX - 49);  // INT32_MIN - 50, wrapped
    handle_.viewport = RECT{INT32_MIN, 0, INT32_MAX, 0};
    handle_.pan = POINT{INT32_MAX, 0};
    i = info();
    EXPECT_EQ(i.halfWidth, 0);  // a width of 2^32 - 1 wraps to -1
    EXPECT_EQ(i.panOffsetX, -1);
}

}  // namespace
