// further_kinds_test.cpp: paths, strokes, images, clips, placed texts and gradients drawn by the
// native renderer where the GDI renderer draws them, with hard edges.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "cairo/native_picture.h"
#include "support/screen_kinds.h"
#include "support/test_drawing.h"

namespace {

using vectest::DevicePoints;
using vectest::PathSpec;
using vectest::Picture;
using vectest::pixelOf;
using vectest::ScreenDrawing;
using vectest::StrokeSpec;

// A COLORREF keeps red in its lowest byte, while the pixels read back have red in bits 16 to 23,
// so the tests pass these through pixelOf before comparing. The green of 160 reads back as
// 0x00A000.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
const uint32_t kBack = pixelOf(kWhite);

// Renders the drawing at one pixel per unit on white and hands the picture back. The picture is
// saved before the result is checked, and the check does not stop the test, so a failed render
// still leaves something to look at.
Picture shown(ScreenDrawing& d, const char* name) {
    Ko_VecSetBackgroundColor(&d.handle, kWhite);
    Picture p = vectest::render(d.handle, d.size, d.size);
    p.save(name);
    EXPECT_EQ(p.result, VEC_OK);
    return p;
}

// One to one again after an add through the exports, as ScreenDrawing's own adds leave it.
void oneToOne(ScreenDrawing& d) {
    const auto s = static_cast<float>(d.size);
    Ko_VecCreateObjects(&d.handle);
    // Assigning a whole VecPoint would also replace its useCount, so the present count is carried
    // over for all three points. For a drawing of size 100 the box runs from 0 to 100 and the
    // centre is (50, 50).
    d.handle.minPoint = VecPoint{0, 0, 0, d.handle.minPoint.useCount};
    d.handle.maxPoint = VecPoint{s, s, 0, d.handle.maxPoint.useCount};
    d.handle.center = VecPoint{s / 2, s / 2, 0, d.handle.center.useCount};
    d.handle.viewport = RECT{0, 0, d.size, d.size};
}

// Short names for the point types, so that a type list lines up with its points. C is a flag added
// to the last point of a figure, as in L | C, and B comes in threes: two control points and an end
// point.
constexpr uint8_t M = VEC_PT_MOVETO, L = VEC_PT_LINETO, C = VEC_PT_CLOSEFIGURE;
constexpr uint8_t B = VEC_PT_BEZIERTO;

// A point in the inner square is enclosed twice. The alternate rule counts two crossings, an even
// number, and leaves a hole; the winding rule adds two turns of the same direction to 2, which is
// not zero, and fills it. Drawing the inner square the other way round would give 0 and a hole
// under both rules.
TEST(NativePaths, FillRulesDecideTheOverlap) {
    // Two squares in one path, the second inside the first and drawn the same way round.
    const DevicePoints squares = {{10, 10}, {50, 10}, {50, 50}, {10, 50},
                                  {20, 20}, {40, 20}, {40, 40}, {20, 40}};
    const std::vector<uint8_t> types = {M, L, L, L | C, M, L, L, L | C};
    struct Case {
        int32_t rule;
        bool holeFilled;
    } cases[] = {{VEC_FILL_ALTERNATE, false}, {VEC_FILL_WINDING, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        ScreenDrawing d(60);
        vectest::addPath(d,
                         PathSpec{squares, types, d.pen(0, 1, PS_NULL), d.brush(kGreen), c.rule});
        Picture p = shown(d, c.rule == VEC_FILL_WINDING ? "path_winding" : "path_alternate");
        const uint32_t green = pixelOf(kGreen);
        EXPECT_EQ(p.at(15, 30), green);
        EXPECT_EQ(p.at(30, 30), c.holeFilled ? green : kBack);
        // Row 15 lies above the inner square, so both rules give the same run. Both bounds are
        // included: pixels 8 and 9 are empty, 10 to 49 are the forty filled ones, and 50 to 52 are
        // empty again.
        EXPECT_EQ(p.row(15, green, 8, 52), ".." + std::string(40, '#') + "...");
    }
}

TEST(NativePaths, OpenFiguresAreClosedForTheFillOnly) {
    ScreenDrawing d(60);
    vectest::addPath(d, PathSpec{{{10, 10}, {50, 10}, {50, 50}}, {}, d.pen(kRed), d.brush(kGreen)});
    Picture p = shown(d, "path_open");
    const uint32_t red = pixelOf(kRed), green = pixelOf(kGreen);
    EXPECT_EQ(p.at(30, 10), red);
    EXPECT_EQ(p.at(50, 30), red);
    EXPECT_EQ(p.at(40, 25), green);
    // No outline along the closing edge from (50, 50) back to (10, 10).
    EXPECT_NE(p.at(30, 30), red);
}

// Halfway along the curve the weights are 1, 3, 3 and 1 eighths: x is (10 + 30 + 270 + 90) / 8 =
// 50 and y is (50 + 30 + 30 + 50) / 8 = 20. The top is therefore at (50, 20), well short of the
// control points at y 10, and the pixel above it must stay clear.
TEST(NativePaths, CurvesFollowTheirControlPoints) {
    ScreenDrawing d(100);
    vectest::addPath(
        d, PathSpec{{{10, 50}, {10, 10}, {90, 10}, {90, 50}}, {M, B, B, B}, d.pen(kRed), -1});
    Picture p = shown(d, "path_curve");
    EXPECT_EQ(p.at(50, 20), pixelOf(kRed));
    EXPECT_NE(p.at(50, 19), pixelOf(kRed));
}

TEST(NativePaths, GeometricStrokesTakeTheirWidthCapsAndDashes) {
    ScreenDrawing d(100);
    const StrokeSpec flat{6, PS_ENDCAP_FLAT};
    const StrokeSpec square{6, PS_ENDCAP_SQUARE};
    const StrokeSpec dashed{2, PS_USERSTYLE | PS_ENDCAP_FLAT, 10, {10, 5}};
    vectest::addPath(d, PathSpec{{{20, 20}, {80, 20}}, {}, -1, -1, VEC_FILL_ALTERNATE, &flat});
    vectest::addPath(d, PathSpec{{{20, 50}, {80, 50}}, {}, -1, -1, VEC_FILL_ALTERNATE, &square});
    vectest::addPath(d, PathSpec{{{10, 80}, {90, 80}}, {}, -1, -1, VEC_FILL_ALTERNATE, &dashed});
    Picture p = shown(d, "strokes");
    const uint32_t black = 0;
    // Six pixels across the line's centre, ending at its end points or half a width past them.
    EXPECT_EQ(p.column(50, black, 14, 26), "...######....");
    EXPECT_EQ(p.row(20, black, 18, 22), "..###");
    EXPECT_EQ(p.row(20, black, 78, 82), "##...");
    // The square cap adds half the width, 3 pixels, at each end: the line from 20 to 80 starts at
    // 17 and ends with pixel 82. The flat one above covers just 20 to 79.
    EXPECT_EQ(p.row(50, black, 15, 19), "..###");
    EXPECT_EQ(p.row(50, black, 80, 84), "###..");
    // The pattern starts at the line's first point: 10 to 19 drawn, 20 to 24 empty, 25 to 34
    // drawn, 35 to 39 empty.
    EXPECT_EQ(p.row(80, black, 10, 39), "##########.....##########.....");
}

std::vector<uint8_t> noTypes;

// Adds an image that shows its whole source of w by h pixels. Three corners fix the parallelogram
// and the fourth follows from them, so mirrored and turned images need nothing but other corners.
// Alpha and the transparent colour left at -1 ask for neither effect.
int32_t addImage(ScreenDrawing& d, std::pair<float, float> topLeft,
                 std::pair<float, float> topRight, std::pair<float, float> bottomLeft, int32_t w,
                 int32_t h, const std::vector<uint32_t>& bits, int32_t alpha = -1,
                 int32_t transparent = -1, int32_t flags = 0) {
    const auto s = static_cast<float>(d.size);
    VecImageInput input;
    // Clears the fields not set below, among them the source offset, so that the source rectangle
    // starts at its first pixel.
    std::memset(&input, 0, sizeof input);
    input.size = sizeof input;
    input.type = VEC_IMAGE;
    // The tests give y downwards from the top as pixels have it, while the drawing's y goes up. In
    // a drawing of size 100 the corner (10, 10) is stored as (10, 90).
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
    oneToOne(d);
    return status;
}

// Two by two pixels: red, green on top, blue, white below (as stored: blue, green, red bytes).
const std::vector<uint32_t> kQuads = {0x00FF0000u, 0x0000A000u, 0x000000FFu, 0x00FFFFFFu};

// A box 20 pixels wide and high shows each of the four source pixels as a block of 10 by 10. The
// right and bottom edges are left out: 29 is the last pixel inside and 30 is background. In the
// mirrored image red moves to the right, up to pixel 69.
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

// The corners put the fourth one at (20, 60), so the image covers 20 to 59 both ways. Source
// columns now run downwards and source rows to the left, which places the top-right source pixel
// at the bottom right of the box.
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
    // Blending may round either way, so each colour channel may be off by up to 2. The loop stops
    // before bit 24 and leaves the top byte out of the comparison.
    auto near = [](uint32_t a, uint32_t b) {
        for (int shift = 0; shift < 24; shift += 8) {
            int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
            if (d < -2 || d > 2) return false;
        }
        return true;
    };
    // Alpha 128 of 255 keeps 127 of the white below: red ends at 128 + 127 = 255, green and blue
    // at 127, which is 0x7F.
    EXPECT_PRED2(near, p.at(15, 15), 0xFF7F7Fu);
    EXPECT_PRED2(near, p.at(55, 15), 0xFF0000u);
    // The half red source pixel is already multiplied by its alpha, so its 0x80 is added as it
    // stands to the 127 left of the white. That gives the same colour as the constant alpha above;
    // multiplying again would lose about a quarter of the red.
    EXPECT_PRED2(near, p.at(65, 15), 0xFF7F7Fu);
    EXPECT_EQ(p.at(55, 25), kBack);
    EXPECT_EQ(p.at(25, 55), kBack);
    EXPECT_EQ(p.at(15, 55), 0xFF0000u);
}

// With no clip yet the whole picture is visible, and the results follow from that: set and
// intersect both leave the square, union changes nothing, and exclude and xor both leave
// everything but the square.
TEST(NativeClips, ClipsNarrowAndWidenWhatTheObjectsAfterThemShow) {
    struct Case {
        const char* name;
        int32_t operation;
        bool inside, outside;  // whether the fill shows inside (20..40) and outside the outline
    } cases[] = {
        {"clip_intersect", VEC_CLIP_INTERSECT, true, false},
        {"clip_set", VEC_CLIP_SET, true, false},
        {"clip_exclude", VEC_CLIP_EXCLUDE, false, true},
        {"clip_union", VEC_CLIP_UNION, true, true},
        {"clip_xor", VEC_CLIP_XOR, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenDrawing d(60);
        vectest::addClipRect(d, c.operation, 20, 20, 40, 40);
        const float all[8] = {0, 0, 60, 0, 60, 60, 0, 60};
        d.polygon(all, d.pen(0, 1, PS_NULL), d.brush(kGreen));
        Picture p = shown(d, c.name);
        const uint32_t green = pixelOf(kGreen);
        const uint32_t in = c.inside ? green : kBack, out = c.outside ? green : kBack;
        // The outline's pixels as a region has them: 20 to 39.
        EXPECT_EQ(p.at(20, 20), in);
        EXPECT_EQ(p.at(39, 39), in);
        EXPECT_EQ(p.at(40, 30), out);
        EXPECT_EQ(p.at(30, 40), out);
        EXPECT_EQ(p.at(5, 5), out);
    }
}

// Each colour is drawn under another state of the clip: red under the left and top halves
// together, blue under the left half that the restore brings back, green under none. Blue missing
// at (40, 45) shows that the restore did not drop the first clip too.
TEST(NativeClips, SaveAndRestoreBringBackTheClipBefore) {
    ScreenDrawing d(60);
    const float all[8] = {0, 0, 60, 0, 60, 60, 0, 60};
    vectest::addClipRect(d, VEC_CLIP_INTERSECT, 0, 0, 30, 60);  // the left half
    vectest::addClip(d, VEC_CLIP_SAVE);
    vectest::addClipRect(d, VEC_CLIP_INTERSECT, 0, 0, 60, 30);  // and the top half
    d.polygon(all, d.pen(0, 1, PS_NULL), d.brush(kRed));
    vectest::addClip(d, VEC_CLIP_RESTORE);
    const float bottom[8] = {0, 40, 60, 40, 60, 60, 0, 60};
    d.polygon(bottom, d.pen(0, 1, PS_NULL), d.brush(kBlue));
    vectest::addClip(d, VEC_CLIP_RESET);
    d.line(0, 55, 60, 55, d.pen(kGreen));
    Picture p = shown(d, "clip_save");
    EXPECT_EQ(p.at(10, 10), pixelOf(kRed));
    EXPECT_EQ(p.at(40, 10), kBack);
    EXPECT_EQ(p.at(10, 45), pixelOf(kBlue));
    EXPECT_EQ(p.at(40, 45), kBack);
    EXPECT_EQ(p.at(45, 55), pixelOf(kGreen));
}

TEST(NativePlacedTexts, AlignmentPlacesTheRunAboutItsPoint) {
    ScreenDrawing d(200);
    vectest::addPlacedText(d, {100, 40, "Left", -16, VEC_ALIGN_LEFT | VEC_ALIGN_BASELINE});
    vectest::addPlacedText(d, {100, 80, "Right", -16, VEC_ALIGN_RIGHT | VEC_ALIGN_TOP});
    vectest::addPlacedText(d, {100,
                               140,
                               "Spread",
                               -16,
                               VEC_ALIGN_LEFT | VEC_ALIGN_BASELINE,
                               0,
                               0,
                               {15, 15, 15, 15, 15, 15}});
    Picture p = shown(d, "placed_texts");
    // Counts the pure black pixels in a rectangle whose right and bottom edges are left out. The
    // limits below are low because the exact count depends on the font's shapes; the empty areas
    // leave a pixel column beside the point free for a letter that touches it.
    auto inkIn = [&](int32_t l, int32_t t, int32_t r, int32_t b) {
        int32_t n = 0;
        for (int32_t y = t; y < b; ++y) {
            for (int32_t x = l; x < r; ++x) n += p.at(x, y) == 0;
        }
        return n;
    };
    EXPECT_GT(inkIn(100, 24, 140, 40), 30);  // above the baseline, right of the point
    EXPECT_EQ(inkIn(0, 20, 99, 45), 0);
    EXPECT_GT(inkIn(50, 80, 100, 98), 30);  // below the top, left of the point
    EXPECT_EQ(inkIn(101, 75, 200, 100), 0);
    // Advances of 15: the sixth character starts at 175.
    EXPECT_GT(inkIn(175, 124, 190, 140), 5);
}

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
    // Both modes share the five points and colours and pick theirs by index: a rectangle takes two
    // opposite corners, a triangle three. meshCount stays 1 either way because it counts shapes,
    // not indices.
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
    oneToOne(d);
    Picture p = shown(d, "gradients");
    // Channels are 16 bits wide, so 0xFF00 is full strength. Pixels 11 and 88 lie just inside the
    // edges at 10 and 90, where about 2 percent of the other colour has come in; pixel 50 is
    // halfway, with red near 0x80.
    const uint32_t left = p.at(11, 20), middle = p.at(50, 20), right = p.at(88, 20);
    EXPECT_GT(left >> 16, 0xF0u);
    EXPECT_LT(left & 0xFF, 0x10u);
    EXPECT_GT(right & 0xFF, 0xF0u);
    EXPECT_NEAR(static_cast<int>(middle >> 16), 0x80, 8);
    EXPECT_EQ(p.at(50, 30), kBack);                // below the rectangle
    EXPECT_GT((p.at(50, 53) >> 8) & 0xFF, 0xC0u);  // near the green corner
    EXPECT_EQ(p.at(50, 45), kBack);                // past it
    // Midway between the two lower corners red and blue have equal weight, so they are compared
    // with each other rather than with a fixed value.
    const uint32_t bottom = p.at(50, 88);          // between the red and the blue corners
    EXPECT_NEAR(static_cast<int>(bottom >> 16), static_cast<int>(bottom & 0xFF), 12);
}

}  // namespace
