// Tests of the figures picks and bands measure for paths, images, placed texts and gradients:
// fills by their rule, strokes as wide as their pen or their geometric width in the view, their
// caps and joins, curves along the curve, an image's parallelogram, a placed text's box along
// its baseline, a gradient's meshes; a clip object is never found itself.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "support/pick_calls.h"
#include "support/screen_kinds.h"
#include "support/test_drawing.h"

namespace {

using vectest::Hit;
using vectest::PathSpec;
using vectest::PlacedTextSpec;
using vectest::ScreenDrawing;
using vectest::StrokeSpec;

constexpr uint8_t kMove = VEC_PT_MOVETO;
constexpr uint8_t kLine = VEC_PT_LINETO;
constexpr uint8_t kCurve = VEC_PT_BEZIERTO;
constexpr uint8_t kClose = VEC_PT_CLOSEFIGURE;

constexpr uint32_t kCapSquare = 0x100;
constexpr uint32_t kCapFlat = 0x200;
constexpr uint32_t kJoinBevel = 0x1000;
constexpr uint32_t kJoinMiter = 0x2000;

struct Probe {
    int32_t x, y;
    float tolerance;
    bool found;
    float distance;  // when found; negative: not checked
};

struct Case {
    std::string name;
    std::function<void(ScreenDrawing&)> build;
    std::vector<Probe> probes;
};

void runCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenDrawing d(200);
        c.build(d);
        for (const Probe& p : c.probes) {
            SCOPED_TRACE(testing::Message()
                         << "at (" << p.x << ", " << p.y << ") tolerance " << p.tolerance);
            const std::vector<Hit> hits = vectest::pickAll(d.handle, p.x, p.y, p.tolerance);
            ASSERT_EQ(hits.size(), p.found ? 1u : 0u);
            if (p.found && p.distance >= 0) {
                EXPECT_NEAR(hits[0].distance, p.distance, 0.01);
            }
        }
    }
}

// A straight stroke ten pixels wide from (50, 100) to (150, 100) and a corner of one from
// (50, 180) over (100, 180) up to (100, 130), in the given style.
void strokes(ScreenDrawing& d, uint32_t style, float miterLimit = 10) {
    const StrokeSpec stroke{10, style, miterLimit};
    ASSERT_GE(vectest::addPath(
                  d, PathSpec{{{50, 100}, {150, 100}}, {}, -1, -1, VEC_FILL_ALTERNATE, &stroke}),
              0);
    ASSERT_GE(
        vectest::addPath(
            d,
            PathSpec{{{50, 180}, {100, 180}, {100, 130}}, {}, -1, -1, VEC_FILL_ALTERNATE, &stroke}),
        0);
}

