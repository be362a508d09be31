// text_drawing_test.cpp: texts and placed texts drawn by the native renderer: the cell below its
// point, turned by the angle, the run aligned about its point, its advances, and characters
// turned apart from the baseline.
#include <gtest/gtest.h>

#include "cairo/native_picture.h"
#include "support/screen_kinds.h"
#include "support/test_drawing.h"

namespace {

using vectest::kBack;
using vectest::Picture;
using vectest::ScreenDrawing;
using vectest::shown;

TEST(NativeTexts, TextStandsInItsCellBelowItsPoint) {
    ScreenDrawing d(200);
    // The box 100 wide and 20 high from (20, 30): the cell's top at y 30.
    d.text(20, 30, 100, 20, "Kovec", 0, d.font("Arial"));
    d.text(20, 100, 100, 20, "turned", 90, d.font("Arial"));
    // Small: whole pixels, as the face asks for at 8 pixels to the em.
    d.text(130, 150, 60, 10, "small", 0, d.font("Arial"));
    Picture p = shown(d, "texts");
    int32_t inside = 0, outside = 0, turned = 0, small = 0, grey = 0;
    for (int32_t y = 0; y < 200; ++y) {
        for (int32_t x = 0; x < 200; ++x) {
            if (p.at(x, y) == kBack) continue;
            if (y >= 150 && x >= 130) {
                small += p.at(x, y) == 0 ? 1 : 0;
                grey += p.at(x, y) != 0 ? 1 : 0;
                continue;
            }
            if (y >= 30 && y < 50 && x >= 20 && x < 120) {
                ++inside;
            } else if (y < 100 && x < 45 && y >= 20 && x >= 15) {
                ++turned;  // turned a quarter counterclockwise, the run goes up from its point
            } else {
                ++outside;
            }
        }
    }
    EXPECT_GT(inside, 60);
    EXPECT_GT(turned, 60);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(small, 20);
    EXPECT_EQ(grey, 0);
}

TEST(NativePlacedTexts, AlignmentPlacesTheRunAboutItsPoint) {
    ScreenDrawing d(200);
    vectest::addPlacedText(d, {100, 40, "Left", -16, VEC_ALIGN_LEFT | VEC_ALIGN_BASELINE});
    vectest::addPlacedText(d, {100, 80, "Right", -16, VEC_ALIGN_RIGHT | VEC_ALIGN_TOP});
    vectest::addPlacedText(d, {100,
                               140,
                               "Spread",
                               -16,
                               VEC_ALIGN_LEFT | VEC_ALIGN_BASELINE,
                               0,
                               0,
                               {15, 15, 15, 15, 15, 15}});
    Picture p = shown(d, "placed_texts");
    auto inkIn = [&](int32_t l, int32_t t, int32_t r, int32_t b) {
        int32_t n = 0;
        for (int32_t y = t; y < b; ++y) {
            for (int32_t x = l; x < r; ++x) n += p.at(x, y) == 0;
        }
        return n;
    };
    EXPECT_GT(inkIn(100, 24, 140, 40), 30);  // above the baseline, right of the point
    EXPECT_EQ(inkIn(0, 20, 99, 45), 0);
    EXPECT_GT(inkIn(50, 80, 100, 98), 30);  // below the top, left of the point
    EXPECT_EQ(inkIn(101, 75, 200, 100), 0);
    // Advances of 15: the sixth character starts at 175.
    EXPECT_GT(inkIn(175, 124, 190, 140), 5);
}

TEST(NativePlacedTexts, CharactersTurnApartFromTheBaselineByTheirOrientation) {
    // Tall characters stepping along a level baseline: upright, and turned a quarter each.
    auto inkRows = [](int32_t orientation) {
        ScreenDrawing d(100);
        vectest::PlacedTextSpec recipe{20, 50, "lll", -30, VEC_ALIGN_LEFT | VEC_ALIGN_BASELINE};
        recipe.advances = {20, 20, 20};
        const int32_t index = vectest::addPlacedText(d, recipe);
        vectest::objectAt<VecPlacedTextObject>(d.handle, index)->orientation = orientation;
        Picture p = shown(d, orientation == 0 ? "placed_upright" : "placed_turned");
        int32_t top = 100, bottom = -1;
        for (int32_t y = 0; y < 100; ++y) {
            for (int32_t x = 0; x < 100; ++x) {
                if (p.at(x, y) == 0) top = y < top ? y : top, bottom = y > bottom ? y : bottom;
            }
        }
        return bottom - top + 1;
    };
    EXPECT_GT(inkRows(0), 15);
    EXPECT_LT(inkRows(900), 8);
}

TEST(NativeTexts, TextWithoutItsFontTakesTheFontSelectedLast) {
    // Alone, in the fixed-pitch font the pass starts with; after another, in that one's.
    for (bool after : {false, true}) {
        ScreenDrawing d(100);
        if (after) d.text(10, 10, 60, 16, "First", 0, d.font("Arial"));
        d.text(10, 50, 60, 16, "Second", 0, 99);
        Picture p = shown(d, after ? "text_after" : "text_alone");
        int32_t ink = 0;
        for (int32_t y = 50; y < 70; ++y) {
            for (int32_t x = 10; x < 90; ++x) ink += p.at(x, y) != kBack ? 1 : 0;
        }
        EXPECT_GT(ink, 40) << after;
    }
}

}  // namespace
