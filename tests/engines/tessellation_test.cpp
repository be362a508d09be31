// The curve arithmetic the engines share: how finely curves are cut and where GDI's arcs run.
#include <gtest/gtest.h>

#include <cmath>

#include "tessellation.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(Tessellation, PiecesStayWithinAThirdOfAPixelOfTheCurve) {
    for (double radius : {2.0, 10.0, 50.0, 400.0, 3000.0}) {
        SCOPED_TRACE(radius);
        int32_t n = eng::ellipseSegments(radius);
        double sagitta = radius * (1 - std::cos(kPi / n));
        EXPECT_LE(sagitta, 0.3 + 1e-9);
        EXPECT_GE(n, 12);
        EXPECT_LE(n, 360);
    }
    EXPECT_EQ(eng::ellipseSegments(NAN), 12);
    EXPECT_EQ(eng::ellipseSegments(INFINITY), 12);
    EXPECT_EQ(eng::bezierSegments(NAN), 2);
    EXPECT_LE(eng::bezierSegments(1e9), 128);
}

// GDI's arc runs counterclockwise on the device (y down) from the start ray to the end ray.
TEST(Tessellation, ArcsRunCounterclockwiseFromTheStartRay) {
    struct Arc {
        double sx, sy, ex, ey;
        double start, sweep;
    } arcs[] = {
        {10, 0, 0, -10, 0, kPi / 2},            // right to top: a quarter
        {0, -10, 10, 0, kPi / 2, 3 * kPi / 2},  // top to right: three quarters
        {-10, 0, 10, 0, kPi, kPi},              // left to right through the bottom
        {10, 0, 10, 0, 0, 2 * kPi},             // a ray to itself: the whole way round
    };
    for (const Arc& a : arcs) {
        double start, end;
        eng::arcAngles(0, 0, 20, 10, a.sx, a.sy, a.ex, a.ey, start, end);
        EXPECT_NEAR(std::remainder(start - a.start, 2 * kPi), 0, 1e-9);
        EXPECT_NEAR(end - start, a.sweep, 1e-9);
    }
}

}  // namespace
