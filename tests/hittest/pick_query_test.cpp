// Tests of the pick query: what is painted is what is found (strokes as wide as their pens,
// fills, turned text boxes, arcs along their sweep, splines along the curve), the margin
// beyond the tolerance, the order of the answers, the modes and the refused arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "support/pick_calls.h"
#include "support/test_drawing.h"

namespace {

using vectest::Hit;
using vectest::ScreenDrawing;

// One object in a screen drawing and points around it: whether each is found with the given
// tolerance and, when it is, how far it lies from what is painted.
struct Probe {
    int32_t x, y;
    float tolerance;
    bool found;
    float distance;  // when found; negative: not checked
};

struct Case {
    std::string name;
    std::function<void(ScreenDrawing&)> build;
    std::vector<Probe> probes;
};

TEST(PickQuery, FindsWhatIsPaintedAndNothingBeyondTheToleranceAndMargin) {
    const Case cases[] = {
        // A one-pixel line: half a pixel each side, and half a pixel of margin.
        {"thin line",
         [](ScreenDrawing& d) { d.line(10, 20, 30, 20); },
         {{20, 20, 0, true, 0},
          {20, 21, 0, true, 0.5f},
          {20, 22, 0, false, 0},
          {20, 22, 1, true, 1.5f},
          {33, 20, 2, true, 2.5f},
          {34, 20, 2, false, 0},
          {20, 25, 3.9f, false, 0},
          {20, 25, 4, true, 4.5f}}},
        // A pen nine pixels wide is found where it is painted, four and a half pixels out,
        // and 1.5 pixels beyond.
        {"wide line",
         [](ScreenDrawing& d) { d.line(10, 50, 90, 50, d.pen(0, 9)); },
         {{50, 54, 0, true, 0},
          {50, 46, 0, true, 0},
          {50, 56, 0, true, 1.5f},
          {50, 57, 0, false, 0},
          {5, 50, 0, true, 0.5f}}},
        {"filled polygon inside",
         [](ScreenDrawing& d) {
             d.polygon({10, 10, 90, 10, 90, 90, 10, 90});
         },
         {{50, 50, 0, true, 0}, {10, 50, 0, true, 0}, {9, 50, 0, true, 0.5f}}},
        {"hollow polygon",
         [](ScreenDrawing& d) {
             d.polygon({10, 10, 90, 10, 90, 90, 10, 90}, d.pen(0), d.brush(0, BS_NULL));
         },
         {{50, 50, 0, false, 0}, {50, 50, 39.5f, true, 39.5f}, {90, 50, 0, true, 0}}},
        {"polygon with a null pen and a fill",
         [](ScreenDrawing& d) {
             d.polygon({10, 10, 90, 10, 90, 90, 10, 90}, d.pen(0, 1, PS_NULL), d.brush(0));
         },
         {{50, 50, 0, true, 0},
          {10, 50, 0, true, 0},
          {9, 50, 0, false, 0},
          {9, 50, 0.5f, true, 1}}},
        {"null pen, hollow brush: nothing painted",
         [](ScreenDrawing& d) {
             d.polygon({10, 10, 90, 10, 90, 90, 10, 90}, d.pen(0, 1, PS_NULL), d.brush(0, BS_NULL));
         },
         {{50, 50, 50, false, 0}, {10, 10, 50, false, 0}}},
        // Ellipse(40, 47, 60, 53) runs through the pixel centres 40 to 59 and 47 to 52: its
        // curve is centred on (49.5, 49.5) with radii 9.5 and 2.5.
        {"flat hollow ellipse",
         [](ScreenDrawing& d) { d.ellipse(50, 50, 10, 3, d.pen(0), d.brush(0, BS_NULL)); },
         {{50, 47, 0, true, 0},
          {50, 52, 0, true, 0},
          {40, 50, 0, true, 0},
          {59, 49, 0, true, 0},
          {50, 50, 0, false, 0},
          {62, 50, 0, false, 0},
          {50, 45, 0, false, 0}}},
        {"filled ellipse",
         [](ScreenDrawing& d) { d.ellipse(50, 50, 10, 3); },
         {{50, 50, 0, true, 0}, {45, 49, 0, true, 0}}},
        // Counterclockwise from the right (0 degrees) to the top (90 degrees): the upper right
        // quarter only, never filled.
        {"arc",
         [](ScreenDrawing& d) { d.arc(50, 50, 20, 20, 80, 50, 50, 10); },
         {{64, 36, 0, true, -1},
          {36, 36, 0, false, 0},
          {64, 64, 0, false, 0},
          {50, 50, 0, false, 0},
          {69, 49, 0, true, -1}}},
        // A spline bowing up from (10, 80) to (90, 80): its middle lies at y = 80 - 0.75 * 60.
        {"spline",
         [](ScreenDrawing& d) {
             d.spline({{10, 80}, {30, 20}, {70, 20}, {90, 80}});
         },
         {{50, 35, 0, true, 0},
          {50, 39, 0, false, 0},
          {30, 20, 0, false, 0},
          {10, 80, 0, true, 0}}},
        // A spline PolyBezier does not draw (five points) is not found.
        {"spline of five points",
         [](ScreenDrawing& d) {
             d.spline({{10, 80}, {30, 20}, {70, 20}, {90, 80}, {95, 90}});
         },
         {{10, 80, 5, false, 0}}},
        // Turned by 90 degrees counterclockwise, the 40 by 10 box from (20, 60) runs up.
        {"turned text",
         [](ScreenDrawing& d) { d.text(20, 60, 40, 10, "text", 90); },
         {{25, 40, 0, true, 0},
          {29, 25, 0, true, 0},
          {40, 65, 0, false, 0},
          {25, 70, 0, false, 0}}},
        {"text",
         [](ScreenDrawing& d) { d.text(20, 60, 40, 10); },
         {{40, 65, 0, true, 0}, {20, 60, 0, true, 0}, {25, 40, 0, false, 0}}},
        // A line of one point is set as one pixel, whatever its pen.
        {"line of one point",
         [](ScreenDrawing& d) { d.line(30, 30, 30, 30, d.pen(0, 9)); },
         {{30, 30, 0, true, 0}, {31, 30, 0, true, 0.5f}, {32, 30, 0, false, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenDrawing d(100);
        c.build(d);
        for (const Probe& p : c.probes) {
            SCOPED_TRACE(testing::Message()
                         << "at (" << p.x << ", " << p.y << ") tolerance " << p.tolerance);
            const std::vector<Hit> hits = vectest::pickAll(d.handle, p.x, p.y, p.tolerance);
            ASSERT_EQ(hits.size(), p.found ? 1u : 0u);
            if (p.found && p.distance >= 0) {
                EXPECT_NEAR(hits[0].distance, p.distance, 0.01);
            }
        }
    }
}

TEST(PickQuery, ObjectsTheViewDoesNotPaintAreNotFound) {
    ScreenDrawing d(100);
    d.text(20, 60, 40, 10);
    d.ellipse(50, 50, 10, 10);
    d.line(0, 65, 100, 65);
    ASSERT_EQ(vectest::pickAll(d.handle, 40, 65, 0).size(), 2u);
    // Tilted, texts and ellipses are not drawn; the line still is.
    VecCamera camera{sizeof(VecCamera), 0, 30, 100};
    ASSERT_EQ(Ko_VecSetCamera(&d.handle, &camera), VEC_OK);
    for (int32_t y = 0; y < 100; ++y) {
        for (const Hit& h : vectest::pickAll(d.handle, 40, y, 3)) EXPECT_EQ(h.index, 2);
    }
}

TEST(PickQuery, NearestComeFirstAndTheTopmostAmongEquals) {
    ScreenDrawing d(100);
    d.polygon({10, 10, 90, 10, 90, 90, 10, 90});  // filled: 0 at (50, 50)
    d.line(0, 53, 100, 53);                       // 2.5 away
    d.polygon({40, 40, 60, 40, 60, 60, 40, 60});  // filled too, drawn over the first
    d.line(0, 51, 100, 51);                       // 0.5 away
    const std::vector<Hit> all = vectest::pickAll(d.handle, 50, 50, 3);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].index, 2);
    EXPECT_EQ(all[1].index, 0);
    EXPECT_EQ(all[2].index, 3);
    EXPECT_EQ(all[3].index, 1);
    EXPECT_EQ(vectest::pickNearest(d.handle, 50, 50, 3), 2);

    // Room for two: both are the nearest two, and the count still tells of all four.
    VecPickHit hits[2];
    VecPickQuery query{sizeof query, POINT{50, 50}, 3, VEC_PICK_ALL, hits, 2, 0};
    ASSERT_EQ(Ko_VecPick(&d.handle, nullptr, &query), VEC_OK);
    EXPECT_EQ(query.found, 4);
    EXPECT_EQ(hits[0].index, 2);
    EXPECT_EQ(hits[1].index, 0);
    EXPECT_EQ(hits[0].object, d.object(2));
    EXPECT_EQ(hits[0].size, static_cast<int32_t>(sizeof(VecPickHit)));
    // No room at all: only counted.
    query.hits = nullptr;
    query.capacity = 0;
    ASSERT_EQ(Ko_VecPick(&d.handle, nullptr, &query), VEC_OK);
    EXPECT_EQ(query.found, 4);
}

TEST(PickQuery, RefusesInvalidArgumentsAndFindsNothingInAFrozenDrawing) {
    ScreenDrawing d(100);
    d.line(10, 20, 30, 20);
    VecPickHit hit;
    const VecPickQuery good{sizeof(VecPickQuery), POINT{20, 20}, 1, VEC_PICK_NEAREST, &hit, 1, 0};
    struct Bad {
        const char* what;
        std::function<void(VecPickQuery&)> spoil;
    };
    const Bad bad[] = {
        {"unknown mode", [](VecPickQuery& q) { q.mode = 2; }},
        {"negative tolerance", [](VecPickQuery& q) { q.tolerance = -1; }},
        {"infinite tolerance", [](VecPickQuery& q) { q.tolerance = INFINITY; }},
        {"tolerance not a number", [](VecPickQuery& q) { q.tolerance = NAN; }},
        {"nearest without room", [](VecPickQuery& q) { q.capacity = 0; }},
        {"room without hits", [](VecPickQuery& q) { q.hits = nullptr; }},
        {"negative room",
         [](VecPickQuery& q) {
             q.mode = VEC_PICK_ALL;
             q.capacity = -1;
         }},
    };
    for (const Bad& b : bad) {
        VecPickQuery q = good;
        b.spoil(q);
        EXPECT_EQ(Ko_VecPick(&d.handle, nullptr, &q), VEC_ERR_PARAM) << b.what;
    }
    VecPickQuery q = good;
    EXPECT_EQ(Ko_VecPick(nullptr, nullptr, &q), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecPick(&d.handle, nullptr, nullptr), VEC_ERR_PARAM);
    ASSERT_EQ(Ko_VecPick(&d.handle, nullptr, &q), VEC_OK);
    EXPECT_EQ(q.found, 1);
    d.handle.frozen = 1;
    EXPECT_EQ(Ko_VecPick(&d.handle, nullptr, &q), VEC_OK);
    EXPECT_EQ(q.found, 0);
    d.handle.frozen = 0;
}

}  // namespace
