// Tests of the clip walk: what each clip operation does to the list of steps and the saves, the
// fold against a plain model of regions as sets of points (a stack of sets, as a device context
// keeps its clip), restores beyond the saves, the bound on the list without saves, and a walk
// whose list cannot grow.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "ImagingKernel.h"
#include "kovec.h"
#include "view/clip_walk.h"

namespace {

using vec::ClipChange;
using vec::ClipStep;
using vec::ClipWalk;

VecClipObject clipObject(int32_t operation) {
    VecClipObject clip{};
    clip.size = sizeof clip;
    clip.type = VEC_CLIP;
    clip.operation = operation;
    clip.fillRule = VEC_FILL_ALTERNATE;
    return clip;
}

// Any stored record as the object header it starts with.
template <class Record>
const VecObject& header(const Record& record) {
    return *static_cast<const VecObject*>(static_cast<const void*>(&record));
}

// The objects the current clip folds, saves left out.
std::vector<int32_t> folded(const ClipWalk& walk) {
    std::vector<int32_t> objects;
    for (const ClipStep& step : walk) {
        if (step.operation != VEC_CLIP_SAVE) objects.push_back(step.object);
    }
    return objects;
}

TEST(ClipWalk, EachOperationChangesTheListAsItsCodeSays) {
    // Object i of the sequence is the clip with operation ops[i]; after each, the change, the
    // objects the clip folds and the open saves.
    struct Step {
        int32_t operation;
        ClipChange change;
        std::vector<int32_t> folds;
        uint32_t saves;
    };
    const Step steps[] = {
        {VEC_CLIP_RESTORE, ClipChange::ignored, {}, 0},  // no save yet
        {VEC_CLIP_INTERSECT, ClipChange::combined, {1}, 0},
        {VEC_CLIP_UNION, ClipChange::combined, {1, 2}, 0},
        {VEC_CLIP_SAVE, ClipChange::saved, {1, 2}, 1},
        {VEC_CLIP_XOR, ClipChange::combined, {1, 2, 4}, 1},
        {VEC_CLIP_SET, ClipChange::combined, {5}, 1},  // a set starts the fold anew
        {VEC_CLIP_SAVE, ClipChange::saved, {5}, 2},
        {VEC_CLIP_RESET, ClipChange::combined, {7}, 2},
        {VEC_CLIP_EXCLUDE, ClipChange::combined, {7, 8}, 2},
        {VEC_CLIP_RESTORE, ClipChange::restored, {5}, 1},  // back to the set
        {VEC_CLIP_RESTORE, ClipChange::restored, {1, 2}, 0},
        {VEC_CLIP_RESTORE, ClipChange::ignored, {1, 2}, 0},  // beyond the saves
        {VEC_CLIP_SET, ClipChange::combined, {12}, 0},       // no save: the list starts again
        {VEC_CLIP_RESET, ClipChange::combined, {}, 0},
        {99, ClipChange::none, {}, 0},  // not an operation
    };
    ClipWalk walk;
    int32_t index = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "object " << index << ", operation " << s.operation);
        VecClipObject clip = clipObject(s.operation);
        EXPECT_EQ(walk.visit(index, header(clip)), s.change);
        EXPECT_EQ(folded(walk), s.folds);
        EXPECT_EQ(walk.openSaves(), s.saves);
        ++index;
    }
    EXPECT_TRUE(walk.unclipped());
}

TEST(ClipWalk, OtherObjectsChangeNothing) {
    ClipWalk walk;
    VecClipObject intersect = clipObject(VEC_CLIP_INTERSECT);
    ASSERT_EQ(walk.visit(0, header(intersect)), ClipChange::combined);
    VecLineObject line{};
    line.size = sizeof line;
    line.type = VEC_LINE;
    VecPathObject path{};
    path.size = sizeof path;
    path.type = VEC_PATH;
    // A path's pointCount sits where a clip's operation would: it must not be read as one.
    path.pointCount = VEC_CLIP_RESET;
    EXPECT_EQ(walk.visit(1, header(line)), ClipChange::none);
    EXPECT_EQ(walk.visit(2, header(path)), ClipChange::none);
    EXPECT_EQ(folded(walk), std::vector<int32_t>{0});
    EXPECT_FALSE(walk.unclipped());
}

TEST(ClipWalk, SavesKeepTheUsersValueAndHandItBackOnRestore) {
    ClipWalk walk;
    int first = 0, second = 0;
    VecClipObject save = clipObject(VEC_CLIP_SAVE), restore = clipObject(VEC_CLIP_RESTORE);
    ASSERT_EQ(walk.visit(0, header(save)), ClipChange::saved);
    walk.newestSave().kept = &first;
    ASSERT_EQ(walk.visit(1, header(save)), ClipChange::saved);
    walk.newestSave().kept = &second;
    std::vector<void*> open;
    walk.forEachOpenSave([&](void* kept) { open.push_back(kept); });
    EXPECT_EQ(open, (std::vector<void*>{&second, &first}));  // newest first
    ASSERT_EQ(walk.visit(2, header(restore)), ClipChange::restored);
    EXPECT_EQ(walk.closedSave().kept, &second);
    EXPECT_EQ(walk.closedSave().object, 1);
    open.clear();
    walk.forEachOpenSave([&](void* kept) { open.push_back(kept); });
    EXPECT_EQ(open, std::vector<void*>{&first});
}

