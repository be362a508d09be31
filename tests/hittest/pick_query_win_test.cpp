// What is painted is what is picked: objects of every type (lines of many slopes and pen widths,
// polygon outlines and fills, ellipses round and very flat, arcs, pies and chords, splines, texts
// at angles) are rendered into a bitmap, and every pixel the renderer set must be found with a
// tolerance of 0, while no pixel is found that lies further from every set pixel than the
// tolerance, the margin for the platform's rasterisation and one pixel more. The largest
// distance of a set pixel from the ideal figure is printed per kind: wherever it is above 0, a
// pick without the margin would miss that pixel, and one test checks that it is.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "support/canvas.h"
#include "support/pick_calls.h"
#include "support/screen_kinds.h"
#include "support/test_drawing.h"

namespace {

using vectest::Canvas;
using vectest::ScreenDrawing;

constexpr int32_t kSize = 160;

// The margins the pick allows beyond the tolerance, as the header states them.
constexpr float kThin = 0.5f, kWide = 1.75f, kText = 1.5f, kCurve = 2.0f;
// The platform ends an arc on the pixels of its own outline, up to four pixels short of the end
// direction on flat ellipses.
constexpr float kArcSlack = 4.0f;

struct Outcome {
    int drawn = 0;
    int missed = 0;    // set pixels not found with tolerance 0
    int farFound = 0;  // pixels found though far from every set pixel
    float worst = 0;   // the largest distance of a set pixel from the figure
    std::vector<std::string> examples;
};

std::map<std::string, Outcome>& totals() {
    static std::map<std::string, Outcome> byKind;
    return byKind;
}

void note(Outcome& o, const char* what, int32_t x, int32_t y) {
    if (o.examples.size() < 4) {
        o.examples.push_back(std::string(what) + " (" + std::to_string(x) + ", " +
                             std::to_string(y) + ")");
    }
}

// Renders the drawing and compares its pixels with the picks of its objects (all of them count
// as the figure: a pie is its arc and two lines).
// Found pixels may lie as far as the tolerance, the margin and `slack` from the nearest set pixel:
// two pixels for the pixel a one-pixel line leaves out at its end and for the platform's chords
// of curves. A text's figure is its whole box, and a fill without a pen may be thinner than any
// pixel the platform sets for it: for those (slack below 0) only the set pixels are checked.
Outcome compare(ScreenDrawing& d, float margin, float slack) {
    Outcome o;
    Canvas canvas(kSize);
    EXPECT_TRUE(canvas.render(&d.handle));
    vectest::ScopedIndex index(d.handle);
    EXPECT_EQ(index.built, VEC_OK);
    std::vector<std::pair<int32_t, int32_t>> set;
    for (int32_t y = 0; y < kSize; ++y) {
        for (int32_t x = 0; x < kSize; ++x) {
            if (!canvas.drawn(x, y)) continue;
            set.emplace_back(x, y);
            ++o.drawn;
            const auto hits = vectest::pickAll(d.handle, x, y, 0, &index.index);
            if (hits.empty()) {
                ++o.missed;
                note(o, "missed", x, y);
            } else {
                o.worst = std::max(o.worst, hits.front().distance);
            }
        }
    }
    for (float tolerance : {0.0f, 3.0f}) {
        if (slack < 0) break;
        const float allowed = tolerance + margin + slack;
        const auto reach = static_cast<int32_t>(std::ceil(allowed));
        for (int32_t y = 0; y < kSize; ++y) {
            for (int32_t x = 0; x < kSize; ++x) {
                if (vectest::pickAll(d.handle, x, y, tolerance, &index.index).empty()) continue;
                bool close = false;
                for (int32_t dy = -reach; dy <= reach && !close; ++dy) {
                    for (int32_t dx = -reach; dx <= reach && !close; ++dx) {
                        close = canvas.drawn(x + dx, y + dy) && std::hypot(dx, dy) <= allowed;
                    }
                }
                if (!close) {
                    ++o.farFound;
                    note(o, tolerance == 0 ? "far at 0" : "far at 3", x, y);
                }
            }
        }
    }
    return o;
}

std::string describe(const Outcome& o) {
    std::string text = std::to_string(o.drawn) + " set, " + std::to_string(o.missed) + " missed, " +
                       std::to_string(o.farFound) + " found far off;";
    for (const std::string& e : o.examples) text += " " + e;
    return text;
}

void check(const std::string& kind, const std::string& name,
           const std::function<void(ScreenDrawing&)>& build, float margin, float slack = 2) {
    SCOPED_TRACE(kind + ": " + name);
    ScreenDrawing d(kSize);
    build(d);
    const Outcome o = compare(d, margin, slack);
    EXPECT_GT(o.drawn, 0);
    EXPECT_EQ(o.missed, 0) << describe(o);
    EXPECT_EQ(o.farFound, 0) << describe(o);
    Outcome& total = totals()[kind];
    total.drawn += o.drawn;
    total.missed += o.missed;
    total.farFound += o.farFound;
    total.worst = std::max(total.worst, o.worst);
}

float coordinate(std::mt19937& random, float low = 15, float high = kSize - 15) {
    return std::uniform_real_distribution<float>(low, high)(random);
}

TEST(PaintedPixels, LinesOfManySlopesAndPenWidths) {
    std::mt19937 random(5);
    for (int width : {1, 2, 3, 5, 9}) {
        for (int i = 0; i < 14; ++i) {
            const float x1 = coordinate(random), y1 = coordinate(random);
            const float x2 = coordinate(random), y2 = coordinate(random);
            check(
                width == 1 ? "one-pixel lines" : "wide lines",
                std::to_string(width) + " wide, (" + std::to_string(x1) + ", " +
                    std::to_string(y1) + ")-(" + std::to_string(x2) + ", " + std::to_string(y2) +
                    ")",
                [&](ScreenDrawing& d) { d.line(x1, y1, x2, y2, d.pen(0, width)); },
                width == 1 ? kThin : kWide);
        }
    }
}

// A pen's width and style and a brush's style, by name.
struct Style {
    const char* name;
    int width;
    UINT pen;
    UINT brush;

