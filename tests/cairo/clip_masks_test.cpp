// clip_masks_test.cpp: clip objects in the native renderer: each operation's pixels as a region
// has them, saves and restores, a reset.
#include <gtest/gtest.h>

#include "cairo/native_picture.h"
#include "support/screen_kinds.h"
#include "support/test_drawing.h"

namespace {

using vectest::kBack;
using vectest::kBlue;
using vectest::kGreen;
using vectest::kRed;
using vectest::Picture;
using vectest::pixelOf;
using vectest::ScreenDrawing;
using vectest::shown;

TEST(NativeClips, ClipsNarrowAndWidenWhatTheObjectsAfterThemShow) {
    struct Case {
        const char* name;
        int32_t operation;
        bool inside, outside;  // whether the fill shows inside (20..40) and outside the outline
    } cases[] = {
        {"clip_intersect", VEC_CLIP_INTERSECT, true, false},
        {"clip_set", VEC_CLIP_SET, true, false},
        {"clip_exclude", VEC_CLIP_EXCLUDE, false, true},
        {"clip_union", VEC_CLIP_UNION, true, true},
        {"clip_xor", VEC_CLIP_XOR, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenDrawing d(60);
        vectest::addClipRect(d, c.operation, 20, 20, 40, 40);
        const float all[8] = {0, 0, 60, 0, 60, 60, 0, 60};
        d.polygon(all, d.pen(0, 1, PS_NULL), d.brush(kGreen));
        Picture p = shown(d, c.name);
        const uint32_t green = pixelOf(kGreen);
        const uint32_t in = c.inside ? green : kBack, out = c.outside ? green : kBack;
        // The outline's pixels as a region has them: 20 to 39.
        EXPECT_EQ(p.at(20, 20), in);
        EXPECT_EQ(p.at(39, 39), in);
        EXPECT_EQ(p.at(40, 30), out);
        EXPECT_EQ(p.at(30, 40), out);
        EXPECT_EQ(p.at(5, 5), out);
    }
}

TEST(NativeClips, SaveAndRestoreBringBackTheClipBefore) {
    ScreenDrawing d(60);
    const float all[8] = {0, 0, 60, 0, 60, 60, 0, 60};
    vectest::addClipRect(d, VEC_CLIP_INTERSECT, 0, 0, 30, 60);  // the left half
    vectest::addClip(d, VEC_CLIP_SAVE);
    vectest::addClipRect(d, VEC_CLIP_INTERSECT, 0, 0, 60, 30);  // and the top half
    d.polygon(all, d.pen(0, 1, PS_NULL), d.brush(kRed));
    vectest::addClip(d, VEC_CLIP_RESTORE);
    const float bottom[8] = {0, 40, 60, 40, 60, 60, 0, 60};
    d.polygon(bottom, d.pen(0, 1, PS_NULL), d.brush(kBlue));
    vectest::addClip(d, VEC_CLIP_RESET);
    d.line(0, 55, 60, 55, d.pen(kGreen));
    Picture p = shown(d, "clip_save");
    EXPECT_EQ(p.at(10, 10), pixelOf(kRed));
    EXPECT_EQ(p.at(40, 10), kBack);
    EXPECT_EQ(p.at(10, 45), pixelOf(kBlue));
    EXPECT_EQ(p.at(40, 45), kBack);
    EXPECT_EQ(p.at(45, 55), pixelOf(kGreen));
}

}  // namespace
