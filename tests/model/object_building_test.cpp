// Tests of building a drawing: the records each add function stores, the text copy, the box a
// whole ellipse or an arc makes, the arguments that are refused, Ko_VecCreateObjects, and a
// sweep in which every allocation of a build fails in turn.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "ImagingKernel.h"
#include "kovec.h"
#include "support/drawing_builders.h"
#include "support/drawing_check.h"
#include "support/failure_sweep.h"
#include "support/point_checks.h"

namespace {

using namespace vectest;

// Builds an add function's input with only the header filled in. The tag 4242 and the selected
// flag 1 are chosen for expectHeader, which wants the tag carried over and the flag cleared.
template <class Input>
Input inputRecord(int32_t type) {
    Input record;
    std::memset(&record, 0x77, sizeof record);  // what the add must not read stays garbage
    record.size = static_cast<int32_t>(sizeof record);
    record.type = type;
    record.tag = 4242;
    record.selected = 1;
    return record;
}

// The size expected is that of the stored object, not of the input record, since the stored form
// holds vertex indices in place of points.
void expectHeader(const VecObject* object, int32_t size, int32_t type) {
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->size, size);
    EXPECT_EQ(object->type, type);
    EXPECT_EQ(object->tag, 4242);
    EXPECT_EQ(object->selected, 0) << "a new object is not selected";
}

