// Tests of the vertex binding mode: switching rebuilds the vertex array from the objects'
// references (shared or one vertex per reference, in order of first reference, unreferenced
// vertices dropped), and a rebuild that runs out of memory leaves the vertices and every
// reference exactly as they were.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "ImagingKernel.h"
#include "kovec.h"
#include "support/drawing_builders.h"
#include "support/drawing_check.h"
#include "support/failure_sweep.h"

namespace {

using namespace vectest;

struct Vertex {
    float x, y, z;
    int32_t uses;
    bool operator==(const Vertex&) const = default;
};

void PrintTo(const Vertex& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ") x" << v.uses;
}

std::vector<Vertex> verticesOf(const VecHandle& h) {
    std::vector<Vertex> all;
    for (int32_t i = 0; i < h.vertices.count; ++i) {
        const VecPoint* v = vertexAt(h, i);
        all.push_back({v->x, v->y, v->z, v->useCount});
    }
    return all;
}

// The points each reference names, in reference order: what a rebuild must keep.
std::vector<Vertex> referencedPoints(const VecHandle& h) {
    std::vector<Vertex> points;
    for (int32_t index : vertexReferences(h)) {
        const VecPoint* v = vertexAt(h, index);
        points.push_back({v->x, v->y, v->z, 0});
    }
    return points;
}

TEST(BindingMode, TwoLinesSharingAnEndPointBothWays) {
    VecHandle h;
    initDrawing(&h);
    ASSERT_EQ(addLine(&h, pt(0, 0), pt(1, 0)), VEC_OK);
    ASSERT_EQ(addLine(&h, pt(1, 0), pt(2, 0)), VEC_OK);
    ASSERT_EQ(h.vertices.count, 3);

    EXPECT_EQ(Ko_VecSetBindVerticesMode(&h, 1), VEC_OK);
    EXPECT_EQ(Ko_VecGetBindVerticesMode(&h), 1);
    EXPECT_EQ(verticesOf(h),
              (std::vector<Vertex>{{0, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 1}}));
    EXPECT_EQ(vertexReferences(h), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_TRUE(drawingIsConsistent(h));
    // New points follow the mode.
    ASSERT_EQ(addLine(&h, pt(2, 0), pt(0, 0)), VEC_OK);
    EXPECT_EQ(h.vertices.count, 6);

    EXPECT_EQ(Ko_VecSetBindVerticesMode(&h, 0), VEC_OK);
    EXPECT_EQ(verticesOf(h), (std::vector<Vertex>{{0, 0, 0, 2}, {1, 0, 0, 2}, {2, 0, 0, 2}}));
    EXPECT_EQ(vertexReferences(h), (std::vector<int32_t>{0, 1, 1, 2, 2, 0}));
    EXPECT_TRUE(drawingIsConsistent(h));
    Ko_VecFree(&h);
}

// A rebuild gives what building the same objects under the new mode gives: every type, with
// coincident points between objects and inside them.
TEST(BindingMode, ARebuildEqualsBuildingUnderTheNewMode) {
    for (int32_t from : {0, 1}) {
        SCOPED_TRACE(from);
        VecHandle built, direct;
        initDrawing(&built);
        initDrawing(&direct);
        built.bindVerticesMode = from;
        direct.bindVerticesMode = 1 - from;
        for (VecHandle* h : {&built, &direct}) {
            ASSERT_EQ(addSampleObjects(h), VEC_OK);
            ASSERT_EQ(addLine(h, pt(5, 5), pt(5, 5)), VEC_OK);
            ASSERT_EQ(addSpline(h, {pt(0, 0), pt(3, 12, 1), pt(0, 0), pt(-0.0f, 0)}), VEC_OK);
        }
        const std::vector<Vertex> points = referencedPoints(built);
        const VecPoint minPoint = built.minPoint, maxPoint = built.maxPoint;
        EXPECT_EQ(Ko_VecSetBindVerticesMode(&built, 1 - from), VEC_OK);
        EXPECT_EQ(verticesOf(built), verticesOf(direct));
        EXPECT_EQ(vertexReferences(built), vertexReferences(direct));
        EXPECT_EQ(referencedPoints(built), points) << "no reference moved to another point";
        EXPECT_EQ(std::memcmp(&built.minPoint, &minPoint, 12), 0) << "the box is untouched";
        EXPECT_EQ(std::memcmp(&built.maxPoint, &maxPoint, 12), 0);
        auto* ellipse = objectAt<VecEllipticalObject>(built, 3);
        EXPECT_EQ(ellipse->startVertex, -1);
        EXPECT_EQ(ellipse->endVertex, -1);
        EXPECT_TRUE(drawingIsConsistent(built));
        Ko_VecFree(&built);
        Ko_VecFree(&direct);
    }
}

// Sharing many points again (the rebuild looks them up in an index of its own) gives, bit for
// bit, the vertices and references that adding the same objects under sharing gives, with
// equal points, zeros of both signs and NaN among them.
TEST(BindingMode, SharingManyPointsAgainEqualsBuildingThemShared) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float special[] = {0.0f, -0.0f, nan, 1.0f};
    std::mt19937 random(11);
    std::uniform_int_distribution<int> coordinate(-60, 60), pick(0, 15);
    auto point = [&] {
        auto value = [&] {
            int k = pick(random);
            return k < 4 ? special[k] : static_cast<float>(coordinate(random));
        };
        return pt(value(), value(), value());
    };
    VecHandle built, direct;
    initDrawing(&built);
    initDrawing(&direct);
    built.bindVerticesMode = 1;
    for (int i = 0; i < 3000; ++i) {
        VecPoint a = point(), b = point();
        ASSERT_EQ(addLine(&built, a, b, 0), VEC_OK);
        ASSERT_EQ(addLine(&direct, a, b, 0), VEC_OK);
    }
    ASSERT_EQ(Ko_VecSetBindVerticesMode(&built, 0), VEC_OK);
    ASSERT_EQ(built.vertices.count, direct.vertices.count);
    EXPECT_GT(direct.vertices.count, 1000);
    EXPECT_EQ(std::memcmp(built.vertices.data, direct.vertices.data,
                          static_cast<size_t>(direct.vertices.count) * sizeof(VecPoint)),
              0);
    EXPECT_EQ(vertexReferences(built), vertexReferences(direct));
    Ko_VecFree(&built);
    Ko_VecFree(&direct);
}

TEST(BindingMode, AVertexNoObjectNamesIsDropped) {
    VecHandle h;
    initDrawing(&h, 1);
    ASSERT_EQ(addLine(&h, pt(1, 1), pt(2, 2)), VEC_OK);
    // A failed addition leaves its first point behind, with a use and no reference.
    IkFailAfter(2, 0);
    ASSERT_EQ(addLine(&h, pt(3, 3), pt(4, 4)), VEC_ERR_FAILURE);
    IkFailAfter(0, 0);
    ASSERT_EQ(addLine(&h, pt(5, 5), pt(1, 1)), VEC_OK);
    ASSERT_EQ(h.vertices.count, 4);
    EXPECT_EQ(vertexReferences(h), (std::vector<int32_t>{0, 1, 3, 0}));

    EXPECT_EQ(Ko_VecSetBindVerticesMode(&h, 1), VEC_OK);
    EXPECT_EQ(verticesOf(h),
              (std::vector<Vertex>{{1, 1, 0, 1}, {2, 2, 0, 1}, {5, 5, 0, 1}, {1, 1, 0, 1}}));
    EXPECT_EQ(vertexReferences(h), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_TRUE(drawingIsConsistent(h, Uses::atLeastReferences));  // the failed add's pen
    Ko_VecFree(&h);
}

TEST(BindingMode, ADrawingWithoutObjectsEndsWithoutVertices) {
    VecHandle h;
    initDrawing(&h);
    VecPoint point = pt(1, 2, 3);
    ASSERT_EQ(Ko_VecArrayAdd(&h.vertices, &point, sizeof point), 1);  // written in place
    const int32_t blocks = IkLiveBlocks();
    EXPECT_EQ(Ko_VecSetBindVerticesMode(&h, 1), VEC_OK);
    EXPECT_EQ(h.vertices.count, 0);
    EXPECT_EQ(h.vertices.data, nullptr);
    EXPECT_EQ(h.vertices.elementSize, 16);
    EXPECT_EQ(h.vertices.growBy, 500);
    EXPECT_EQ(IkLiveBlocks(), blocks - 1);
    Ko_VecFree(&h);
}

TEST(BindingMode, OnlyAChangedModeRebuilds) {
    struct Case {
        int32_t stored, requested;
        bool rebuilds;
        int32_t result;
    } cases[] = {
        {0, 0, false, 0}, {1, 1, false, 1}, {1, 2, true, 1},
        {0, -1, true, 1}, {1, 0, true, 0},  {2, 1, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " to " << c.requested);
        VecHandle h;
        initDrawing(&h);
        ASSERT_EQ(addLine(&h, pt(0, 0), pt(1, 1)), VEC_OK);
        h.bindVerticesMode = c.stored;
        const void* block = h.vertices.data;
        EXPECT_EQ(Ko_VecSetBindVerticesMode(&h, c.requested), VEC_OK);
        EXPECT_EQ(Ko_VecGetBindVerticesMode(&h), c.result);
        // A rebuild leaves the old block behind for one of its own.
        EXPECT_EQ(h.vertices.data != block, c.rebuilds);
        EXPECT_TRUE(drawingIsConsistent(h));
        Ko_VecFree(&h);
    }
}

TEST(BindingMode, NullAndFrozenDrawings) {
    EXPECT_EQ(Ko_VecSetBindVerticesMode(nullptr, 1), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecGetBindVerticesMode(nullptr), 0);
    VecHandle h;
    initDrawing(&h);
    ASSERT_EQ(addLine(&h, pt(0, 0), pt(0, 0)), VEC_OK);
    h.frozen = 1;
    EXPECT_EQ(Ko_VecSetBindVerticesMode(&h, 1), VEC_OK);
    EXPECT_EQ(Ko_VecGetBindVerticesMode(&h), 0);
    EXPECT_EQ(h.vertices.count, 1);
    EXPECT_EQ(vertexAt(h, 0)->useCount, 2);
    h.frozen = 0;
    Ko_VecFree(&h);
}

struct SweepCase {
    int32_t from;
    bool persistent;
};

void PrintTo(const SweepCase& c, std::ostream* os) {
    *os << "from mode " << c.from << (c.persistent ? ", persistent" : ", single failure");
}

class BindingModeSweep : public ::testing::TestWithParam<SweepCase> {};

// Every allocation of a switch fails in turn (the index list, the first block of the new
// array, each of its growth steps, the table of the vertex index): the switch reports
// VEC_ERR_FAILURE, keeps the new mode, and leaves the vertices and every reference byte for
// byte as they were; once it succeeds, it gives what an untouched switch gives. A failure of
// the vertex index's table alone is no failure of the switch: its insertions scan instead.
TEST_P(BindingModeSweep, EveryAllocationOfARebuildFailsInTurn) {
    const SweepCase& c = GetParam();
    auto build = [&](VecHandle* h) {
        initDrawing(h, 2);  // the new vertex array grows every second vertex
        h->bindVerticesMode = c.from;
        ASSERT_EQ(addSampleObjects(h), VEC_OK);
        ASSERT_EQ(addSampleObjects(h), VEC_OK);
    };
    VecHandle expected;
    build(&expected);
    ASSERT_EQ(Ko_VecSetBindVerticesMode(&expected, 1 - c.from), VEC_OK);

    const int32_t blocks = IkLiveBlocks();
    int recovered = 0;  // runs whose one failed allocation was the vertex index's
    FailureSweep sweep(c.persistent);
    while (sweep.next()) {
        SCOPED_TRACE(sweep.trace());
        VecHandle h;
        build(&h);
        const std::vector<Vertex> vertices = verticesOf(h);
        const std::vector<int32_t> references = vertexReferences(h);
        sweep.arm();
        int32_t result = Ko_VecSetBindVerticesMode(&h, 1 - c.from);
        sweep.disarm();
        EXPECT_EQ(Ko_VecGetBindVerticesMode(&h), 1 - c.from);
        EXPECT_TRUE(drawingIsConsistent(h));
        if (result != VEC_OK) {
            EXPECT_TRUE(sweep.failed());
            EXPECT_EQ(result, VEC_ERR_FAILURE);
            EXPECT_EQ(verticesOf(h), vertices);
            EXPECT_EQ(vertexReferences(h), references);
        } else {
            if (sweep.failed()) ++recovered;
            EXPECT_EQ(verticesOf(h), verticesOf(expected));
            EXPECT_EQ(vertexReferences(h), vertexReferences(expected));
        }
        Ko_VecFree(&h);
        EXPECT_EQ(IkLiveBlocks(), blocks);
    }
    EXPECT_GT(sweep.n(), 5);
    // Sharing again (from mode 1) indexes its points; a lone failure of that index falls back.
    EXPECT_EQ(recovered > 0, c.from == 1 && !c.persistent);
    Ko_VecFree(&expected);
}

INSTANTIATE_TEST_SUITE_P(Sweeps, BindingModeSweep,
                         ::testing::Values(SweepCase{0, false}, SweepCase{1, false},
                                           SweepCase{0, true}, SweepCase{1, true}));

}  // namespace
