// Tests of the pan and the camera: angle reduction, the zoom driving the drawing's scale with
// its proportions kept, an unchanged camera leaving the scale alone, the camera made from the
// scale when none is given, refused zooms, and null arguments.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "kovec.h"

namespace {

class ViewParameters : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(Ko_VecInit(&handle_), VEC_OK); }
    void TearDown() override { Ko_VecFree(&handle_); }

    VecHandle handle_;
};

void expectCamera(const VecCamera& c, int32_t turn, int32_t tilt, int32_t zoom) {
    EXPECT_EQ(c.size, 16);
    EXPECT_EQ(c.turn, turn);
    EXPECT_EQ(c.tilt, tilt);
    EXPECT_EQ(c.zoom, zoom);
}

void expectScale(const VecPoint& s, float x, float y, float z) {
    EXPECT_EQ(s.x, x);
    EXPECT_EQ(s.y, y);
    EXPECT_EQ(s.z, z);
}

TEST_F(ViewParameters, PanIsStoredAndCopiedOut) {
    EXPECT_EQ(Ko_VecSetPan(&handle_, 30, -20), VEC_OK);
    POINT pan{0, 0};
    Ko_VecGetPan(&handle_, &pan);
    EXPECT_EQ(pan.x, 30);
    EXPECT_EQ(pan.y, -20);

    EXPECT_EQ(Ko_VecSetPan(nullptr, 1, 2), VEC_ERR_PARAM);
    Ko_VecGetPan(nullptr, &pan);
    EXPECT_EQ(pan.x, 30);
    EXPECT_EQ(pan.y, -20);
    Ko_VecGetPan(&handle_, nullptr);
}

TEST_F(ViewParameters, CameraAnglesAreReducedIntoOneTurn) {
    struct Case {
        int32_t turn;
        int32_t tilt;
        int32_t storedTurn;
        int32_t storedTilt;
    };
    const Case cases[] = {
        {-90, 725, 270, 5},
        {0, 359, 0, 359},
        {360, 720, 0, 0},
        {-360, -1, 0, 359},
        {INT32_MIN, INT32_MAX, 232, 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.turn << ", " << c.tilt);
        VecCamera camera{99, c.turn, c.tilt, 100};
        ASSERT_EQ(Ko_VecSetCamera(&handle_, &camera), VEC_OK);
        expectCamera(handle_.camera, c.storedTurn, c.storedTilt, 100);
        expectScale(handle_.scale, 1, 1, 1);
    }
}

TEST_F(ViewParameters, ZoomScalesTheDrawingAndKeepsItsProportions) {
    VecCamera camera{16, 0, 0, 200};
    ASSERT_EQ(Ko_VecSetCamera(&handle_, &camera), VEC_OK);
    expectCamera(handle_.camera, 0, 0, 200);
    expectScale(handle_.scale, 2, 2, 2);

    // x:z and y:z stay 1:2 and 3:4 while z follows the zoom.
    handle_.scale = VecPoint{2, 3, 4, 0};
    camera.zoom = 50;
    ASSERT_EQ(Ko_VecSetCamera(&handle_, &camera), VEC_OK);
    expectScale(handle_.scale, 0.25f, 0.375f, 0.5f);
}

// The same 16 bytes again change nothing, not even a scale that no longer matches the zoom.
TEST_F(ViewParameters, AnUnchangedCameraLeavesTheScale) {
    handle_.scale = VecPoint{1, 2, 1.5f, 0};
    VecCamera same{16, 0, 0, 100};
    ASSERT_EQ(Ko_VecSetCamera(&handle_, &same), VEC_OK);
    expectScale(handle_.scale, 1, 2, 1.5f);
    // Equal after reduction and with the size replaced counts as unchanged too.
    VecCamera reduced{0, 360, -720, 100};
    ASSERT_EQ(Ko_VecSetCamera(&handle_, &reduced), VEC_OK);
    expectScale(handle_.scale, 1, 2, 1.5f);
}

TEST_F(ViewParameters, NoCameraMeansAPlainViewAtTheCurrentZScale) {
    handle_.camera = VecCamera{16, 45, 30, 100};
    handle_.scale = VecPoint{3, 1.5f, 1.5f, 0};
    ASSERT_EQ(Ko_VecSetCamera(&handle_, nullptr), VEC_OK);
    expectCamera(handle_.camera, 0, 0, 150);
    expectScale(handle_.scale, 3, 1.5f, 1.5f);

    // Rounded to nearest: 1.234 gives 123, 1.236 gives 124.
    handle_.scale = VecPoint{1, 1, 1.236f, 0};
    ASSERT_EQ(Ko_VecSetCamera(&handle_, nullptr), VEC_OK);
    EXPECT_EQ(handle_.camera.zoom, 124);
    handle_.scale = VecPoint{1, 1, 1.234f, 0};
    ASSERT_EQ(Ko_VecSetCamera(&handle_, nullptr), VEC_OK);
    EXPECT_EQ(handle_.camera.zoom, 123);
}

// A zoom below 1 percent would leave a zero scale, which the next camera change divides by.
TEST_F(ViewParameters, AComputedZoomBelowOneBecomesOne) {
    handle_.scale = VecPoint{0.001f, 0.002f, 0.001f, 0};
    ASSERT_EQ(Ko_VecSetCamera(&handle_, nullptr), VEC_OK);
    expectCamera(handle_.camera, 0, 0, 1);
    expectScale(handle_.scale, 0.01f, 0.02f, 0.01f);
    VecCamera back{16, 0, 0, 100};
    ASSERT_EQ(Ko_VecSetCamera(&handle_, &back), VEC_OK);
    expectScale(handle_.scale, 1, 2, 1);
}

TEST_F(ViewParameters, ZoomsOfZeroOrLessAreRefusedAndChangeNothing) {
    handle_.camera = VecCamera{16, 10, 20, 100};
    handle_.scale = VecPoint{1, 2, 3, 0};
    VecHandle before;
    std::memcpy(&before, &handle_, sizeof before);
    for (int32_t zoom : {0, -1, -100, INT32_MIN}) {
        SCOPED_TRACE(zoom);
        VecCamera camera{16, 30, 40, zoom};
        EXPECT_EQ(Ko_VecSetCamera(&handle_, &camera), VEC_ERR_PARAM);
        EXPECT_EQ(std::memcmp(&before, &handle_, sizeof before), 0);
    }
    VecCamera camera{16, 0, 0, 100};
    EXPECT_EQ(Ko_VecSetCamera(nullptr, &camera), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecSetCamera(nullptr, nullptr), VEC_ERR_PARAM);
}

TEST_F(ViewParameters, GetCameraWritesAllButTheSize) {
    handle_.camera = VecCamera{16, 10, 20, 300};
    VecCamera out{-1, -1, -1, -1};
    Ko_VecGetCamera(&handle_, &out);
    EXPECT_EQ(out.size, -1);
    EXPECT_EQ(out.turn, 10);
    EXPECT_EQ(out.tilt, 20);
    EXPECT_EQ(out.zoom, 300);

    VecCamera untouched{-1, -1, -1, -1};
    Ko_VecGetCamera(nullptr, &untouched);
    EXPECT_EQ(untouched.turn, -1);
    EXPECT_EQ(untouched.zoom, -1);
    Ko_VecGetCamera(&handle_, nullptr);
}

}  // namespace