TEST(Building, EachAddStoresItsRecordWithVertexIndices) {
    VecHandle h;
    initDrawing(&h);

    auto line = inputRecord<VecLineInput>(VEC_LINE);
    line.startPoint = pt(1, 2, 3);
    line.endPoint = pt(4, 5, 6);
    line.pen = 11;
    ASSERT_EQ(Ko_VecAddLine(&h, &line), VEC_OK);
    // Each stored record is checked before the next add, because a growing array may move its
    // block and leave this pointer dangling.
    auto* storedLine = objectAt<VecLineObject>(h, 0);
    expectHeader(reinterpret_cast<VecObject*>(storedLine), 28, VEC_LINE);
    EXPECT_EQ(storedLine->startVertex, 0);
    EXPECT_EQ(storedLine->endVertex, 1);
    EXPECT_EQ(storedLine->pen, 11);

    // The drawing holds vertices 0 and 1 from the line. The text's position equals the line's end,
    // so it must refer to vertex 1 and add none.
    auto text = inputRecord<VecTextInput>(VEC_TEXT);
    text.position = pt(4, 5, 6);  // shared with the line's end
    text.color = RGB(1, 2, 3);
    text.textValue = -8;
    text.font = 12;
    // The fourth word is given a value only to show that it plays no part, as expectPoint compares
    // three coordinates.
    text.extent = VecPoint{7, 8, 9, 1234};
    text.angle = 45;
    text.text = "hello";
    ASSERT_EQ(Ko_VecAddText(&h, &text), VEC_OK);
    auto* storedText = objectAt<VecTextObject>(h, 1);
    expectHeader(reinterpret_cast<VecObject*>(storedText), VEC_ARCH_SIZE(56, 64), VEC_TEXT);
    EXPECT_EQ(storedText->positionVertex, 1);
    EXPECT_EQ(storedText->color, RGB(1, 2, 3));
    EXPECT_EQ(storedText->textValue, -8);
    EXPECT_EQ(storedText->font, 12);
    expectPoint(storedText->extent, 7, 8, 9);
    EXPECT_EQ(storedText->angle, 45);
    EXPECT_STREQ(storedText->text, "hello");
    EXPECT_NE(storedText->text, text.text);

    // Corner by corner: (0, 0) is new and becomes vertex 2, (1, 2, 3) is vertex 0, (9, 9) is new
    // and becomes 3, and the last corner finds 2 again. Hence {2, 0, 3, 2}.
    auto polygon = inputRecord<VecPolygonInput>(VEC_POLYGON);
    polygon.cornerPoints[0] = pt(0, 0);
    polygon.cornerPoints[1] = pt(1, 2, 3);  // the line's start
    polygon.cornerPoints[2] = pt(9, 9);
    polygon.cornerPoints[3] = pt(0, 0);  // a triangle repeats a corner
    polygon.pen = 13;
    polygon.brush = 14;
    ASSERT_EQ(Ko_VecAddPolygon(&h, &polygon), VEC_OK);
    auto* storedPolygon = objectAt<VecPolygonObject>(h, 2);
    expectHeader(reinterpret_cast<VecObject*>(storedPolygon), 40, VEC_POLYGON);
    EXPECT_EQ(std::vector<int32_t>(storedPolygon->corners, storedPolygon->corners + 4),
              (std::vector<int32_t>{2, 0, 3, 2}));
    EXPECT_EQ(storedPolygon->pen, 13);
    EXPECT_EQ(storedPolygon->brush, 14);

    // The centre is the polygon's corner, vertex 3, while the start and end are new and become 4
    // and 5.
    auto arc = inputRecord<VecEllipticalInput>(VEC_ELLIPTICAL);
    arc.centerPoint = pt(9, 9);
    arc.startPoint = pt(20, 9);
    arc.endPoint = pt(9, 20);
    arc.fullEllipse = 0;
    arc.radii = VecPoint{11, 11, 2, 99};
    arc.pen = 15;
    arc.brush = 16;
    ASSERT_EQ(Ko_VecAddElliptical(&h, &arc), VEC_OK);
    auto* storedArc = objectAt<VecEllipticalObject>(h, 3);
    expectHeader(reinterpret_cast<VecObject*>(storedArc), 56, VEC_ELLIPTICAL);
    EXPECT_EQ(storedArc->centerVertex, 3);
    EXPECT_EQ(storedArc->startVertex, 4);
    EXPECT_EQ(storedArc->endVertex, 5);
    EXPECT_EQ(storedArc->fullEllipse, 0);
    expectPoint(storedArc->radii, 11, 11, 2);
    EXPECT_EQ(storedArc->pen, 15);
    EXPECT_EQ(storedArc->brush, 16);

    // The input still holds the arc's start and end points, but a whole ellipse ignores them: both
    // indices are stored as -1, and no use is added to vertices 4 and 5.
    auto ellipse = arc;
    ellipse.fullEllipse = 7;  // any nonzero value is a whole ellipse, and is kept
    ASSERT_EQ(Ko_VecAddElliptical(&h, &ellipse), VEC_OK);
    auto* storedEllipse = objectAt<VecEllipticalObject>(h, 4);
    EXPECT_EQ(storedEllipse->centerVertex, 3);
    EXPECT_EQ(storedEllipse->startVertex, -1);
    EXPECT_EQ(storedEllipse->endVertex, -1);
    EXPECT_EQ(storedEllipse->fullEllipse, 7);

    // A repeated point is kept in the spline but not among the vertices: (0, 0) is vertex 2, (30,
    // 0) becomes 6 and is used twice, and (31, 1) becomes 7.
    VecPoint points[] = {pt(0, 0), pt(30, 0), pt(30, 0), pt(31, 1)};
    auto spline = inputRecord<VecSplineInput>(VEC_SPLINE);
    spline.points = points;
    spline.pointCount = 4;
    spline.pen = 17;
    ASSERT_EQ(Ko_VecAddSpline(&h, &spline), VEC_OK);
    auto* storedSpline = objectAt<VecSplineObject>(h, 5);
    expectHeader(reinterpret_cast<VecObject*>(storedSpline), VEC_ARCH_SIZE(28, 32), VEC_SPLINE);
    ASSERT_EQ(storedSpline->pointCount, 4);
    EXPECT_EQ(std::vector<int32_t>(storedSpline->vertexIndices, storedSpline->vertexIndices + 4),
              (std::vector<int32_t>{2, 6, 6, 7}));
    EXPECT_EQ(storedSpline->pen, 17);

    EXPECT_EQ(h.objects.count, 6);
    // Two vertices come from the line, two from the polygon, two from the arc and two from the
    // spline. The text and the whole ellipse add none.
    EXPECT_EQ(h.vertices.count, 8);
    EXPECT_EQ(vertexAt(h, 2)->useCount, 3) << "(0, 0) twice in the polygon, once in the spline";
    EXPECT_EQ(vertexAt(h, 3)->useCount, 3) << "(9, 9): polygon, arc and ellipse centre";
    EXPECT_EQ(vertexAt(h, 6)->useCount, 2);
    Ko_VecFree(&h);
}

TEST(Building, TextKeepsItsOwnCopyOfTheString) {
    VecHandle h;
    initDrawing(&h);
    char buffer[] = "original";
    // Taken after initDrawing, so the difference is what the first text alone allocates.
    int32_t before = IkLiveBlocks();
    ASSERT_EQ(addText(&h, pt(0, 0), buffer, 0), VEC_OK);
    EXPECT_EQ(IkLiveBlocks(), before + 3) << "objects, vertices and the string";
    // The new word is as long as the old one, 8 characters, so it fits the buffer. If the drawing
    // had kept the caller's pointer, the check below would read the changed text.
    std::strcpy(buffer, "changed!");
    EXPECT_STREQ(objectAt<VecTextObject>(h, 0)->text, "original");
    ASSERT_EQ(addText(&h, pt(0, 0), "", 0), VEC_OK);
    EXPECT_STREQ(objectAt<VecTextObject>(h, 1)->text, "");
    Ko_VecFree(&h);
}

