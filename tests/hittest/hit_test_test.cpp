// Tests of hit testing: lines and polygon edges within half a unit of a probe (the point and its
// eight neighbours), text boxes without tolerance, elliptical outlines and arcs, splines never,
// the lowest index among overlapping objects, skipped objects, every view, frozen drawings and
// points at the ends of the integer range. A brute-force model checks lines and edges.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <random>

#include "geometry/device_units.h"
#include "support/drawing_builders.h"
#include "support/screen_kinds.h"
#include "support/test_drawing.h"

namespace {

struct Expect {
    int32_t x;
    int32_t y;
    int32_t index;  // the object hit, or -1
};

void expectHits(vectest::ScreenDrawing& d, std::initializer_list<Expect> cases) {
    for (const Expect& c : cases) {
        EXPECT_EQ(d.hit(c.x, c.y), c.index) << "at (" << c.x << ", " << c.y << ")";
    }
}

TEST(HitTest, HorizontalLineWithinOneUnit) {
    vectest::ScreenDrawing d;
    ASSERT_EQ(d.line(10, 20, 30, 20), 0);
    expectHits(d, {{10, 19, 0},
                   {30, 21, 0},
                   {20, 21, 0},
                   {20, 20, 0},
                   {9, 20, 0},
                   {31, 19, 0},
                   {32, 20, -1},
                   {20, 22, -1},
                   {8, 20, -1},
                   {20, 18, -1},
                   {9, 22, -1}});
}

TEST(HitTest, SlopedLinesAreHitAlongTheirWholeLength) {
    // The slope from the start point alone would lose pixels near the start and accept clicks
    // many units away near the far end of a long line.
    vectest::ScreenDrawing d(400);
    ASSERT_EQ(d.line(300, 10, 0, 110), 0);  // from the right end, shallow, falling to the left
    expectHits(d, {{300, 10, 0},
                   {299, 10, 0},
                   {298, 11, 0},
                   {297, 11, 0},
                   {294, 12, 0},
                   {3, 109, 0},
                   {0, 110, 0},
                   {150, 60, 0},
                   {150, 61, 0},
                   {150, 59, 0},
                   {150, 62, -1},
                   {150, 58, -1},
                   {0, 107, -1},
                   {296, 14, -1},
                   {301, 8, -1}});
}

TEST(HitTest, ALineOfOnePointIsHitAroundThatPoint) {
    vectest::ScreenDrawing d;
    ASSERT_EQ(d.line(50, 50, 50, 50), 0);
    expectHits(d, {{50, 50, 0}, {51, 51, 0}, {49, 50, 0}, {52, 50, -1}, {50, 48, -1}});
}

TEST(HitTest, TextIsHitInsideItsBoxEdgesIncluded) {
    vectest::ScreenDrawing d;
    ASSERT_EQ(d.text(10, 10, 40, 20), 0);  // (10, 10) to (50, 30)
    expectHits(d, {{50, 30, 0},
                   {10, 10, 0},
                   {30, 20, 0},
                   {10, 30, 0},
                   {50, 10, 0},
                   {51, 30, -1},
                   {9, 20, -1},
                   {30, 31, -1},
                   {30, 9, -1}});
}

TEST(HitTest, APolygonIsHitOnlyOnItsOutline) {
    vectest::ScreenDrawing d;
    ASSERT_EQ(d.polygon({10, 10, 50, 10, 50, 50, 10, 50}), 0);
    expectHits(d, {{30, 30, -1},
                   {30, 12, -1},
                   {48, 30, -1},
                   {30, 7, -1},
                   {30, 10, 0},
                   {30, 11, 0},
                   {30, 9, 0},
                   {51, 30, 0},
                   {10, 50, 0},
                   {9, 51, 0},
                   {50, 40, 0},
                   {10, 30, 0}});

    // A triangle repeats a corner; its closing edge runs back to the first corner.
    vectest::ScreenDrawing t;
    ASSERT_EQ(t.polygon({10, 10, 50, 10, 50, 50, 50, 50}), 0);
    expectHits(t, {{30, 30, 0}, {20, 20, 0}, {50, 30, 0}, {30, 10, 0}, {20, 40, -1}});
}

TEST(HitTest, TheLowestIndexWinsAmongOverlappingObjects) {
    vectest::ScreenDrawing d;
    ASSERT_EQ(d.line(0, 50, 100, 50), 0);
    ASSERT_EQ(d.line(50, 0, 50, 100), 1);
    ASSERT_EQ(d.polygon({40, 40, 60, 40, 60, 60, 40, 60}), 2);
    expectHits(d, {{50, 50, 0}, {60, 50, 0}, {50, 60, 1}, {50, 40, 1}, {60, 55, 2}});

    vectest::ScreenDrawing reversed;
    ASSERT_EQ(reversed.polygon({40, 40, 60, 40, 60, 60, 40, 60}), 0);
    ASSERT_EQ(reversed.line(0, 50, 100, 50), 1);
    expectHits(reversed, {{60, 50, 0}, {30, 50, 1}});
}

TEST(HitTest, SplinesAreNeverHitAndTheSearchGoesOn) {
    vectest::ScreenDrawing d;
    ASSERT_EQ(d.spline({{10, 50}, {30, 50}, {60, 50}, {90, 50}}), 0);
    expectHits(d, {{10, 50, -1}, {30, 50, -1}, {90, 50, -1}});
    ASSERT_EQ(d.line(10, 50, 90, 50), 1);
    expectHits(d, {{10, 50, 1}, {30, 50, 1}});
}

TEST(HitTest, ObjectsThatCannotBeProjectedAreSkipped) {
    vectest::ScreenDrawing d;
    ASSERT_EQ(d.line(10, 50, 90, 50), 0);
    ASSERT_EQ(d.text(10, 45, 80, 10, ""), 1);  // a text without characters has no box
    ASSERT_EQ(d.line(10, 50, 90, 50), 2);
    auto* first = reinterpret_cast<VecLineObject*>(d.object(0));
    int32_t kept = first->endVertex;
    first->endVertex = 999;
    EXPECT_EQ(d.hit(50, 50), 2);
    EXPECT_EQ(d.hit(50, 47), -1);  // inside the text's would-be box
    first->endVertex = kept;
    EXPECT_EQ(d.hit(50, 50), 0);

    // A record whose type is unknown is never hit.
    d.object(0)->type = 42;
    EXPECT_EQ(d.hit(50, 50), 2);
    d.object(0)->type = VEC_LINE;
}

TEST(HitTest, CircleOutline) {
    vectest::ScreenDrawing d;
    ASSERT_EQ(d.ellipse(100, 100, 10, 10), 0);
    expectHits(d, {{110, 100, 0},
                   {100, 110, 0},
                   {90, 100, 0},
                   {100, 90, 0},
                   {93, 93, 0},
                   {107, 107, 0},
                   {111, 100, 0},
                   {109, 100, 0},
                   {100, 100, -1},
                   {108, 100, -1},
                   {105, 100, -1},
                   {107, 100, -1},
                   {112, 100, -1},
                   {113, 100, -1},
                   {104, 104, -1}});
}

TEST(HitTest, EllipseOutline) {
    vectest::ScreenDrawing d;
    ASSERT_EQ(d.ellipse(100, 100, 40, 20), 0);
    // (X/40)^2 + (Y/20)^2 within 4% of 1, tried at the point and its neighbours.
    expectHits(d, {{140, 100, 0},
                   {60, 100, 0},
                   {100, 80, 0},
                   {100, 121, 0},
                   {141, 101, 0},
                   {100, 100, -1},
                   {143, 100, -1},
                   {137, 100, -1},
                   {100, 83, -1},
                   {120, 100, -1}});
}

TEST(HitTest, DegenerateEllipses) {
    // A circle of radius 0 is its centre.
    vectest::ScreenDrawing point;
    ASSERT_EQ(point.ellipse(50, 50, 0, 0), 0);
    expectHits(point, {{50, 50, 0}, {51, 49, 0}, {52, 50, -1}});

    // Flattened to a line by a zero radius, the outline is the segment between the extremes.
    vectest::ScreenDrawing flat;
    ASSERT_EQ(flat.ellipse(50, 50, 0, 20), 0);
    expectHits(flat, {{50, 30, 0},
                      {50, 50, 0},
                      {51, 60, 0},
                      {50, 71, 0},
                      {50, 72, -1},
                      {50, 28, -1},
                      {52, 50, -1}});
    vectest::ScreenDrawing wide;
    ASSERT_EQ(wide.ellipse(50, 50, 20, 0), 0);
    expectHits(wide, {{30, 50, 0}, {50, 51, 0}, {71, 50, 0}, {50, 52, -1}, {73, 50, -1}});
}

TEST(HitTest, ArcsRunCounterclockwiseFromStartToEnd) {
    // The upper right quarter on the screen: from the right (0) up to the top (1.571).
    vectest::ScreenDrawing upper;
    ASSERT_EQ(upper.arc(100, 100, 10, 10, 110, 100, 100, 90), 0);
    expectHits(upper, {{110, 100, 0},
                       {107, 93, 0},
                       {100, 90, 0},
                       {93, 93, -1},
                       {107, 107, -1},
                       {90, 100, -1},
                       {100, 110, -1},
                       {100, 100, -1}});

    // The same ends the other way round: the other three quarters.
    vectest::ScreenDrawing rest;
    ASSERT_EQ(rest.arc(100, 100, 10, 10, 100, 90, 110, 100), 0);
    expectHits(rest, {{93, 93, 0},
                      {90, 100, 0},
                      {93, 107, 0},
                      {100, 110, 0},
                      {107, 107, 0},
                      {110, 100, 0},
                      {100, 90, 0},
                      {107, 93, -1}});

    // The end points only give directions: an end far beyond the outline counts as its
    // direction, and the outline still decides.
    vectest::ScreenDrawing distant;
    // From the bottom counterclockwise to the left, by the right and the top.
    ASSERT_EQ(distant.arc(100, 100, 10, 10, 100, 150, 50, 100), 0);
    expectHits(
        distant,
        {{100, 110, 0}, {110, 100, 0}, {100, 90, 0}, {90, 100, 0}, {93, 107, -1}, {100, 150, -1}});

    // An arc across the direction 0 (start below the right, end above it).
    vectest::ScreenDrawing across;
    ASSERT_EQ(across.arc(100, 100, 10, 10, 107, 107, 107, 93), 0);
    expectHits(
        across,
        {{110, 100, 0}, {107, 107, 0}, {107, 93, 0}, {100, 90, -1}, {90, 100, -1}, {100, 110, -1}});
}

TEST(HitTest, AnArcWithEqualDirectionsIsHitOnlyInThatDirection) {
    vectest::ScreenDrawing right;
    ASSERT_EQ(right.arc(100, 100, 10, 10, 110, 100, 130, 100), 0);
    expectHits(right, {{110, 100, 0},
                       {110, 101, 0},
                       {111, 99, 0},
                       {110, 102, -1},
                       {110, 98, -1},
                       {100, 90, -1},
                       {90, 100, -1}});

    vectest::ScreenDrawing diagonal;  // both ends at 45 degrees up and to the right
    ASSERT_EQ(diagonal.arc(100, 100, 10, 10, 110, 90, 120, 80), 0);
    expectHits(diagonal, {{107, 93, 0},
                          {108, 92, 0},
                          {106, 94, 0},
                          {110, 100, -1},
                          {100, 90, -1},
                          {109, 96, -1},
                          {104, 91, -1}});
}

TEST(HitTest, EmptyFrozenAndNullGiveNothing) {
    vectest::ScreenDrawing d;
    EXPECT_EQ(d.hit(0, 0), -1);
    ASSERT_EQ(d.line(10, 20, 30, 20), 0);
    ASSERT_EQ(d.hit(20, 20), 0);
    d.handle.frozen = 1;
    EXPECT_EQ(d.hit(20, 20), -1);
    d.handle.frozen = 0;
    POINT p{20, 20};
    EXPECT_EQ(Ko_VecHitTest(nullptr, &p), nullptr);
    EXPECT_EQ(Ko_VecHitTest(&d.handle, nullptr), nullptr);
}

// The device point of a drawing point, as a caller converts it.
POINT deviceOf(const VecHandle& handle, VecPoint p) {
    POINT device{0, 0};
    EXPECT_EQ(Ko_VecLogicalToPhysical(&handle, &device, &p), VEC_OK);
    return device;
}

TEST(HitTest, TextsAndEllipsesAreHitInEveryView) {
    // Views in which the renderer draws neither: turned, tilted, rotated about x.
    struct View {
        const char* what;
        int32_t turn;
        int32_t tilt;
        float rotationX;
    };
    const View views[] = {{"frontal", 0, 0, 0},
                          {"turned", 90, 0, 0},
                          {"tilted", 0, 30, 0},
                          {"turned and tilted", 45, 300, 0},
                          {"rotated about x", 0, 0, 10}};
    for (const View& v : views) {
        SCOPED_TRACE(v.what);
        VecHandle h;
        vectest::initDrawing(&h);
        ASSERT_EQ(vectest::addText(&h, vectest::pt(20, 20), "text", vectest::kDefault,
                                   vectest::pt(30, 10)),
                  VEC_OK);
        ASSERT_EQ(vectest::addEllipse(&h, vectest::pt(150, 150), 20, 10), VEC_OK);
        ASSERT_EQ(vectest::addLine(&h, vectest::pt(0, 0), vectest::pt(200, 200)), VEC_OK);
        Ko_VecCreateObjects(&h);
        h.viewport = RECT{0, 0, 400, 400};
        VecCamera camera{16, v.turn, v.tilt, 100};
        ASSERT_EQ(Ko_VecSetCamera(&h, &camera), VEC_OK);
        h.rotation.x = v.rotationX;
        auto* text = vectest::objectAt<VecObject>(h, 0);
        auto* ellipse = vectest::objectAt<VecObject>(h, 1);

        // The text box hangs from its projected position by its projected size, which the
        // camera does not turn; the ellipse keeps its axes along the device's.
        VecProjectionInfo info;
        Ko_VecProjectionInit(&info, &h);
        POINT corner = deviceOf(h, vectest::pt(20, 20));
        auto width = static_cast<int32_t>(30 * info.scaleX);
        auto height = static_cast<int32_t>(10 * info.scaleY);
        POINT inside{corner.x + width / 2, corner.y + height / 2};
        POINT outside{corner.x - 1, corner.y + height / 2};
        EXPECT_EQ(Ko_VecHitTest(&h, &inside), text);
        EXPECT_NE(Ko_VecHitTest(&h, &outside), text);

        POINT center = deviceOf(h, vectest::pt(150, 150));
        auto rx = static_cast<int32_t>(20 * info.scaleX);
        POINT onOutline{center.x + rx, center.y};
        EXPECT_EQ(Ko_VecHitTest(&h, &onOutline), ellipse);
        EXPECT_NE(Ko_VecHitTest(&h, &center), ellipse);
        Ko_VecFree(&h);
    }
}

TEST(HitTest, PointsAtTheEndsOfTheIntegerRange) {
    // Probes beside the extreme points neither wrap nor overflow: only the objects' own
    // corner at the origin is near any of them.
    vectest::ScreenDrawing d;
    ASSERT_EQ(d.line(0, 0, 200, 200), 0);
    ASSERT_EQ(d.polygon({0, 0, 200, 0, 200, 200, 0, 200}), 1);
    ASSERT_EQ(d.ellipse(100, 100, 50, 30), 2);
    ASSERT_EQ(d.ellipse(100, 100, 40, 40), 3);
    ASSERT_EQ(d.arc(100, 100, 40, 40, 140, 100, 100, 60), 4);
    ASSERT_EQ(d.text(0, 0, 200, 200), 5);
    const int32_t ends[] = {INT32_MIN, INT32_MIN + 1, -1, 0, INT32_MAX - 1, INT32_MAX};
    for (int32_t x : ends) {
        for (int32_t y : ends) {
            bool nearOrigin = (x == -1 || x == 0) && (y == -1 || y == 0);
            EXPECT_EQ(d.hit(x, y), nearOrigin ? 0 : -1) << x << ", " << y;
        }
    }
}

TEST(HitTest, ObjectsProjectedNearTheEndsOfTheRangeAreHitWhereTheyLie) {
    // Pans that push the drawing against the ends of the 32-bit device range (where the
    // projected floats are rounded to multiples of 128 or 256): each object is still hit at
    // its own projected points, with no overflow on the way.
    const POINT pans[] = {{INT32_MIN, INT32_MIN},
                          {INT32_MAX, INT32_MAX},
                          {200 - INT32_MAX, 200 - INT32_MAX},
                          {INT32_MIN, 200 - INT32_MAX}};
    for (const POINT& pan : pans) {
        SCOPED_TRACE(testing::Message() << "pan " << pan.x << ", " << pan.y);
        vectest::ScreenDrawing d;
        ASSERT_EQ(d.ellipse(100, 100, 40, 40), 0);
        ASSERT_EQ(d.line(20, 30, 180, 170), 1);
        d.handle.pan = pan;
        const vectest::DrawingView view(d.handle);

        VecEllipticalInput circle{};
        ASSERT_EQ(Ko_VecProjectionElliptical(&d.handle, &view.projection, &view.transform,
                                             reinterpret_cast<VecEllipticalObject*>(d.object(0)),
                                             &circle),
                  1);
        int64_t cx = vec::vecToDevice(circle.centerPoint.x);
        int64_t cy = vec::vecToDevice(circle.centerPoint.y);
        int64_t r = vec::vecToDevice(circle.radii.x);
        ASSERT_EQ(r, 40);
        // The extreme points that lie in the range.
        const int64_t extremes[][2] = {{cx + r, cy}, {cx - r, cy}, {cx, cy + r}, {cx, cy - r}};
        int tried = 0;
        for (const auto& e : extremes) {
            if (e[0] < INT32_MIN || e[0] > INT32_MAX || e[1] < INT32_MIN || e[1] > INT32_MAX) {
                continue;
            }
            ++tried;
            EXPECT_EQ(d.hit(static_cast<int32_t>(e[0]), static_cast<int32_t>(e[1])), 0)
                << e[0] << ", " << e[1];
        }
        EXPECT_GE(tried, 2);
        EXPECT_NE(d.hit(static_cast<int32_t>(cx), static_cast<int32_t>(cy)), 0);

        VecLineInput line{};
        ASSERT_EQ(Ko_VecProjectionLine(&d.handle, &view.projection, &view.transform,
                                       reinterpret_cast<VecLineObject*>(d.object(1)), &line),
                  1);
        for (const VecPoint& end : {line.startPoint, line.endPoint}) {
            EXPECT_EQ(d.hit(vec::vecToDevice(end.x), vec::vecToDevice(end.y)), 1);
        }
    }
}

// Distance from (px, py) to the closed segment, in double precision: exact enough for small
// coordinates, where no point lies at exactly half a unit.
double distanceToSegment(double px, double py, double ax, double ay, double bx, double by) {
    double dx = bx - ax, dy = by - ay;
    double length2 = dx * dx + dy * dy;
    double t = length2 == 0 ? 0 : ((px - ax) * dx + (py - ay) * dy) / length2;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    double ex = ax + t * dx - px, ey = ay + t * dy - py;
    return std::sqrt(ex * ex + ey * ey);
}

// Hit by the model: some probe of the point within half a unit of some segment.
bool modelHits(int32_t x, int32_t y, const std::vector<std::array<int32_t, 4>>& segments) {
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (const auto& s : segments) {
                if (distanceToSegment(x + dx, y + dy, s[0], s[1], s[2], s[3]) <= 0.5) return true;
            }
        }
    }
    return false;
}