TEST(PathFigure, PathsAreFoundByTheirFillRuleOutlineAndCurves) {
    const std::vector<Case> cases = {
        // An open figure is not closed for its outline: the diagonal back is not drawn.
        {"open polyline",
         [](ScreenDrawing& d) {
             vectest::addPath(d, PathSpec{{{20, 20}, {100, 20}, {100, 100}}, {}, d.pen(0)});
         },
         {{60, 20, 0, true, 0},
          {100, 60, 0, true, 0},
          {60, 60, 0, false, 0},
          {60, 22, 0, false, 0},
          {60, 22, 1, true, 1.5f}}},
        {"closed by its flag",
         [](ScreenDrawing& d) {
             vectest::addPath(d, PathSpec{{{20, 20}, {100, 20}, {100, 100}},
                                          {kMove, kLine, kLine | kClose},
                                          d.pen(0)});
         },
         {{60, 60, 0, true, 0}, {40, 20, 0, true, 0}}},
        // A square with a square hole drawn the same way round: the alternate rule leaves the
        // hole empty, winding fills it; the outline is not drawn (pen -1).
        {"hole by the alternate rule",
         [](ScreenDrawing& d) {
             vectest::addPath(d, PathSpec{{{20, 20},
                                           {180, 20},
                                           {180, 180},
                                           {20, 180},
                                           {60, 60},
                                           {140, 60},
                                           {140, 140},
                                           {60, 140}},
                                          {kMove, kLine, kLine, kLine | kClose, kMove, kLine, kLine,
                                           kLine | kClose},
                                          -1,
                                          d.brush(0),
                                          VEC_FILL_ALTERNATE});
         },
         {{40, 40, 0, true, 0}, {100, 100, 0, false, 0}, {100, 100, 40, true, 40}}},
        {"hole filled by winding",
         [](ScreenDrawing& d) {
             vectest::addPath(d, PathSpec{{{20, 20},
                                           {180, 20},
                                           {180, 180},
                                           {20, 180},
                                           {60, 60},
                                           {140, 60},
                                           {140, 140},
                                           {60, 140}},
                                          {kMove, kLine, kLine, kLine | kClose, kMove, kLine, kLine,
                                           kLine | kClose},
                                          -1,
                                          d.brush(0),
                                          VEC_FILL_WINDING});
         },
         {{40, 40, 0, true, 0}, {100, 100, 0, true, 0}, {19, 100, 0, false, 0}}},
        // A fill closes an open figure; without a pen its edge has half a pixel of margin.
        {"open figure filled",
         [](ScreenDrawing& d) {
             vectest::addPath(d, PathSpec{{{20, 20}, {100, 20}, {100, 100}}, {}, -1, d.brush(0)});
         },
         {{80, 40, 0, true, 0}, {40, 80, 0, false, 0}, {60, 60, 0, true, 0}}},
        {"a hollow brush and no pen: nothing painted",
         [](ScreenDrawing& d) {
             vectest::addPath(d, PathSpec{{{20, 20}, {100, 20}, {100, 100}},
                                          {},
                                          d.pen(0, 1, PS_NULL),
                                          d.brush(0, BS_NULL)});
         },
         {{60, 20, 50, false, 0}}},
        // Bowing up from (10, 80) to (90, 80): the curve's middle is at y = 80 - 0.75 * 60, and
        // the control points are not on it.
        {"curve",
         [](ScreenDrawing& d) {
             vectest::addPath(d, PathSpec{{{10, 80}, {30, 20}, {70, 20}, {90, 80}},
                                          {kMove, kCurve, kCurve, kCurve},
                                          d.pen(0)});
         },
         {{50, 35, 0, true, 0},
          {50, 39, 0, false, 0},
          {30, 20, 0, false, 0},
          {90, 80, 0, true, 0}}},
    };
    runCases(cases);
}

// Ten pixels wide: five each side, and 1.75 pixels of margin for wide strokes. Four beyond the
// end and four aside is 0.66 beyond a round cap, inside a square one and four beyond a flat
// one; four out from the corner on its diagonal is inside a miter, 0.66 beyond a round join
// and 2.1 beyond a bevel.
TEST(PathFigure, GeometricStrokesHaveTheirWidthCapsAndJoins) {
    const std::vector<Case> cases = {
        {"round cap and join",
         [](ScreenDrawing& d) { strokes(d, 0); },
         {{100, 105, 0, true, 0},
          {100, 107, 0, false, 0},
          {154, 104, 0, true, 0.66f},
          {104, 184, 0, true, 0.66f}}},
        {"square cap, bevel join",
         [](ScreenDrawing& d) { strokes(d, kCapSquare | kJoinBevel); },
         {{154, 104, 0, true, 0}, {156, 100, 0, true, 1}, {104, 184, 0, false, 0}}},
        {"flat cap, miter join",
         [](ScreenDrawing& d) { strokes(d, kCapFlat | kJoinMiter); },
         {{154, 104, 0, false, 0}, {151, 100, 0, true, 1}, {104, 184, 0, true, 0}}},
        // A right angle's miter is 1.41 half widths long: over a limit of 1.2 it is bevelled.
        {"miter over its limit",
         [](ScreenDrawing& d) { strokes(d, kCapFlat | kJoinMiter, 1.2f); },
         {{104, 184, 0, false, 0}, {104, 184, 1, true, 2.12f}}},
        {"null style strokes nothing",
         [](ScreenDrawing& d) { strokes(d, PS_NULL); },
         {{100, 100, 20, false, 0}}},
        // Width 0 is one pixel at any scale.
        {"width 0",
         [](ScreenDrawing& d) {
             const StrokeSpec hairline{0};
             vectest::addPath(
                 d, PathSpec{{{50, 100}, {150, 100}}, {}, -1, -1, VEC_FILL_ALTERNATE, &hairline});
         },
         {{100, 100, 0, true, 0}, {100, 101, 0, true, 0.5f}, {100, 102, 0, false, 0}}},
    };
    runCases(cases);
}

