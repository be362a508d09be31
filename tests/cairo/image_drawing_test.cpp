// image_drawing_test.cpp: images drawn by the native renderer: one source pixel per box of
// device pixels, mirrored and turned placements, alpha and a transparent colour.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "cairo/native_picture.h"
#include "support/test_drawing.h"

namespace {

using vectest::kBack;
using vectest::Picture;
using vectest::ScreenDrawing;
using vectest::shown;

int32_t addImage(ScreenDrawing& d, std::pair<float, float> topLeft,
                 std::pair<float, float> topRight, std::pair<float, float> bottomLeft, int32_t w,
                 int32_t h, const std::vector<uint32_t>& bits, int32_t alpha = -1,
                 int32_t transparent = -1, int32_t flags = 0) {
    const auto s = static_cast<float>(d.size);
    VecImageInput input;
    std::memset(&input, 0, sizeof input);
    input.size = sizeof input;
    input.type = VEC_IMAGE;
    input.corners[0] = VecPoint{topLeft.first, s - topLeft.second, 0, 0};
    input.corners[1] = VecPoint{topRight.first, s - topRight.second, 0, 0};
    input.corners[2] = VecPoint{bottomLeft.first, s - bottomLeft.second, 0, 0};
    input.bits = bits.data();
    input.width = w;
    input.height = h;
    input.sourceWidth = w;
    input.sourceHeight = h;
    input.flags = flags;
    input.rop = SRCCOPY;
    input.brush = -1;
    input.alpha = alpha;
    input.transparentColor = transparent;
    const int32_t status = Ko_VecAddImage(&d.handle, &input);
    vectest::oneToOne(d);
    return status;
}

// Two by two pixels: red, green on top, blue, white below (as stored: blue, green, red bytes).
const std::vector<uint32_t> kQuads = {0x00FF0000u, 0x0000A000u, 0x000000FFu, 0x00FFFFFFu};

TEST(NativeImages, PixelsFillTheirBoxOneSourcePixelEach) {
    ScreenDrawing d(100);
    addImage(d, {10, 10}, {30, 10}, {10, 30}, 2, 2, kQuads);
    // Mirrored left to right: the same box, the columns swapped.
    addImage(d, {70, 10}, {50, 10}, {70, 30}, 2, 2, kQuads);
    Picture p = shown(d, "images");
    const uint32_t red = 0xFF0000u, green = 0x00A000u, blue = 0x0000FFu;
    EXPECT_EQ(p.at(10, 10), red);
    EXPECT_EQ(p.at(19, 19), red);
    EXPECT_EQ(p.at(20, 10), green);
    EXPECT_EQ(p.at(10, 20), blue);
    EXPECT_EQ(p.at(29, 29), 0xFFFFFFu);
    EXPECT_EQ(p.at(30, 15), kBack);
    EXPECT_EQ(p.at(15, 30), kBack);
    EXPECT_EQ(p.at(9, 15), kBack);
    EXPECT_EQ(p.at(50, 10), green);
    EXPECT_EQ(p.at(69, 10), red);
    EXPECT_EQ(p.at(70, 10), kBack);
}

TEST(NativeImages, TurnedImagesCoverTheirParallelogram) {
    ScreenDrawing d(100);
    // A quarter turn: the top-left corner at (60, 20), its top edge going down.
    addImage(d, {60, 20}, {60, 60}, {20, 20}, 2, 2, kQuads);
    Picture p = shown(d, "image_turned");
    EXPECT_EQ(p.at(55, 25), 0xFF0000u);  // the top-left source pixel
    EXPECT_EQ(p.at(55, 55), 0x00A000u);  // the top-right one
    EXPECT_EQ(p.at(25, 25), 0x0000FFu);  // the bottom-left one
    EXPECT_EQ(p.at(65, 40), kBack);
}

TEST(NativeImages, AlphaAndTransparencyBlendOverWhatIsBelow) {
    ScreenDrawing d(100);
    const std::vector<uint32_t> red(4, 0x00FF0000u);
    addImage(d, {10, 10}, {30, 10}, {10, 30}, 2, 2, red, 128);
    // Premultiplied pixels with their own alpha: opaque red, half red, clear, opaque red.
    addImage(d, {50, 10}, {70, 10}, {50, 30}, 2, 2,
             {0xFFFF0000u, 0x80800000u, 0x00000000u, 0xFFFF0000u}, 255 | VEC_IMAGE_PIXEL_ALPHA, -1,
             VEC_IMAGE_ALPHA);
    // A transparent colour left undrawn.
    addImage(d, {10, 50}, {30, 50}, {10, 70}, 2, 2, kQuads, -1, RGB(0, 160, 0));
    Picture p = shown(d, "image_alpha");
    auto near = [](uint32_t a, uint32_t b) {
        for (int shift = 0; shift < 24; shift += 8) {
            int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
            if (d < -2 || d > 2) return false;
        }
        return true;
    };
    EXPECT_PRED2(near, p.at(15, 15), 0xFF7F7Fu);
    EXPECT_PRED2(near, p.at(55, 15), 0xFF0000u);
    EXPECT_PRED2(near, p.at(65, 15), 0xFF7F7Fu);
    EXPECT_EQ(p.at(55, 25), kBack);
    EXPECT_EQ(p.at(25, 55), kBack);
    EXPECT_EQ(p.at(15, 55), 0xFF0000u);
}

}  // namespace