TEST(HitTest, LinesAndEdgesAgreeWithABruteForceModel) {
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int32_t> coordinate(0, 40);
    for (int round = 0; round < 40; ++round) {
        int32_t c[8];
        for (int32_t& v : c) v = coordinate(random);
        vectest::ScreenDrawing line(44);
        ASSERT_EQ(line.line(c[0], c[1], c[2], c[3]), 0);
        vectest::ScreenDrawing polygon(44);
        float corners[8];
        for (int i = 0; i < 8; ++i) corners[i] = static_cast<float>(c[i]);
        ASSERT_EQ(polygon.polygon(corners), 0);
        std::vector<std::array<int32_t, 4>> edges;
        for (int i = 0; i < 4; ++i) {
            int j = (i + 1) % 4;
            edges.push_back({c[2 * i], c[2 * i + 1], c[2 * j], c[2 * j + 1]});
        }
        for (int32_t y = -2; y <= 44; ++y) {
            for (int32_t x = -2; x <= 44; ++x) {
                bool lineHit = modelHits(x, y, {{c[0], c[1], c[2], c[3]}});
                ASSERT_EQ(line.hit(x, y), lineHit ? 0 : -1)
                    << "line (" << c[0] << ", " << c[1] << ")-(" << c[2] << ", " << c[3] << ") at ("
                    << x << ", " << y << ")";
                ASSERT_EQ(polygon.hit(x, y), modelHits(x, y, edges) ? 0 : -1)
                    << "polygon round " << round << " at (" << x << ", " << y << ")";
            }
        }
    }
}