// A geometric width is in drawing units and grows with the view; a cosmetic pen keeps its
// pixels.
TEST(PathFigure, GeometricWidthsScaleWithTheViewAndCosmeticOnesDoNot) {
    for (const bool geometric : {true, false}) {
        SCOPED_TRACE(geometric ? "geometric" : "cosmetic");
        ScreenDrawing d(200);
        const StrokeSpec stroke{10};
        ASSERT_EQ(vectest::addPath(d, PathSpec{{{50, 100}, {150, 100}},
                                               {},
                                               geometric ? -1 : d.pen(0, 10),
                                               -1,
                                               VEC_FILL_ALTERNATE,
                                               geometric ? &stroke : nullptr}),
                  0);
        EXPECT_EQ(vectest::pickAll(d.handle, 100, 104, 0).size(), 1u);
        d.handle.viewport = RECT{0, 0, 400, 400};  // twice the size: (100, 200) to (300, 200)
        EXPECT_EQ(vectest::pickAll(d.handle, 200, 209, 0).size(), geometric ? 1u : 0u);
        EXPECT_EQ(vectest::pickAll(d.handle, 200, 206, 0).size(), 1u);
    }
}

TEST(PathFigure, ImagesTextsAndGradientsAreFoundOverTheirArea) {
    const std::vector<Case> cases = {
        {"image",
         [](ScreenDrawing& d) {
             vectest::addImage(d, {50, 50}, {150, 50}, {50, 100});
         },
         {{100, 75, 0, true, 0},
          {50, 50, 0, true, 0},
          {150, 100, 0, true, 0},
          {48, 75, 0, false, 0},
          {100, 102, 2, true, 2}}},
        // Sheared: the fourth corner is (180, 100).
        {"sheared image",
         [](ScreenDrawing& d) {
             vectest::addImage(d, {50, 50}, {150, 50}, {80, 100});
         },
         {{60, 95, 0, false, 0}, {170, 95, 0, true, 0}, {178, 99, 0, true, 0}}},
        // An em of 20 with four advances of 10 on the baseline through (50, 100): the box runs
        // from 50 to 90 and from 18 above the baseline (y 82) to 4.4 below it.
        {"placed text with advances",
         [](ScreenDrawing& d) {
             vectest::addPlacedText(d, PlacedTextSpec{50,
                                                      100,
                                                      "abcd",
                                                      -20,
                                                      VEC_ALIGN_LEFT | VEC_ALIGN_BASELINE,
                                                      0,
                                                      0,
                                                      {10, 10, 10, 10}});
         },
         {{70, 90, 0, true, 0},
          {89, 83, 0, true, 0},
          {70, 79, 0, false, 0},
          {70, 104, 0, true, 0},
          {70, 107, 0, false, 0},
          {95, 90, 0, false, 0}}},
        // Without advances or a width, half an em a character: the same 40 units. A cell height
        // of 22.4 is the same em of 20. Aligned right and at its top.
        {"placed text estimated, right and top",
         [](ScreenDrawing& d) {
             vectest::addPlacedText(
                 d, PlacedTextSpec{50, 100, "abcd", 22.4f, VEC_ALIGN_RIGHT | VEC_ALIGN_TOP});
         },
         {{30, 110, 0, true, 0}, {70, 110, 0, false, 0}, {30, 95, 0, false, 0}}},
        {"placed text of a given width, centred at its bottom",
         [](ScreenDrawing& d) {
             vectest::addPlacedText(d, PlacedTextSpec{100, 100, "abcd", -20,
                                                      VEC_ALIGN_CENTER | VEC_ALIGN_BOTTOM, 0, 5});
         },
         {{91, 90, 0, true, 0}, {109, 80, 0, true, 0}, {115, 90, 0, false, 0}}},
        // Escapement 90 degrees: the baseline runs up the screen, the ascent to its left.
        {"placed text turned",
         [](ScreenDrawing& d) {
             vectest::addPlacedText(d, PlacedTextSpec{50,
                                                      100,
                                                      "abcd",
                                                      -20,
                                                      VEC_ALIGN_LEFT | VEC_ALIGN_BASELINE,
                                                      900,
                                                      0,
                                                      {10, 10, 10, 10}});
         },
         {{40, 80, 0, true, 0}, {53, 62, 0, true, 0}, {70, 90, 0, false, 0}}},
        {"triangle gradient",
         [](ScreenDrawing& d) {
             vectest::addGradient(d, VEC_GRADIENT_TRIANGLE, {{50, 50}, {150, 50}, {100, 150}},
                                  {0, 1, 2});
         },
         {{100, 100, 0, true, 0}, {60, 140, 0, false, 0}, {100, 49, 1, true, 1}}},
        // Two rectangles over three points, each by two opposite corners.
        {"rectangle gradient",
         [](ScreenDrawing& d) {
             vectest::addGradient(d, VEC_GRADIENT_RECT_H, {{50, 50}, {100, 80}, {150, 110}},
                                  {0, 1, 1, 2});
         },
         {{75, 65, 0, true, 0},
          {125, 95, 0, true, 0},
          {125, 60, 0, false, 0},
          {75, 100, 0, false, 0}}},
        {"a clip object is not found itself",
         [](ScreenDrawing& d) { vectest::addClipRect(d, VEC_CLIP_INTERSECT, 0, 0, 200, 200); },
         {{0, 0, 5, false, 0}, {100, 100, 50, false, 0}}},
    };
    runCases(cases);
}

