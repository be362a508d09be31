// The curved shapes of the drawing calls: where an arc runs, and the figures of ellipses and
// rounded rectangles.
#include <gtest/gtest.h>

#include <cmath>

#include "metafile/playback/path_figures.h"
#include "metafile/playback/shape_geometry.h"

namespace {

using namespace vec::playback;

constexpr double kPi = 3.14159265358979323846;
const Box kBox{0, 0, 200, 100};  // centre (100, 50), radii 100 and 50

TEST(ShapeGeometry, ArcsRunFromTheStartRayToTheEndRayEitherWay) {
    struct Case {
        const char* name;
        Point start, end;
        bool counterclockwise;
        double startAngle, sweep;
    };
    const Case cases[] = {
        // Counterclockwise as seen with y down: from the right end up to the top.
        {"quarter up", {300, 50}, {100, -100}, true, 0, kPi / 2},
        {"the same the other way", {300, 50}, {100, -100}, false, 0, -3 * kPi / 2},
        {"rays, not points", {150, 50}, {100, 0}, true, 0, kPi / 2},
        {"start on the end ray: whole", {300, 50}, {250, 50}, true, 0, 2 * kPi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ArcSpan span = arcSpan(kBox, c.start, c.end, c.counterclockwise);
        EXPECT_NEAR(span.startAngle, c.startAngle, 1e-9);
        EXPECT_NEAR(span.sweep, c.sweep, 1e-9);
    }
    // The rays meet an oblong ellipse where the points' directions say, not at their angles.
    const ArcSpan diagonal = arcSpan(kBox, Point{200, 0}, Point{0, 50}, true);
    const Point on = ellipsePoint(kBox, diagonal.startAngle);
    EXPECT_NEAR((on.x - 100) / (on.y - 50), -2, 1e-9);
}

TEST(ShapeGeometry, AnEllipseIsFourClosedQuarterCurves) {
    Figures figures;
    ASSERT_TRUE(addEllipse(figures, kBox, Affine()));
    ASSERT_EQ(figures.size(), 13u);
    EXPECT_EQ(figures.types()[0], kPointMove);
    EXPECT_NE(figures.types()[12] & kPointClose, 0);
    for (uint32_t i = 0; i < 13; i += 3) {
        const Point p = figures.points()[i];
        // Every end of a quarter lies on the ellipse.
        EXPECT_NEAR(std::pow((p.x - 100) / 100, 2) + std::pow((p.y - 50) / 50, 2), 1, 1e-9);
    }
}

TEST(ShapeGeometry, CornersOfARoundedRectangleAreClampedToItsSides) {
    Figures figures;
    ASSERT_TRUE(addRoundRect(figures, kBox, Point{1000, 1000}, Affine()));
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (uint32_t i = 0; i < figures.size(); ++i) {
        left = std::fmin(left, figures.points()[i].x);
        right = std::fmax(right, figures.points()[i].x);
        top = std::fmin(top, figures.points()[i].y);
        bottom = std::fmax(bottom, figures.points()[i].y);
    }
    EXPECT_NEAR(left, 0, 1e-9);
    EXPECT_NEAR(right, 200, 1e-9);
    EXPECT_NEAR(top, 0, 1e-9);
    EXPECT_NEAR(bottom, 100, 1e-9);
}

TEST(ShapeGeometry, FlatteningKeepsCurvesWithinTheTolerance) {
    Figures figures;
    ASSERT_TRUE(addEllipse(figures, kBox, Affine()));
    ASSERT_TRUE(figures.flatten(0.25));
    ASSERT_GT(figures.size(), 13u);
    for (uint32_t i = 0; i < figures.size(); ++i) {
        EXPECT_EQ(figures.types()[i] & ~kPointClose, i == 0 ? kPointMove : kPointLine);
        const Point p = figures.points()[i];
        EXPECT_NEAR(std::pow((p.x - 100) / 100, 2) + std::pow((p.y - 50) / 50, 2), 1, 0.02);
    }
}

}  // namespace
