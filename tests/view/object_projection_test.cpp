// Tests of the per-type projections: each fills exactly its device fields of the output record
// (header, resources, fourth words and the rest untouched), puts every vertex through the
// drawing's transform and then the view, gives up with 0 at a missing vertex after writing what
// it had, and a spline's block is the caller's on success and released on every failure.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "ImagingKernel.h"
#include "kovec.h"
#include "support/drawing_builders.h"
#include "support/drawing_check.h"
#include "support/further_builders.h"
#include "support/point_checks.h"

namespace {

using namespace vectest;

// A byte range of a record: a field's offset and size.
using Field = std::pair<size_t, size_t>;

// x, y and z of the point at `offset`: the fourth word is never written.
Field coordinates(size_t offset) {
    return {offset, 3 * sizeof(float)};
}

// Every byte outside the written fields is as it was.
template <class Record>
::testing::AssertionResult onlyWritten(const Record& before, const Record& after,
                                       std::initializer_list<Field> written) {
    const auto* a = reinterpret_cast<const unsigned char*>(&before);
    const auto* b = reinterpret_cast<const unsigned char*>(&after);
    for (size_t i = 0; i < sizeof(Record); ++i) {
        bool inField = false;
        for (const Field& f : written)
            inField = inField || (i >= f.first && i < f.first + f.second);
        if (!inField && a[i] != b[i]) {
            return ::testing::AssertionFailure() << "byte " << i << " changed";
        }
    }
    return ::testing::AssertionSuccess();
}

template <class Record>
Record sentinel() {
    Record record;
    std::memset(&record, 0x5A, sizeof record);
    return record;
}

// Objects of each type in a drawing whose view is fixed: the box (0, 0, 0) to (100, 50, 0) in
// a 200 by 200 viewport, so that with one scale a drawing point (x, y) lands on (2x, 150 - 2y),
// and with two scales (viewMode 1) on (2x, 200 - 4y).
class ObjectProjection : public ::testing::Test {
  protected:
    void SetUp() override {
        initDrawing(&h_);
        ASSERT_EQ(addLine(&h_, pt(100, 50, 7), pt(0, 0, -3)), VEC_OK);
        ASSERT_EQ(addText(&h_, pt(10, 20, 5), "label", kDefault, pt(10, 2, 4), 30), VEC_OK);
        ASSERT_EQ(addPolygon(&h_, pt(0, 0, 1), pt(100, 0, 2), pt(100, 50, 3), pt(0, 50, 4)),
                  VEC_OK);
        ASSERT_EQ(addEllipse(&h_, pt(50, 25), 3, 2), VEC_OK);
        ASSERT_EQ(addArc(&h_, pt(50, 25), pt(60, 25), pt(50, 30), 3, 2), VEC_OK);
        ASSERT_EQ(addSpline(&h_, {pt(0, 0), pt(25, 50, 9), pt(75, 50), pt(100, 0)}), VEC_OK);
        ASSERT_EQ(Ko_VecCreateObjects(&h_), VEC_OK);
        h_.minPoint = VecPoint{0, 0, 0, 0};
        h_.maxPoint = VecPoint{100, 50, 0, 0};
        h_.center = VecPoint{50, 25, 0, 0};
        h_.viewport = RECT{0, 0, 200, 200};
        blocks_ = IkLiveBlocks();
    }
    void TearDown() override {
        EXPECT_EQ(IkLiveBlocks(), blocks_);
        EXPECT_TRUE(drawingIsConsistent(h_));
        Ko_VecFree(&h_);
    }

    // The snapshots of the pass, taken from the handle as it is now.
    void startPass() {
        Ko_VecTransformInit(&transform_, &h_);
        Ko_VecProjectionInit(&projection_, &h_);
    }

    template <class Record>
    Record* object(int32_t index) {
        return objectAt<Record>(h_, index);
    }