TEST(Building, AWholeEllipseWidensTheBoxByItsRadii) {
    VecHandle h;
    initDrawing(&h);
    ASSERT_EQ(addEllipse(&h, pt(10, 10, 0), 5, 3), VEC_OK);
    // The box runs from centre minus radius to centre plus radius: 10 - 5 and 10 + 5 in x, 10 - 3
    // and 10 + 3 in y. It reaches beyond the only vertex, so the box can't be derived from the
    // vertices alone.
    expectPoint(h.minPoint, 5, 7, 0);
    expectPoint(h.maxPoint, 15, 13, 0);
    EXPECT_EQ(h.vertices.count, 1);
    auto* ellipse = objectAt<VecEllipticalObject>(h, 0);
    EXPECT_EQ(ellipse->startVertex, -1);
    EXPECT_EQ(ellipse->endVertex, -1);
    EXPECT_TRUE(drawingIsConsistent(h));

    // A second one whose centre is shared still widens the box.
    ASSERT_EQ(addEllipse(&h, pt(10, 10, 0), 1, 20), VEC_OK);
    EXPECT_EQ(h.vertices.count, 1);
    // With radii 1 and 20 the second ellipse spans 9 to 11 in x, inside the present box, and -10
    // to 30 in y. Only the y limits move.
    expectPoint(h.minPoint, 5, -10, 0);
    expectPoint(h.maxPoint, 15, 30, 0);
    Ko_VecFree(&h);
}

TEST(Building, AnArcWidensTheBoxByItsThreePointsOnly) {
    VecHandle h;
    initDrawing(&h);
    ASSERT_EQ(addArc(&h, pt(10, 10), pt(15, 10), pt(10, 13), 5, 3), VEC_OK);
    EXPECT_EQ(h.vertices.count, 3);
    // The radii of 5 and 3 would stretch a whole ellipse's box down to (5, 7). For an arc they are
    // left out, so the low corner stays at the centre.
    expectPoint(h.minPoint, 10, 10, 0);
    expectPoint(h.maxPoint, 15, 13, 0);
    EXPECT_TRUE(drawingIsConsistent(h));
    Ko_VecFree(&h);
}

TEST(Building, ResourceIndicesAreStoredAsGiven) {
    VecHandle h;
    initDrawing(&h);
    // The drawing has no pens or brushes, so 99, -5 and 1000 name nothing. The add functions don't
    // check them against the resource arrays.
    ASSERT_EQ(addLine(&h, pt(0, 0), pt(1, 1), 99), VEC_OK);
    ASSERT_EQ(addPolygon(&h, pt(0, 0), pt(1, 0), pt(1, 1), pt(0, 1), -5, 1000), VEC_OK);
    EXPECT_EQ(objectAt<VecLineObject>(h, 0)->pen, 99);
    EXPECT_EQ(objectAt<VecPolygonObject>(h, 1)->pen, -5);
    EXPECT_EQ(objectAt<VecPolygonObject>(h, 1)->brush, 1000);
    EXPECT_EQ(h.pens.count, 0);
    Ko_VecFree(&h);
}