// A region of the plain model: which of 16 points it holds.
using Points = uint16_t;

Points combine(Points clip, int32_t operation, Points outline) {
    switch (operation) {
        case VEC_CLIP_RESET:
            return 0xFFFF;
        case VEC_CLIP_INTERSECT:
            return clip & outline;
        case VEC_CLIP_UNION:
            return clip | outline;
        case VEC_CLIP_XOR:
            return clip ^ outline;
        case VEC_CLIP_EXCLUDE:
            return clip & static_cast<Points>(~outline);
        case VEC_CLIP_SET:
            return outline;
    }
    return clip;
}

TEST(ClipWalk, TheFoldAgreesWithAStackOfRegions) {
    // Random drawings of clips (and other objects) against the model a device context is: a
    // clip region combined with each outline, SaveDC pushing it and RestoreDC popping it, a
    // restore without a save doing nothing. Every outline is a random set of the 16 points.
    std::mt19937 random(24);
    for (int drawing = 0; drawing < 200; ++drawing) {
        SCOPED_TRACE(testing::Message() << "drawing " << drawing);
        ClipWalk walk;
        std::vector<Points> outlines;
        Points clip = 0xFFFF;
        std::vector<Points> saved;
        const int objects = 1 + static_cast<int>(random() % 60);
        for (int32_t index = 0; index < objects; ++index) {
            // Saves and restores often enough to nest and to run past each other.
            const int32_t operation = static_cast<int32_t>(random() % 10);
            const auto outline = static_cast<Points>(random());
            outlines.push_back(outline);
            if (operation > VEC_CLIP_RESTORE) {
                VecLineObject line{};
                line.type = VEC_LINE;
                EXPECT_EQ(walk.visit(index, header(line)), ClipChange::none);
            } else {
                VecClipObject object = clipObject(operation);
                ClipChange change = walk.visit(index, header(object));
                if (operation == VEC_CLIP_SAVE) {
                    saved.push_back(clip);
                } else if (operation == VEC_CLIP_RESTORE) {
                    EXPECT_EQ(change, saved.empty() ? ClipChange::ignored : ClipChange::restored);
                    if (!saved.empty()) {
                        clip = saved.back();
                        saved.pop_back();
                    }
                } else {
                    clip = combine(clip, operation, outline);
                }
            }
            ASSERT_EQ(walk.openSaves(), saved.size());
            for (int point = 0; point < 16; ++point) {
                bool inside = vec::vecClipHolds(walk, [&](const ClipStep& step) {
                    return ((outlines[step.object] >> point) & 1) != 0;
                });
                ASSERT_EQ(inside, ((clip >> point) & 1) != 0) << "point " << point;
            }
            if (walk.unclipped()) {
                EXPECT_EQ(clip, 0xFFFF);
            }
        }
    }
}

TEST(ClipWalk, WithoutSavesTheListStaysShort) {
    // A drawing that sets its clip and intersects it again and again, as an imported picture
    // does for every shape, keeps no more steps than the last set and what followed it.
    ClipWalk walk;
    VecClipObject set = clipObject(VEC_CLIP_SET), intersect = clipObject(VEC_CLIP_INTERSECT);
    for (int32_t i = 0; i < 30000; i += 3) {
        walk.visit(i, header(set));
        walk.visit(i + 1, header(intersect));
        walk.visit(i + 2, header(intersect));
        ASSERT_EQ(walk.end() - walk.begin(), 3);
    }
    // Restores that find no save do not reach below the list either.
    VecClipObject restore = clipObject(VEC_CLIP_RESTORE);
    EXPECT_EQ(walk.visit(30000, header(restore)), ClipChange::ignored);
    EXPECT_EQ(walk.end() - walk.begin(), 3);
}

TEST(ClipWalk, AListThatCannotGrowStopsTheWalk) {
    // Every fallible call from the n-th on fails: the walk answers failed from the visit that
    // could not grow its list on, and holds its block until it goes.
    for (int32_t n = 1; n <= 4; ++n) {
        SCOPED_TRACE(testing::Message() << "failing from call " << n);
        int32_t blocks = IkLiveBlocks();
        {
            ClipWalk walk;
            VecClipObject intersect = clipObject(VEC_CLIP_INTERSECT);
            VecClipObject save = clipObject(VEC_CLIP_SAVE);
            IkFailAfter(n, 1);
            bool stopped = false;
            for (int32_t i = 0; i < 100; ++i) {
                ClipChange change = walk.visit(i, header(i % 2 == 0 ? intersect : save));
                if (change == ClipChange::failed) stopped = true;
                EXPECT_EQ(change == ClipChange::failed, stopped) << "object " << i;
                EXPECT_EQ(walk.stopped(), stopped);
            }
            IkFailAfter(0, 0);
            EXPECT_TRUE(stopped);
            VecClipObject reset = clipObject(VEC_CLIP_RESET);
            EXPECT_EQ(walk.visit(100, header(reset)), ClipChange::failed);
        }
        EXPECT_EQ(IkLiveBlocks(), blocks);
    }
}

}  // namespace
