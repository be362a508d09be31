// Tests of Ko_VecRemoveObject: an object gives back its resources, its vertices (renumbering
// every later reference) and its own blocks; what it leaves alone; and a sweep in which the
// arrays cannot give back their free blocks.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ImagingKernel.h"
#include "kovec.h"
#include "support/drawing_builders.h"
#include "support/drawing_check.h"
#include "support/failure_sweep.h"

namespace {

using namespace vectest;

int32_t refCount(const VecArray& array, int32_t index) {
    auto* record = static_cast<const int32_t*>(Ko_VecArrayGet(&array, index));
    return record == nullptr ? -999 : record[1];
}

TEST(Removal, TheOnlyObjectGivesBackAllItHolds) {
    struct Case {
        const char* what;
        std::function<int32_t(VecHandle*)> add;
        int32_t pens, fonts, brushes;
    } cases[] = {
        {"line", [](VecHandle* h) { return addLine(h, pt(0, 0), pt(1, 1)); }, 1, 0, 0},
        {"text", [](VecHandle* h) { return addText(h, pt(0, 0), "text"); }, 0, 1, 0},
        {"polygon",
         [](VecHandle* h) { return addPolygon(h, pt(0, 0), pt(1, 0), pt(1, 1), pt(0, 0)); }, 1, 0,
         1},
        {"ellipse", [](VecHandle* h) { return addEllipse(h, pt(3, 3), 2, 1); }, 1, 0, 1},
        {"arc", [](VecHandle* h) { return addArc(h, pt(3, 3), pt(5, 3), pt(3, 4), 2, 1); }, 1, 0,
         1},
        {"spline",
         [](VecHandle* h) {
             return addSpline(h, {pt(0, 0), pt(1, 2), pt(1, 2), pt(3, 0)});
         },
         1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VecHandle h;
        initDrawing(&h);
        // The caller holds one more count of each default resource, so that they outlive it.
        VecPen pen = solidPen();
        VecFont font = faceFont();
        VecBrush brush = solidBrush();
        ASSERT_EQ(Ko_VecAddPen(&h, &pen), 0);
        ASSERT_EQ(Ko_VecAddFont(&h, &font), 0);
        ASSERT_EQ(Ko_VecAddBrush(&h, &brush), 0);
        int32_t blocks = IkLiveBlocks();
        ASSERT_EQ(c.add(&h), VEC_OK);
        EXPECT_EQ(refCount(h.pens, 0), 1 + c.pens);
        EXPECT_EQ(refCount(h.fonts, 0), 1 + c.fonts);
        EXPECT_EQ(refCount(h.brushes, 0), 1 + c.brushes);

        EXPECT_EQ(Ko_VecRemoveObject(&h, 0), VEC_OK);
        EXPECT_EQ(h.objects.count, 0);
        EXPECT_EQ(h.vertices.count, 0);
        EXPECT_EQ(refCount(h.pens, 0), 1);
        EXPECT_EQ(refCount(h.fonts, 0), 1);
        EXPECT_EQ(refCount(h.brushes, 0), 1);
        EXPECT_EQ(IkLiveBlocks(), blocks) << "the object and vertex arrays, string, index block";
        Ko_VecFree(&h);
    }
}

TEST(Removal, ASharedEndPointKeepsItsOtherUse) {
    for (int32_t removed : {0, 1}) {
        SCOPED_TRACE(removed);
        VecHandle h;
        initDrawing(&h);
        ASSERT_EQ(addLine(&h, pt(0, 0), pt(1, 0)), VEC_OK);
        ASSERT_EQ(addLine(&h, pt(1, 0), pt(2, 0)), VEC_OK);
        ASSERT_EQ(h.vertices.count, 3);
        ASSERT_EQ(vertexAt(h, 1)->useCount, 2);

        ASSERT_EQ(Ko_VecRemoveObject(&h, removed), VEC_OK);
        ASSERT_EQ(h.vertices.count, 2);
        auto* left = objectAt<VecLineObject>(h, 0);
        // The remaining line still runs between the same points.
        EXPECT_EQ(vertexAt(h, left->startVertex)->x, removed == 0 ? 1 : 0);
        EXPECT_EQ(vertexAt(h, left->endVertex)->x, removed == 0 ? 2 : 1);
        EXPECT_EQ(left->startVertex, 0);
        EXPECT_EQ(left->endVertex, 1);
        EXPECT_EQ(vertexAt(h, removed == 0 ? 0 : 1)->useCount, 1) << "the shared point";
        EXPECT_TRUE(drawingIsConsistent(h));
        Ko_VecFree(&h);
    }
}

TEST(Removal, LaterObjectsMoveDownAndOtherIndicesAreRefused) {
    VecHandle h;
    initDrawing(&h);
    for (int32_t tag = 0; tag < 4; ++tag) {
        ASSERT_EQ(addLine(&h, pt(tag, 0), pt(tag, 1), kDefault, tag), VEC_OK);
    }
    for (int32_t index : {4, -1, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(Ko_VecRemoveObject(&h, index), VEC_ERR_PARAM);
        EXPECT_EQ(h.objects.count, 4);
    }
    ASSERT_EQ(Ko_VecRemoveObject(&h, 1), VEC_OK);
    std::vector<int32_t> tags;
    for (int32_t i = 0; i < h.objects.count; ++i) tags.push_back(objectAt<VecObject>(h, i)->tag);
    EXPECT_EQ(tags, (std::vector<int32_t>{0, 2, 3}));
    EXPECT_EQ(objectAt<VecLineObject>(h, 1)->startVertex, 2) << "renumbered past the removed";
    EXPECT_TRUE(drawingIsConsistent(h));
    Ko_VecFree(&h);
}

TEST(Removal, TheBoxCentreAndSelectionSummaryAreLeftAlone) {
    VecHandle h;
    initDrawing(&h);
    ASSERT_EQ(addLine(&h, pt(-5, -5, -5), pt(5, 5, 5)), VEC_OK);
    ASSERT_EQ(Ko_VecCreateObjects(&h), VEC_OK);
    h.center = pt(1, 2, 3);
    ASSERT_EQ(Ko_VecSelectObject(&h, objectAt<VecObject>(h, 0), 1), VEC_OK);
    ASSERT_EQ(Ko_VecRemoveObject(&h, 0), VEC_OK);
    EXPECT_EQ(h.minPoint.x, -5);
    EXPECT_EQ(h.maxPoint.z, 5);
    EXPECT_EQ(h.center.y, 2);
    EXPECT_EQ(h.anySelected, 1) << "only deletion works the summary out again";
    Ko_VecFree(&h);
}

TEST(Removal, AWholeEllipseKeepsItsEmptyEnds) {
    VecHandle h;
    initDrawing(&h);
    ASSERT_EQ(addLine(&h, pt(0, 0), pt(1, 1)), VEC_OK);
    ASSERT_EQ(addEllipse(&h, pt(4, 4), 1, 1), VEC_OK);
    ASSERT_EQ(Ko_VecRemoveObject(&h, 0), VEC_OK);
    auto* ellipse = objectAt<VecEllipticalObject>(h, 0);
    EXPECT_EQ(ellipse->centerVertex, 0);
    EXPECT_EQ(ellipse->startVertex, -1);
    EXPECT_EQ(ellipse->endVertex, -1);
    EXPECT_TRUE(drawingIsConsistent(h));
    Ko_VecFree(&h);
}

// A reference that names no vertex (written by a caller in place) ends the removal there: the
// object stays with the releases made before it.
TEST(Removal, AReferenceToNoVertexStopsTheRemoval) {
    VecHandle h;
    initDrawing(&h);
    ASSERT_EQ(addLine(&h, pt(0, 0), pt(1, 1)), VEC_OK);
    objectAt<VecLineObject>(h, 0)->startVertex = 99;
    EXPECT_EQ(Ko_VecRemoveObject(&h, 0), VEC_ERR_PARAM);
    EXPECT_EQ(h.objects.count, 1);
    EXPECT_EQ(h.pens.count, 0) << "the pen went first";
    EXPECT_EQ(h.vertices.count, 2) << "no vertex went";
    Ko_VecFree(&h);
}

// A record of a type the library does not know (written by a caller in place) holds nothing:
// it leaves the array alone, and a rebuild of the vertices passes over it.
TEST(Removal, AnUnknownTypeHoldsNothing) {
    VecHandle h;
    initDrawing(&h);
    ASSERT_EQ(addLine(&h, pt(0, 0), pt(1, 1)), VEC_OK);
    VecLineObject stranger = *objectAt<VecLineObject>(h, 0);
    stranger.type = 100;
    ASSERT_EQ(Ko_VecArrayAdd(&h.objects, &stranger, sizeof stranger), 1);
    ASSERT_EQ(Ko_VecSetBindVerticesMode(&h, 1), VEC_OK);
    EXPECT_EQ(h.vertices.count, 2);
    EXPECT_EQ(vertexAt(h, 0)->useCount, 1);
    EXPECT_EQ(Ko_VecRemoveObject(&h, 1), VEC_OK);
    EXPECT_EQ(h.objects.count, 1);
    EXPECT_EQ(h.vertices.count, 2);
    EXPECT_EQ(h.pens.count, 1);
    EXPECT_TRUE(drawingIsConsistent(h));
    Ko_VecFree(&h);
}

class RemovalSweep : public ::testing::TestWithParam<bool> {};

// Removing every object of a drawing whose arrays give back a block at every removal, while the
// kernel refuses each reallocation in turn: every removal takes its object out whole, a refused
// shrink is reported, the drawing stays consistent, and nothing is left at the end.
TEST_P(RemovalSweep, EveryShrinkFailsInTurn) {
    const int32_t blocks = IkLiveBlocks();
    FailureSweep sweep(GetParam());
    while (sweep.next()) {
        SCOPED_TRACE(sweep.trace());
        VecHandle h;
        initDrawing(&h, 1);
        ASSERT_EQ(addSampleObjects(&h), VEC_OK);
        ASSERT_EQ(addSampleObjects(&h), VEC_OK);  // everything shared twice under sharing
        int32_t reported = 0;
        sweep.arm();
        while (h.objects.count > 0) {
            int32_t count = h.objects.count;
            int32_t result = Ko_VecRemoveObject(&h, count / 2);
            EXPECT_TRUE(result == VEC_OK || result == VEC_ERR_FAILURE) << result;
            reported += result == VEC_ERR_FAILURE;
            ASSERT_EQ(h.objects.count, count - 1);
            ASSERT_TRUE(drawingIsConsistent(h));
        }
        sweep.disarm();
        if (GetParam()) {
            EXPECT_EQ(reported > 0, sweep.failed());
        } else {
            EXPECT_EQ(reported, sweep.failed() ? 1 : 0);
        }
        EXPECT_EQ(h.vertices.count + h.pens.count + h.fonts.count + h.brushes.count, 0);
        EXPECT_EQ(IkLiveBlocks(), blocks) << "an empty drawing holds no block";
        Ko_VecFree(&h);
    }
    EXPECT_GT(sweep.n(), 5);
}

INSTANTIATE_TEST_SUITE_P(Sweeps, RemovalSweep, ::testing::Bool());

}  // namespace
