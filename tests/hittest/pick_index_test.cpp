// Tests of the pick index: it answers exactly what the full scan answers, for picks and for
// bands in both modes, on random drawings and views and after a rebuild; a query refuses an index
// that does not fit the drawing as it now is; a failed build leaves the record as it was and
// returns every block.
#include <gtest/gtest.h>

#include <random>

#include "ImagingKernel.h"
#include "support/failure_sweep.h"
#include "support/pick_calls.h"
#include "support/random_drawing.h"
#include "support/test_drawing.h"

namespace {

using vectest::ScopedIndex;
using vectest::ScreenDrawing;

// Runs each query twice, without and with the index, and compares the answers. The index must be
// built for the drawing in its present view, or the picks end in VEC_ERR_PARAM. The generator
// comes by reference, so a second call goes on to new queries. Coordinates from -30 to 230 also
// reach beyond 0 to 200.
void expectSameAnswers(const VecHandle& handle, const VecPickIndex& index, std::mt19937& random) {
    std::uniform_int_distribution<int32_t> at(-30, 230);
    std::uniform_real_distribution<float> tolerance(0, 12);
    for (int i = 0; i < 120; ++i) {
        const int32_t x = at(random), y = at(random);
        // Every tenth pick, 12 of the 120, has a tolerance of exactly 0, which the random
        // distribution would hardly ever give.
        const float t = i % 10 == 0 ? 0.0f : tolerance(random);
        int32_t scanned = 0, indexed = 0;
        const auto expected = vectest::pickAll(handle, x, y, t, nullptr, &scanned);
        const auto actual = vectest::pickAll(handle, x, y, t, &index, &indexed);
        // The statuses come before the answers, since two refused queries could agree by both
        // finding nothing. A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(scanned, VEC_OK);
        ASSERT_EQ(indexed, VEC_OK);
        EXPECT_EQ(actual, expected) << "at (" << x << ", " << y << ") tolerance " << t;
        if (i % 4 == 0) {
            EXPECT_EQ(vectest::pickNearest(handle, x, y, t, &index),
                      vectest::pickNearest(handle, x, y, t));
        }
    }
    for (int i = 0; i < 40; ++i) {
        const int32_t mode = i % 2 == 0 ? VEC_BAND_INSIDE : VEC_BAND_TOUCHING;
        const int32_t x1 = at(random), x2 = at(random), y1 = at(random), y2 = at(random);
        // The random corners come in any order, so they are sorted to keep left <= right and top
        // <= bottom. Equal values leave a band without width or height.
        const VecBandQuery rect = vectest::rectBand(
            mode, RECT{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)});
        EXPECT_EQ(vectest::bandIndices(handle, rect, &index), vectest::bandIndices(handle, rect));
        // These points stay unsorted, so the band may lean or turn either way. With x1 = 0, x2 =
        // 100, y1 = 0 and y2 = 80 they are (0, 0), (100, 20) and (130, 80).
        const VecBandQuery turned = vectest::parallelogramBand(
            mode, VecPoint{static_cast<float>(x1), static_cast<float>(y1), 0, 0},
            VecPoint{static_cast<float>(x2), static_cast<float>(y1 + 20), 0, 0},
            VecPoint{static_cast<float>(x2 + 30), static_cast<float>(y2), 0, 0});
        EXPECT_EQ(vectest::bandIndices(handle, turned, &index),
                  vectest::bandIndices(handle, turned));
    }
}

TEST(PickIndex, AnswersWhatTheFullScanAnswersOnRandomDrawingsAndViews) {
    std::mt19937 random(3031);
    for (int drawing = 0; drawing < 6; ++drawing) {
        SCOPED_TRACE(testing::Message() << "drawing " << drawing);
        ScreenDrawing d(200);
        // Many objects, so that the index has several levels.
        vectest::addRandomObjects(d, random, drawing < 2 ? 20 : 500);
        ScopedIndex index(d.handle);
        ASSERT_EQ(index.built, VEC_OK);
        EXPECT_EQ(index.index.objectCount, d.handle.objects.count);
        expectSameAnswers(d.handle, index.index, random);
        // A new view makes the index stale until it is built again.
        vectest::setRandomView(d.handle, random);
        // The answer of this pick is dropped; only the refusal counts. The rebuild below then
        // reuses the same record for the new view.
        int32_t status = 0;
        vectest::pickAll(d.handle, 100, 100, 2, &index.index, &status);
        EXPECT_EQ(status, VEC_ERR_PARAM);
        ASSERT_EQ(index.rebuild(d.handle), VEC_OK);
        expectSameAnswers(d.handle, index.index, random);
    }
}

