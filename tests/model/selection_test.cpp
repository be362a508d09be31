// Tests of selecting objects and of deleting one, the selected or all of them: the selection
// summary, which objects go, the box and centre worked out again from what is left, and a
// sweep in which every block the deletion gives back cannot be given back in turn.
#include <gtest/gtest.h>

#include <vector>

#include "ImagingKernel.h"
#include "kovec.h"
#include "support/drawing_builders.h"
#include "support/drawing_check.h"
#include "support/failure_sweep.h"
#include "support/point_checks.h"

namespace {

using namespace vectest;

// Lines tagged 0 to count - 1, line i from (i, 0, 0) to (i, 1, i).
struct Drawing {
    VecHandle h;
    explicit Drawing(int count, int32_t growBy = 0) {
        initDrawing(&h, growBy);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(addLine(&h, pt(i, 0, 0), pt(i, 1, i), kDefault, i), VEC_OK);
        }
    }
    ~Drawing() { Ko_VecFree(&h); }
    VecObject* object(int32_t index) { return objectAt<VecObject>(h, index); }
    void select(std::initializer_list<int32_t> indices) {
        for (int32_t i : indices) EXPECT_EQ(Ko_VecSelectObject(&h, object(i), 1), VEC_OK);
    }
    std::vector<int32_t> tags() {
        std::vector<int32_t> all;
        for (int32_t i = 0; i < h.objects.count; ++i) all.push_back(object(i)->tag);
        return all;
    }
};

TEST(Selection, SelectingAndDeselectingKeepsTheSummary) {
    Drawing d(3);
    EXPECT_EQ(Ko_VecIsObjectSelected(&d.h, nullptr), 0);
    EXPECT_EQ(Ko_VecSelectObject(&d.h, d.object(0), 5), VEC_OK);
    EXPECT_EQ(d.object(0)->selected, 1) << "any nonzero value selects";
    EXPECT_EQ(Ko_VecIsObjectSelected(&d.h, d.object(0)), 1);
    EXPECT_EQ(Ko_VecIsObjectSelected(&d.h, d.object(1)), 0);
    EXPECT_EQ(Ko_VecIsObjectSelected(&d.h, nullptr), 1);
    EXPECT_EQ(Ko_VecSelectObject(&d.h, d.object(0), 1), VEC_OK);
    EXPECT_EQ(d.object(0)->selected, 1);

    d.select({2});
    EXPECT_EQ(Ko_VecSelectObject(&d.h, d.object(0), 0), VEC_OK);
    EXPECT_EQ(d.object(0)->selected, 0);
    EXPECT_EQ(d.h.anySelected, 1) << "object 2 is still selected";
    EXPECT_EQ(Ko_VecSelectObject(&d.h, d.object(0), 0), VEC_OK);
    EXPECT_EQ(d.h.anySelected, 1);
    EXPECT_EQ(Ko_VecSelectObject(&d.h, d.object(2), 0), VEC_OK);
    EXPECT_EQ(d.h.anySelected, 0) << "the last selected object was deselected";
    EXPECT_EQ(Ko_VecIsObjectSelected(&d.h, nullptr), 0);
}