TEST(Building, RefusedArgumentsAddNothing) {
    VecHandle h;
    initDrawing(&h);
    VecPoint points[] = {pt(1, 1), pt(2, 2)};
    // Apart from its header this record is garbage. It is only passed along with a null handle, so
    // its contents should never be read.
    auto line = inputRecord<VecLineInput>(VEC_LINE);
    auto text = inputRecord<VecTextInput>(VEC_TEXT);
    text.text = nullptr;
    auto polygon = inputRecord<VecPolygonInput>(VEC_POLYGON);
    auto elliptical = inputRecord<VecEllipticalInput>(VEC_ELLIPTICAL);
    auto spline = inputRecord<VecSplineInput>(VEC_SPLINE);
    spline.points = points;
    // Sets both fields of the shared record for one call, so that these cases don't depend on
    // which of them ran before.
    auto splineWith = [&](VecPoint* p, int32_t count) {
        spline.points = p;
        spline.pointCount = count;
        return Ko_VecAddSpline(&h, &spline);
    };
    // The calls are stored as functions and run later in the loop, each under its own trace. The
    // counts cover zero, negative and INT32_MIN, whose product with 4 wraps to 0 in 32 bits and
    // would pass for a tiny allocation.
    struct Case {
        const char* what;
        std::function<int32_t()> call;
    } cases[] = {
        {"line, null handle", [&] { return Ko_VecAddLine(nullptr, &line); }},
        {"line, null input", [&] { return Ko_VecAddLine(&h, nullptr); }},
        {"text, null handle", [&] { return Ko_VecAddText(nullptr, &text); }},
        {"text, null input", [&] { return Ko_VecAddText(&h, nullptr); }},
        {"text, null string", [&] { return Ko_VecAddText(&h, &text); }},
        {"polygon, null handle", [&] { return Ko_VecAddPolygon(nullptr, &polygon); }},
        {"polygon, null input", [&] { return Ko_VecAddPolygon(&h, nullptr); }},
        {"elliptical, null handle", [&] { return Ko_VecAddElliptical(nullptr, &elliptical); }},
        {"elliptical, null input", [&] { return Ko_VecAddElliptical(&h, nullptr); }},
        {"spline, null handle", [&] { return Ko_VecAddSpline(nullptr, &spline); }},
        {"spline, null input", [&] { return Ko_VecAddSpline(&h, nullptr); }},
        {"spline of no points", [&] { return splineWith(points, 0); }},
        {"spline of -1 points", [&] { return splineWith(points, -1); }},
        {"spline of INT32_MIN points", [&] { return splineWith(points, INT32_MIN); }},
        {"spline without its points", [&] { return splineWith(nullptr, 2); }},
        {"create, null handle", [&] { return Ko_VecCreateObjects(nullptr); }},
        {"remove, null handle", [&] { return Ko_VecRemoveObject(nullptr, 0); }},
    };
    // Taken once for all cases: a refused call must leave no block behind, not even an array's
    // first one.
    int32_t blocks = IkLiveBlocks();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(), VEC_ERR_PARAM);
        EXPECT_EQ(h.objects.count, 0);
        EXPECT_EQ(h.vertices.count, 0);
        EXPECT_EQ(IkLiveBlocks(), blocks);
    }
    Ko_VecFree(&h);
}

