// gradient_drawing_test.cpp: gradients drawn by the native renderer: a rectangle's columns and a
// triangle's pixels coloured as the platform colours them.
#include <gtest/gtest.h>

#include <cstring>

#include "cairo/native_picture.h"
#include "support/test_drawing.h"

namespace {

using vectest::kBack;
using vectest::Picture;
using vectest::ScreenDrawing;
using vectest::shown;

TEST(NativeGradients, ColoursRunAlongTheRectangleAndAcrossTheTriangle) {
    ScreenDrawing d(100);
    const auto s = static_cast<float>(d.size);
    const VecPoint points[5] = {{10, s - 10, 0, 0},
                                {90, s - 30, 0, 0},
                                {10, s - 90, 0, 0},
                                {90, s - 90, 0, 0},
                                {50, s - 50, 0, 0}};
    const VecGradientColor colors[5] = {{0xFF00, 0, 0, 0},
                                        {0, 0, 0xFF00, 0},
                                        {0xFF00, 0, 0, 0},
                                        {0, 0, 0xFF00, 0},
                                        {0, 0xFF00, 0, 0}};
    const uint32_t rectangle[2] = {0, 1};
    const uint32_t triangle[3] = {2, 3, 4};
    for (int mode : {VEC_GRADIENT_RECT_H, VEC_GRADIENT_TRIANGLE}) {
        VecGradientInput input;
        std::memset(&input, 0, sizeof input);
        input.size = sizeof input;
        input.type = VEC_GRADIENT;
        input.mode = mode;
        input.vertexCount = 5;
        input.points = points;
        input.colors = colors;
        input.meshCount = 1;
        input.meshes = mode == VEC_GRADIENT_TRIANGLE ? triangle : rectangle;
        ASSERT_EQ(Ko_VecAddGradient(&d.handle, &input), VEC_OK);
    }
    vectest::oneToOne(d);
    Picture p = shown(d, "gradients");
    // Each column by its whole-pixel distance from the first corner, in 16 bits a channel,
    // its high byte drawn: the first column the first colour, the middle one half of each.
    EXPECT_EQ(p.at(10, 20), 0xFF0000u);
    EXPECT_EQ(p.at(50, 20), 0x7F007Fu);
    EXPECT_EQ(p.at(89, 29), 0x0300FBu);
    EXPECT_EQ(p.at(90, 20), kBack);
    EXPECT_EQ(p.at(50, 30), kBack);                // below the rectangle
    EXPECT_GT((p.at(50, 53) >> 8) & 0xFF, 0xC0u);  // near the green corner
    EXPECT_EQ(p.at(50, 45), kBack);                // past it
    const uint32_t bottom = p.at(50, 88);          // between the red and the blue corners
    EXPECT_NEAR(static_cast<int>(bottom >> 16), static_cast<int>(bottom & 0xFF), 12);
}

}  // namespace