TEST(Selection, NullArgumentsAndFrozenDrawings) {
    Drawing d(2);
    EXPECT_EQ(Ko_VecSelectObject(nullptr, d.object(0), 1), VEC_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(Ko_VecSelectObject(&d.h, nullptr, 1), 87);
    EXPECT_EQ(Ko_VecIsObjectSelected(nullptr, d.object(0)), 0);
    EXPECT_EQ(Ko_VecIsObjectSelected(nullptr, nullptr), 0);
    EXPECT_EQ(Ko_VecDeleteObjects(nullptr, nullptr, 0), VEC_ERR_PARAM);

    d.select({1});
    d.h.frozen = 1;
    EXPECT_EQ(Ko_VecSelectObject(&d.h, d.object(0), 1), VEC_OK);
    EXPECT_EQ(Ko_VecSelectObject(&d.h, d.object(1), 0), VEC_OK);
    EXPECT_EQ(d.object(0)->selected, 0);
    EXPECT_EQ(d.object(1)->selected, 1);
    EXPECT_EQ(Ko_VecIsObjectSelected(&d.h, d.object(1)), 1) << "reading is not a change";
    EXPECT_EQ(Ko_VecIsObjectSelected(&d.h, nullptr), 1);
    d.h.frozen = 0;
}

TEST(Deletion, AGivenObjectGoesAloneWhereverItIs) {
    for (int32_t index : {0, 2, 4}) {
        SCOPED_TRACE(index);
        Drawing d(5);
        d.select({1, 3});
        // The selected-only flag is ignored when an object is given, even an unselected one.
        EXPECT_EQ(Ko_VecDeleteObjects(&d.h, d.object(index), 1), VEC_OK);
        std::vector<int32_t> expected = {0, 1, 2, 3, 4};
        expected.erase(expected.begin() + index);
        EXPECT_EQ(d.tags(), expected);
        EXPECT_EQ(d.h.anySelected, 1);
        EXPECT_TRUE(drawingIsConsistent(d.h));
    }
}

TEST(Deletion, AnAddressThatIsNoRecordDeletesNothing) {
    Drawing d(3);
    VecLineObject stranger = *objectAt<VecLineObject>(d.h, 1);
    char* inside = reinterpret_cast<char*>(d.object(1)) + 4;
    EXPECT_EQ(Ko_VecDeleteObjects(&d.h, reinterpret_cast<VecObject*>(&stranger), 0), VEC_OK);
    EXPECT_EQ(Ko_VecDeleteObjects(&d.h, reinterpret_cast<VecObject*>(inside), 0), VEC_OK);
    EXPECT_EQ(d.tags(), (std::vector<int32_t>{0, 1, 2}));
    // The box and centre are worked out again all the same.
    expectPoint(d.h.center, 1, 0.5f, 1);
}

TEST(Deletion, TheSelectedObjectsGoAlsoWhenAdjacent) {
    struct Case {
        std::initializer_list<int32_t> selected;
        std::vector<int32_t> left;
    } cases[] = {
        {{1, 2}, {0, 3, 4, 5}}, {{0, 1, 2}, {3, 4, 5}},   {{4, 5}, {0, 1, 2, 3}},
        {{0, 2, 3, 5}, {1, 4}}, {{}, {0, 1, 2, 3, 4, 5}}, {{0, 1, 2, 3, 4, 5}, {}},
    };
    for (const Case& c : cases) {
        Drawing d(6);
        d.select(c.selected);
        EXPECT_EQ(Ko_VecDeleteObjects(&d.h, nullptr, 1), VEC_OK);
        EXPECT_EQ(d.tags(), c.left);
        EXPECT_EQ(d.h.anySelected, 0);
        EXPECT_TRUE(drawingIsConsistent(d.h));
    }
}

TEST(Deletion, DeletingEverythingEmptiesTheDrawing) {
    Drawing d(4);
    ASSERT_EQ(addSampleObjects(&d.h), VEC_OK);
    ASSERT_EQ(Ko_VecCreateObjects(&d.h), VEC_OK);
    d.select({0, 5});
    const int32_t blocks = IkLiveBlocks();
    EXPECT_EQ(Ko_VecDeleteObjects(&d.h, nullptr, 0), VEC_OK);
    EXPECT_EQ(d.h.objects.count, 0);
    EXPECT_EQ(d.h.vertices.count + d.h.pens.count + d.h.fonts.count + d.h.brushes.count, 0);
    expectPoint(d.h.minPoint, 0, 0, 0);
    expectPoint(d.h.maxPoint, 0, 0, 0);
    expectPoint(d.h.center, 0, 0, 0);
    EXPECT_EQ(d.h.anySelected, 0);
    EXPECT_LT(IkLiveBlocks(), blocks);
}

TEST(Deletion, TheBoxShrinksToTheVerticesThatAreLeft) {
    VecHandle h;
    initDrawing(&h);
    ASSERT_EQ(addLine(&h, pt(-100, 0, 0), pt(0, 0, 0)), VEC_OK);  // the outermost point
    ASSERT_EQ(addLine(&h, pt(0, 0, 0), pt(4, 6, 2)), VEC_OK);
    ASSERT_EQ(addEllipse(&h, pt(2, 2, 2), 50, 50), VEC_OK);
    expectPoint(h.minPoint, -100, -48, 0);
    EXPECT_EQ(Ko_VecDeleteObjects(&h, objectAt<VecObject>(h, 0), 0), VEC_OK);
    // Only vertices count now: the ellipse adds its centre, not its radii.
    expectPoint(h.minPoint, 0, 0, 0);
    expectPoint(h.maxPoint, 4, 6, 2);
    expectPoint(h.center, 2, 3, 1);
    EXPECT_TRUE(drawingIsConsistent(h));
    Ko_VecFree(&h);
}

TEST(Deletion, AFrozenDrawingKeepsEverything) {
    Drawing d(3);
    d.select({1});
    d.h.center = pt(7, 7, 7);
    d.h.frozen = 1;
    for (const VecObject* object :
         {static_cast<const VecObject*>(nullptr), static_cast<const VecObject*>(d.object(1))}) {
        for (int32_t selectedOnly : {0, 1}) {
            EXPECT_EQ(Ko_VecDeleteObjects(&d.h, object, selectedOnly), VEC_OK);
            EXPECT_EQ(d.h.objects.count, 3);
            EXPECT_EQ(d.h.center.x, 7);
        }
    }
    d.h.frozen = 0;
}

class DeletionSweep : public ::testing::TestWithParam<bool> {};

// Deleting the selected objects of a drawing whose arrays give back a block at every removal,
// while the kernel refuses each reallocation in turn. A refused shrink ends the deletion with
// VEC_ERR_FAILURE, before the box is worked out again; the objects already taken out are gone
// whole, the others stay, and the drawing stays consistent.
TEST_P(DeletionSweep, EveryShrinkFailsInTurn) {
    const int32_t blocks = IkLiveBlocks();
    FailureSweep sweep(GetParam());
    while (sweep.next()) {
        SCOPED_TRACE(sweep.trace());
        Drawing d(4, 1);
        ASSERT_EQ(addSampleObjects(&d.h), VEC_OK);
        d.select({0, 1, 4, 5, 8, 9});  // lines 0, 1 and the sample's line, text, arc, spline
        d.h.minPoint = pt(-1000, -1000, -1000);
        sweep.arm();
        int32_t result = Ko_VecDeleteObjects(&d.h, nullptr, 1);
        sweep.disarm();
        EXPECT_TRUE(result == VEC_OK || result == VEC_ERR_FAILURE) << result;
        EXPECT_EQ(result == VEC_OK, !sweep.failed());
        EXPECT_TRUE(drawingIsConsistent(d.h));
        std::vector<int32_t> tags = d.tags();
        if (result == VEC_OK) {
            EXPECT_EQ(tags, (std::vector<int32_t>{2, 3, 0, 0}));
            EXPECT_EQ(d.h.anySelected, 0);
            expectPoint(d.h.minPoint, 0, 0, 0);
            expectPoint(d.h.maxPoint, 10, 10, 3);
        } else {
            int32_t unselected = 0;
            for (int32_t i = 0; i < d.h.objects.count; ++i)
                unselected += d.object(i)->selected == 0;
            EXPECT_EQ(unselected, 4) << "only selected objects went";
            EXPECT_EQ(d.h.minPoint.x, -1000) << "the box is not worked out after a failure";
        }
    }
    EXPECT_EQ(IkLiveBlocks(), blocks);
    EXPECT_GT(sweep.n(), 5);
}

INSTANTIATE_TEST_SUITE_P(Sweeps, DeletionSweep, ::testing::Bool());

}  // namespace