TEST(PickIndex, AQueryRefusesAnIndexThatDoesNotFitTheDrawing) {
    ScreenDrawing d(100), other(100);
    d.line(10, 20, 30, 20);
    // Both drawings hold the same line, so nothing but the identity of the drawing can make the
    // index unfit for the other one.
    other.line(10, 20, 30, 20);
    ScopedIndex index(d.handle);
    ASSERT_EQ(index.built, VEC_OK);
    EXPECT_EQ(vectest::pickNearest(d.handle, 20, 20, 0, &index.index), 0);
    int32_t status = 0;
    vectest::pickAll(other.handle, 20, 20, 0, &index.index, &status);
    EXPECT_EQ(status, VEC_ERR_PARAM) << "another drawing";
    VecPickIndex empty;
    ASSERT_EQ(Ko_VecPickIndexInit(&empty), VEC_OK);
    vectest::pickAll(d.handle, 20, 20, 0, &empty, &status);
    EXPECT_EQ(status, VEC_ERR_PARAM) << "an index never built";
    vectest::bandIndices(d.handle, vectest::rectBand(VEC_BAND_TOUCHING, RECT{0, 0, 50, 50}), &empty,
                         &status);
    EXPECT_EQ(status, VEC_ERR_PARAM);
    // The count goes from one object to two while the index still describes one.
    d.line(50, 50, 60, 60);
    vectest::pickAll(d.handle, 20, 20, 0, &index.index, &status);
    EXPECT_EQ(status, VEC_ERR_PARAM) << "an object added";
    ASSERT_EQ(index.rebuild(d.handle), VEC_OK);
    Ko_VecSetPan(&d.handle, 5, 0);
    vectest::pickAll(d.handle, 20, 20, 0, &index.index, &status);
    EXPECT_EQ(status, VEC_ERR_PARAM) << "the view panned";
    ASSERT_EQ(index.rebuild(d.handle), VEC_OK);
    // A pan of 5 puts the line at 5 to 25 or at 15 to 35, depending on its direction, and x = 15
    // lies on it either way.
    EXPECT_EQ(vectest::pickNearest(d.handle, 15, 20, 0, &index.index), 0);

    EXPECT_EQ(Ko_VecPickIndexInit(nullptr), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecPickIndexBuild(nullptr, &d.handle), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecPickIndexBuild(&index.index, nullptr), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecPickIndexFree(nullptr), VEC_ERR_PARAM);
}

TEST(PickIndex, AFrozenDrawingGivesAnEmptyIndexAndFreeingReturnsEveryBlock) {
    // Counted before the drawing exists, so that the last check also covers the blocks the drawing
    // itself returns when its scope ends.
    const int32_t blocks = IkLiveBlocks();
    {
        ScreenDrawing d(100);
        d.line(10, 20, 30, 20);
        // A second baseline with the drawing in place, which separates the blocks of the index
        // from those of the drawing.
        const int32_t drawingBlocks = IkLiveBlocks();
        VecPickIndex index;
        Ko_VecPickIndexInit(&index);
        d.handle.frozen = 1;
        ASSERT_EQ(Ko_VecPickIndexBuild(&index, &d.handle), VEC_OK);
        EXPECT_EQ(index.entryCount, 0);
        d.handle.frozen = 0;
        ASSERT_EQ(Ko_VecPickIndexBuild(&index, &d.handle), VEC_OK);  // replaces the empty one
        EXPECT_EQ(index.entryCount, 1);
        // The whole index takes one block. A block kept from the replaced index would make this
        // +2.
        EXPECT_EQ(IkLiveBlocks(), drawingBlocks + 1);
        ASSERT_EQ(Ko_VecPickIndexFree(&index), VEC_OK);
        EXPECT_EQ(index.data, nullptr);
        EXPECT_EQ(index.handle, nullptr);
        EXPECT_EQ(IkLiveBlocks(), drawingBlocks);
        // The first free left data and handle null, so the record counts as empty and a second
        // free succeeds without returning anything twice.
        ASSERT_EQ(Ko_VecPickIndexFree(&index), VEC_OK);  // an empty one again
    }
    EXPECT_EQ(IkLiveBlocks(), blocks);
}

// Every fallible call of a build fails in turn, once and from then on: the build reports it,
// the index it replaces still answers, and no block is left behind.
TEST(PickIndex, EveryAllocationOfABuildFailsInTurn) {
    for (bool persistent : {false, true}) {
        SCOPED_TRACE(persistent ? "persistent" : "once");
        std::mt19937 random(77);
        ScreenDrawing d(200);
        vectest::addRandomObjects(d, random, 50);
        ScopedIndex index(d.handle);
        ASSERT_EQ(index.built, VEC_OK);
        // Taken before any failure is armed; every later round is held against these answers.
        const auto before = vectest::pickAll(d.handle, 100, 100, 20, &index.index);
        // This count includes the block of the index already built, so a failed build must give
        // back its own blocks and keep that one.
        const int32_t blocks = IkLiveBlocks();
        int failures = 0;
        FailureSweep sweep(persistent);
        while (sweep.next()) {
            SCOPED_TRACE(sweep.trace());
            // A plain copy of the record that owns nothing. Its data pointer is compared only
            // after a failed build, because a successful one replaces the block it points to.
            VecPickIndex saved = index.index;
            sweep.arm();
            const int32_t result = Ko_VecPickIndexBuild(&index.index, &d.handle);
            // Disarmed before the checks, or a persistent failure would still be active during the
            // pick below.
            sweep.disarm();
            if (sweep.failed()) {
                ++failures;
                EXPECT_EQ(result, VEC_ERR_FAILURE);
                EXPECT_EQ(index.index.data, saved.data);
                EXPECT_EQ(IkLiveBlocks(), blocks);
            } else {
                EXPECT_EQ(result, VEC_OK);
            }
            // Holds in both branches: after a failure the old index answers, after a success the
            // new one, and the drawing has not changed in between.
            EXPECT_EQ(vectest::pickAll(d.handle, 100, 100, 20, &index.index), before);
        }
        // Without this, a sweep in which no call ever failed would pass without testing anything.
        EXPECT_GT(failures, 0);
    }
}

}  // namespace
