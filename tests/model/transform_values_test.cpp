// Tests of the drawing's own transform values as the setters store them and the getters read
// them: the reduction of angles, the range of scale factors and the zoom that follows the z
// scale, null arguments, a frozen drawing, which still takes the drawing's own values, and
// getters that copy coordinates only.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "kovec.h"
#include "support/drawing_builders.h"
#include "support/point_checks.h"
#include "support/test_drawing.h"

namespace {

using namespace vectest;

class TransformSetters : public DrawingTest {};

// Bit for bit, so that -0 and 0 differ.
::testing::AssertionResult sameFloat(float actual, float expected) {
    if (std::memcmp(&actual, &expected, sizeof actual) == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " where " << expected << " was expected";
}

TEST_F(TransformSetters, RotationIsStoredReducedAboveMinusOneAndAtMost359) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float angle;
        float stored;
    };
    const Case cases[] = {
        {-90, 270},
        {370, 10},
        {359.5f, -0.5f},  // truncates to 0 whole degrees
        {359, 359},
        {360, 0},
        {720, 0},
        {-720, 0},
        {-360.5f, 359.5f - 360},  // -0.5 after 720 is added and 360 taken away
        {-0.0f, -0.0f},           // negative zero is not negative
        {-0.25f, -0.25f},         // 359.75 is above 359
        {-1, 359},
        {45.9f, 45.9f},
        // The float sum 359.99999999 is 360, which is above 359.
        {-1e-6f, 0},
        // Far beyond the range where adding 360 changes a float: the exact remainder.
        {1e20f, 272},  // 100000002004087734272 modulo 360
        {-1e20f, 88},
        // Not an angle at all: it turns nothing.
        {inf, 0},
        {-inf, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    handle_.rotation.useCount = 77;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const VecPoint angles{c.angle, 0, -c.angle, 5};
        EXPECT_EQ(Ko_VecSetRotation(&handle_, &angles, nullptr, nullptr, 0), VEC_OK);
        EXPECT_TRUE(sameFloat(handle_.rotation.x, c.stored));
        EXPECT_TRUE(sameFloat(handle_.rotation.y, 0));
        EXPECT_EQ(handle_.rotation.useCount, 77);  // the fourth word is not written
    }
    const VecPoint example{-90, 370, 359.5f, 0};
    EXPECT_EQ(Ko_VecSetRotation(&handle_, &example, nullptr, nullptr, 0), VEC_OK);
    VecPoint stored{0, 0, 0, 0};
    Ko_VecGetRotation(&handle_, &stored);
    EXPECT_EQ(stored.x, 270);
    EXPECT_EQ(stored.y, 10);
    EXPECT_EQ(stored.z, -0.5f);
}

TEST_F(TransformSetters, ScaleFactorsOutsideTheRangeAreRefusedAndChangeNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const VecPoint refused[] = {
        {1, 1, 0.0005f, 0},    {1, 20, 1, 0},
        {20, 1, 1, 0},         {-2, 1, 1, 0},
        {1, 1, 0, 0},          {1, nan, 1, 0},
        {10.000001f, 1, 1, 0}, {std::nextafter(0.001f, 0.0f), 1, 1, 0},
    };
    for (const VecPoint& factors : refused) {
        SCOPED_TRACE(testing::Message() << factors.x << "," << factors.y << "," << factors.z);
        EXPECT_EQ(Ko_VecSetScale(&handle_, &factors, nullptr, nullptr, 0), VEC_ERR_PARAM);
        EXPECT_EQ(handle_.scale.x, 1);
        EXPECT_EQ(handle_.scale.y, 1);
        EXPECT_EQ(handle_.scale.z, 1);
        EXPECT_EQ(handle_.camera.zoom, 100);
    }
    // The ends of the range are accepted.
    const VecPoint ends{0.001f, 10, 0.001f, 0};
    EXPECT_EQ(Ko_VecSetScale(&handle_, &ends, nullptr, nullptr, 0), VEC_OK);
    EXPECT_EQ(handle_.scale.x, 0.001f);
    EXPECT_EQ(handle_.scale.y, 10);
}

TEST_F(TransformSetters, ZoomFollowsTheZScaleRoundedToNearest) {
    struct Case {
        VecPoint factors;
        int32_t zoom;
    };
    const Case cases[] = {
        {{2, 2, 1.5f, 0}, 150},
        {{1, 1, 10, 0}, 1000},
        // 12.5 + 0.5 truncates to 13; 12.4 + 0.5 to 12.
        {{1, 1, 0.125f, 0}, 13},
        {{1, 1, 0.124f, 0}, 12},
        // 0.1 percent.
        {{5, 5, 0.001f, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factors.z);
        EXPECT_EQ(Ko_VecSetScale(&handle_, &c.factors, nullptr, nullptr, 0), VEC_OK);
        VecPoint stored{0, 0, 0, 0};
        Ko_VecGetScale(&handle_, &stored);
        EXPECT_EQ(stored.x, c.factors.x);
        EXPECT_EQ(stored.y, c.factors.y);
        EXPECT_EQ(stored.z, c.factors.z);
        EXPECT_EQ(handle_.camera.zoom, c.zoom);
        // The camera's angles are not the scale's business.
        EXPECT_EQ(handle_.camera.turn, 0);
        EXPECT_EQ(handle_.camera.size, 16);
    }
}

TEST_F(TransformSetters, TranslationIsStoredAsGiven) {
    const VecPoint offset{1.5f, -2, 1e30f, 9};
    handle_.translation.useCount = 77;
    EXPECT_EQ(Ko_VecSetTranslation(&handle_, &offset, nullptr, 0), VEC_OK);
    VecPoint stored{0, 0, 0, 0};
    Ko_VecGetTranslation(&handle_, &stored);
    EXPECT_EQ(stored.x, 1.5f);
    EXPECT_EQ(stored.y, -2);
    EXPECT_EQ(stored.z, 1e30f);
    EXPECT_EQ(handle_.translation.useCount, 77);
}

TEST_F(TransformSetters, NullArgumentsAreRefused) {
    const VecPoint one{1, 1, 1, 0};
    EXPECT_EQ(Ko_VecSetTranslation(nullptr, &one, nullptr, 0), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecSetTranslation(&handle_, nullptr, nullptr, 0), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecSetRotation(nullptr, &one, nullptr, nullptr, 0), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecSetRotation(&handle_, nullptr, nullptr, nullptr, 1), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecSetScale(nullptr, &one, nullptr, nullptr, 0), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecSetScale(&handle_, nullptr, nullptr, nullptr, 1), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecApplyTransformation(nullptr), VEC_ERR_PARAM);
    EXPECT_EQ(handle_.translation.x, 0);
    EXPECT_EQ(handle_.rotation.x, 0);
    EXPECT_EQ(handle_.scale.x, 1);
}

// A frozen drawing refuses changes to its objects, but its own transform is a view setting.
TEST_F(TransformSetters, AFrozenDrawingStoresItsOwnValuesAndSkipsVertexEdits) {
    ASSERT_EQ(addLine(&handle_, pt(0, 0), pt(10, 0)), VEC_OK);
    ASSERT_EQ(Ko_VecCreateObjects(&handle_), VEC_OK);
    auto* line = objectAt<VecObject>(handle_, 0);
    line->selected = 1;
    handle_.frozen = 1;

    const VecPoint offset{1, 2, 3, 0};
    const VecPoint angles{0, 0, 90, 0};
    const VecPoint factors{2, 2, 2, 0};
    for (int32_t selectedOnly : {0, 1}) {
        SCOPED_TRACE(selectedOnly);
        const VecObject* object = selectedOnly != 0 ? nullptr : line;
        EXPECT_EQ(Ko_VecSetTranslation(&handle_, &offset, object, selectedOnly), VEC_OK);
        EXPECT_EQ(Ko_VecSetRotation(&handle_, &angles, object, nullptr, selectedOnly), VEC_OK);
        EXPECT_EQ(Ko_VecSetScale(&handle_, &factors, object, nullptr, selectedOnly), VEC_OK);
        EXPECT_EQ(vertexAt(handle_, 1)->x, 10);
        EXPECT_EQ(vertexAt(handle_, 1)->y, 0);
        EXPECT_EQ(handle_.maxPoint.x, 10);
        EXPECT_EQ(handle_.translation.x, 0);
    }

    EXPECT_EQ(Ko_VecSetTranslation(&handle_, &offset, nullptr, 0), VEC_OK);
    EXPECT_EQ(Ko_VecSetRotation(&handle_, &angles, nullptr, nullptr, 0), VEC_OK);
    EXPECT_EQ(Ko_VecSetScale(&handle_, &factors, nullptr, nullptr, 0), VEC_OK);
    EXPECT_EQ(handle_.translation.z, 3);
    EXPECT_EQ(handle_.rotation.z, 90);
    EXPECT_EQ(handle_.scale.z, 2);
    EXPECT_EQ(handle_.camera.zoom, 200);
    handle_.frozen = 0;
}

TEST_F(TransformSetters, GettersCopyCoordinatesOnly) {
    handle_.scale = VecPoint{2, 3, 4, 0};
    handle_.rotation = VecPoint{10, 20, 30, 0};
    handle_.translation = VecPoint{-1, -2, -3, 0};
    VecPoint p{0, 0, 0, 77};
    Ko_VecGetScale(&handle_, &p);
    expectPoint(p, 2, 3, 4);
    Ko_VecGetRotation(&handle_, &p);
    expectPoint(p, 10, 20, 30);
    Ko_VecGetTranslation(&handle_, &p);
    expectPoint(p, -1, -2, -3);
    EXPECT_EQ(p.useCount, 77);

    Ko_VecGetScale(nullptr, &p);
    Ko_VecGetRotation(nullptr, &p);
    Ko_VecGetTranslation(nullptr, &p);
    expectPoint(p, -1, -2, -3);
    Ko_VecGetScale(&handle_, nullptr);
    Ko_VecGetRotation(&handle_, nullptr);
    Ko_VecGetTranslation(&handle_, nullptr);
}

}  // namespace
