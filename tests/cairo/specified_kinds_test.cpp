// specified_kinds_test.cpp: lines, polygons, ellipticals, splines and texts drawn by the native
// renderer where the GDI renderer draws them, with hard edges: each probed at pixels whose
// colour GDI's rules settle (a line's last pixel left out, a fill's right and bottom edges left
// out, an ellipse half a pixel inside its box), and the selection's style and markers.
#include <gtest/gtest.h>

#include "cairo/native_picture.h"
#include "support/test_drawing.h"

namespace {

using vectest::Picture;
using vectest::pixelOf;
using vectest::ScreenDrawing;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
const uint32_t kBack = pixelOf(kWhite);
const uint32_t kMarker = pixelOf(kBlue);

Picture shown(ScreenDrawing& d, const char* name, int32_t flags = VEC_NATIVE_FILL_BACKGROUND) {
    Ko_VecSetBackgroundColor(&d.handle, kWhite);
    Picture p = vectest::render(d.handle, d.size, d.size, flags);
    p.save(name);
    EXPECT_EQ(p.result, VEC_OK);
    return p;
}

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

TEST(NativeLines, PenStylesDashAndWidenAsGdi) {
    ScreenDrawing d(100);
    d.line(0, 10, 100, 10, d.pen(kRed, 1, PS_DASH));
    d.line(0, 20, 100, 20, d.pen(kRed, 1, PS_DOT));
    d.line(10, 40, 90, 40, d.pen(kRed, 5));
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
    EXPECT_EQ(p.row(60, red, 0, 99), std::string(100, '.'));
    EXPECT_EQ(p.row(70, red, 0, 99), std::string(100, '#'));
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

TEST(NativeEllipticals, ArcGoesCounterclockwiseFromStartToEnd) {
    ScreenDrawing d(100);
    // From the right to the top: the upper right quarter only.
    d.arc(50, 50, 20, 20, 90, 50, 50, 10, d.pen(kRed));
    // From a point to itself: nothing, where GDI would draw the whole ellipse.
    d.arc(20, 80, 10, 10, 40, 80, 40, 80, d.pen(kBlue));
    Picture p = shown(d, "arc");
    const uint32_t red = pixelOf(kRed);
    // The curve through the first and last pixels of the box (30, 30) to (70, 70); its last
    // pixel, at the top, left out as a line's is.
    EXPECT_EQ(p.at(69, 50), red);
    EXPECT_EQ(p.row(30, red, 48, 53), "...###");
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

TEST(NativeTexts, TextStandsInItsCellBelowItsPoint) {
    ScreenDrawing d(200);
    // The box 100 wide and 20 high from (20, 30): the cell's top at y 30.
    d.text(20, 30, 100, 20, "Kovec", 0, d.font("Arial"));
    d.text(20, 100, 100, 20, "turned", 90, d.font("Arial"));
    Picture p = shown(d, "texts");
    int32_t inside = 0, outside = 0, turned = 0;
    for (int32_t y = 0; y < 200; ++y) {
        for (int32_t x = 0; x < 200; ++x) {
            if (p.at(x, y) != 0) continue;
            if (y >= 30 && y < 50 && x >= 20 && x < 120) {
                ++inside;
            } else if (y < 100 && x < 45 && y >= 20 && x >= 15) {
                ++turned;  // turned a quarter counterclockwise, the run goes up from its point
            } else {
                ++outside;
            }
        }
    }
    EXPECT_GT(inside, 60);
    EXPECT_GT(turned, 60);
    EXPECT_EQ(outside, 0);
    // Hard edges: only the text's colour and the background.
    EXPECT_EQ(p.count(0) + p.count(kBack), 200 * 200);
}

TEST(NativeSelection, SelectedObjectsAreDottedHatchedAndMarked) {
    ScreenDrawing d(100);
    d.line(20, 20, 60, 20, d.pen(kRed));
    const float quad[8] = {20, 50, 60, 50, 60, 90, 20, 90};
    d.polygon(quad, d.pen(kRed), d.brush(kGreen));
    Ko_VecSelectObject(&d.handle, d.object(0), 1);
    Ko_VecSelectObject(&d.handle, d.object(1), 1);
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
}

}  // namespace
