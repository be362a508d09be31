// specified_drawing_test.cpp: lines, polygons, ellipticals and splines drawn by the native
// renderer where the GDI renderer draws them, with hard edges, probed at pixels whose colour
// GDI's rules settle (a line's last pixel left out, a fill's right and bottom edges left out, an
// ellipse half a pixel inside its box), and the selection's style and markers.
#include <gtest/gtest.h>

#include "cairo/native_picture.h"
#include "support/test_drawing.h"

namespace {

using vectest::kBack;
using vectest::kBlue;
using vectest::kGreen;
using vectest::kMarker;
using vectest::kRed;
using vectest::Picture;
using vectest::pixelOf;
using vectest::ScreenDrawing;
using vectest::shown;

TEST(NativeLines, EachLineSetsItsPixelsButTheLast) {
    ScreenDrawing d(100);
    d.line(10, 20, 30, 20, d.pen(kRed));  // right
    d.line(50, 30, 50, 10, d.pen(kRed));  // up
    d.line(60, 60, 70, 70, d.pen(kRed));  // diagonal
    d.line(80, 80, 80, 80, d.pen(kRed));  // one point: one pixel
    Picture p = shown(d, "lines");
    const uint32_t red = pixelOf(kRed);
    EXPECT_EQ(p.row(20, red, 8, 32), ".." + std::string(20, '#') + "...");
    EXPECT_EQ(p.column(50, red, 9, 31), ".." + std::string(20, '#') + ".");
    for (int i = 0; i < 10; ++i) EXPECT_EQ(p.at(60 + i, 60 + i), red) << i;
    EXPECT_NE(p.at(70, 70), red);
    EXPECT_EQ(p.at(80, 80), red);
    // A pixel per column of the diagonal: nothing beside it.
    EXPECT_EQ(p.count(red), 20 + 20 + 10 + 1);
}

TEST(NativePolygons, FillLeavesTheRightAndBottomEdgesToThePen) {
    ScreenDrawing d(100);
    const float filled[8] = {10, 10, 30, 10, 30, 30, 10, 30};
    d.polygon(filled, d.pen(0, 1, PS_NULL), d.brush(kGreen));
    const float outlined[8] = {50, 10, 70, 10, 70, 30, 50, 30};
    d.polygon(outlined, d.pen(kRed), d.brush(kGreen));
    const float hollow[8] = {10, 50, 30, 50, 30, 70, 10, 70};
    d.polygon(hollow, d.pen(kRed), d.brush(0, BS_NULL));
    Picture p = shown(d, "polygons");
    const uint32_t green = pixelOf(kGreen), red = pixelOf(kRed);
    EXPECT_EQ(p.row(20, green, 8, 32), ".." + std::string(20, '#') + "...");
    EXPECT_EQ(p.column(20, green, 8, 32), ".." + std::string(20, '#') + "...");
    EXPECT_EQ(p.row(20, red, 48, 72), "..#" + std::string(19, '.') + "#..");
    EXPECT_EQ(p.row(20, green, 48, 72), "..." + std::string(19, '#') + "...");
    EXPECT_EQ(p.row(10, red, 48, 72), ".." + std::string(21, '#') + "..");
    EXPECT_EQ(p.at(20, 60), kBack);
    EXPECT_EQ(p.at(10, 60), red);
}

TEST(NativeEllipticals, EllipseRunsHalfAPixelInsideItsBox) {
    ScreenDrawing d(100);
    d.ellipse(50, 50, 20, 10, d.pen(kRed), d.brush(kGreen));
    Picture p = shown(d, "ellipse");
    const uint32_t red = pixelOf(kRed), green = pixelOf(kGreen);
    // The box is (30, 40) to (70, 60): the curve through its first and last pixels.
    EXPECT_EQ(p.at(30, 50), red);
    EXPECT_EQ(p.at(69, 50), red);
    EXPECT_EQ(p.at(29, 50), kBack);
    EXPECT_EQ(p.at(70, 50), kBack);
    EXPECT_EQ(p.at(50, 40), red);
    EXPECT_EQ(p.at(50, 59), red);
    EXPECT_EQ(p.at(50, 60), kBack);
    EXPECT_EQ(p.at(50, 50), green);
    EXPECT_EQ(p.at(31, 41), kBack);  // outside the curve, inside the box
}

TEST(NativeEllipticals, WidePensLieAcrossTheCurveOrInsideTheBox) {
    ScreenDrawing d(100);
    d.ellipse(30, 50, 20, 20, d.pen(kRed, 5), d.brush(kGreen));
    d.ellipse(75, 50, 20, 20, d.pen(kRed, 5, PS_INSIDEFRAME), d.brush(kGreen));
    Picture p = shown(d, "wide_ellipses");
    const uint32_t red = pixelOf(kRed);
    // Across the curve through the pixels 10 and 49: two pixels outside it, two inside.
    EXPECT_EQ(p.row(50, red, 6, 14), "..#####..");
    // Inside the box from 55 to 95: the pen's outer edge on the box's first pixel.
    EXPECT_EQ(p.row(50, red, 53, 61), "..#####..");
    EXPECT_EQ(p.at(30, 50), pixelOf(kGreen));
}

TEST(NativeEllipticals, ArcGoesCounterclockwiseFromStartToEnd) {
    ScreenDrawing d(100);
    // From the right to the top: the upper right quarter only.
    d.arc(50, 50, 20, 20, 90, 50, 50, 10, d.pen(kRed));
    // From a point to itself: nothing, where GDI would draw the whole ellipse.
    d.arc(20, 80, 10, 10, 40, 80, 40, 80, d.pen(kBlue));
    Picture p = shown(d, "arc");
    const uint32_t red = pixelOf(kRed);
    // The curve's pixels through the first and last pixels of the box (30, 30) to (70, 70),
    // from the one the start's direction passes to the one the end's does.
    EXPECT_EQ(p.at(69, 49), red);
    EXPECT_NE(p.at(69, 51), red);
    EXPECT_EQ(p.row(30, red, 48, 53), "..####");
    int32_t elsewhere = 0;
    for (int32_t y = 0; y < 100; ++y) {
        for (int32_t x = 0; x < 100; ++x) {
            if (p.at(x, y) == red && (x < 49 || y > 50)) ++elsewhere;
        }
    }
    EXPECT_EQ(elsewhere, 0);
    EXPECT_GT(p.count(red), 25);
    EXPECT_EQ(p.count(pixelOf(kBlue)), 0);
}

TEST(NativeSplines, CurveRunsFromItsFirstPointThroughItsMiddle) {
    ScreenDrawing d(100);
    d.spline({{10, 50}, {10, 10}, {90, 10}, {90, 50}}, d.pen(kRed));
    // A count PolyBezier refuses draws nothing.
    d.spline({{10, 90}, {50, 60}, {90, 90}}, d.pen(kBlue));
    Picture p = shown(d, "spline");
    const uint32_t red = pixelOf(kRed);
    EXPECT_EQ(p.at(10, 50), red);
    // The curve's middle at t = 1/2 is (50, 20).
    EXPECT_EQ(p.at(50, 20), red);
    EXPECT_NE(p.at(50, 19), red);
    EXPECT_EQ(p.count(pixelOf(kBlue)), 0);
}

TEST(NativeSelection, SelectedObjectsAreDottedHatchedAndMarked) {
    ScreenDrawing d(100);
    d.line(20, 20, 60, 20, d.pen(kRed));
    const float quad[8] = {20, 50, 60, 50, 60, 90, 20, 90};
    d.polygon(quad, d.pen(kRed), d.brush(kGreen));
    d.line(70, 30, 95, 30, d.pen(kRed, 3));
    for (int32_t i = 0; i < 3; ++i) Ko_VecSelectObject(&d.handle, d.object(i), 1);
    Picture p = shown(d, "selection");
    const uint32_t red = pixelOf(kRed);
    // The line dotted, its ends marked by squares of the pixels 4 left of them to 3 right.
    EXPECT_EQ(p.row(20, red, 26, 37), "###...###...");
    EXPECT_EQ(p.row(16, kMarker, 15, 25), ".########..");
    EXPECT_EQ(p.column(16, kMarker, 15, 25), ".########..");
    EXPECT_EQ(p.at(23, 20), kMarker);
    // The polygon's fill a backward hatch of the pen's colour, no green left.
    EXPECT_EQ(p.count(pixelOf(kGreen)), 0);
    EXPECT_EQ(p.at(40 - 40 % 8, 63 - 63 % 8 + 7 - (40 % 8)), red);
    // A wide pen made dotted draws solid, as the platform draws wide pens.
    EXPECT_EQ(p.row(30, red, 75, 90), std::string(16, '#'));
    EXPECT_EQ(p.column(80, red, 27, 33), "..###..");
}

}  // namespace