TEST(PathFigure, BandsMeetOrHoldTheFigure) {
    struct Band {
        RECT rect;
        int32_t mode;
        bool found;
    };
    struct BandCase {
        std::string name;
        std::function<void(ScreenDrawing&)> build;
        std::vector<Band> bands;
    };
    const auto stroke = [](uint32_t style) {
        return [style](ScreenDrawing& d) {
            const StrokeSpec s{10, style};
            vectest::addPath(d,
                             PathSpec{{{50, 100}, {150, 100}}, {}, -1, -1, VEC_FILL_ALTERNATE, &s});
        };
    };
    const std::vector<BandCase> cases = {
        {"open polyline",
         [](ScreenDrawing& d) {
             vectest::addPath(d, PathSpec{{{20, 20}, {100, 20}, {100, 100}}, {}, d.pen(0)});
         },
         {{{55, 15, 65, 25}, VEC_BAND_TOUCHING, true},
          {{50, 50, 70, 70}, VEC_BAND_TOUCHING, false},
          {{10, 10, 110, 110}, VEC_BAND_INSIDE, true},
          {{10, 10, 100, 110}, VEC_BAND_INSIDE, false}}},
        // The band x 45.5 to 154.5 holds the flat stroke (50 to 150) only.
        {"flat caps",
         stroke(kCapFlat),
         {{{151, 90, 160, 110}, VEC_BAND_TOUCHING, false},
          {{46, 94, 155, 107}, VEC_BAND_INSIDE, true}}},
        {"square caps",
         stroke(kCapSquare),
         {{{151, 90, 160, 110}, VEC_BAND_TOUCHING, true},
          {{46, 94, 155, 107}, VEC_BAND_INSIDE, false},
          {{45, 94, 156, 107}, VEC_BAND_INSIDE, true}}},
        {"round caps",
         stroke(0),
         {{{151, 90, 160, 110}, VEC_BAND_TOUCHING, true},
          {{46, 94, 155, 107}, VEC_BAND_INSIDE, false}}},
        {"filled path",
         [](ScreenDrawing& d) { vectest::addRectPath(d, 20, 20, 180, 180, -1, d.brush(0)); },
         {{{90, 90, 110, 110}, VEC_BAND_TOUCHING, true},
          {{90, 90, 110, 110}, VEC_BAND_INSIDE, false},
          {{20, 20, 181, 181}, VEC_BAND_INSIDE, true}}},
        {"image",
         [](ScreenDrawing& d) {
             vectest::addImage(d, {50, 50}, {150, 50}, {80, 100});
         },
         {{{55, 90, 65, 99}, VEC_BAND_TOUCHING, false},
          {{170, 90, 175, 99}, VEC_BAND_TOUCHING, true},
          {{50, 50, 181, 101}, VEC_BAND_INSIDE, true},
          {{50, 50, 180, 101}, VEC_BAND_INSIDE, false}}},
        {"gradient",
         [](ScreenDrawing& d) {
             vectest::addGradient(d, VEC_GRADIENT_TRIANGLE, {{50, 50}, {150, 50}, {100, 150}},
                                  {0, 1, 2});
         },
         {{{55, 130, 70, 145}, VEC_BAND_TOUCHING, false},
          {{95, 95, 105, 105}, VEC_BAND_TOUCHING, true},
          {{50, 50, 151, 151}, VEC_BAND_INSIDE, true}}},
        {"clip",
         [](ScreenDrawing& d) { vectest::addClipRect(d, VEC_CLIP_INTERSECT, 10, 10, 20, 20); },
         {{{0, 0, 200, 200}, VEC_BAND_TOUCHING, false},
          {{0, 0, 200, 200}, VEC_BAND_INSIDE, false}}},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenDrawing d(200);
        c.build(d);
        for (const Band& b : c.bands) {
            SCOPED_TRACE(testing::Message()
                         << "band (" << b.rect.left << ", " << b.rect.top << ")-(" << b.rect.right
                         << ", " << b.rect.bottom << ") mode " << b.mode);
            const std::vector<int32_t> found =
                vectest::bandIndices(d.handle, vectest::rectBand(b.mode, b.rect));
            EXPECT_EQ(found.size(), b.found ? 1u : 0u);
        }
    }
}

