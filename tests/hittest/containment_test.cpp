// Tests of region containment: every defining point of an object in a device rectangle (left and
// top edges in, right and bottom out) or in a drawing-space box (corners in either order, faces
// in), by type, with unprojectable objects, missing vertices, frozen drawings and nulls.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "support/drawing_builders.h"
#include "support/screen_kinds.h"
#include "support/test_drawing.h"

namespace {

using namespace vectest;

// Checks two containment queries, one against a device rectangle and one against a box in drawing
// space. The rectangle tests build objects in screen units with ScreenDrawing and go through
// expectInRects, which asks about one object and many rectangles. The box tests use the InsideBox
// fixture, whose drawing is set up before each test and freed after it. Objects are addressed by
// the order in which they were added, so the literal indices depend on the order of the add calls.
// Records that a valid drawing would not hold are made by changing a copy of a stored record.
struct RectCase {
    RECT rect;
    int32_t expected;
};

// Uses EXPECT, so a failing rectangle does not hide the ones after it; the message names object
// and rectangle, as all cases share one source line.
void expectInRects(ScreenDrawing& d, int32_t index, std::initializer_list<RectCase> cases) {
    for (const RectCase& c : cases) {
        EXPECT_EQ(Ko_VecIsObjectInsideRect(&d.handle, d.object(index), &c.rect), c.expected)
            << "object " << index << " in (" << c.rect.left << ", " << c.rect.top << ", "
            << c.rect.right << ", " << c.rect.bottom << ")";
    }
}

TEST(InsideRect, LinesAgainstTheHalfOpenRectangle) {
    ScreenDrawing d;
    // The add call returns the new object's index. Asserting it stops the test before the literal
    // indices below could point at another object.
    ASSERT_EQ(d.line(10, 10, 20, 20), 0);
    ASSERT_EQ(d.line(-5, 15, 40, 15), 1);  // crosses (10, 10, 30, 30)
    ASSERT_EQ(d.line(10, 10, 10, 10), 2);
    // The far end (20, 20) needs right and bottom of at least 21, because 20 < 20 fails; the near
    // end (10, 10) is still in at left and top 10. The last rectangle has its sides swapped and is
    // not put in order, so it holds nothing.
    expectInRects(d, 0,
                  {{{10, 10, 30, 30}, 1},
                   {{0, 0, 20, 20}, 0},
                   {{0, 0, 21, 21}, 1},
                   {{11, 10, 30, 30}, 0},
                   {{10, 11, 30, 30}, 0},
                   {{0, 0, 21, 20}, 0},
                   {{30, 30, 10, 10}, 0}});
    // Crossing is not enough: both ends, x = -5 and x = 40, must be in. The second rectangle is a
    // single row, y = 15, and just wide enough for both.
    expectInRects(d, 1, {{{10, 10, 30, 30}, 0}, {{-5, 15, 41, 16}, 1}});
    // Left 10 and right 10 leave no pixel, so even a line of one point is out; one pixel more on
    // each axis holds it.
    expectInRects(d, 2, {{{10, 10, 10, 10}, 0}, {{10, 10, 11, 11}, 1}});
}

TEST(InsideRect, EachTypeByItsDefiningPoints) {
    ScreenDrawing d;
    ASSERT_EQ(d.text(20, 20, 30, 10), 0);  // (20, 20) and (50, 30)
    ASSERT_EQ(d.polygon({10, 10, 40, 12, 38, 40, 12, 38}), 1);
    ASSERT_EQ(d.ellipse(50, 50, 10, 20), 2);  // (50, 50), (50, 70), (50, 30), (60, 50), (40, 50)
    ASSERT_EQ(d.arc(50, 50, 20, 20, 70, 50, 30, 50), 3);  // over the top, up to y = 30
    ASSERT_EQ(d.spline({{10, 10}, {20, 20}, {30, 20}, {40, 10}}), 4);

    // After the first rectangle, which fits exactly, each one moves a single side by one unit, so
    // each 0 tests one comparison.
    expectInRects(d, 0,
                  {{{20, 20, 51, 31}, 1},
                   {{20, 20, 50, 31}, 0},
                   {{20, 20, 51, 30}, 0},
                   {{21, 20, 51, 31}, 0},
                   {{20, 21, 51, 31}, 0}});
    // Each side is set by a different comparison: left and top by the corner (10, 10), right by
    // (40, 12), bottom by (38, 40).
    expectInRects(d, 1,
                  {{{10, 10, 41, 41}, 1},
                   {{10, 11, 41, 41}, 0},
                   {{11, 10, 41, 41}, 0},
                   {{10, 10, 40, 41}, 0},
                   {{10, 10, 41, 40}, 0}});
    // The top extreme pokes out of the second: the centre and the other extremes do not help.
    expectInRects(d, 2,
                  {{{40, 30, 61, 71}, 1},
                   {{40, 31, 61, 71}, 0},
                   {{40, 30, 61, 70}, 0},
                   {{41, 30, 61, 71}, 0},
                   {{40, 30, 60, 71}, 0}});
    // Only the arc's ends count, not its bulge.
    expectInRects(d, 3, {{{30, 45, 71, 55}, 1}, {{31, 45, 71, 55}, 0}, {{30, 45, 70, 55}, 0}});
    // A spline is never inside a device rectangle.
    expectInRects(d, 4, {{{0, 0, 200, 200}, 0}, {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, 0}});

    // The view decides: a pan moves the object 30 units left and 20 down.
    d.handle.pan = POINT{30, -20};
    // The text's points (20, 20) and (50, 30) now lie at (-10, 40) and (20, 50), so the old
    // rectangle loses them and the shifted one fits exactly.
    expectInRects(d, 0, {{{20, 20, 51, 31}, 0}, {{-10, 40, 21, 51}, 1}});
}

TEST(InsideRect, ExtremePointsBeyondTheIntegerRangeAreOutside) {
    // A radius that carries the extreme points past the end of the 32-bit range: they do not
    // wrap around into the rectangle.
    ScreenDrawing d;
    ASSERT_EQ(d.ellipse(190, 100, 10, 10), 0);
    // The largest float below 2^31: 190 to the right of it lies past INT32_MAX.
    reinterpret_cast<VecEllipticalObject*>(d.object(0))->radii = pt(2147483520.0f, 10);
    // The right extreme is 190 + 2147483520 = 2147483710, above INT32_MAX (2147483647). Wrapped to
    // 32 bits it would be -2147483586, which lies in this rectangle and would wrongly give 1.
    RECT all{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    EXPECT_EQ(Ko_VecIsObjectInsideRect(&d.handle, d.object(0), &all), 0);
    // With a radius of 1000 the extremes are at -810 and 1190. The answer 1 shows that the 0 above
    // came from the range and not from the extreme sides of the rectangle.
    reinterpret_cast<VecEllipticalObject*>(d.object(0))->radii = pt(1000, 10);
    EXPECT_EQ(Ko_VecIsObjectInsideRect(&d.handle, d.object(0), &all), 1);
}

TEST(InsideRect, FrozenNullUnknownAndUnprojectable) {
    ScreenDrawing d;
    ASSERT_EQ(d.line(10, 10, 20, 20), 0);
    ASSERT_EQ(d.text(20, 20, 30, 10, ""), 1);
    RECT rect{0, 0, 100, 100};
    ASSERT_EQ(Ko_VecIsObjectInsideRect(&d.handle, d.object(0), &rect), 1);

    d.handle.frozen = 1;
    EXPECT_EQ(Ko_VecIsObjectInsideRect(&d.handle, d.object(0), &rect), 0);
    d.handle.frozen = 0;

    EXPECT_EQ(Ko_VecIsObjectInsideRect(nullptr, d.object(0), &rect), 0);
    EXPECT_EQ(Ko_VecIsObjectInsideRect(&d.handle, nullptr, &rect), 0);
    EXPECT_EQ(Ko_VecIsObjectInsideRect(&d.handle, d.object(0), nullptr), 0);

    EXPECT_EQ(Ko_VecIsObjectInsideRect(&d.handle, d.object(1), &rect), 0);  // empty text
    VecLineObject missing = *reinterpret_cast<VecLineObject*>(d.object(0));
    missing.endVertex = 999;
    EXPECT_EQ(Ko_VecIsObjectInsideRect(&d.handle, reinterpret_cast<VecObject*>(&missing), &rect),
              0);
    VecLineObject unknown = *reinterpret_cast<VecLineObject*>(d.object(0));
    unknown.type = 42;
    EXPECT_EQ(Ko_VecIsObjectInsideRect(&d.handle, reinterpret_cast<VecObject*>(&unknown), &rect),
              0);
}

// Gives each test its own empty drawing, with coordinates taken as stored and no view set up.
class InsideBox : public ::testing::Test {
  protected:
    void SetUp() override { initDrawing(&h_); }
    void TearDown() override { Ko_VecFree(&h_); }
    VecObject* object(int32_t index) { return objectAt<VecObject>(h_, index); }
    // Takes the corners by value so that cases can pass temporaries. A null corner cannot be
    // expressed this way, so the null tests call the function directly.
    int32_t inside(const VecObject* object, VecPoint corner1, VecPoint corner2) {
        return Ko_VecIsObjectInsideParallelogram(&h_, object, &corner1, &corner2);
    }
    VecHandle h_;
};

TEST_F(InsideBox, CornersInEitherOrderAndFacesIncluded) {
    // Comparisons with NaN are false. A test that only looks for a coordinate beyond a face would
    // let NaN pass as inside, so NaN is tried in the point and in either corner.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        VecPoint point, corner1, corner2;
        int32_t expected;
    };
    // Corners are ordered per axis: in the third case y runs from 5 down to 0 while x and z run
    // upwards, and the box is still 0 to 5 on each axis.
    const Case cases[] = {
        {pt(5, 0, 2), pt(5, 5, 5), pt(0, 0, 0), 1},
        {pt(5, 0, 2), pt(0, 0, 0), pt(5, 5, 5), 1},
        {pt(5, 0, 2), pt(0, 5, 0), pt(5, 0, 5), 1},  // each axis in its own order
        {pt(5, 0, 2), pt(0, 0, 0), pt(5, 5, 1), 0},  // out by z alone
        {pt(5, 0, 2), pt(0, 0.5f, 0), pt(5, 5, 5), 0},
        {pt(5.0001f, 0, 2), pt(0, 0, 0), pt(5, 5, 5), 0},
        {pt(-0.0f, 0, 0), pt(0, 0, 0), pt(1, 1, 1), 1},
        {pt(3, 3, 3), pt(3, 3, 3), pt(3, 3, 3), 1},  // a box of one point
        {pt(nan, 1, 1), pt(0, 0, 0), pt(5, 5, 5), 0},
        {pt(1, 1, 1), pt(0, nan, 0), pt(5, 5, 5), 0},
        {pt(1, 1, 1), pt(0, 0, 0), pt(5, 5, nan), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "(" << c.point.x << ", " << c.point.y << ", " << c.point.z << ")");
        VecHandle h;
        initDrawing(&h);
        // Both ends are the same point, so the answer depends on that point alone. Each case has
        // its own drawing, which keeps the object at index 0.
        ASSERT_EQ(addLine(&h, c.point, c.point), VEC_OK);
        EXPECT_EQ(Ko_VecIsObjectInsideParallelogram(&h, objectAt<VecObject>(h, 0), &c.corner1,
                                                    &c.corner2),
                  c.expected);
        Ko_VecFree(&h);
    }
}

TEST_F(InsideBox, EachTypeByItsStoredVertices) {
    ASSERT_EQ(addLine(&h_, pt(0, 0, 0), pt(2, 3, 1)), VEC_OK);
    ASSERT_EQ(addText(&h_, pt(1, 1, 1), "wide", kDefault, pt(100, 100)), VEC_OK);
    // Only the third corner has z = 2, so lowering the box's top to 1.9 below puts out that corner
    // alone.
    ASSERT_EQ(addPolygon(&h_, pt(0, 0), pt(4, 0), pt(4, 3, 2), pt(0, 3)), VEC_OK);
    ASSERT_EQ(addEllipse(&h_, pt(0, 0, 5), 3, 2), VEC_OK);
    // The centre (0, 0, 0) lies outside the box from (1, 1, 0) to (2, 2, 0), yet the arc counts as
    // inside it.
    ASSERT_EQ(addArc(&h_, pt(0, 0, 0), pt(2, 1, 0), pt(1, 2, 0), 2, 2), VEC_OK);
    ASSERT_EQ(addSpline(&h_, {pt(0, 0), pt(1, 3), pt(2, -1), pt(3, 0)}), VEC_OK);

    struct Case {
        const char* what;
        int32_t index;
        VecPoint corner1, corner2;
        int32_t expected;
    };
    const Case cases[] = {
        {"line", 0, pt(0, 0, 0), pt(2, 3, 1), 1},
        {"line, one end out", 0, pt(0, 0, 0), pt(2, 2.9f, 1), 0},
        {"text: its position, whatever its extent", 1, pt(0, 0, 0), pt(2, 2, 2), 1},
        {"text position out", 1, pt(0, 0, 0), pt(0.9f, 2, 2), 0},
        {"polygon", 2, pt(0, 0, 0), pt(4, 3, 2), 1},
        {"polygon, a corner out", 2, pt(0, 0, 0), pt(4, 3, 1.9f), 0},
        {"whole ellipse", 3, pt(-3, -2, 5), pt(3, 2, 5), 1},
        {"whole ellipse, upper extreme out", 3, pt(-3, -2, 5), pt(3, 1.9f, 5), 0},
        {"whole ellipse, left extreme out", 3, pt(-2.9f, -2, 5), pt(3, 2, 5), 0},
        {"arc: its ends, not its centre", 4, pt(1, 1, 0), pt(2, 2, 0), 1},
        {"arc, an end out", 4, pt(1, 1, 0), pt(2, 1.5f, 0), 0},
        {"spline, vertex by vertex", 5, pt(0, -1, 0), pt(3, 3, 0), 1},
        {"spline, one vertex out", 5, pt(0, 0, 0), pt(3, 3, 0), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(inside(object(c.index), c.corner1, c.corner2), c.expected) << c.what;
    }

    // Stored vertices, before the drawing's scale, rotation and translation.
    h_.scale = pt(10, 10, 10);
    h_.rotation = pt(0, 0, 90);
    h_.translation = pt(100, 0, 0);
    // Scaling alone would carry the end (2, 3, 1) to (20, 30, 10), far outside this box, so the
    // answer 1 shows that the transform is not applied.
    EXPECT_EQ(inside(object(0), pt(0, 0, 0), pt(2, 3, 1)), 1);
}

TEST_F(InsideBox, MissingVerticesEmptySplinesAndUnknownTypes) {
    ASSERT_EQ(addLine(&h_, pt(0, 0), pt(1, 1)), VEC_OK);
    ASSERT_EQ(addArc(&h_, pt(0, 0), pt(1, 0), pt(0, 1), 1, 1), VEC_OK);
    ASSERT_EQ(addEllipse(&h_, pt(0, 0), 1, 1), VEC_OK);
    const VecPoint lo = pt(-10, -10, -10), hi = pt(10, 10, 10);

    VecLineObject line = *objectAt<VecLineObject>(h_, 0);
    line.startVertex = 999;
    EXPECT_EQ(inside(reinterpret_cast<VecObject*>(&line), lo, hi), 0);

    VecEllipticalObject arc = *objectAt<VecEllipticalObject>(h_, 1);
    ASSERT_EQ(inside(reinterpret_cast<VecObject*>(&arc), lo, hi), 1);
    arc.centerVertex = 999;  // must exist, though it is not tested
    EXPECT_EQ(inside(reinterpret_cast<VecObject*>(&arc), lo, hi), 0);

    VecEllipticalObject ellipse = *objectAt<VecEllipticalObject>(h_, 2);
    ellipse.centerVertex = 999;
    EXPECT_EQ(inside(reinterpret_cast<VecObject*>(&ellipse), lo, hi), 0);

    VecSplineObject empty;
    std::memset(&empty, 0, sizeof empty);
    empty.size = sizeof empty;
    empty.type = VEC_SPLINE;
    EXPECT_EQ(inside(reinterpret_cast<VecObject*>(&empty), lo, hi), 1);
    empty.pointCount = -3;
    EXPECT_EQ(inside(reinterpret_cast<VecObject*>(&empty), lo, hi), 1);
    int32_t indices[] = {0, 999};
    empty.vertexIndices = indices;
    empty.pointCount = 2;
    EXPECT_EQ(inside(reinterpret_cast<VecObject*>(&empty), lo, hi), 0);

    VecLineObject unknown = *objectAt<VecLineObject>(h_, 0);
    unknown.type = 42;
    EXPECT_EQ(inside(reinterpret_cast<VecObject*>(&unknown), lo, hi), 0);
}

TEST_F(InsideBox, NullArgumentsAndFrozenDrawings) {
    ASSERT_EQ(addLine(&h_, pt(0, 0), pt(1, 1)), VEC_OK);
    // The line's ends are exactly these corners, so with all arguments present the answer is 1, as
    // the last check shows.
    VecPoint lo = pt(0, 0, 0), hi = pt(1, 1, 1);
    EXPECT_EQ(Ko_VecIsObjectInsideParallelogram(nullptr, object(0), &lo, &hi), 0);
    EXPECT_EQ(Ko_VecIsObjectInsideParallelogram(&h_, nullptr, &lo, &hi), 0);
    EXPECT_EQ(Ko_VecIsObjectInsideParallelogram(&h_, object(0), nullptr, &hi), 0);
    EXPECT_EQ(Ko_VecIsObjectInsideParallelogram(&h_, object(0), &lo, nullptr), 0);
    // The box test reads only stored vertices and answers for a frozen drawing too.
    h_.frozen = 1;
    EXPECT_EQ(Ko_VecIsObjectInsideParallelogram(&h_, object(0), &lo, &hi), 1);
    h_.frozen = 0;
}

// The further kinds by their points as the view places them: a path by its control points too,
// an image by its fourth corner too, a placed text by its box, a gradient by its meshes'
// corners; a clip object never.
TEST(InsideRect, TheFurtherKindsByTheirPoints) {
    ScreenDrawing d(200);
    const int32_t curve =
        addPath(d, PathSpec{{{10, 80}, {30, 20}, {70, 20}, {90, 80}},
                            {VEC_PT_MOVETO, VEC_PT_BEZIERTO, VEC_PT_BEZIERTO, VEC_PT_BEZIERTO},
                            d.pen(0)});
    const int32_t image = addImage(d, {50, 50}, {150, 50}, {80, 100});
    const int32_t text = addPlacedText(
        d, PlacedTextSpec{
               50, 100, "abcd", -20, VEC_ALIGN_LEFT | VEC_ALIGN_BASELINE, 0, 0, {10, 10, 10, 10}});
    const int32_t gradient =
        addGradient(d, VEC_GRADIENT_TRIANGLE, {{50, 50}, {150, 50}, {100, 150}}, {0, 1, 2});
    const int32_t clip = addClipRect(d, VEC_CLIP_INTERSECT, 20, 20, 30, 30);
    expectInRects(d, curve, {{{5, 15, 95, 85}, 1}, {{5, 30, 95, 85}, 0}});
    expectInRects(d, image, {{{50, 50, 181, 101}, 1}, {{50, 50, 180, 101}, 0}});
    expectInRects(d, text,
                  {{{50, 82, 91, 106}, 1}, {{51, 82, 91, 106}, 0}, {{50, 83, 91, 106}, 0}});
    expectInRects(d, gradient, {{{50, 50, 151, 151}, 1}, {{50, 50, 151, 150}, 0}});
    expectInRects(d, clip, {{{0, 0, 200, 200}, 0}});
}

// Turned by 45 degrees, a gradient rectangle's four corners lie on the axes through the centre:
// its two vertices on one of them, the other two corners on the other.
TEST(InsideRect, AGradientRectangleByAllFourCorners) {
    ScreenDrawing d(200);
    const int32_t gradient = addGradient(d, VEC_GRADIENT_RECT_H, {{60, 60}, {140, 140}}, {0, 1});
    d.handle.rotation.z = 45;
    expectInRects(d, gradient,
                  {{{40, 40, 161, 161}, 1}, {{40, 95, 161, 106}, 0}, {{95, 40, 106, 161}, 0}});
}

TEST_F(InsideBox, TheFurtherKindsByTheirPoints) {
    ScreenDrawing d(200);
    const int32_t image = addImage(d, {50, 50}, {150, 50}, {80, 100});
    const int32_t gradient = addGradient(d, VEC_GRADIENT_RECT_V, {{60, 60}, {140, 140}}, {0, 1});
    const int32_t clip = addClipRect(d, VEC_CLIP_INTERSECT, 20, 20, 30, 30);
    // Drawing y is 200 - device y: the image spans x 50 to 180 and y 100 to 150.
    const auto inside = [&](int32_t index, VecPoint lo, VecPoint hi) {
        return Ko_VecIsObjectInsideParallelogram(&d.handle, d.object(index), &lo, &hi);
    };
    EXPECT_EQ(inside(image, pt(50, 100, 0), pt(180, 150, 0)), 1);
    EXPECT_EQ(inside(image, pt(50, 100, 0), pt(179, 150, 0)), 0);
    EXPECT_EQ(inside(gradient, pt(60, 60, 0), pt(140, 140, 0)), 1);
    EXPECT_EQ(inside(gradient, pt(61, 60, 0), pt(140, 140, 0)), 0);
    EXPECT_EQ(inside(clip, pt(0, 0, -1), pt(200, 200, 1)), 0);
}

}  // namespace
