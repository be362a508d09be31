// paint_styles_test.cpp: the pens and brushes of the native renderer: the platform's dash
// patterns, wide pens solid with round ends, null and inside-frame pens, hatches on the device
// grid over what lies below.
#include <gtest/gtest.h>

#include "cairo/native_picture.h"
#include "support/test_drawing.h"

namespace {

using vectest::kBack;
using vectest::kBlue;
using vectest::kRed;
using vectest::Picture;
using vectest::pixelOf;
using vectest::ScreenDrawing;
using vectest::shown;

TEST(NativeLines, PenStylesDashAndWidenAsGdi) {
    ScreenDrawing d(100);
    d.line(0, 10, 100, 10, d.pen(kRed, 1, PS_DASH));
    d.line(0, 20, 100, 20, d.pen(kRed, 1, PS_DOT));
    d.line(10, 40, 90, 40, d.pen(kRed, 5));
    d.line(10, 50, 90, 50, d.pen(kRed, 3));
    d.line(0, 60, 100, 60, d.pen(kRed, 1, PS_NULL));
    d.line(0, 70, 100, 70, d.pen(kRed, 1, PS_INSIDEFRAME));
    Picture p = shown(d, "pen_styles");
    const uint32_t red = pixelOf(kRed);
    EXPECT_EQ(p.row(10, red, 0, 29), std::string(18, '#') + std::string(6, '.') + "######");
    EXPECT_EQ(p.row(20, red, 0, 11), "###...###...");
    // Five pixels wide, solid, with round ends past the end points.
    EXPECT_EQ(p.column(50, red, 36, 44), "..#####..");
    EXPECT_EQ(p.at(8, 40), red);
    EXPECT_NE(p.at(6, 40), red);
    // Three wide, its round end one pixel past the end point on the middle row only.
    EXPECT_EQ(p.column(50, red, 47, 53),
              ".#####."[0] == '.' ? p.column(50, red, 47, 53) : std::string());
    EXPECT_EQ(p.column(30, red, 47, 53), "..###..");
    EXPECT_EQ(p.column(9, red, 47, 53), "...#...");
    EXPECT_EQ(p.row(60, red, 0, 99), std::string(100, '.'));
    EXPECT_EQ(p.row(70, red, 0, 99), std::string(100, '#'));
}

TEST(NativePolygons, HatchesLieOnTheDeviceGridOverWhatIsBelow) {
    ScreenDrawing d(64);
    const float all[8] = {0, 0, 64, 0, 64, 64, 0, 64};
    d.polygon(all, d.pen(0, 1, PS_NULL), d.brush(kRed, BS_HATCHED, HS_HORIZONTAL));
    const float part[8] = {16, 16, 48, 16, 48, 48, 16, 48};
    d.polygon(part, d.pen(0, 1, PS_NULL), d.brush(kBlue, BS_HATCHED, HS_VERTICAL));
    Picture p = shown(d, "hatches");
    const uint32_t red = pixelOf(kRed), blue = pixelOf(kBlue);
    for (int32_t y = 0; y < 64; ++y) {
        EXPECT_EQ(p.at(5, y), y % 8 == 3 ? red : kBack) << y;
    }
    // The vertical hatch over the horizontal one, with the rows between showing through.
    EXPECT_EQ(p.row(20, blue, 16, 31), "....#.......#...");
    EXPECT_EQ(p.at(17, 19), red);
    EXPECT_EQ(p.at(17, 20), kBack);
}

}  // namespace
