// path_drawing_test.cpp: paths drawn by the native renderer: fill rules, open figures closed for
// the fill only, curves through their control points, geometric strokes' widths, caps and dashes.
#include <gtest/gtest.h>

#include <vector>

#include "cairo/native_picture.h"
#include "support/screen_kinds.h"
#include "support/test_drawing.h"

namespace {

using vectest::DevicePoints;
using vectest::kBack;
using vectest::kGreen;
using vectest::kRed;
using vectest::PathSpec;
using vectest::Picture;
using vectest::pixelOf;
using vectest::ScreenDrawing;
using vectest::shown;
using vectest::StrokeSpec;

constexpr uint8_t M = VEC_PT_MOVETO, L = VEC_PT_LINETO, C = VEC_PT_CLOSEFIGURE;
constexpr uint8_t B = VEC_PT_BEZIERTO;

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
    EXPECT_EQ(p.row(50, black, 15, 19), "..###");
    EXPECT_EQ(p.row(50, black, 80, 84), "###..");
    EXPECT_EQ(p.row(80, black, 10, 39), "##########.....##########.....");
}

}  // namespace
