// Tests of clipping in picks, bands, the index and the hit test: an object counts only where
// the clip in force for it lets it show, through every operation, save and restore, and each
// fill rule; a clip object's own figure is never found; memory running out fails cleanly.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "support/failure_sweep.h"
#include "support/pick_calls.h"
#include "support/screen_kinds.h"
#include "support/test_drawing.h"

namespace {

using vectest::ScreenDrawing;

struct Probe {
    int32_t x, y;
    bool shows;
};

struct Case {
    std::string name;
    // Builds the clips and the objects, and gives the index of the object probed.
    std::function<int32_t(ScreenDrawing&)> build;
    std::vector<Probe> probes;
};

// A filled square path from (20, 20) to (180, 180), the object the clips act on.
int32_t square(ScreenDrawing& d) {
    return vectest::addRectPath(d, 20, 20, 180, 180, -1, d.brush(0));
}

bool picked(const VecHandle& handle, int32_t object, int32_t x, int32_t y,
            const VecPickIndex* index = nullptr) {
    for (const vectest::Hit& hit : vectest::pickAll(handle, x, y, 0, index)) {
        if (hit.index == object) return true;
    }
    return false;
}

// A five-pointed star drawn in one stroke around (100, 100): its middle is wound twice, so the
// alternate rule leaves it out and winding keeps it.
vectest::DevicePoints star() {
    vectest::DevicePoints points;
    for (int k = 0; k < 5; ++k) {
        const double angle = 3.14159265358979 / 2 + k * 4 * 3.14159265358979 / 5;
        points.emplace_back(static_cast<float>(100 + 80 * std::cos(angle)),
                            static_cast<float>(100 - 80 * std::sin(angle)));
    }
    return points;
}

TEST(ClipScope, ObjectsShowOnlyWhereTheirClipLetsThem) {
    const std::vector<Case> cases = {
        {"unclipped", square, {{30, 30, true}, {100, 100, true}}},
        // A rectangle's left and top pixels are inside, its right and bottom ones outside.
        {"intersect",
         [](ScreenDrawing& d) {
             vectest::addClipRect(d, VEC_CLIP_INTERSECT, 50, 50, 150, 150);
             return square(d);
         },
         {{100, 100, true}, {30, 30, false}, {50, 50, true}, {149, 100, true}, {150, 100, false}}},
        {"exclude",
         [](ScreenDrawing& d) {
             vectest::addClipRect(d, VEC_CLIP_EXCLUDE, 50, 50, 150, 150);
             return square(d);
         },
         {{100, 100, false}, {30, 30, true}}},
        {"set replaces what came before",
         [](ScreenDrawing& d) {
             vectest::addClipRect(d, VEC_CLIP_INTERSECT, 0, 0, 60, 60);
             vectest::addClipRect(d, VEC_CLIP_SET, 100, 100, 180, 180);
             return square(d);
         },
         {{40, 40, false}, {120, 120, true}}},
        {"union",
         [](ScreenDrawing& d) {
             vectest::addClipRect(d, VEC_CLIP_INTERSECT, 20, 20, 60, 60);
             vectest::addClipRect(d, VEC_CLIP_UNION, 140, 140, 180, 180);
             return square(d);
         },
         {{40, 40, true}, {160, 160, true}, {100, 100, false}}},
        {"xor",
         [](ScreenDrawing& d) {
             vectest::addClipRect(d, VEC_CLIP_INTERSECT, 20, 20, 100, 100);
             vectest::addClipRect(d, VEC_CLIP_XOR, 60, 60, 140, 140);
             return square(d);
         },
         {{40, 40, true}, {80, 80, false}, {120, 120, true}, {160, 160, false}}},
        {"reset",
         [](ScreenDrawing& d) {
             vectest::addClipRect(d, VEC_CLIP_INTERSECT, 50, 50, 150, 150);
             vectest::addClip(d, VEC_CLIP_RESET);
             return square(d);
         },
         {{30, 30, true}, {100, 100, true}}},
        {"restore brings back the clip saved",
         [](ScreenDrawing& d) {
             vectest::addClipRect(d, VEC_CLIP_EXCLUDE, 90, 90, 110, 110);
             vectest::addClip(d, VEC_CLIP_SAVE);
             vectest::addClipRect(d, VEC_CLIP_INTERSECT, 50, 50, 150, 150);
             vectest::addClip(d, VEC_CLIP_RESTORE);
             return square(d);
         },
         {{30, 30, true}, {100, 100, false}, {120, 120, true}}},
        {"inside a save",
         [](ScreenDrawing& d) {
             vectest::addClip(d, VEC_CLIP_SAVE);
             vectest::addClipRect(d, VEC_CLIP_INTERSECT, 50, 50, 150, 150);
             const int32_t inside = square(d);
             vectest::addClip(d, VEC_CLIP_RESTORE);
             square(d);
             return inside;
         },
         {{30, 30, false}, {100, 100, true}}},
        // The first clip combines with the whole view.
        {"xor first",
         [](ScreenDrawing& d) {
             vectest::addClipRect(d, VEC_CLIP_XOR, 50, 50, 150, 150);
             return square(d);
         },
         {{30, 30, true}, {100, 100, false}}},
        {"star by the alternate rule",
         [](ScreenDrawing& d) {
             vectest::addClip(d, VEC_CLIP_INTERSECT, star(), VEC_FILL_ALTERNATE);
             return square(d);
         },
         {{100, 100, false}, {100, 30, true}, {30, 30, false}}},
        {"star by winding",
         [](ScreenDrawing& d) {
             vectest::addClip(d, VEC_CLIP_INTERSECT, star(), VEC_FILL_WINDING);
             return square(d);
         },
         {{100, 100, true}, {100, 30, true}, {30, 30, false}}},
        // Every kind is clipped alike, the five specified ones too.
        {"a line",
         [](ScreenDrawing& d) {
             vectest::addClipRect(d, VEC_CLIP_INTERSECT, 50, 50, 150, 150);
             return d.line(0, 100, 200, 100);
         },
         {{100, 100, true}, {30, 100, false}}},
        {"an image",
         [](ScreenDrawing& d) {
             vectest::addClipRect(d, VEC_CLIP_INTERSECT, 50, 50, 150, 150);
             return vectest::addImage(d, {20, 20}, {180, 20}, {20, 180});
         },
         {{100, 100, true}, {30, 100, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenDrawing d(200);
        const int32_t object = c.build(d);
        ASSERT_GE(object, 0);
        vectest::ScopedIndex index(d.handle);
        ASSERT_EQ(index.built, VEC_OK);
        for (const Probe& p : c.probes) {
            SCOPED_TRACE(testing::Message() << "at (" << p.x << ", " << p.y << ")");
            EXPECT_EQ(picked(d.handle, object, p.x, p.y), p.shows);
            EXPECT_EQ(picked(d.handle, object, p.x, p.y, &index.index), p.shows);
            // The hit test honours the clip as well; the probed object is the lowest there.
            EXPECT_EQ(d.hit(p.x, p.y) == object, p.shows);
        }
    }
}

// A band finds a clipped object where some of it shows inside the band, and holds it when all
// of it lies inside and some of it shows.
TEST(ClipScope, BandsFindWhatShows) {
    ScreenDrawing d(200);
    vectest::addClipRect(d, VEC_CLIP_INTERSECT, 50, 50, 150, 150);
    const int32_t visible = square(d);
    vectest::addClipRect(d, VEC_CLIP_SET, 0, 0, 10, 10);
    const int32_t hidden = vectest::addRectPath(d, 100, 100, 150, 150, d.pen(0), d.brush(0));
    ASSERT_EQ(hidden, visible + 2);
    vectest::ScopedIndex index(d.handle);
    struct Band {
        RECT rect;
        int32_t mode;
        std::vector<int32_t> found;
    };
    const Band bands[] = {
        {{25, 25, 40, 40}, VEC_BAND_TOUCHING, {}},
        {{25, 25, 60, 60}, VEC_BAND_TOUCHING, {visible}},
        {{140, 140, 190, 190}, VEC_BAND_TOUCHING, {visible}},
        {{0, 0, 200, 200}, VEC_BAND_TOUCHING, {visible}},
        {{10, 10, 190, 190}, VEC_BAND_INSIDE, {visible}},
        {{60, 60, 190, 190}, VEC_BAND_INSIDE, {}},
    };
    for (const Band& b : bands) {
        SCOPED_TRACE(testing::Message()
                     << "band (" << b.rect.left << ", " << b.rect.top << ")-(" << b.rect.right
                     << ", " << b.rect.bottom << ") mode " << b.mode);
        const VecBandQuery query = vectest::rectBand(b.mode, b.rect);
        EXPECT_EQ(vectest::bandIndices(d.handle, query), b.found);
        EXPECT_EQ(vectest::bandIndices(d.handle, query, &index.index), b.found);
    }
}

// The walk of the clips takes one block; when it cannot be had, the queries fail and the hit
// test finds nothing, and nothing is kept.
TEST(ClipScope, QueriesFailCleanlyWhenMemoryRunsOut) {
    ScreenDrawing d(200);
    vectest::addClipRect(d, VEC_CLIP_INTERSECT, 50, 50, 150, 150);
    const int32_t object = square(d);
    FailureSweep sweep(false);
    while (sweep.next()) {
        SCOPED_TRACE(sweep.trace());
        VecPickHit hit;
        VecPickQuery pick{sizeof pick, POINT{100, 100}, 0, VEC_PICK_NEAREST, &hit, 1, 0};
        int32_t indices[4];
        VecBandQuery band = vectest::rectBand(VEC_BAND_TOUCHING, RECT{0, 0, 200, 200});
        band.indices = indices;
        band.capacity = 4;
        POINT at{100, 100};
        sweep.arm();
        const int32_t picked = Ko_VecPick(&d.handle, nullptr, &pick);
        const int32_t banded = Ko_VecPickBand(&d.handle, nullptr, &band);
        const VecObject* found = Ko_VecHitTest(&d.handle, &at);
        sweep.disarm();
        if (picked == VEC_OK) {
            EXPECT_EQ(pick.found, 1);
            EXPECT_EQ(hit.index, object);
        } else {
            EXPECT_EQ(picked, VEC_ERR_FAILURE);
        }
        if (banded == VEC_OK) {
            EXPECT_EQ(band.found, 1);
        } else {
            EXPECT_EQ(banded, VEC_ERR_FAILURE);
        }
        EXPECT_TRUE(found == nullptr || found == d.object(object));
    }
}

}  // namespace