TEST(Building, CreateObjectsSetsTheCentreAndFindsDepth) {
    // The centre is the middle of the box, so (0, 0, 0) and (4, 6, 2) give (2, 3, 1). Differing z
    // values turn is3D on, but equal ones don't turn it off, as the third case shows by starting
    // with 1.
    struct Case {
        const char* what;
        std::vector<VecPoint> points;
        int32_t is3DBefore;
        VecPoint center;
        int32_t is3D;
    } cases[] = {
        {"depth from 0 to 2", {pt(0, 0, 0), pt(4, 6, 2)}, 0, pt(2, 3, 1), 1},
        {"all z equal", {pt(-2, 0, 5), pt(4, 6, 5)}, 0, pt(1, 3, 5), 0},
        {"flat, once found 3D", {pt(-2, 0, 5), pt(4, 6, 5)}, 1, pt(1, 3, 5), 1},
        {"no vertices", {}, 0, pt(0, 0, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VecHandle h;
        initDrawing(&h);
        // A spline without points is refused, so the empty case adds nothing and keeps the initial
        // box at the origin.
        if (!c.points.empty()) {
            ASSERT_EQ(addSpline(&h, c.points, 0), VEC_OK);
        }
        // Set after the points are in, so that Ko_VecCreateObjects starts from the value in the
        // table.
        h.is3D = c.is3DBefore;
        h.frozen = 1;  // plays no part
        EXPECT_EQ(Ko_VecCreateObjects(&h), VEC_OK);
        expectPoint(h.center, c.center.x, c.center.y, c.center.z);
        EXPECT_EQ(h.is3D, c.is3D);
        Ko_VecFree(&h);
    }
}

// The vertices an addition inserted before it failed stay, with their uses, inside the box.
TEST(BuildingFailure, AFailedAddKeepsTheVerticesItInserted) {
    VecHandle h;
    initDrawing(&h, 1);  // every insertion of a new vertex reallocates
    IkFailAfter(2, 0);   // the first insertion allocates, the second fails
    // The start point is stored before the end point's insertion fails, and the add doesn't take
    // it back.
    EXPECT_EQ(addLine(&h, pt(1, 2, 3), pt(4, 5, 6), 0), VEC_ERR_FAILURE);
    IkFailAfter(0, 0);
    EXPECT_EQ(h.objects.count, 0);
    ASSERT_EQ(h.vertices.count, 1);
    EXPECT_EQ(vertexAt(h, 0)->useCount, 1);
    expectPoint(h.minPoint, 1, 2, 3);
    // Vertex 0 has one use but no object refers to it. The looser check accepts use counts above
    // the number of references, which the exact one would not.
    EXPECT_TRUE(drawingIsConsistent(h, Uses::atLeastReferences));

    // The object array is the last to fail: every point is in, the record is not. The shared
    // point needs no memory, the new one a larger block, the record the first object block.
    IkFailAfter(2, 0);
    EXPECT_EQ(addLine(&h, pt(1, 2, 3), pt(7, 8, 9), 0), VEC_ERR_FAILURE);
    IkFailAfter(0, 0);
    EXPECT_EQ(h.objects.count, 0);
    EXPECT_EQ(h.vertices.count, 2);
    // One use comes from each of the two failed adds, as both inserted the point (1, 2, 3) first.
    EXPECT_EQ(vertexAt(h, 0)->useCount, 2);
    // The box includes the new vertex although the line that needed it was never stored.
    expectPoint(h.maxPoint, 7, 8, 9);
    Ko_VecFree(&h);
}

// One setting of the sweep: mode goes into bindVerticesMode, growBy into initDrawing, and
// persistent selects whether failures continue after the first or just one call fails.
struct SweepCase {
    int32_t mode;
    int32_t growBy;
    bool persistent;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SweepCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SweepCase& c, std::ostream* os) {
    *os << "mode " << c.mode << ", growBy " << c.growBy
        << (c.persistent ? ", persistent" : ", single failure");
}

// Holds no state of its own and serves only to hand each SweepCase to the test through GetParam.
class BuildingSweep : public ::testing::TestWithParam<SweepCase> {};

// Every fallible call of building a drawing of every type fails in turn: the build reports it,
// stores no half object, leaks nothing, and the drawing stays consistent and usable.
TEST_P(BuildingSweep, EveryAllocationOfABuildFailsInTurn) {
    const SweepCase& c = GetParam();
    // Every pass builds and frees its own drawing, so one count taken here serves for all of them.
    const int32_t blocks = IkLiveBlocks();
    FailureSweep sweep(c.persistent);
    while (sweep.next()) {
        SCOPED_TRACE(sweep.trace());
        VecHandle h;
        initDrawing(&h, c.growBy);
        h.bindVerticesMode = c.mode;
        // Failures are switched on only around the build. The set-up before it and the checks and
        // freeing after it run with memory available.
        sweep.arm();
        int32_t result = addSampleObjects(&h);
        sweep.disarm();
        EXPECT_TRUE(result == VEC_OK || result == VEC_ERR_FAILURE) << result;
        // Compares both ways: an error without a failed call is as wrong as success after one.
        EXPECT_EQ(result == VEC_OK, !sweep.failed()) << "a failure is reported, never hidden";
        // After a failed add some vertices may keep uses that no object accounts for, so exact
        // counts are demanded only from a build that went through.
        EXPECT_TRUE(drawingIsConsistent(h, sweep.failed() ? Uses::atLeastReferences : Uses::exact));
        if (sweep.failed()) {
            // Once memory returns, the same drawing takes the whole build.
            int32_t objects = h.objects.count;
            EXPECT_EQ(addSampleObjects(&h), VEC_OK);
            // Objects added before the failure stay, so the second build is counted on top of
            // them: with 2 already stored, 8 are expected.
            EXPECT_EQ(h.objects.count, objects + 6);
            EXPECT_TRUE(drawingIsConsistent(h, Uses::atLeastReferences));
        } else {
            EXPECT_EQ(h.objects.count, 6);
            // In mode 0 equal points share a vertex, which leaves 9. In mode 1 the same build
            // stores 15, as points that coincide get vertices of their own.
            EXPECT_EQ(h.vertices.count, c.mode == 0 ? 9 : 15);
        }
        Ko_VecFree(&h);
        // Checked in every pass, so a leak is reported under the trace of the failing call that
        // caused it.
        EXPECT_EQ(IkLiveBlocks(), blocks);
    }
    // Guards the sweep itself: if no failures were injected, the loop could end at once and all
    // the checks above would pass without testing anything.
    EXPECT_GT(sweep.n(), 5) << "the build makes more fallible calls than that";
}

// The cases cover both vertex modes, each with single and with persistent failures. A growBy of 1
// makes every new vertex reallocate, which gives the sweep more calls to fail.
INSTANTIATE_TEST_SUITE_P(Sweeps, BuildingSweep,
                         ::testing::Values(SweepCase{0, 0, false}, SweepCase{0, 1, false},
                                           SweepCase{1, 1, false}, SweepCase{0, 1, true},
                                           SweepCase{1, 0, true}));

}  // namespace
