// Tests of Ko_VecGetSize: the four fitting modes, the float rounding of the scale before it
// multiplies back, sizes raised to 1, zero extents, an inverted box and null arguments.
#include <gtest/gtest.h>

#include "kovec.h"

namespace {

class Size : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(Ko_VecInit(&handle_), VEC_OK); }
    void TearDown() override { Ko_VecFree(&handle_); }

    void setExtents(float dx, float dy) {
        handle_.minPoint = VecPoint{-5, 10, 0, 0};
        handle_.maxPoint = VecPoint{-5 + dx, 10 + dy, 3, 0};
    }

    VecHandle handle_;
};

TEST_F(Size, ModesFitTheExtentsIntoTheRequestedSize) {
    struct Case {
        float dx;
        float dy;
        int32_t mode;
        uint32_t width;
        uint32_t height;
        uint32_t fittedWidth;
        uint32_t fittedHeight;
    };
    const Case cases[] = {
        {100, 50, VEC_SIZE_FIT, 400, 400, 400, 200},
        {100, 50, VEC_SIZE_FIT_WIDTH, 400, 400, 400, 200},
        {100, 50, VEC_SIZE_FIT_HEIGHT, 400, 400, 800, 400},
        {100, 50, VEC_SIZE_STRETCH, 400, 400, 400, 400},
        {100, 50, 7, 400, 400, 400, 400},  // an unknown mode stretches
        {100, 50, -1, 30, 60, 30, 60},
        {3, 10, VEC_SIZE_STRETCH, 100, 10, 99, 10},  // 100/3 as a float, times 3
        {100, 50, VEC_SIZE_FIT, 100, 400, 100, 50},  // taller: the width decides
        {10, 100, VEC_SIZE_FIT, 100, 200, 20, 200},  // taller, but the height overflows
        {100, 50, VEC_SIZE_FIT, 1000, 100, 200, 100},
        {0.5f, 0.25f, VEC_SIZE_FIT_WIDTH, 1, 1, 1, 1},  // half a unit is raised to 1
        {100, 50, VEC_SIZE_FIT, 0, 0, 1, 1},
        {1, 1, VEC_SIZE_STRETCH, 3000000000u, 4000000000u, 3000000000u, 4000000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "x" << c.dy << " mode " << c.mode << " into "
                                        << c.width << "x" << c.height);
        setExtents(c.dx, c.dy);
        uint32_t width = c.width;
        uint32_t height = c.height;
        Ko_VecGetSize(&handle_, c.mode, &width, &height);
        EXPECT_EQ(width, c.fittedWidth);
        EXPECT_EQ(height, c.fittedHeight);
    }
}

// All vertices at one point: every scale meets a zero extent and every size comes out as 1.
TEST_F(Size, ZeroExtentsGiveOneByOneInEveryMode) {
    setExtents(0, 0);
    for (int32_t mode : {VEC_SIZE_FIT, VEC_SIZE_STRETCH, VEC_SIZE_FIT_WIDTH, VEC_SIZE_FIT_HEIGHT}) {
        SCOPED_TRACE(mode);
        uint32_t width = 640;
        uint32_t height = 480;
        Ko_VecGetSize(&handle_, mode, &width, &height);
        EXPECT_EQ(width, 1u);
        EXPECT_EQ(height, 1u);
    }
    // One zero extent is absorbed by the other axis when one scale fits both.
    setExtents(100, 0);
    uint32_t width = 400;
    uint32_t height = 400;
    Ko_VecGetSize(&handle_, VEC_SIZE_FIT, &width, &height);
    EXPECT_EQ(width, 400u);
    EXPECT_EQ(height, 1u);
}

TEST_F(Size, AnInvertedBoxLeavesTheSizeUnchanged) {
    struct Case {
        VecPoint min;
        VecPoint max;
    };
    const Case cases[] = {
        {{10, 0, 0, 0}, {5, 50, 0, 0}},
        {{0, 10, 0, 0}, {50, 9.5f, 0, 0}},
    };
    for (const Case& c : cases) {
        handle_.minPoint = c.min;
        handle_.maxPoint = c.max;
        uint32_t width = 321;
        uint32_t height = 123;
        Ko_VecGetSize(&handle_, VEC_SIZE_FIT, &width, &height);
        EXPECT_EQ(width, 321u);
        EXPECT_EQ(height, 123u);
    }
    // An extent of negative zero is no inversion.
    handle_.minPoint = VecPoint{0, 0, 0, 0};
    handle_.maxPoint = VecPoint{-0.0f, 10, 0, 0};
    uint32_t width = 321;
    uint32_t height = 123;
    Ko_VecGetSize(&handle_, VEC_SIZE_FIT_HEIGHT, &width, &height);
    EXPECT_EQ(width, 1u);
    EXPECT_EQ(height, 123u);
}

TEST_F(Size, TheViewPlaysNoPart) {
    setExtents(100, 50);
    handle_.viewport = RECT{0, 0, 17, 900};
    handle_.viewMode = 1;
    handle_.camera = VecCamera{16, 90, 270, 400};
    handle_.scale = VecPoint{4, 4, 4, 0};
    uint32_t width = 400;
    uint32_t height = 400;
    Ko_VecGetSize(&handle_, VEC_SIZE_FIT, &width, &height);
    EXPECT_EQ(width, 400u);
    EXPECT_EQ(height, 200u);
}

TEST_F(Size, NullArgumentsWriteNothing) {
    setExtents(100, 50);
    uint32_t width = 400;
    uint32_t height = 400;
    Ko_VecGetSize(nullptr, VEC_SIZE_FIT, &width, &height);
    Ko_VecGetSize(&handle_, VEC_SIZE_FIT, nullptr, &height);
    Ko_VecGetSize(&handle_, VEC_SIZE_FIT, &width, nullptr);
    EXPECT_EQ(width, 400u);
    EXPECT_EQ(height, 400u);
}

}  // namespace