    VecHandle h_;
    VecTransformInfo transform_;
    VecProjectionInfo projection_;
    int32_t blocks_ = 0;
};

TEST_F(ObjectProjection, ALineGetsItsDevicePointsWithZeroDepth) {
    startPass();
    auto out = sentinel<VecLineInput>();
    const VecLineInput before = out;
    EXPECT_EQ(Ko_VecProjectionLine(&h_, &projection_, &transform_, object<VecLineObject>(0), &out),
              1);
    expectPoint(out.startPoint, 200, 50, 0);
    expectPoint(out.endPoint, 0, 150, 0);
    EXPECT_TRUE(onlyWritten(before, out,
                            {coordinates(offsetof(VecLineInput, startPoint)),
                             coordinates(offsetof(VecLineInput, endPoint))}));

    // The drawing's transform comes first: moved 10 to the right, 20 device units.
    h_.translation = VecPoint{10, 0, 0, 0};
    startPass();
    EXPECT_EQ(Ko_VecProjectionLine(&h_, &projection_, &transform_, object<VecLineObject>(0), &out),
              1);
    expectPoint(out.startPoint, 220, 50, 0);
    expectPoint(out.endPoint, 20, 150, 0);
}

TEST_F(ObjectProjection, ALineStopsAtAMissingVertexKeepingWhatItWrote) {
    startPass();
    auto* line = object<VecLineObject>(0);
    line->endVertex = 99;
    auto out = sentinel<VecLineInput>();
    const VecLineInput before = out;
    EXPECT_EQ(Ko_VecProjectionLine(&h_, &projection_, &transform_, line, &out), 0);
    EXPECT_TRUE(onlyWritten(before, out, {coordinates(offsetof(VecLineInput, startPoint))}));
    expectPoint(out.startPoint, 200, 50, 0);

    line->startVertex = -1;
    out = before;
    EXPECT_EQ(Ko_VecProjectionLine(&h_, &projection_, &transform_, line, &out), 0);
    EXPECT_TRUE(onlyWritten(before, out, {}));
    line->startVertex = 0;
    line->endVertex = 1;
}

// Two scales tell scaleX from scaleY, and the drawing's scale x from y.
TEST_F(ObjectProjection, ATextGetsItsPositionAndItsExtentInDeviceUnits) {
    h_.viewMode = 1;
    h_.scale = VecPoint{2, 3, 1, 0};
    startPass();
    auto out = sentinel<VecTextInput>();
    const VecTextInput before = out;
    EXPECT_EQ(Ko_VecProjectionText(&h_, &projection_, &transform_, object<VecTextObject>(1), &out),
              1);
    // (10, 20, 5) scaled about the centre (50, 25, 0) is (-30, 10, 5).
    expectPoint(out.position, -60, 160, 0);
    expectPoint(out.extent, 2 * 2 * 10, 3 * 2 * 4, 0);
    EXPECT_TRUE(onlyWritten(before, out,
                            {coordinates(offsetof(VecTextInput, position)),
                             coordinates(offsetof(VecTextInput, extent))}));

    // The angle is the renderer's business: a turn of the drawing leaves the extent.
    h_.rotation = VecPoint{0, 0, 90, 0};
    startPass();
    EXPECT_EQ(Ko_VecProjectionText(&h_, &projection_, &transform_, object<VecTextObject>(1), &out),
              1);
    expectPoint(out.extent, 40, 24, 0);
}

TEST_F(ObjectProjection, ATextWithoutCharactersOrPositionWritesNothing) {
    startPass();
    auto* text = object<VecTextObject>(1);
    const VecTextObject original = *text;
    const char first = text->text[0];
    enum class Fault { nullString, emptyString, missingPosition };
    for (Fault fault : {Fault::nullString, Fault::emptyString, Fault::missingPosition}) {
        SCOPED_TRACE(static_cast<int>(fault));
        if (fault == Fault::nullString) text->text = nullptr;
        if (fault == Fault::emptyString) text->text[0] = '\0';
        if (fault == Fault::missingPosition) text->positionVertex = 99;
        auto out = sentinel<VecTextInput>();
        const VecTextInput before = out;
        EXPECT_EQ(Ko_VecProjectionText(&h_, &projection_, &transform_, text, &out), 0);
        EXPECT_TRUE(onlyWritten(before, out, {}));
        *text = original;
        text->text[0] = first;
    }
}

TEST_F(ObjectProjection, APolygonKeepsTheTransformedDepthAndGetsTheStoredNormal) {
    h_.translation = VecPoint{0, 0, 10, 0};
    startPass();
    auto out = sentinel<VecPolygonInput>();
    const VecPolygonInput before = out;
    VecPoint normal{0, 0, 0, 77};
    EXPECT_EQ(Ko_VecProjectionPolygon(&h_, &projection_, &transform_, object<VecPolygonObject>(2),
                                      &out, &normal),
              1);
    // The corners' z after the transform (1 to 4, moved by 10), not after the projection.
    expectPoint(out.cornerPoints[0], 0, 150, 11);
    expectPoint(out.cornerPoints[1], 200, 150, 12);
    expectPoint(out.cornerPoints[2], 200, 50, 13);
    expectPoint(out.cornerPoints[3], 0, 50, 14);
    EXPECT_TRUE(onlyWritten(before, out,
                            {coordinates(offsetof(VecPolygonInput, cornerPoints)),
                             coordinates(offsetof(VecPolygonInput, cornerPoints) + 16),
                             coordinates(offsetof(VecPolygonInput, cornerPoints) + 32),
                             coordinates(offsetof(VecPolygonInput, cornerPoints) + 48)}));
    // (corner 2 - corner 0) x (corner 1 - corner 0) = (100, 50, 2) x (100, 0, 1).
    expectPoint(normal, 50, 100, -5000);
    EXPECT_EQ(normal.useCount, 77);

    // The normal is of the corners as stored, whatever the transform does to them.
    h_.rotation = VecPoint{30, 60, 90, 0};
    h_.scale = VecPoint{2, 3, 4, 0};
    startPass();
    normal = VecPoint{0, 0, 0, 77};
    EXPECT_EQ(Ko_VecProjectionPolygon(&h_, &projection_, &transform_, object<VecPolygonObject>(2),
                                      &out, &normal),
              1);
    expectPoint(normal, 50, 100, -5000);
    // And it may be left out.
    EXPECT_EQ(Ko_VecProjectionPolygon(&h_, &projection_, &transform_, object<VecPolygonObject>(2),
                                      &out, nullptr),
              1);
}

TEST_F(ObjectProjection, APolygonStopsAtAMissingCornerWithoutTheNormal) {
    startPass();
    auto* polygon = object<VecPolygonObject>(2);
    int32_t last = polygon->corners[3];
    polygon->corners[3] = 99;
    auto out = sentinel<VecPolygonInput>();
    const VecPolygonInput before = out;
    VecPoint normal{1, 2, 3, 77};
    EXPECT_EQ(Ko_VecProjectionPolygon(&h_, &projection_, &transform_, polygon, &out, &normal), 0);
    EXPECT_TRUE(onlyWritten(before, out,
                            {coordinates(offsetof(VecPolygonInput, cornerPoints)),
                             coordinates(offsetof(VecPolygonInput, cornerPoints) + 16),
                             coordinates(offsetof(VecPolygonInput, cornerPoints) + 32)}));
    expectPoint(out.cornerPoints[2], 200, 50, 3);
    expectPoint(normal, 1, 2, 3);
    polygon->corners[3] = last;
}

TEST_F(ObjectProjection, AnEllipseGetsItsRadiiInDeviceUnitsAlongTheDeviceAxes) {
    h_.viewMode = 1;
    h_.scale = VecPoint{2, 3, 1, 0};
    startPass();
    auto out = sentinel<VecEllipticalInput>();
    const VecEllipticalInput before = out;
    EXPECT_EQ(Ko_VecProjectionElliptical(&h_, &projection_, &transform_,
                                         object<VecEllipticalObject>(3), &out),
              1);
    expectPoint(out.radii, 3 * 2 * 2, 2 * 3 * 4, 0);
    expectPoint(out.centerPoint, 100, 100, 0);
    // A whole ellipse has no start and end, and fullEllipse is not written.
    EXPECT_TRUE(onlyWritten(before, out,
                            {coordinates(offsetof(VecEllipticalInput, radii)),
                             coordinates(offsetof(VecEllipticalInput, centerPoint))}));

    // Neither the camera nor the drawing's rotation turns the radii.
    h_.camera.turn = 90;
    h_.rotation = VecPoint{0, 0, 45, 0};
    startPass();
    out = before;
    EXPECT_EQ(Ko_VecProjectionElliptical(&h_, &projection_, &transform_,
                                         object<VecEllipticalObject>(4), &out),
              1);
    expectPoint(out.radii, 12, 24, 0);
    EXPECT_TRUE(onlyWritten(before, out,
                            {coordinates(offsetof(VecEllipticalInput, radii)),
                             coordinates(offsetof(VecEllipticalInput, centerPoint)),
                             coordinates(offsetof(VecEllipticalInput, startPoint)),
                             coordinates(offsetof(VecEllipticalInput, endPoint))}));
}

TEST_F(ObjectProjection, AnArcGetsItsStartAndEnd) {
    startPass();
    auto out = sentinel<VecEllipticalInput>();
    EXPECT_EQ(Ko_VecProjectionElliptical(&h_, &projection_, &transform_,
                                         object<VecEllipticalObject>(4), &out),
              1);
    expectPoint(out.radii, 6, 4, 0);
    expectPoint(out.centerPoint, 100, 100, 0);
    expectPoint(out.startPoint, 120, 100, 0);
    expectPoint(out.endPoint, 100, 90, 0);
}

// The radii come before any vertex is read, so they are written even when the centre is
// missing; an arc whose end is missing keeps its centre and start.
TEST_F(ObjectProjection, AnEllipseStopsAtAMissingVertexAfterItsRadii) {
    startPass();
    auto* ellipse = object<VecEllipticalObject>(3);
    int32_t centre = ellipse->centerVertex;
    ellipse->centerVertex = 99;
    auto out = sentinel<VecEllipticalInput>();
    const VecEllipticalInput before = out;
    EXPECT_EQ(Ko_VecProjectionElliptical(&h_, &projection_, &transform_, ellipse, &out), 0);
    EXPECT_TRUE(onlyWritten(before, out, {coordinates(offsetof(VecEllipticalInput, radii))}));
    expectPoint(out.radii, 6, 4, 0);
    ellipse->centerVertex = centre;

    auto* arc = object<VecEllipticalObject>(4);
    int32_t end = arc->endVertex;
    arc->endVertex = 99;
    out = before;
    EXPECT_EQ(Ko_VecProjectionElliptical(&h_, &projection_, &transform_, arc, &out), 0);
    EXPECT_TRUE(onlyWritten(before, out,
                            {coordinates(offsetof(VecEllipticalInput, radii)),
                             coordinates(offsetof(VecEllipticalInput, centerPoint)),
                             coordinates(offsetof(VecEllipticalInput, startPoint))}));
    arc->endVertex = end;
}

TEST_F(ObjectProjection, ASplinesBlockIsTheCallers) {
    startPass();
    auto out = sentinel<VecSplineInput>();
    const VecSplineInput before = out;
    EXPECT_EQ(
        Ko_VecProjectionSpline(&h_, &projection_, &transform_, object<VecSplineObject>(5), &out),
        1);
    EXPECT_TRUE(onlyWritten(before, out,
                            {{offsetof(VecSplineInput, points), sizeof out.points},
                             {offsetof(VecSplineInput, pointCount), 4}}));
    ASSERT_EQ(out.pointCount, 4);
    ASSERT_NE(out.points, nullptr);
    expectPoint(out.points[0], 0, 150, 0);
    expectPoint(out.points[1], 50, 50, 0);
    expectPoint(out.points[2], 150, 50, 0);
    expectPoint(out.points[3], 200, 150, 0);
    // One block more, until the caller releases it.
    EXPECT_EQ(IkLiveBlocks(), blocks_ + 1);
    IkFree(out.points);
    EXPECT_EQ(IkLiveBlocks(), blocks_);
}

// Every failure leaves the output without a block and releases any block it took; the
// teardown checks that no block is left.
TEST_F(ObjectProjection, ASplineThatFailsHoldsNoBlock) {
    startPass();
    auto* spline = object<VecSplineObject>(5);
    const int32_t count = spline->pointCount;
    const int32_t third = spline->vertexIndices[2];
    int32_t* indices = spline->vertexIndices;
    struct Case {
        const char* what;
        int32_t pointCount;
        int32_t thirdIndex;
        bool withIndices;
        bool failAllocation;
        int32_t pointCountAfter;
    };
    const Case cases[] = {
        {"no points", 0, third, true, false, 0},
        {"a negative count", -3, third, true, false, 0},
        {"a missing vertex", count, 99, true, false, 0},
        {"a missing index block", count, third, false, false, 0},
        // The count is set before the block is asked for.
        {"no memory for the block", count, third, true, true, count},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        spline->pointCount = c.pointCount;
        spline->vertexIndices = c.withIndices ? indices : nullptr;
        indices[2] = c.thirdIndex;
        auto out = sentinel<VecSplineInput>();
        const VecSplineInput before = out;
        if (c.failAllocation) IkFailAfter(1, 0);
        EXPECT_EQ(Ko_VecProjectionSpline(&h_, &projection_, &transform_, spline, &out), 0);
        IkFailAfter(0, 0);
        EXPECT_EQ(out.points, nullptr);
        EXPECT_EQ(out.pointCount, c.pointCountAfter);
        EXPECT_TRUE(onlyWritten(before, out,
                                {{offsetof(VecSplineInput, points), sizeof out.points},
                                 {offsetof(VecSplineInput, pointCount), 4}}));
        EXPECT_EQ(IkLiveBlocks(), blocks_);
    }
    spline->pointCount = count;
    spline->vertexIndices = indices;
    indices[2] = third;
}

// The point list of any kind, the further ones among them: each vertex through the transform
// and the view, z 0, only as many as there is room for, the count whatever the room.
TEST_F(ObjectProjection, ObjectPointsGoThroughTheTransformAndTheViewInFieldOrder) {
    ASSERT_EQ(addPath(&h_, {pt(0, 0, 4), pt(100, 50), pt(50, 0)}), VEC_OK);
    ASSERT_EQ(addImage(&h_, pt(0, 50), pt(100, 50), pt(0, 0), 1, 1), VEC_OK);
    blocks_ = IkLiveBlocks();  // the path's and the image's blocks stay with the drawing
    startPass();
    const VecObject* path = object<VecObject>(6);
    VecPoint points[4];
    std::memset(points, 0x5A, sizeof points);
    const VecPoint untouched = points[3];
    EXPECT_EQ(Ko_VecProjectionPoints(&h_, &projection_, &transform_, path, points, 4), 3);
    expectPoint(points[0], 0, 150, 0);
    expectPoint(points[1], 200, 50, 0);
    expectPoint(points[2], 100, 150, 0);
    EXPECT_EQ(std::memcmp(&points[3], &untouched, sizeof untouched), 0);

    EXPECT_EQ(
        Ko_VecProjectionPoints(&h_, &projection_, &transform_, object<VecObject>(7), points, 2), 3)
        << "an image has three corners";
    expectPoint(points[0], 0, 50, 0);
    expectPoint(points[1], 200, 50, 0);
    EXPECT_EQ(
        Ko_VecProjectionPoints(&h_, &projection_, &transform_, object<VecObject>(0), nullptr, 0), 2)
        << "a line's two ends";

    h_.translation = VecPoint{10, 0, 0, 0};
    startPass();
    EXPECT_EQ(Ko_VecProjectionPoints(&h_, &projection_, &transform_, path, points, 1), 3);
    expectPoint(points[0], 20, 150, 0);

    // Drawing coordinates, before the transform.
    EXPECT_EQ(Ko_VecGetObjectPoints(&h_, path, points, 4), 3);
    EXPECT_EQ(points[0].x, 0);
    EXPECT_EQ(points[0].z, 4);
    EXPECT_EQ(points[0].useCount, 0);
    EXPECT_EQ(points[1].x, 100);

    // Not an object of the drawing: a copy, an address inside a slot, the free slot past the
    // last object (where the block has one).
    VecObject stranger = *path;
    const char* slots = static_cast<const char*>(h_.objects.data);
    std::vector<const VecObject*> strangers = {&stranger,
                                               reinterpret_cast<const VecObject*>(slots + 4)};
    if (h_.objects.capacity > h_.objects.count)
        strangers.push_back(reinterpret_cast<const VecObject*>(
            slots +
            static_cast<size_t>(h_.objects.count) * static_cast<size_t>(h_.objects.elementSize)));
    for (const VecObject* s : strangers) {
        EXPECT_EQ(Ko_VecGetObjectPoints(&h_, s, points, 4), VEC_ERR_PARAM);
        EXPECT_EQ(Ko_VecProjectionPoints(&h_, &projection_, &transform_, s, points, 4),
                  VEC_ERR_PARAM);
    }
    EXPECT_EQ(Ko_VecGetObjectPoints(&h_, path, nullptr, 1), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecGetObjectPoints(&h_, path, points, -1), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecGetObjectPoints(nullptr, path, points, 4), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecProjectionPoints(&h_, nullptr, &transform_, path, points, 4), VEC_ERR_PARAM);

    // A vertex the drawing lacks.
    int32_t& second = object<VecPathObject>(6)->vertexIndices[1];
    const int32_t kept = second;
    second = 999;
    EXPECT_EQ(Ko_VecGetObjectPoints(&h_, path, points, 4), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecProjectionPoints(&h_, &projection_, &transform_, path, points, 4),
              VEC_ERR_PARAM);
    second = kept;
}

}  // namespace
