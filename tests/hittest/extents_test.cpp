// Tests of the object extents: the box of the stored points of one object, of the selected
// objects and of the whole drawing, with foreign records and missing vertices; and its device
// rectangle through all eight corners, the drawing's transform and the snap to the viewport.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "support/drawing_builders.h"
#include "support/screen_kinds.h"
#include "support/test_drawing.h"

namespace {

using namespace vectest;

// A sentinel for output corners. No corner expected in these tests has its coordinates, so finding
// it afterwards shows that the call wrote nothing, and the odd useCount shows whether more than x,
// y and z was written.
const VecPoint kUnset{-77, -77, -77, 1234};

// Compares the three coordinates exactly, so a negative zero equals zero. The useCount is left to
// expectBox, because the points passed as expected do not carry the sentinel's count.
void expectPoint(const VecPoint& actual, const VecPoint& expected, const char* what) {
    EXPECT_EQ(actual.x, expected.x) << what;
    EXPECT_EQ(actual.y, expected.y) << what;
    EXPECT_EQ(actual.z, expected.z) << what;
}

// Both corners start as the sentinel, so a Box that was never filled in can be told from one
// filled with zeros.
struct Box {
    VecPoint min = kUnset;
    VecPoint max = kUnset;
};

// Gives a fresh Box to the call each time, so nothing left from an earlier query can pass for a
// result.
Box boxOf(const VecHandle& h, const VecObject* object, int32_t selectedOnly) {
    Box box;
    Ko_VecGetObjectParallelogram(&h, object, selectedOnly, &box.min, &box.max);
    return box;
}

void expectBox(const Box& box, VecPoint min, VecPoint max) {
    expectPoint(box.min, min, "minPoint");
    expectPoint(box.max, max, "maxPoint");
    EXPECT_EQ(box.min.useCount, kUnset.useCount) << "the fourth word is not written";
    EXPECT_EQ(box.max.useCount, kUnset.useCount) << "the fourth word is not written";
}

// Expecting the sentinel itself as both corners covers all four words of each, since expectBox
// checks the count as well.
void expectUnwritten(const Box& box) {
    expectBox(box, kUnset, kUnset);
}

class Extents : public ::testing::Test {
  protected:
    void SetUp() override { initDrawing(&h_); }
    void TearDown() override { Ko_VecFree(&h_); }
    // Indices follow the order of adding, from 0, so each test must keep count of the objects it
    // has added.
    VecObject* object(int32_t index) { return objectAt<VecObject>(h_, index); }
    VecHandle h_;
};

TEST_F(Extents, NullArgumentsWriteNothing) {
    ASSERT_EQ(addLine(&h_, pt(1, 2), pt(3, 4)), VEC_OK);
    // One Box serves all three calls: a null for either corner must also keep the other corner
    // from being written, not just skip the null one.
    Box box;
    Ko_VecGetObjectParallelogram(nullptr, object(0), 0, &box.min, &box.max);
    Ko_VecGetObjectParallelogram(&h_, object(0), 0, nullptr, &box.max);
    Ko_VecGetObjectParallelogram(&h_, object(0), 0, &box.min, nullptr);
    expectUnwritten(box);

    RECT rect{-5, -5, -5, -5};
    Ko_VecGetObjectRect(nullptr, object(0), 0, &rect);
    EXPECT_EQ(rect.left, -5);
    // There is nothing to compare here; the call only has to return without writing through the
    // null.
    Ko_VecGetObjectRect(&h_, object(0), 0, nullptr);
}

TEST_F(Extents, WithoutObjectOrFlagTheStoredBoxIsGiven) {
    // Removing an object leaves the stored box as it was, wider than what is left.
    ASSERT_EQ(addLine(&h_, pt(0, 0), pt(10, 10, 1)), VEC_OK);
    ASSERT_EQ(addLine(&h_, pt(20, 20), pt(30, -30, 3)), VEC_OK);
    ASSERT_EQ(Ko_VecRemoveObject(&h_, 1), VEC_OK);
    // The removed line still supplies x 30, y -30 and z 3 here. Asking for the object that is left
    // reads its own points instead and gives the narrower box below.
    expectBox(boxOf(h_, nullptr, 0), pt(0, -30, 0), pt(30, 20, 3));
    expectBox(boxOf(h_, object(0), 0), pt(0, 0, 0), pt(10, 10, 1));
}

TEST_F(Extents, ThePointsThatMakeUpEachType) {
    struct Case {
        const char* what;
        std::function<int32_t(VecHandle*)> add;
        VecPoint min, max;
    };
    const Case cases[] = {
        {"line", [](VecHandle* h) { return addLine(h, pt(1, 2, 3), pt(-4, 5, 0)); }, pt(-4, 2, 0),
         pt(1, 5, 3)},
        {"text: its position only",
         [](VecHandle* h) { return addText(h, pt(7, 8, 9), "box", kDefault, pt(100, 50)); },
         pt(7, 8, 9), pt(7, 8, 9)},
        {"polygon",
         [](VecHandle* h) {
             // The extremes are taken axis by axis and need not belong to one corner: x -1 comes
             // from the last point, z 2 from the third.
             return addPolygon(h, pt(0, 0, 0), pt(4, 0, 1), pt(4, 3, 2), pt(-1, 3, 0));
         },
         pt(-1, 0, 0), pt(4, 3, 2)},
        {"whole ellipse: centre and extremes",
         [](VecHandle* h) { return addEllipse(h, pt(0, 0, 5), 3, 2); }, pt(-3, -2, 5), pt(3, 2, 5)},
        {"arc: its ends, not its centre",
         [](VecHandle* h) { return addArc(h, pt(0, 0, 0), pt(2, 1, 0), pt(1, 2, 0), 2, 2); },
         pt(1, 1, 0), pt(2, 2, 0)},
        {"spline: each of its points",
         [](VecHandle* h) {
             return addSpline(h, {pt(0, 0), pt(5, -3, 1), pt(2, 9, 0), pt(-6, 1, -2)});
         },
         pt(-6, -3, -2), pt(5, 9, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VecHandle h;
        initDrawing(&h);
        // This line takes index 0 and stretches the drawing's stored box to 100 each way, so an
        // answer taken from the whole drawing instead of the object would fail every case.
        ASSERT_EQ(addLine(&h, pt(-100, -100, -100), pt(100, 100, 100)), VEC_OK);  // not asked
        ASSERT_EQ(c.add(&h), VEC_OK);
        expectBox(boxOf(h, objectAt<VecObject>(h, 1), 0), c.min, c.max);
        Ko_VecFree(&h);
    }
}

TEST_F(Extents, SelectedObjectsAndTheObjectTogether) {
    ASSERT_EQ(addLine(&h_, pt(0, 0), pt(1, 1)), VEC_OK);
    ASSERT_EQ(addLine(&h_, pt(10, 10), pt(11, 11)), VEC_OK);
    ASSERT_EQ(addSpline(&h_, {pt(20, -5), pt(21, 30, 2), pt(22, 0), pt(23, 0)}), VEC_OK);
    // With the flag set and no object given, an empty selection does not fall back to the stored
    // box.
    expectUnwritten(boxOf(h_, nullptr, 1));  // nothing selected

    ASSERT_EQ(Ko_VecSelectObject(&h_, object(0), 1), VEC_OK);
    ASSERT_EQ(Ko_VecSelectObject(&h_, object(2), 1), VEC_OK);
    // The first line gives the lowest x, 0, and the spline the rest: y from -5 to 30, x up to 23
    // and z up to 2.
    expectBox(boxOf(h_, nullptr, 1), pt(0, -5, 0), pt(23, 30, 2));
    // The flag adds the selected objects to the one passed. This line lies within their box, so
    // the result stays the same; without the flag, it is measured alone.
    expectBox(boxOf(h_, object(1), 1), pt(0, -5, 0), pt(23, 30, 2));
    expectBox(boxOf(h_, object(1), 0), pt(10, 10, 0), pt(11, 11, 0));
    // An object that is both passed and selected changes nothing by taking part twice.
    expectBox(boxOf(h_, object(0), 1), pt(0, -5, 0), pt(23, 30, 2));
}

TEST_F(Extents, ForeignRecordsAndMissingVerticesAddNothing) {
    ASSERT_EQ(addLine(&h_, pt(0, 0), pt(4, 4)), VEC_OK);
    ASSERT_EQ(addEllipse(&h_, pt(10, 10), 2, 2), VEC_OK);
    ASSERT_EQ(addArc(&h_, pt(20, 20), pt(22, 20), pt(20, 22), 2, 2), VEC_OK);

    // The copy has the same vertex indices as the real line, yet adds nothing: the record must be
    // the drawing's own, not merely equal to it. The drawing-space containment test, by contrast,
    // accepts a copied record.
    VecLineObject copy = *objectAt<VecLineObject>(h_, 0);
    expectUnwritten(boxOf(h_, reinterpret_cast<VecObject*>(&copy), 0));

    auto* line = objectAt<VecLineObject>(h_, 0);
    int32_t end = line->endVertex;
    line->endVertex = 999;
    // A line is taken vertex by vertex, so the end that still exists counts alone and the box
    // shrinks to the start point.
    expectBox(boxOf(h_, object(0), 0), pt(0, 0), pt(0, 0));
    line->endVertex = end;

    auto* ellipse = objectAt<VecEllipticalObject>(h_, 1);
    int32_t center = ellipse->centerVertex;
    // The extremes are measured from the centre, so without it an ellipse has no points at all.
    ellipse->centerVertex = 999;
    expectUnwritten(boxOf(h_, object(1), 0));
    ellipse->centerVertex = center;

    auto* arc = objectAt<VecEllipticalObject>(h_, 2);
    int32_t arcEnd = arc->endVertex;
    // Unlike a line, an arc is all or nothing: one missing end drops the other end too.
    arc->endVertex = 999;
    expectUnwritten(boxOf(h_, object(2), 0));
    arc->endVertex = arcEnd;
    center = arc->centerVertex;
    // The centre must exist even though it is not among the points that make up an arc's box.
    arc->centerVertex = 999;
    expectUnwritten(boxOf(h_, object(2), 0));
    arc->centerVertex = center;
    // Shows that the record is whole again. The ends (22, 20) and (20, 22) give this box by
    // themselves.
    expectBox(boxOf(h_, object(2), 0), pt(20, 20), pt(22, 22));
}

RECT rectOf(const VecHandle& h, const VecObject* object, int32_t selectedOnly) {
    // The starting values show whether the call wrote at all. When no object takes part the
    // rectangle is set to zeros, whereas the box corners are left untouched.
    RECT rect{-5, -5, -5, -5};
    Ko_VecGetObjectRect(&h, object, selectedOnly, &rect);
    return rect;
}

void expectRect(const RECT& actual, const RECT& expected) {
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}

TEST(ObjectRect, RightAndBottomAreTheLargestProjectedCoordinates) {
    ScreenDrawing d;
    // The ends run from right to left, so the sides have to be sorted. The right side is 30, not
    // 31: it is the largest coordinate itself, not one past it as in a half-open rectangle.
    ASSERT_EQ(d.line(30, 20, 10, 40), 0);
    ASSERT_EQ(d.ellipse(100, 100, 30, 20), 1);
    ASSERT_EQ(d.text(50, 60, 40, 10), 2);
    ASSERT_EQ(d.polygon({20, 150, 60, 140, 70, 170, 25, 180}), 3);
    expectRect(rectOf(d.handle, d.object(0), 0), RECT{10, 20, 30, 40});
    expectRect(rectOf(d.handle, d.object(1), 0), RECT{70, 80, 130, 120});
    expectRect(rectOf(d.handle, d.object(2), 0), RECT{50, 60, 50, 60});  // the position only
    expectRect(rectOf(d.handle, d.object(3), 0), RECT{20, 140, 70, 180});
    // The whole drawing's stored box fills the viewport.
    expectRect(rectOf(d.handle, nullptr, 0), RECT{0, 0, 200, 200});
    // A frozen drawing is only read here.
    d.handle.frozen = 1;
    // The device containment test answers 0 for a frozen drawing; this query still gives the full
    // rectangle.
    expectRect(rectOf(d.handle, d.object(0), 0), RECT{10, 20, 30, 40});
    d.handle.frozen = 0;
}

TEST(ObjectRect, SidesOneUnitFromTheViewportSnapToIt) {
    struct Case {
        RECT line;  // from (left, top) to (right, bottom)
        RECT expected;
    };
    // The viewport is 200 by 200. A side one unit off an edge, within or beyond it, moves onto
    // that edge, while one two units off stays: left 1 and -1 both become 0, but 2 and -2 are
    // kept.
    const Case cases[] = {
        {{1, 50, 100, 150}, {0, 50, 100, 150}},   {{2, 50, 100, 150}, {2, 50, 100, 150}},
        {{-1, 50, 100, 150}, {0, 50, 100, 150}},  {{-2, 50, 100, 150}, {-2, 50, 100, 150}},
        {{10, 1, 199, 150}, {10, 0, 200, 150}},   {{10, -1, 201, 150}, {10, 0, 200, 150}},
        {{10, 2, 198, 150}, {10, 2, 198, 150}},   {{10, 20, 100, 199}, {10, 20, 100, 200}},
        {{10, 20, 100, 201}, {10, 20, 100, 200}}, {{10, 20, 100, 202}, {10, 20, 100, 202}},
        {{-1, -1, 201, 201}, {0, 0, 200, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line.left << ", " << c.line.top << ", "
                                        << c.line.right << ", " << c.line.bottom);
        ScreenDrawing d;
        ASSERT_EQ(d.line(static_cast<float>(c.line.left), static_cast<float>(c.line.top),
                         static_cast<float>(c.line.right), static_cast<float>(c.line.bottom)),
                  0);
        expectRect(rectOf(d.handle, d.object(0), 0), c.expected);
    }

    // The sides of a viewport away from the origin: the view moves with it.
    ScreenDrawing moved;
    ASSERT_EQ(moved.line(1, 199, 150, 60), 0);
    // The size is unchanged, so the line only shifts by (50, 40), to x 51 to 200 and y 100 to 239.
    // Left 51 then snaps to 50 and bottom 239 to 240, which shows that the snap uses the
    // viewport's own sides and not 0 and 200.
    moved.handle.viewport = RECT{50, 40, 250, 240};
    expectRect(rectOf(moved.handle, moved.object(0), 0), RECT{50, 100, 200, 240});
}

// The device rectangle around the projections of the given drawing points.
RECT boundsOf(const VecHandle& h, const std::vector<VecPoint>& points) {
    // Starts inside out, so the first point sets all four sides. The list must not be empty, or
    // the inverted rectangle is returned.
    RECT r{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const VecPoint& p : points) {
        POINT device;
        EXPECT_EQ(Ko_VecLogicalToPhysical(&h, &device, &p), VEC_OK);
        r.left = std::min(r.left, device.x);
        r.top = std::min(r.top, device.y);
        r.right = std::max(r.right, device.x);
        r.bottom = std::max(r.bottom, device.y);
    }
    return r;
}

std::vector<VecPoint> cornersOf(VecPoint lo, VecPoint hi) {
    std::vector<VecPoint> corners;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the high or low value for x, y and z: i = 5 gives (hi.x,
        // lo.y, hi.z).
        corners.push_back(pt((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z));
    }
    return corners;
}

TEST(ObjectRect, AllEightCornersInTurnedTiltedAndTransformedViews) {
    struct View {
        const char* what;
        int32_t turn, tilt;
        VecPoint rotation, scale, translation;
    };
    const View views[] = {
        {"turned and tilted", 30, 60, pt(0, 0, 0), pt(1, 1, 1), pt(0, 0, 0)},
        {"side view, turned", 30, 270, pt(0, 0, 0), pt(1, 1, 1), pt(0, 0, 0)},
        {"rotated, scaled and moved", 0, 0, pt(20, 0, 35), pt(0.5f, 1.5f, 1), pt(7, -3, 0)},
    };
    for (const View& v : views) {
        SCOPED_TRACE(v.what);
        VecHandle h;
        initDrawing(&h);
        // Keeps the drawing's own box much larger than that of the line measured, which is at
        // index 1.
        ASSERT_EQ(addLine(&h, pt(-50, -50, -50), pt(150, 150, 150)), VEC_OK);
        ASSERT_EQ(addLine(&h, pt(10, 20, 0), pt(60, 40, 30)), VEC_OK);
        Ko_VecCreateObjects(&h);
        h.viewport = RECT{0, 0, 300, 200};
        h.pan = POINT{-37, -23};  // keeps every side clear of the viewport's
        VecCamera camera{16, v.turn, v.tilt, 100};
        ASSERT_EQ(Ko_VecSetCamera(&h, &camera), VEC_OK);
        h.rotation = v.rotation;
        h.scale = v.scale;
        h.translation = v.translation;

        // Must come after the viewport, pan, camera and transform are set, because boundsOf
        // projects through the handle as it stands.
        RECT expected = boundsOf(h, cornersOf(pt(10, 20, 0), pt(60, 40, 30)));
        RECT rect = rectOf(h, objectAt<VecObject>(h, 1), 0);
        expectRect(rect, expected);
        // The two end points alone span less.
        RECT ends = boundsOf(h, {pt(10, 20, 0), pt(60, 40, 30)});
        // Guards the test itself: if the two end points gave the same rectangle, the view could
        // not tell eight projected corners from two.
        EXPECT_TRUE(ends.left != expected.left || ends.top != expected.top ||
                    ends.right != expected.right || ends.bottom != expected.bottom);
        Ko_VecFree(&h);
    }
}

TEST(ObjectRect, NothingTakingPartGivesTheEmptyRectangle) {
    ScreenDrawing d;
    ASSERT_EQ(d.line(10, 20, 30, 40), 0);
    expectRect(rectOf(d.handle, nullptr, 1), RECT{0, 0, 0, 0});  // nothing selected
    VecLineObject copy = *reinterpret_cast<VecLineObject*>(d.object(0));
    expectRect(rectOf(d.handle, reinterpret_cast<VecObject*>(&copy), 0), RECT{0, 0, 0, 0});

    ASSERT_EQ(d.line(100, 120, 130, 140), 1);
    ASSERT_EQ(Ko_VecSelectObject(&d.handle, d.object(1), 1), VEC_OK);
    expectRect(rectOf(d.handle, nullptr, 1), RECT{100, 120, 130, 140});
    // Both take part: the line passed supplies left and top, the selected one right and bottom.
    expectRect(rectOf(d.handle, d.object(0), 1), RECT{10, 20, 130, 140});
}

// The further kinds by their points: a path's control points, an image's fourth corner, a placed
// text's estimated box, a gradient's vertices; a clip object has none.
TEST(ObjectRect, TheFurtherKindsByTheirPoints) {
    ScreenDrawing d(200);
    const int32_t curve =
        addPath(d, PathSpec{{{10, 80}, {30, 20}, {70, 20}, {90, 80}},
                            {VEC_PT_MOVETO, VEC_PT_BEZIERTO, VEC_PT_BEZIERTO, VEC_PT_BEZIERTO},
                            d.pen(0)});
    const int32_t image = addImage(d, {50, 50}, {150, 50}, {80, 100});
    const int32_t text = addPlacedText(
        d, PlacedTextSpec{
               50, 100, "abcd", -20, VEC_ALIGN_LEFT | VEC_ALIGN_BASELINE, 0, 0, {10, 10, 10, 10}});
    const int32_t gradient = addGradient(d, VEC_GRADIENT_RECT_H, {{60, 60}, {140, 140}}, {0, 1});
    const int32_t clip = addClipRect(d, VEC_CLIP_INTERSECT, 0, 0, 10, 10);
    // The top is 20, from the control points; the curve itself rises only to y = 35 at its middle.
    expectRect(rectOf(d.handle, d.object(curve), 0), RECT{10, 20, 90, 80});
    // The fourth corner is the second plus the third minus the first: (150 + 80 - 50, 50 + 100 -
    // 50) = (180, 100).
    expectRect(rectOf(d.handle, d.object(image), 0), RECT{50, 50, 180, 100});
    // The box from 18 above the baseline to 4.4 below it; y grows downward on the device.
    const RECT box = rectOf(d.handle, d.object(text), 0);
    EXPECT_EQ(box.left, 50);
    // The four widths of 10 add up to 40, to the right of x = 50.
    EXPECT_EQ(box.right, 90);
    EXPECT_EQ(box.top, 82);
    // The lower side falls at about 104.4, so a unit of rounding is allowed.
    EXPECT_NEAR(box.bottom, 104, 1);
    // With no points to give, the clip gets the zero rectangle here and leaves the box below
    // unwritten, just as when nothing is selected.
    expectRect(rectOf(d.handle, d.object(clip), 0), RECT{0, 0, 0, 0});
    Box nothing;
    Ko_VecGetObjectParallelogram(&d.handle, d.object(clip), 0, &nothing.min, &nothing.max);
    expectUnwritten(nothing);
    // Drawing y is 200 minus device y, so device 60 to 140 becomes 140 to 60 and the box shows the
    // same numbers.
    expectBox(boxOf(d.handle, d.object(gradient), 0), pt(60, 60, 0), pt(140, 140, 0));
}

}  // namespace