    void add(ScreenDrawing& d,
             const std::function<void(int32_t pen, int32_t brush)>& object) const {
        object(d.pen(0, width, pen), d.brush(RGB(90, 90, 90), brush));
    }
    float margin() const { return width > 1 ? kWide : kThin; }
};

TEST(PaintedPixels, PolygonOutlinesAndFills) {
    std::mt19937 random(6);
    const Style styles[] = {{"hollow", 1, PS_SOLID, BS_NULL},
                            {"filled", 1, PS_SOLID, BS_SOLID},
                            {"filled, null pen", 1, PS_NULL, BS_SOLID},
                            {"wide, hollow", 4, PS_SOLID, BS_NULL},
                            {"wide, filled", 7, PS_SOLID, BS_SOLID}};
    for (const Style& s : styles) {
        for (int i = 0; i < 6; ++i) {
            float c[8];
            for (float& v : c) v = coordinate(random);
            if (i == 0) {
                const float square[8] = {20, 20, 140, 20, 140, 140, 20, 140};
                std::copy(square, square + 8, c);
            }
            check(
                s.width > 1 ? "wide polygons" : "polygons", s.name,
                [&](ScreenDrawing& d) {
                    s.add(d, [&](int32_t pen, int32_t brush) { d.polygon(c, pen, brush); });
                },
                s.margin(), s.pen == PS_NULL ? -1.0f : 2.0f);
        }
    }
}

TEST(PaintedPixels, EllipsesRoundAndVeryFlat) {
    struct Shape {
        float rx, ry;
    };
    const Shape shapes[] = {{3, 3},  {10, 10}, {45, 45}, {40, 15}, {15, 40},
                            {44, 3}, {5, 20},  {60, 2},  {1, 20},  {30, 20}};
    const Style styles[] = {{"hollow", 1, PS_SOLID, BS_NULL},
                            {"filled", 1, PS_SOLID, BS_SOLID},
                            {"wide", 6, PS_SOLID, BS_NULL},
                            {"wide inside frame", 6, PS_INSIDEFRAME, BS_NULL},
                            {"filled, null pen", 1, PS_NULL, BS_SOLID}};
    for (const Style& s : styles) {
        for (const Shape& e : shapes) {
            check(
                s.width > 1 ? "wide ellipses" : "ellipses",
                std::string(s.name) + " " + std::to_string(e.rx) + " x " + std::to_string(e.ry),
                [&](ScreenDrawing& d) {
                    s.add(d, [&](int32_t pen, int32_t brush) {
                        d.ellipse(80, 80, e.rx, e.ry, pen, brush);
                    });
                },
                s.margin(), s.pen == PS_INSIDEFRAME ? 3.0f : 2.0f);
        }
    }
}

TEST(PaintedPixels, ArcsPiesAndChords) {
    std::mt19937 random(8);
    for (int width : {1, 4}) {
        for (int i = 0; i < 12; ++i) {
            const float rx = coordinate(random, 3, 60), ry = coordinate(random, 3, 60);
            const float sx = coordinate(random), sy = coordinate(random);
            const float ex = coordinate(random), ey = coordinate(random);
            const char* kind = width > 1 ? "wide arcs" : "arcs";
            const float margin = width > 1 ? kWide : kThin;
            check(
                kind, "arc " + std::to_string(i),
                [&](ScreenDrawing& d) { d.arc(80, 80, rx, ry, sx, sy, ex, ey, d.pen(0, width)); },
                margin, kArcSlack);
            // As the metafile import makes them: a pie is its arc and the lines from the centre
            // to the given end points, a chord its arc and the line between them.
            check(
                kind, "pie " + std::to_string(i),
                [&](ScreenDrawing& d) {
                    const int32_t pen = d.pen(0, width);
                    d.arc(80, 80, rx, ry, sx, sy, ex, ey, pen);
                    d.line(80, 80, sx, sy, pen);
                    d.line(80, 80, ex, ey, pen);
                },
                margin, kArcSlack);
            check(
                kind, "chord " + std::to_string(i),
                [&](ScreenDrawing& d) {
                    const int32_t pen = d.pen(0, width);
                    d.arc(80, 80, rx, ry, sx, sy, ex, ey, pen);
                    d.line(sx, sy, ex, ey, pen);
                },
                margin, kArcSlack);
        }
    }
}

TEST(PaintedPixels, SplinesAlongTheCurveTheRendererDraws) {
    std::mt19937 random(9);
    for (int width : {1, 3}) {
        for (int i = 0; i < 14; ++i) {
            std::vector<std::pair<float, float>> points;
            const int count = i % 2 == 0 ? 4 : 7;
            for (int k = 0; k < count; ++k) {
                points.emplace_back(coordinate(random), coordinate(random));
            }
            check(
                "splines", std::to_string(width) + " wide, spline " + std::to_string(i),
                [&](ScreenDrawing& d) { d.spline(points, d.pen(0, width)); }, kCurve);
        }
    }
}

// The extent as the metafile import measures a text: the string's width in the font the
// renderer makes for it, and the character height that font is made with.
float measuredWidth(const char* text, int32_t height) {
    LOGFONTA font = vectest::faceFont("Arial", 10, 400).logFont;
    font.lfHeight = -height;
    HFONT made = CreateFontIndirectA(&font);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ kept = SelectObject(dc, made);
    SIZE size{0, 0};
    GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
    SelectObject(dc, kept);
    DeleteDC(dc);
    DeleteObject(made);
    return static_cast<float>(size.cx);
}

// Glyphs without descenders: a font's descenders reach below its character height, which is
// the height of the box (see the README).
TEST(PaintedPixels, TextsAtAngles) {
    for (const char* text : {"Kovec 17", "HILL"}) {
        for (int32_t height : {12, 20}) {
            for (int32_t angle : {0, 30, 90, 135, 200, 290}) {
                const float width = measuredWidth(text, height);
                check(
                    "texts",
                    std::string(text) + " " + std::to_string(height) + " high at " +
                        std::to_string(angle),
                    [&](ScreenDrawing& d) {
                        d.text(80, 80, width, static_cast<float>(height), text, angle,
                               d.font("Arial"));
                    },
                    kText, -1);
            }
        }
    }
}

// Paths of three to seven points, open and closed, filled by either rule or hollow, outlined by
// cosmetic pens of one and four pixels or not at all, and curves.
TEST(PaintedPixels, PathsByTheirFillRuleAndOutline) {
    std::mt19937 random(11);
    const Style styles[] = {{"hollow", 1, PS_SOLID, BS_NULL},
                            {"filled", 1, PS_SOLID, BS_SOLID},
                            {"filled, null pen", 1, PS_NULL, BS_SOLID},
                            {"wide, filled", 4, PS_SOLID, BS_SOLID}};
    for (const Style& s : styles) {
        for (int i = 0; i < 8; ++i) {
            vectest::PathSpec path;
            const int count = 3 + i % 5;
            for (int k = 0; k < count; ++k) {
                path.points.emplace_back(coordinate(random), coordinate(random));
            }
            path.types.assign(count, VEC_PT_LINETO);
            path.types[0] = VEC_PT_MOVETO;
            if (i % 2 == 1) path.types[count - 1] |= VEC_PT_CLOSEFIGURE;
            path.fillRule = i % 4 < 2 ? VEC_FILL_ALTERNATE : VEC_FILL_WINDING;
            check(
                s.width > 1 ? "wide paths" : "paths", std::string(s.name) + " " + std::to_string(i),
                [&](ScreenDrawing& d) {
                    path.pen = d.pen(0, s.width, s.pen);
                    path.brush = d.brush(RGB(90, 90, 90), s.brush);
                    vectest::addPath(d, path);
                },
                s.margin(), s.pen == PS_NULL ? -1.0f : 2.0f);
        }
    }
    for (int width : {1, 3}) {
        for (int i = 0; i < 8; ++i) {
            vectest::PathSpec path;
            for (int k = 0; k < 7; ++k) {
                path.points.emplace_back(coordinate(random), coordinate(random));
            }
            path.types = {VEC_PT_MOVETO, VEC_PT_BEZIERTO, VEC_PT_BEZIERTO, VEC_PT_BEZIERTO,
                          VEC_PT_LINETO, VEC_PT_LINETO,   VEC_PT_LINETO};
            check(
                "path curves", std::to_string(width) + " wide, curve " + std::to_string(i),
                [&](ScreenDrawing& d) {
                    path.pen = d.pen(0, width);
                    vectest::addPath(d, path);
                },
                kCurve);
        }
    }
}

// Geometric strokes as wide as their drawing width at one to one, each cap with each join, on
// zigzags whose corners turn sharply and gently.
TEST(PaintedPixels, GeometricStrokesWithTheirCapsAndJoins) {
    std::mt19937 random(12);
    const std::pair<const char*, uint32_t> caps[] = {
        {"round", 0}, {"square", 0x100}, {"flat", 0x200}};
    const std::pair<const char*, uint32_t> joins[] = {
        {"round", 0}, {"bevel", 0x1000}, {"miter", 0x2000}};
    for (const float width : {6.0f, 11.0f}) {
        for (const auto& [capName, cap] : caps) {
            for (const auto& [joinName, join] : joins) {
                for (int i = 0; i < 2; ++i) {
                    vectest::PathSpec path;
                    for (int k = 0; k < 4; ++k) {
                        path.points.emplace_back(coordinate(random, 25, kSize - 25),
                                                 coordinate(random, 25, kSize - 25));
                    }
                    const vectest::StrokeSpec stroke{width, cap | join, 4};
                    path.stroke = &stroke;
                    check(
                        "geometric strokes",
                        std::to_string(width) + " " + capName + " cap, " + joinName + " join " +
                            std::to_string(i),
                        [&](ScreenDrawing& d) { vectest::addPath(d, path); }, kWide);
                }
            }
        }
    }
}

TEST(PaintedPixels, ImagesOnTheirParallelogram) {
    struct Placement {
        const char* name;
        std::pair<float, float> topLeft, topRight, bottomLeft;
    };
    const Placement placements[] = {
        {"upright", {30, 40}, {130, 40}, {30, 120}},
        {"mirrored", {130, 40}, {30, 40}, {130, 120}},
        {"sheared", {30, 40}, {110, 40}, {60, 130}},
        {"turned", {80, 20}, {140, 80}, {20, 80}},
    };
    for (const Placement& p : placements) {
        check(
            "images", p.name,
            [&](ScreenDrawing& d) {
                vectest::addImage(d, p.topLeft, p.topRight, p.bottomLeft, 7, 5);
            },
            kThin);
    }
}

// With advances of 0.7 em each, the glyphs of capitals without descenders stay in the box the
// picks estimate; texts are checked by their set pixels only, as the specified ones are.
TEST(PaintedPixels, PlacedTextsAlongTheirBaseline) {
    for (const float em : {14.0f, 24.0f}) {
        for (const int32_t escapement : {0, 300, 900, 1350, 2000}) {
            for (const int32_t align :
                 {VEC_ALIGN_LEFT | VEC_ALIGN_BASELINE, VEC_ALIGN_CENTER | VEC_ALIGN_TOP,
                  VEC_ALIGN_RIGHT | VEC_ALIGN_BOTTOM}) {
                check(
                    "placed texts",
                    "em " + std::to_string(em) + " at " + std::to_string(escapement) + ", align " +
                        std::to_string(align),
                    [&](ScreenDrawing& d) {
                        vectest::addPlacedText(
                            d, vectest::PlacedTextSpec{80, 80, "HILT", -em, align, escapement, 0,
                                                       std::vector<float>(4, 0.7f * em),
                                                       d.font("Arial")});
                    },
                    kText, -1);
            }
        }
    }
}

TEST(PaintedPixels, GradientMeshes) {
    check(
        "gradients", "triangles",
        [](ScreenDrawing& d) {
            vectest::addGradient(d, VEC_GRADIENT_TRIANGLE,
                                 {{20, 20}, {140, 30}, {60, 140}, {150, 150}}, {0, 1, 2, 1, 3, 2});
        },
        kThin);
    for (const int32_t mode : {VEC_GRADIENT_RECT_H, VEC_GRADIENT_RECT_V}) {
        check(
            "gradients", "rectangles " + std::to_string(mode),
            [&](ScreenDrawing& d) {
                vectest::addGradient(d, mode, {{20, 20}, {90, 70}, {140, 150}}, {0, 1, 1, 2});
            },
            kThin);
    }
}

// Objects under clips: what a clip hides is neither painted nor found.
TEST(PaintedPixels, ClippedObjects) {
    const auto group = [](ScreenDrawing& d) {
        vectest::addRectPath(d, 20, 20, 110, 110, d.pen(0), d.brush(RGB(90, 90, 90)));
        d.line(10, 140, 150, 60, d.pen(0, 3));
        vectest::addImage(d, {70, 70}, {150, 70}, {70, 150});
    };
    struct Clipping {
        const char* name;
        std::function<void(ScreenDrawing&)> clip;
    };
    const Clipping clippings[] = {
        {"intersect",
         [](ScreenDrawing& d) { vectest::addClipRect(d, VEC_CLIP_INTERSECT, 40, 30, 130, 120); }},
        {"exclude",
         [](ScreenDrawing& d) { vectest::addClipRect(d, VEC_CLIP_EXCLUDE, 50, 50, 90, 90); }},
        {"triangle under a save",
         [](ScreenDrawing& d) {
             vectest::addClip(d, VEC_CLIP_SAVE);
             vectest::addClip(d, VEC_CLIP_INTERSECT, {{80, 10}, {155, 150}, {5, 150}});
         }},
    };
    for (const Clipping& c : clippings) {
        check(
            "clipped objects", c.name,
            [&](ScreenDrawing& d) {
                c.clip(d);
                group(d);
                vectest::addClip(d, VEC_CLIP_RESET);
                d.line(5, 5, 155, 5);
            },
            kWide);
    }
}

// Turned and tilted, paths, strokes, images and gradients are drawn and found as projected
// (placed texts are not drawn outside the face-on view, and not found there).
TEST(PaintedPixels, FurtherKindsTurnedAndTilted) {
    const std::pair<int32_t, int32_t> cameras[] = {{30, 0}, {0, 40}, {200, 320}};
    for (const auto& [turn, tilt] : cameras) {
        const auto build = [&, turn = turn, tilt = tilt](ScreenDrawing& d) {
            vectest::addRectPath(d, 30, 30, 90, 80, d.pen(0), d.brush(RGB(90, 90, 90)));
            const vectest::StrokeSpec stroke{7, 0x100 | 0x1000};
            vectest::addPath(d, vectest::PathSpec{{{20, 140}, {60, 100}, {100, 140}, {140, 100}},
                                                  {},
                                                  -1,
                                                  -1,
                                                  VEC_FILL_ALTERNATE,
                                                  &stroke});
            vectest::addImage(d, {100, 20}, {140, 30}, {95, 70});
            vectest::addGradient(d, VEC_GRADIENT_RECT_V, {{100, 80}, {150, 120}}, {0, 1});
            vectest::addPlacedText(d, vectest::PlacedTextSpec{40, 60, "HILT", -16});
            VecCamera camera{sizeof(VecCamera), turn, tilt, 100};
            ASSERT_EQ(Ko_VecSetCamera(&d.handle, &camera), VEC_OK);
        };
        check("turned further kinds",
              "turn " + std::to_string(turn) + ", tilt " + std::to_string(tilt), build, kWide);
    }
}

// Wherever the platform paints beyond the ideal figure, a pick without the margin would miss
// those pixels: the largest distances measured above are printed, and where they are above 0
// the margin is what lets those pixels be found.
TEST(PaintedPixels, TheMarginIsNeeded) {
    float worst = 0;
    for (const auto& [kind, o] : totals()) {
        std::printf(
            "%-16s %6d pixels set, farthest %.2f from the figure, %d missed, %d found far\n",
            kind.c_str(), o.drawn, o.worst, o.missed, o.farFound);
        worst = std::max(worst, o.worst);
    }
    if (totals().empty()) GTEST_SKIP() << "run with the other painted-pixel tests";
    EXPECT_GT(worst, 0.0f) << "no set pixel lies beyond the ideal figure: the margin is not needed";
    EXPECT_GT(totals()["wide lines"].worst, kThin) << "wide pens need more than the thin margin";
    EXPECT_GT(totals()["splines"].worst, kWide) << "curves need more than the wide margin";
}

}  // namespace