// The further kinds are hit within a pixel of their drawn figure, fills included; a clip
// object never, and the search goes on past it.
TEST(HitTest, TheFurtherKindsByTheirDrawnFigure) {
    using namespace vectest;
    ScreenDrawing d(200);
    ASSERT_EQ(addClipRect(d, VEC_CLIP_INTERSECT, 0, 0, 200, 200), 0);
    ASSERT_EQ(addPath(d, PathSpec{{{20, 20}, {100, 20}, {100, 100}}, {}, d.pen(0)}), 1);
    ASSERT_EQ(addRectPath(d, 120, 20, 180, 80, -1, d.brush(0)), 2);
    ASSERT_EQ(addImage(d, {20, 120}, {80, 120}, {20, 180}), 3);
    ASSERT_EQ(addPlacedText(
                  d, PlacedTextSpec{120, 150, "abcd", -20, VEC_ALIGN_LEFT, 0, 0, {10, 10, 10, 10}}),
              4);
    ASSERT_EQ(
        addGradient(d, VEC_GRADIENT_TRIANGLE, {{100, 110}, {110, 110}, {105, 120}}, {0, 1, 2}), 5);
    expectHits(d, {{60, 20, 1},
                   {60, 21, 1},
                   {60, 22, -1},
                   {60, 23, -1},
                   {60, 60, -1},  // the open figure is not closed
                   {150, 50, 2},
                   {181, 50, 2},
                   {183, 50, -1},
                   {50, 150, 3},
                   {130, 160, 4},
                   {105, 113, 5},
                   {0, 0, -1}});
}

}  // namespace