// The index holds the further kinds by their boxes and answers what the scan answers.
TEST(PathFigure, TheIndexAnswersAsTheScan) {
    ScreenDrawing d(200);
    const StrokeSpec wide{8, kCapSquare | kJoinMiter};
    vectest::addPath(
        d, PathSpec{{{10, 10}, {60, 30}, {20, 60}}, {}, -1, -1, VEC_FILL_ALTERNATE, &wide});
    vectest::addPath(d, PathSpec{{{100, 20}, {190, 20}, {150, 90}, {120, 60}},
                                 {kMove, kCurve, kCurve, kCurve},
                                 d.pen(0, 3)});
    vectest::addImage(d, {20, 120}, {80, 110}, {30, 180});
    vectest::addPlacedText(d, PlacedTextSpec{110, 150, "index", -16});
    vectest::addGradient(d, VEC_GRADIENT_TRIANGLE, {{120, 100}, {190, 120}, {160, 190}}, {0, 1, 2});
    vectest::addClipRect(d, VEC_CLIP_EXCLUDE, 140, 140, 160, 160);
    vectest::addRectPath(d, 90, 90, 200, 200, d.pen(0), -1);
    vectest::ScopedIndex index(d.handle);
    ASSERT_EQ(index.built, VEC_OK);
    EXPECT_EQ(index.index.entryCount, 6);
    for (int32_t y = 0; y < 200; y += 7) {
        for (int32_t x = 0; x < 200; x += 7) {
            SCOPED_TRACE(testing::Message() << "at (" << x << ", " << y << ")");
            EXPECT_EQ(vectest::pickAll(d.handle, x, y, 2, &index.index),
                      vectest::pickAll(d.handle, x, y, 2));
        }
    }
    for (const int32_t mode : {VEC_BAND_INSIDE, VEC_BAND_TOUCHING}) {
        for (int32_t k = 0; k < 200; k += 23) {
            const VecBandQuery band = vectest::rectBand(mode, RECT{k, k / 2, k + 60, k / 2 + 90});
            EXPECT_EQ(vectest::bandIndices(d.handle, band, &index.index),
                      vectest::bandIndices(d.handle, band));
        }
    }
}

}  // namespace
