// Tests of the shared vertices as the add functions make them: exact sharing of equal points
// (0 equals -0, NaN equals nothing), a differential run of the sharing scan against a plain
// model, and the bounding box the insertions maintain.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "ImagingKernel.h"
#include "kovec.h"
#include "support/drawing_builders.h"
#include "support/drawing_check.h"
#include "support/point_checks.h"

namespace {

using namespace vectest;

TEST(Vertices, ALineOfOnePointSharesOrNotByTheMode) {
    VecHandle h;
    initDrawing(&h);
    // No mode is set after initDrawing, and here the second end finds the vertex the first has
    // just added: one vertex, counted twice, and both indices 0.
    ASSERT_EQ(addLine(&h, pt(0, 0, 0), pt(0, 0, 0)), VEC_OK);
    EXPECT_EQ(h.vertices.count, 1);
    EXPECT_EQ(vertexAt(h, 0)->useCount, 2);
    EXPECT_EQ(objectAt<VecLineObject>(h, 0)->startVertex, 0);
    EXPECT_EQ(objectAt<VecLineObject>(h, 0)->endVertex, 0);
    Ko_VecFree(&h);

    initDrawing(&h);
    // In mode 1 each end appends a vertex of its own without looking for an equal one, so the same
    // line gives vertices 0 and 1 with a use count of 1 each.
    h.bindVerticesMode = 1;
    ASSERT_EQ(addLine(&h, pt(0, 0, 0), pt(0, 0, 0)), VEC_OK);
    EXPECT_EQ(h.vertices.count, 2);
    EXPECT_EQ(vertexAt(h, 0)->useCount, 1);
    EXPECT_EQ(vertexAt(h, 1)->useCount, 1);
    EXPECT_EQ(objectAt<VecLineObject>(h, 0)->endVertex, 1);
    EXPECT_TRUE(drawingIsConsistent(h));
    Ko_VecFree(&h);
}

TEST(Vertices, APointEqualToALaterVertexReusesIt) {
    for (int32_t mode : {0, 1}) {
        SCOPED_TRACE(mode);
        VecHandle h;
        initDrawing(&h);
        h.bindVerticesMode = mode;
        // The lines run from x 0 to 1, 2 to 3 and 4 to 5 at y 1, so vertex i lies at (i, 1). No
        // two points are equal, which is why both modes must arrive at six vertices.
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(addLine(&h, pt(2.0f * i, 1), pt(2.0f * i + 1, 1)), VEC_OK);
        }
        ASSERT_EQ(h.vertices.count, 6);
        ASSERT_EQ(addLine(&h, pt(5, 1), pt(9, 9)), VEC_OK);  // (5, 1) is vertex 5
        auto* line = objectAt<VecLineObject>(h, 3);
        // Mode 0 reuses vertex 5 and appends only (9, 9), 6 + 1 = 7. Mode 1 appends both ends, 6 +
        // 2 = 8, and the line starts at the new vertex 6.
        if (mode == 0) {
            EXPECT_EQ(line->startVertex, 5);
            EXPECT_EQ(vertexAt(h, 5)->useCount, 2);
            EXPECT_EQ(h.vertices.count, 7);
        } else {
            EXPECT_EQ(line->startVertex, 6);
            EXPECT_EQ(vertexAt(h, 6)->useCount, 1);
            EXPECT_EQ(h.vertices.count, 8);
        }
        EXPECT_TRUE(drawingIsConsistent(h));
        Ko_VecFree(&h);
    }
}

