// Tests of editing drawings that hold the further kinds beside the specified ones: removal and
// deletion, the deep copy, the binding-mode rebuild, enumeration and selection, the vertex edits
// and the transform made part of the data. Each case checks the records' indices and counts
// through the consistency check and the objects' points through Ko_VecGetObjectPoints, which
// reads every object's vertices in its own field order.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ImagingKernel.h"
#include "kovec.h"
#include "support/drawing_builders.h"
#include "support/drawing_check.h"
#include "support/failure_sweep.h"
#include "support/further_builders.h"
#include "support/point_checks.h"

namespace {

using namespace vectest;

using Points = std::vector<std::vector<float>>;  // x, y, z of each point

// Every object's points in drawing coordinates, in drawing order.
std::vector<Points> objectPoints(const VecHandle& h) {
    // An object whose count comes back negative still adds an empty list below, so entry i in the
    // result belongs to object i even after a failed expectation.
    std::vector<Points> all;
    for (int32_t i = 0; i < h.objects.count; ++i) {
        const auto* object = objectAt<VecObject>(h, i);
        // The first call passes no buffer and a capacity of 0, which yields the number of points.
        // The second call then fills a buffer of exactly that size.
        int32_t count = Ko_VecGetObjectPoints(&h, object, nullptr, 0);
        EXPECT_GE(count, 0) << "object " << i;
        // A negative result is clamped to 0 before the cast, since as a size_t it would turn into
        // a huge vector length.
        std::vector<VecPoint> points(static_cast<size_t>(count > 0 ? count : 0));
        if (count > 0) Ko_VecGetObjectPoints(&h, object, points.data(), count);
        Points list;
        for (const VecPoint& p : points) list.push_back({p.x, p.y, p.z});
        all.push_back(list);
    }
    return all;
}

// The specified sample and the further one after it: six objects, then seven.
void buildMixed(VecHandle* h, int32_t growBy = 0) {
    // The ASSERT lines return from this helper alone and not from the test that called it. A test
    // that goes on after a failed build therefore works on a partly built drawing, with the
    // failure already recorded.
    initDrawing(h, growBy);
    ASSERT_EQ(addSampleObjects(h), VEC_OK);
    ASSERT_EQ(addFurtherSampleObjects(h), VEC_OK);
    ASSERT_EQ(Ko_VecCreateObjects(h), VEC_OK);
    ASSERT_TRUE(drawingIsConsistent(*h));
}

// Indices 0 to 5 hold the line, text, polygon, two elliptical objects and spline, 6 the path, 7
// the image, 8, 9 and 11 the clips, 10 the placed text and 12 the gradient. The cases address
// objects by these numbers, so reordering either sample means changing them here too.
constexpr int32_t kMixedObjects = 13;

TEST(FurtherEditing, RemovingAnyObjectKeepsTheOthersPointsAndCounts) {
    VecHandle probe;
    buildMixed(&probe);
    ASSERT_EQ(probe.objects.count, kMixedObjects);
    const std::vector<Points> points = objectPoints(probe);
    Ko_VecFree(&probe);
    // The blocks each object owns: a text's string, a spline's indices, the path's outline and
    // stroke, the image's pixels, an outlined clip's outline, the run and the gradient's block.
    const std::vector<int32_t> ownBlocks = {0, 1, 0, 0, 0, 1, 2, 1, 0, 1, 1, 0, 1};

    // The drawing is built anew in each round because a removal shifts the later indices. Reusing
    // one drawing would make the index point at another object than the table of blocks describes.
    for (int32_t removed = 0; removed < kMixedObjects; ++removed) {
        SCOPED_TRACE("object " + std::to_string(removed));
        VecHandle h;
        buildMixed(&h);
        const int32_t blocks = IkLiveBlocks();
        ASSERT_EQ(Ko_VecRemoveObject(&h, removed), VEC_OK);
        EXPECT_TRUE(drawingIsConsistent(h));
        // The comparison is by coordinates and order, not by vertex index, so it holds however the
        // removal renumbers the vertices that remain. Removing object 6, for example, must leave
        // entries 0 to 5 and 7 to 12 of the original list.
        std::vector<Points> expected = points;
        expected.erase(expected.begin() + removed);
        EXPECT_EQ(objectPoints(h), expected);
        // Only the object's own blocks may go: 2 for the path at index 6, none for the clip at
        // index 8. The arrays of the drawing stay allocated, so they do not enter the difference.
        EXPECT_EQ(IkLiveBlocks(), blocks - ownBlocks[static_cast<size_t>(removed)]);
        Ko_VecFree(&h);
    }
}

TEST(FurtherEditing, DeletingTheSelectionTakesEveryKindWithItsBlocks) {
    VecHandle h;
    buildMixed(&h);
    const std::vector<Points> points = objectPoints(h);
    // Select every further object but the placed text (index 10).
    for (int32_t i = 6; i < kMixedObjects; ++i) {
        if (i != 10) ASSERT_EQ(Ko_VecSelectObject(&h, objectAt<VecObject>(h, i), 1), VEC_OK);
    }
    // With a null object the call asks whether anything at all is selected. The same question
    // after the deletion must give 0.
    EXPECT_EQ(Ko_VecIsObjectSelected(&h, nullptr), 1);
    // A null object with a last argument of 1 deletes the selection. Indices 6, 7, 8, 9, 11 and 12
    // are selected, so 13 objects become 7 and the placed text moves from index 10 to 6.
    ASSERT_EQ(Ko_VecDeleteObjects(&h, nullptr, 1), VEC_OK);
    ASSERT_EQ(h.objects.count, 7);
    EXPECT_EQ(objectAt<VecObject>(h, 6)->type, VEC_PLACED_TEXT);
    EXPECT_TRUE(drawingIsConsistent(h));
    std::vector<Points> expected(points.begin(), points.begin() + 6);
    expected.push_back(points[10]);
    EXPECT_EQ(objectPoints(h), expected);
    EXPECT_EQ(Ko_VecIsObjectSelected(&h, nullptr), 0);
    Ko_VecFree(&h);
}

TEST(FurtherEditing, EnumerationVisitsEveryKindInPlace) {
    VecHandle h;
    buildMixed(&h);
    // The user value is 32 bits wide, too narrow for a pointer in 64-bit code.
    static std::vector<int32_t> types;
    // The static list outlives the test, so a repeated run in the same process would otherwise
    // append to the types of the run before.
    types.clear();
    // Because it captures nothing, the lambda can convert to a plain function pointer. It can
    // still name the list since that is static; a local vector would need a capture and prevent
    // the conversion.
    auto collect = [](VecHandle*, VecObject* object, int32_t) -> int32_t {
        types.push_back(object->type);
        return VEC_OK;
    };
    ASSERT_EQ(Ko_VecEnumObjects(&h, collect, 0), VEC_OK);
    EXPECT_EQ(types,
              (std::vector<int32_t>{VEC_LINE, VEC_TEXT, VEC_POLYGON, VEC_ELLIPTICAL, VEC_ELLIPTICAL,
                                    VEC_SPLINE, VEC_PATH, VEC_IMAGE, VEC_CLIP, VEC_CLIP,
                                    VEC_PLACED_TEXT, VEC_CLIP, VEC_GRADIENT}));
    Ko_VecFree(&h);
}

TEST(FurtherEditing, ACopyOwnsBlocksOfItsOwnWithTheSameContents) {
    VecHandle source;
    buildMixed(&source);
    VecHandle copy;
    Ko_VecInit(&copy);
    ASSERT_EQ(Ko_VecCopy(&copy, &source), VEC_OK);
    EXPECT_TRUE(drawingIsConsistent(copy));
    EXPECT_EQ(objectPoints(copy), objectPoints(source));

    const auto* path = objectAt<VecPathObject>(source, 6);
    const auto* pathCopy = objectAt<VecPathObject>(copy, 6);
    EXPECT_NE(pathCopy->vertexIndices, path->vertexIndices);
    // Six indices of four bytes are followed in the same block by six point types of one byte, 30
    // bytes in all. The indices can be compared byte for byte because the copy keeps the vertex
    // numbering of the source.
    EXPECT_EQ(std::memcmp(pathCopy->vertexIndices, path->vertexIndices, 6 * 5), 0);
    ASSERT_NE(pathCopy->stroke, nullptr);
    EXPECT_NE(pathCopy->stroke, path->stroke);
    // The 32 bytes are the 24 fixed ones and two dashes of four bytes each.
    EXPECT_EQ(std::memcmp(pathCopy->stroke, path->stroke, 32), 0);
    const auto* image = objectAt<VecImageObject>(source, 7);
    const auto* imageCopy = objectAt<VecImageObject>(copy, 7);
    EXPECT_NE(imageCopy->pixels, image->pixels);
    // The pixel block is a header of 32 bytes and then six pixels of four bytes, 56 bytes
    // together.
    EXPECT_EQ(std::memcmp(imageCopy->pixels, image->pixels, 32 + 4 * 6), 0);
    const auto* clip = objectAt<VecClipObject>(source, 9);
    EXPECT_NE(objectAt<VecClipObject>(copy, 9)->vertexIndices, clip->vertexIndices);
    EXPECT_EQ(objectAt<VecClipObject>(copy, 8)->vertexIndices, nullptr) << "a save has none";
    const auto* text = objectAt<VecPlacedTextObject>(source, 10);
    const auto* textCopy = objectAt<VecPlacedTextObject>(copy, 10);
    EXPECT_NE(textCopy->run, text->run);
    EXPECT_EQ(std::memcmp(textCopy->run, text->run, static_cast<size_t>(text->run->size)), 0);
    const auto* gradient = objectAt<VecGradientObject>(source, 12);
    const auto* gradientCopy = objectAt<VecGradientObject>(copy, 12);
    EXPECT_NE(gradientCopy->vertexIndices, gradient->vertexIndices);
    // The gradient keeps three arrays in one block: three indices (12 bytes), three colours of
    // eight bytes (24) and three mesh positions (12), 48 bytes in all.
    EXPECT_EQ(std::memcmp(gradientCopy->vertexIndices, gradient->vertexIndices, 3 * 4 + 3 * 8 + 12),
              0);

    // The copy lives on without the source.
    const std::vector<Points> points = objectPoints(source);
    Ko_VecFree(&source);
    EXPECT_EQ(objectPoints(copy), points);
    // Removing the path releases its outline and stroke from the copy. If the copy still shared
    // them with the source, they would already have been released above.
    ASSERT_EQ(Ko_VecRemoveObject(&copy, 6), VEC_OK);
    EXPECT_TRUE(drawingIsConsistent(copy));
    Ko_VecFree(&copy);
}

TEST(FurtherEditing, ACopyFailingAtAnyAllocationKeepsNoBlockAndNoneOfTheSources) {
    VecHandle source;
    buildMixed(&source);
    const int32_t sourceBlocks = IkLiveBlocks();
    FailureSweep sweep(false);
    while (sweep.next()) {
        SCOPED_TRACE(sweep.trace());
        VecHandle copy;
        Ko_VecInit(&copy);
        // Failures are armed around the copy alone, so building the source, the checks and the
        // release run with normal allocation. The loop goes on until the sweep has no further
        // round to offer.
        sweep.arm();
        int32_t result = Ko_VecCopy(&copy, &source);
        sweep.disarm();
        EXPECT_EQ(result, sweep.failed() ? VEC_ERR_FAILURE : VEC_OK);
        // A failed copy is not checked for consistency; the test asks only that it can be freed.
        if (!sweep.failed()) EXPECT_TRUE(drawingIsConsistent(copy));
        // Freeing a failed copy releases what it took and never the source's blocks.
        Ko_VecFree(&copy);
        EXPECT_EQ(IkLiveBlocks(), sourceBlocks);
        EXPECT_TRUE(drawingIsConsistent(source));
    }
    Ko_VecFree(&source);
}

TEST(FurtherEditing, RemovalUnderFailingAllocationsCompletesAndReleasesTheBlocks) {
    // Object 8 owns no block, so its rounds exercise the arrays of the drawing alone, while 6 also
    // has two blocks of its own to release.
    for (int32_t removed : {6, 7, 8, 9, 10, 12}) {
        SCOPED_TRACE("object " + std::to_string(removed));
        FailureSweep sweep(true);
        while (sweep.next()) {
            SCOPED_TRACE(sweep.trace());
            VecHandle h;
            buildMixed(&h, 1);  // every removal shrinks its arrays
            // The points are read before failures are armed. The drawing has to be rebuilt in each
            // round, because the removal goes through even when it reports a failure and leaves
            // nothing to remove again.
            std::vector<Points> expected = objectPoints(h);
            expected.erase(expected.begin() + removed);
            sweep.arm();
            int32_t result = Ko_VecRemoveObject(&h, removed);
            sweep.disarm();
            // A shrink that fails keeps the larger block; the object is gone all the same.
            EXPECT_TRUE(result == VEC_OK || result == VEC_ERR_FAILURE) << result;
            EXPECT_EQ(h.objects.count, kMixedObjects - 1);
            EXPECT_TRUE(drawingIsConsistent(h));
            EXPECT_EQ(objectPoints(h), expected);
            Ko_VecFree(&h);
        }
    }
}

TEST(FurtherEditing, TheBindingModeRebuildKeepsEveryObjectsPoints) {
    VecHandle h;
    buildMixed(&h);
    const std::vector<Points> points = objectPoints(h);
    // This is the vertex count while equal points share a vertex. Mode 1 gives each reference a
    // vertex of its own, so the count then equals the number of references; returning to mode 0
    // must merge them down to this same number.
    const int32_t shared = h.vertices.count;
    ASSERT_EQ(Ko_VecSetBindVerticesMode(&h, 1), VEC_OK);
    EXPECT_TRUE(drawingIsConsistent(h));
    EXPECT_EQ(objectPoints(h), points);
    EXPECT_EQ(static_cast<size_t>(h.vertices.count), vertexReferences(h).size());
    ASSERT_EQ(Ko_VecSetBindVerticesMode(&h, 0), VEC_OK);
    EXPECT_TRUE(drawingIsConsistent(h));
    EXPECT_EQ(objectPoints(h), points);
    EXPECT_EQ(h.vertices.count, shared);

    // Failing part-way leaves the objects and their vertices as they were.
    FailureSweep sweep(false);
    while (sweep.next()) {
        SCOPED_TRACE(sweep.trace());
        sweep.arm();
        int32_t result = Ko_VecSetBindVerticesMode(&h, 1);
        sweep.disarm();
        // Consistency and points are checked in failed and successful rounds alike, since the
        // rebuild may change how vertices are shared but never where an object lies.
        EXPECT_TRUE(drawingIsConsistent(h));
        EXPECT_EQ(objectPoints(h), points);
        EXPECT_EQ(result, sweep.failed() ? VEC_ERR_FAILURE : VEC_OK);
        // The field is set directly, without a rebuild, whichever mode the round ended in. The two
        // calls after it then split the vertices and merge them again, so the next round starts
        // from shared vertices in mode 0.
        h.bindVerticesMode = 0;
        ASSERT_EQ(Ko_VecSetBindVerticesMode(&h, 1), VEC_OK);
        ASSERT_EQ(Ko_VecSetBindVerticesMode(&h, 0), VEC_OK);
    }
    Ko_VecFree(&h);
}

TEST(FurtherEditing, VertexEditsMoveTheFurtherKindsAndTheirLengths) {
    VecHandle h;
    initDrawing(&h);
    StrokeRecord stroke = geometricStroke(2, 0, {4, 2});
    ASSERT_EQ(addPath(&h, {pt(0, 0), pt(10, 0), pt(10, 10)}, {}, -1, -1, VEC_FILL_ALTERNATE,
                      &stroke.stroke),
              VEC_OK);
    ASSERT_EQ(addPlacedText(&h, pt(20, 20), "ab", kDefault, -6, {3, 3}), VEC_OK);
    ASSERT_EQ(addImage(&h, pt(30, 30), pt(40, 30), pt(30, 20), 1, 1), VEC_OK);

    const VecPoint offset{5, -5, 0, 0};
    // Naming an object and passing 0 last restricts the edit to that object. The calls below that
    // pass a null object and 1 work on the selection instead.
    ASSERT_EQ(Ko_VecSetTranslation(&h, &offset, objectAt<VecObject>(h, 0), 0), VEC_OK);
    EXPECT_EQ(objectPoints(h)[0], (Points{{5, -5, 0}, {15, -5, 0}, {15, 5, 0}}));
    EXPECT_EQ(objectPoints(h)[1], (Points{{20, 20, 0}})) << "only the path moved";

    // Scaled by 2 in x and 8 in y: the stroke by 4, the text's height by 8, its advances by 2.
    const VecPoint factors{2, 8, 1, 0};
    const VecPoint origin{0, 0, 0, 0};
    ASSERT_EQ(Ko_VecSetScale(&h, &factors, nullptr, &origin, 1), VEC_OK) << "nothing selected";
    // With an empty selection the call succeeds and changes nothing, so the width is still the 2
    // it was built with.
    EXPECT_EQ(objectAt<VecPathObject>(h, 0)->stroke->width, 2.0f);
    for (int32_t i : {0, 1}) ASSERT_EQ(Ko_VecSelectObject(&h, objectAt<VecObject>(h, i), 1), 0 + 1);
    ASSERT_EQ(Ko_VecSetScale(&h, &factors, nullptr, &origin, 1), VEC_OK);
    const auto* path = objectAt<VecPathObject>(h, 0);
    // The stroke takes the root of the two factors' product: 2 * 8 = 16 gives 4, where their
    // average would give 5. The width goes from 2 to 8 and the dashes from 4 and 2 to 16 and 8.
    EXPECT_EQ(path->stroke->width, 8.0f);
    EXPECT_EQ(VEC_STROKE_DASHES(path->stroke)[0], 16.0f);
    EXPECT_EQ(VEC_STROKE_DASHES(path->stroke)[1], 8.0f);
    // The earlier offset is already in the points: (5, -5) becomes (10, -40) and (15, 5) becomes
    // (30, 40). Exact comparison works here because scaling by powers of two does not round.
    EXPECT_EQ(objectPoints(h)[0], (Points{{10, -40, 0}, {30, -40, 0}, {30, 40, 0}}));
    const auto* text = objectAt<VecPlacedTextObject>(h, 1);
    EXPECT_EQ(text->height, -48.0f);
    EXPECT_EQ(VEC_TEXT_RUN_ADVANCES(text->run)[0], 6.0f);
    EXPECT_EQ(objectPoints(h)[1], (Points{{40, 160, 0}}));
    EXPECT_EQ(objectPoints(h)[2], (Points{{30, 30, 0}, {40, 30, 0}, {30, 20, 0}}))
        << "the image was not selected";

    // Turned by 90 degrees about the text's own point: the baseline and the characters turn.
    const VecPoint quarter{0, 0, 90, 0};
    ASSERT_EQ(Ko_VecSetRotation(&h, &quarter, objectAt<VecObject>(h, 1), nullptr, 0), VEC_OK);
    // The angles are kept in tenths of a degree, so 90 degrees read 900. The pointer fetched
    // before the turns is read again, which holds only while rotation edits the object in place.
    EXPECT_EQ(text->escapement, 900);
    EXPECT_EQ(text->orientation, 900);
    const VecPoint back{0, 0, 300, 0};
    ASSERT_EQ(Ko_VecSetRotation(&h, &back, objectAt<VecObject>(h, 1), nullptr, 0), VEC_OK);
    EXPECT_EQ(text->escapement, 300) << "900 + 3000 tenths, within a turn";
    EXPECT_EQ(objectPoints(h)[1], (Points{{40, 160, 0}}));

    // The image turned about its first corner: its corners move as one.
    const VecPoint half{0, 0, 180, 0};
    const VecPoint corner{30, 30, 0, 0};
    ASSERT_EQ(Ko_VecSetRotation(&h, &half, objectAt<VecObject>(h, 2), &corner, 0), VEC_OK);
    // A half turn about (30, 30) maps x to 60 - x and y to 60 - y, so (40, 30) becomes (20, 30)
    // and (30, 20) becomes (30, 40). The comparison is exact, so the turn must add no rounding
    // error.
    EXPECT_EQ(objectPoints(h)[2], (Points{{30, 30, 0}, {20, 30, 0}, {30, 40, 0}}));
    EXPECT_TRUE(drawingIsConsistent(h));
    Ko_VecFree(&h);
}

TEST(FurtherEditing, ApplyingTheTransformMovesEveryKindsVertices) {
    VecHandle h;
    buildMixed(&h);
    std::vector<Points> expected = objectPoints(h);
    for (Points& object : expected) {
        // Each point is expected to move by 7 exactly once. A vertex shared by two objects that
        // was moved once per object would show up here as a shift of 14.
        for (std::vector<float>& p : object) p[0] += 7;
    }
    h.translation = VecPoint{7, 0, 0, 0};
    ASSERT_EQ(Ko_VecApplyTransformation(&h), VEC_OK);
    EXPECT_EQ(objectPoints(h), expected);
    EXPECT_TRUE(drawingIsConsistent(h));
    // The offset is now in the vertices, so the field must return to zero; otherwise it would
    // count a second time.
    expectPoint(h.translation, 0, 0, 0);
    Ko_VecFree(&h);
}

TEST(FurtherEditing, TheBoxAndTheFittedSizeComeFromTheFurtherKindsVertices) {
    VecHandle h;
    initDrawing(&h);
    ASSERT_EQ(addImage(&h, pt(-10, 0), pt(30, 0), pt(-10, 20), 2, 2), VEC_OK);
    ASSERT_EQ(addGradient(&h, VEC_GRADIENT_RECT_H, {pt(0, -20), pt(5, 5)}, {0, 1}), VEC_OK);
    ASSERT_EQ(Ko_VecCreateObjects(&h), VEC_OK);
    // The smallest x and both largest values come from the image, while the smallest y comes from
    // the gradient. The box is thus right only if both kinds contribute their vertices.
    expectPoint(h.minPoint, -10, -20, 0);
    expectPoint(h.maxPoint, 30, 20, 0);
    uint32_t width = 200, height = 200;
    Ko_VecGetSize(&h, VEC_SIZE_FIT, &width, &height);
    // The box spans 40 by 40, from -10 to 30 and from -20 to 20. A square fitted into 200 by 200
    // fills it, so neither value changes.
    EXPECT_EQ(width, 200u);
    EXPECT_EQ(height, 200u);

    // Deleting the image leaves the gradient's box.
    ASSERT_EQ(Ko_VecDeleteObjects(&h, objectAt<VecObject>(h, 0), 0), VEC_OK);
    // The box has to shrink as well as grow: the image's -10, 30 and 20 must disappear, leaving
    // the gradient's corners (0, -20) and (5, 5).
    expectPoint(h.minPoint, 0, -20, 0);
    expectPoint(h.maxPoint, 5, 5, 0);
    EXPECT_TRUE(drawingIsConsistent(h));
    Ko_VecFree(&h);
}

}  // namespace
