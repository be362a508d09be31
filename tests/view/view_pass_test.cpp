// Tests of the view pass taken from a drawing: the projection's snapshot (the fit rule with one
// or two scales, halves, pan offsets and sines), zero extents, and the single-point conversion
// through the transform.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>

#include "kovec.h"
#include "support/test_drawing.h"

namespace {

class ViewPass : public vectest::ProjectionTest {};

TEST_F(ViewPass, ScalesFollowTheFitRule) {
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

TEST_F(ViewPass, InitCondensesTheView) {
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

// All vertices at one point: the scale is infinite, its products are not finite and give 0,
// so every vertex lands in the middle less the pan.
TEST_F(ViewPass, ZeroExtentsProjectToTheMiddleLessThePan) {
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

TEST_F(ViewPass, LogicalToPhysicalAppliesTheTransformFirst) {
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

TEST_F(ViewPass, LogicalToPhysicalRefusesNullArguments) {
    POINT p{-1, -2};
    const VecPoint corner{100, 50, 0, 0};
    EXPECT_EQ(Ko_VecLogicalToPhysical(nullptr, &p, &corner), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecLogicalToPhysical(&handle_, nullptr, &corner), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecLogicalToPhysical(&handle_, &p, nullptr), VEC_ERR_PARAM);
    EXPECT_EQ(p.x, -1);
    EXPECT_EQ(p.y, -2);
}

}  // namespace