TEST(Vertices, PointsAreEqualOnlyWhenXYAndZAreEqualFloats) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The smallest denormal differs from zero only while denormals are kept; a comparison that
    // flushed them to zero would wrongly share this pair.
    const float tiny = std::numeric_limits<float>::denorm_min();
    struct Case {
        const char* what;
        VecPoint a, b;
        bool shared;
    } cases[] = {
        {"equal", pt(1, 2, 3), pt(1, 2, 3), true},
        {"zero and negative zero", pt(0, -0.0f, 0), pt(-0.0f, 0, -0.0f), true},
        {"x differs", pt(1, 2, 3), pt(std::nextafter(1.0f, 2.0f), 2, 3), false},
        {"y differs", pt(1, 2, 3), pt(1, 2.5f, 3), false},
        {"z differs", pt(1, 2, 3), pt(1, 2, -3), false},
        {"denormal against zero", pt(tiny, 0, 0), pt(0, 0, 0), false},
        {"NaN equals nothing, not even itself", pt(nan, 0, 0), pt(nan, 0, 0), false},
        {"NaN in z", pt(1, 1, nan), pt(1, 1, nan), false},
        {"infinities", pt(INFINITY, -INFINITY, 0), pt(INFINITY, -INFINITY, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VecHandle h;
        initDrawing(&h);
        // Vertices before the pair, so that the scan passes its four-at-a-time part and its
        // tail; the fourth word of a vertex (its use count) never takes part.
        for (int i = 0; i < 5; ++i)
            ASSERT_EQ(addLine(&h, pt(100.0f + i, 0), pt(200.0f + i, 0)), VEC_OK);
        // The five lines before hold ten distinct vertices, 0 to 9, and no case equals one of
        // them. Point a therefore becomes vertex 10, and b either shares it (11 in all) or becomes
        // vertex 11 (12 in all).
        ASSERT_EQ(addLine(&h, c.a, c.b), VEC_OK);
        auto* line = objectAt<VecLineObject>(h, 5);
        EXPECT_EQ(line->startVertex == line->endVertex, c.shared);
        EXPECT_EQ(h.vertices.count, c.shared ? 11 : 12);
        EXPECT_TRUE(drawingIsConsistent(h));
        Ko_VecFree(&h);
    }
}

// The shared insertion against a plain model: a linear search with float == on x, y and z.
TEST(Vertices, SharingAgreesWithAPlainSearch) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // With the two zeros equal, the values without NaN form 5 * 5 * 5 = 125 distinct points, so
    // 800 insertions must repeat many. A point with a NaN is new each time. The upper bound of
    // pick has to follow the size of this array.
    const float values[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, nan, 3.0e38f};
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> pick(0, 6);
    auto randomPoint = [&] {
        return pt(values[pick(random)], values[pick(random)], values[pick(random)]);
    };

    // The generator lives outside this loop, so the second pass continues its sequence and gets
    // other points than the first.
    for (int32_t growBy : {0, 3}) {
        SCOPED_TRACE(growBy);
        VecHandle h;
        initDrawing(&h, growBy);
        std::vector<VecPoint> model;
        std::vector<int32_t> uses;
        std::vector<int32_t> expectedReferences;
        // Returns the index of the first equal point and counts the use, or appends the point with
        // a count of 1. A match leaves the stored coordinates alone, so a vertex keeps the zero
        // signs of its first insertion.
        auto modelInsert = [&](const VecPoint& p) {
            for (size_t i = 0; i < model.size(); ++i) {
                if (model[i].x == p.x && model[i].y == p.y && model[i].z == p.z) {
                    ++uses[i];
                    return static_cast<int32_t>(i);
                }
            }
            model.push_back(p);
            uses.push_back(1);
            return static_cast<int32_t>(model.size() - 1);
        };
        for (int i = 0; i < 400; ++i) {
            VecPoint a = randomPoint(), b = randomPoint();
            ASSERT_EQ(addLine(&h, a, b), VEC_OK);
            // The start goes in before the end, as the indices depend on the order: when b equals
            // a new a, it must get the index a has just received.
            expectedReferences.push_back(modelInsert(a));
            expectedReferences.push_back(modelInsert(b));
        }
        ASSERT_EQ(h.vertices.count, static_cast<int32_t>(model.size()));
        EXPECT_EQ(vertexReferences(h), expectedReferences);
        for (size_t i = 0; i < model.size(); ++i) {
            const VecPoint* v = vertexAt(h, static_cast<int32_t>(i));
            // Comparing the bytes of x, y and z lets a stored NaN match itself and tells 0 from
            // -0, neither of which == would do. The use count lies beyond the 12 bytes and is
            // checked on its own.
            EXPECT_EQ(std::memcmp(v, &model[i], 12), 0) << "vertex " << i;
            EXPECT_EQ(v->useCount, uses[i]) << "vertex " << i;
        }
        EXPECT_TRUE(drawingIsConsistent(h));
        Ko_VecFree(&h);
    }
}

TEST(Vertices, TheFirstVertexSetsTheBoxAndLaterOnesWidenIt) {
    VecHandle h;
    initDrawing(&h);
    h.minPoint = pt(-50, -50, -50);  // whatever the box held before
    h.maxPoint = pt(50, 50, 50);
    // The box restarts at (1, 5, 0) and the second end widens it to a minimum of (1, 2, -4) and a
    // maximum of (3, 5, 0). Merely widening the old box would have kept -50 and 50.
    ASSERT_EQ(addLine(&h, pt(1, 5, 0), pt(3, 2, -4)), VEC_OK);
    expectPoint(h.minPoint, 1, 2, -4);
    expectPoint(h.maxPoint, 3, 5, 0);
    // A shared point does not touch the box, even one the caller has moved.
    h.minPoint.x = 2;
    ASSERT_EQ(addLine(&h, pt(1, 5, 0), pt(3, 2, -4)), VEC_OK);
    EXPECT_EQ(h.minPoint.x, 2);
    // Both ends are new here, so the box widens from its present state: the minimum x falls from
    // the moved 2 to -7, while y 2 and z -4 stay.
    ASSERT_EQ(addLine(&h, pt(-7, 3, 1), pt(2, 9, -1)), VEC_OK);
    expectPoint(h.minPoint, -7, 2, -4);
    expectPoint(h.maxPoint, 3, 9, 1);

    // Once the vertex array is empty again, the next vertex starts a new box.
    ASSERT_EQ(Ko_VecDeleteObjects(&h, nullptr, 0), VEC_OK);
    // The minimum is what shows the restart: widening would leave it at -50, whereas the old
    // maximum (3, 9, 1) would reach (11, 12, 13) either way.
    h.minPoint = pt(-50, -50, -50);
    ASSERT_EQ(addLine(&h, pt(10, 10, 10), pt(11, 12, 13)), VEC_OK);
    expectPoint(h.minPoint, 10, 10, 10);
    expectPoint(h.maxPoint, 11, 12, 13);
    Ko_VecFree(&h);
}

}  // namespace
