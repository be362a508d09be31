// Tests of the projection to device integers: the fit rule with one or two scales, camera turn
// and tilt, the pan and the viewport's offset, truncation of each product toward the centre,
// zero extents, 32-bit wrap-around, and the single-point conversion through the transform.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>

#include "kovec.h"

namespace {

// A 100 by 50 drawing from the origin, shown in a 200 by 200 viewport.
class Projection : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(Ko_VecInit(&handle_), VEC_OK);
        setBox(VecPoint{0, 0, 0, 0}, VecPoint{100, 50, 0, 0});
        handle_.viewport = RECT{0, 0, 200, 200};
    }
    void TearDown() override { Ko_VecFree(&handle_); }

    void setBox(VecPoint min, VecPoint max) {
        handle_.minPoint = min;
        handle_.maxPoint = max;
        handle_.center =
            VecPoint{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f, 0};
    }

    VecProjectionInfo info() {
        VecProjectionInfo result;
        Ko_VecProjectionInit(&result, &handle_);
        return result;
    }

    POINT project(VecPoint p) {
        VecProjectionInfo i = info();
        POINT device{-12345, -12345};
        Ko_VecProjection(&i, &device, &p);
        return device;
    }

    VecHandle handle_;
};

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

TEST_F(Projection, ScalesFollowTheFitRule) {
    struct Case {
        VecPoint max;  // from the origin
        RECT viewport;
        int32_t viewMode;
        float scaleX;
        float scaleY;
    };
    const Case cases[] = {
        {{100, 50, 0, 0}, {0, 0, 200, 200}, 0, 2, 2},  // a square tries the height first
        {{100, 50, 0, 0}, {0, 0, 100, 400}, 0, 1, 1},  // taller: the width decides
        {{10, 100, 0, 0}, {0, 0, 100, 200}, 0, 2, 2},  // taller, but the height overflows
        {{100, 50, 0, 0}, {0, 0, 100, 40}, 0, 0.8f, 0.8f},
        {{100, 50, 0, 0}, {0, 0, 200, 200}, 1, 2, 4},
        {{100, 50, 7, 0}, {0, 0, 300, 30}, 1, 3, 0.6f},  // z plays no part
        {{100, 0, 0, 0}, {0, 0, 200, 200}, 0, 2, 2},     // one zero extent is absorbed
        {{3, 3, 0, 0}, {0, 0, 100, 100}, 0, 100.0f / 3, 100.0f / 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.max.x << "x" << c.max.y << " in " << c.viewport.right
                                        << "x" << c.viewport.bottom << " mode " << c.viewMode);
        setBox(VecPoint{0, 0, 0, 0}, c.max);
        handle_.viewport = c.viewport;
        handle_.viewMode = c.viewMode;
        VecProjectionInfo i = info();
        EXPECT_EQ(i.scaleX, c.scaleX);
        EXPECT_EQ(i.scaleY, c.scaleY);
    }
}

TEST_F(Projection, InitCondensesTheView) {
    handle_.viewport = RECT{10, 20, 211, 421};
    handle_.pan = POINT{5, -7};
    handle_.camera = VecCamera{16, 30, 60, 250};
    VecProjectionInfo i;
    std::memset(&i, 0x5A, sizeof i);
    Ko_VecProjectionInit(&i, &handle_);
    EXPECT_EQ(std::memcmp(&i.camera, &handle_.camera, sizeof i.camera), 0);
    EXPECT_EQ(i.center.x, 50);
    EXPECT_EQ(i.center.y, 25);
    EXPECT_EQ(i.center.z, 0);
    EXPECT_EQ(i.center.useCount, 0x5A5A5A5A);  // not written
    EXPECT_EQ(i.halfWidth, 100);
    EXPECT_EQ(i.halfHeight, 200);
    EXPECT_EQ(i.panOffsetX, -5);
    EXPECT_EQ(i.panOffsetY, -27);
    EXPECT_EQ(i.sinTurn, 0.5f);
    EXPECT_EQ(i.cosTurn, Ko_VecCos(30));
    EXPECT_EQ(i.cosTilt, Ko_VecCos(60));
    EXPECT_EQ(i.negSinTilt, -Ko_VecSin(60));
    EXPECT_EQ(i.sinTurnCosTilt, i.sinTurn * i.cosTilt);
    EXPECT_EQ(i.cosTurnNegSinTilt, i.cosTurn * i.negSinTilt);
    EXPECT_EQ(i.sinTurnNegSinTilt, i.sinTurn * i.negSinTilt);
    EXPECT_EQ(i.cosTurnCosTilt, i.cosTurn * i.cosTilt);

    // Halves truncate toward zero, also for an inverted viewport.
    handle_.viewport = RECT{0, 0, -201, -3};
    i = info();
    EXPECT_EQ(i.halfWidth, -100);
    EXPECT_EQ(i.halfHeight, -1);
    // A tilt the setter would never store still gives the sines of the angle it equals.
    handle_.camera.tilt = INT32_MAX;  // 127 degrees
    i = info();
    EXPECT_EQ(i.cosTilt, Ko_VecCos(127));
    EXPECT_EQ(i.negSinTilt, -Ko_VecSin(127));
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

// All vertices at one point: the scale is infinite, its products are not finite and give 0,
// so every vertex lands in the middle less the pan.
TEST_F(Projection, ZeroExtentsProjectToTheMiddleLessThePan) {
    setBox(VecPoint{7, 7, 7, 0}, VecPoint{7, 7, 7, 0});
    handle_.pan = POINT{30, -20};
    for (int32_t viewMode : {0, 1}) {
        SCOPED_TRACE(viewMode);
        handle_.viewMode = viewMode;
        EXPECT_TRUE(std::isinf(info().scaleX));
        POINT p = project(VecPoint{7, 7, 7, 0});
        EXPECT_EQ(p.x, 70);
        EXPECT_EQ(p.y, 120);
    }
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

TEST_F(Projection, LogicalToPhysicalAppliesTheTransformFirst) {
    POINT p{0, 0};
    const VecPoint corner{100, 50, 0, 0};
    ASSERT_EQ(Ko_VecLogicalToPhysical(&handle_, &p, &corner), VEC_OK);
    EXPECT_EQ(p.x, 200);
    EXPECT_EQ(p.y, 50);
    // The drawing's own quarter turn about its centre lands where the camera's does.
    handle_.rotation = VecPoint{0, 0, 90, 0};
    ASSERT_EQ(Ko_VecLogicalToPhysical(&handle_, &p, &corner), VEC_OK);
    EXPECT_EQ(p.x, 50);
    EXPECT_EQ(p.y, 0);
    handle_.rotation = VecPoint{0, 0, 0, 0};
    handle_.scale = VecPoint{2, 2, 2, 0};
    handle_.pan = POINT{30, -20};
    ASSERT_EQ(Ko_VecLogicalToPhysical(&handle_, &p, &corner), VEC_OK);
    EXPECT_EQ(p.x, 270);
    EXPECT_EQ(p.y, 20);
}

TEST_F(Projection, LogicalToPhysicalRefusesNullArguments) {
    POINT p{-1, -2};
    const VecPoint corner{100, 50, 0, 0};
    EXPECT_EQ(Ko_VecLogicalToPhysical(nullptr, &p, &corner), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecLogicalToPhysical(&handle_, nullptr, &corner), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecLogicalToPhysical(&handle_, &p, nullptr), VEC_ERR_PARAM);
    EXPECT_EQ(p.x, -1);
    EXPECT_EQ(p.y, -2);
}

}  // namespace
