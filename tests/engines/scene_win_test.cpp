// Pictures of the engines against the built-in engine. 2-D drawings of every type must look the
// same: each picture's ink lies within one pixel of ink of the other's colour for all but a small
// share of its pixels (kInkShare), colours within kColorTolerance. 3-D drawings get what only
// the engines give: a depth buffer, the polygon mode and lights.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engines/engine_pictures.h"
#include "render/render_helpers.h"

namespace {

// Renders drawings with the built-in engine and with two others, and checks the pixels that come
// out. The flat drawings come from a table of build functions: picture() builds one afresh,
// renders it and hands back its pixels, and unmatchedInk turns two such pictures into the share
// held against the limit below. The solid tests render a Box, changing its handle between
// renderings, and read single pixels at places projected through that same handle. Both ways go
// through renderWith, and the fixture puts the built-in engine back after each test.
constexpr double kInkShare = 0.03;
constexpr int kColorTolerance = 48;
// The same value goes to the drawing and to unmatchedInk, so the two must stay in step. Objects
// need other colours than this to count as ink.
constexpr COLORREF kBackground = RGB(255, 255, 255);
// Every test here loops over this list, so an engine added to it must meet the flat and the solid
// expectations alike.
const int32_t kEngines[] = {VEC_ENGINE_GL, VEC_ENGINE_DX};

class EnginePictures : public ::testing::Test {
  protected:
    // Runs even when an ASSERT has left the test body early, so a failed test does not hand its
    // engine on to the next one.
    void TearDown() override {
        EXPECT_EQ(Ko_VecSetEngine(nullptr, VEC_ENGINE_BUILTIN, VEC_ENGINE_BACKBUFFER), VEC_OK);
    }
};

struct Case {
    const char* name;
    std::function<void(vectest::ShownDrawing&)> build;
};

void lines(vectest::ShownDrawing& d) {
    d.line(5, 5, 115, 20, d.pen(RGB(200, 0, 0)));
    d.line(10, 110, 60, 30, d.pen(RGB(0, 120, 0), 3));
    d.line(20, 60, 110, 60, d.pen(RGB(0, 0, 200), 1, PS_DASH));
    d.line(20, 80, 110, 95, d.pen(RGB(90, 0, 90), 1, PS_DOT));
    // Both ends coincide: the degenerate line of no length.
    d.line(100, 100, 100, 100, d.pen(RGB(0, 0, 0)));
}

void polygons(vectest::ShownDrawing& d) {
    int32_t pen = d.pen(RGB(0, 0, 0));
    d.polygon({5, 5, 50, 5, 50, 40, 5, 40}, pen, d.brush(RGB(250, 200, 0)));
    d.polygon({60, 5, 115, 5, 115, 50, 60, 50}, d.pen(RGB(0, 0, 160)),
              d.brush(RGB(200, 0, 0), BS_HATCHED, HS_CROSS));
    d.polygon({5, 60, 55, 60, 55, 110, 5, 110}, pen,
              d.brush(RGB(0, 150, 0), BS_HATCHED, HS_FDIAGONAL));
    // The corner (90, 80) turns inward. Cutting along (65, 65)-(90, 80) gives two triangles inside
    // the shape, while cutting along (115, 65)-(90, 115) would paint ground outside it.
    d.polygon({65, 65, 115, 65, 90, 80, 90, 115}, pen, d.brush(RGB(0, 100, 200)));  // concave
    // The second and third corners are the same point, so this is a triangle given as four
    // corners. It lies over the first polygon, whose fill must show through the null brush.
    d.polygon({20, 20, 40, 30, 40, 30, 25, 35}, d.pen(RGB(150, 0, 150), 2), d.brush(0, BS_NULL));
}

void ellipses(vectest::ShownDrawing& d) {
    d.ellipse(35, 35, 28, 18, d.pen(RGB(0, 0, 0)), d.brush(RGB(0, 180, 220)));
    d.ellipse(85, 80, 25, 30, d.pen(RGB(160, 0, 0), 3), d.brush(0, BS_NULL));
    // The start and end points lie on the ellipse's axes (35 + 25 = 60, 85 + 20 = 105), so an
    // engine that ran the wrong way round would draw the rest of the ellipse instead.
    d.arc(35, 85, 25, 20, 60, 85, 35, 105, d.pen(RGB(0, 120, 0)), d.brush(0, BS_NULL));
}

void splines(vectest::ShownDrawing& d) {
    // Four points here and seven below: 3n + 1 for n = 1 and n = 2, the counts that a chain of n
    // cubic Bézier curves takes.
    d.spline({5, 5, 40, 110, 80, -20, 115, 100}, d.pen(RGB(0, 0, 180)));
    d.spline({10, 60, 30, 90, 50, 30, 70, 60, 90, 90, 100, 40, 115, 60}, d.pen(RGB(180, 0, 0), 2));
}

void texts(vectest::ShownDrawing& d) {
    int32_t font = d.font();
    d.text(5, 110, 100, 16, "Engines", font, 0, RGB(0, 0, 120));
    d.text(10, 60, 90, 12, "kovec 123", font, 0, RGB(150, 0, 0));
}

// Selects each object by the number its adding call returned, so whatever an engine draws for
// selected objects is compared too.
void selection(vectest::ShownDrawing& d) {
    int32_t pen = d.pen(RGB(0, 100, 0));
    d.select(d.polygon({10, 10, 50, 10, 50, 50, 10, 50}, pen, d.brush(RGB(250, 230, 150))));
    d.select(d.ellipse(85, 35, 25, 20, d.pen(RGB(160, 0, 0)), d.brush(RGB(200, 220, 255))));
    d.select(d.line(10, 100, 110, 70, pen));
    d.select(d.spline({60, 60, 70, 110, 100, 60, 110, 100}, d.pen(RGB(0, 0, 200))));
}

const Case kCases[] = {{"lines", lines},     {"polygons", polygons}, {"ellipses", ellipses},
                       {"splines", splines}, {"texts", texts},       {"selection", selection}};

// The drawing is built anew on each call, so nothing one engine leaves in a handle can reach the
// next. The Picture outlives the drawing, which ends with this call.
Picture picture(int32_t engine, const std::function<void(vectest::ShownDrawing&)>& build) {
    vectest::ShownDrawing d(120);
    build(d);
    d.finish();
    Ko_VecSetBackgroundColor(&d.handle, kBackground);
    return renderWith(engine, d.handle);
}

TEST_F(EnginePictures, TwoDimensionalDrawingsLookAsTheBuiltinEngineDrawsThem) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Picture builtin = picture(VEC_ENGINE_BUILTIN, c.build);
        ASSERT_FALSE(builtin.pixels.empty());
        for (int32_t engine : kEngines) {
            SCOPED_TRACE(engine);
            Picture drawn = picture(engine, c.build);
            ASSERT_FALSE(drawn.pixels.empty());
            double share = unmatchedInk(builtin, drawn, kBackground, kColorTolerance);
            // The limit is inclusive, and the share is a fraction: 0.03 passes and 0.031 fails,
            // reported as 3.1 %.
            EXPECT_LE(share, kInkShare) << "unmatched ink " << share * 100 << " %";
        }
    }
}

// The measure is strict enough: one object left out or moved by three pixels fails it.
TEST_F(EnginePictures, TheMeasureCatchesAMissingOrMovedObject) {
    auto full = [](vectest::ShownDrawing& d) {
        d.line(10, 10, 110, 30, d.pen(RGB(0, 0, 200), 2));
        d.ellipse(60, 70, 25, 25, d.pen(RGB(0, 0, 0)), d.brush(RGB(255, 0, 255)));
    };
    // The line is about 102 pixels long and 2 wide, some 200 pixels beside the ellipse's 1963, so
    // leaving it out costs roughly 9 % of the ink.
    auto missing = [](vectest::ShownDrawing& d) {
        d.ellipse(60, 70, 25, 25, d.pen(RGB(0, 0, 0)), d.brush(RGB(255, 0, 255)));
    };
    // The shift is 3 on both axes, about 4.2 pixels. The discs still overlap, and only a crescent
    // of about 2 * 25 * 4.2 = 210 pixels differs, a tenth of the disc before the one pixel of
    // leeway.
    auto moved = [](vectest::ShownDrawing& d) {
        d.line(10, 10, 110, 30, d.pen(RGB(0, 0, 200), 2));
        d.ellipse(63, 67, 25, 25, d.pen(RGB(0, 0, 0)), d.brush(RGB(255, 0, 255)));
    };
    Picture builtin = picture(VEC_ENGINE_BUILTIN, full);
    for (int32_t engine : kEngines) {
        SCOPED_TRACE(engine);
        EXPECT_LE(unmatchedInk(builtin, picture(engine, full), kBackground, kColorTolerance),
                  kInkShare);
        EXPECT_GT(unmatchedInk(builtin, picture(engine, missing), kBackground, kColorTolerance),
                  kInkShare);
        EXPECT_GT(unmatchedInk(builtin, picture(engine, moved), kBackground, kColorTolerance),
                  kInkShare);
    }
}

// A closed box of six faces, 100 units a side, its back faces added last; the camera tilts it
// 40 degrees so that the top and the face at y = 100 face the viewer.
struct Box {
    static constexpr COLORREF kTop = RGB(220, 0, 0), kFront = RGB(0, 0, 220),
                              kHidden = RGB(0, 200, 0);

    // CLR_INVALID equals no RGB value, so it can stand for "each face in its own colour"; anything
    // else paints all six faces alike.
    explicit Box(COLORREF everyFace = CLR_INVALID) {
        Ko_VecInit(&handle);
        VecPen pen = {};
        pen.logPen.lopnStyle = PS_SOLID;
        pen.logPen.lopnColor = RGB(0, 0, 0);
        int32_t outline = Ko_VecAddPen(&handle, &pen);
        auto face = [&](COLORREF color, std::initializer_list<float> xyz) {
            VecBrush brush = {};
            brush.logBrush.lbStyle = BS_SOLID;
            brush.logBrush.lbColor = everyFace != CLR_INVALID ? everyFace : color;
            VecPolygonInput p = {};
            p.size = sizeof p;
            p.type = VEC_POLYGON;
            // Each list must hold twelve floats, x, y and z for four corners in order round the
            // face; corner 2 is v[6] to v[8].
            const float* v = xyz.begin();
            for (int i = 0; i < 4; ++i)
                p.cornerPoints[i] = VecPoint{v[3 * i], v[3 * i + 1], v[3 * i + 2], 0};
            p.pen = outline;
            p.brush = Ko_VecAddBrush(&handle, &brush);
            Ko_VecAddPolygon(&handle, &p);
        };
        face(kTop, {0, 0, 100, 100, 0, 100, 100, 100, 100, 0, 100, 100});
        // By the right-hand rule these corners give a normal of -y, into the box, while the top's
        // points out of it. Both faces must show and be lit, so an engine that dropped or darkened
        // faces by their winding would fail.
        face(kFront, {0, 100, 0, 100, 100, 0, 100, 100, 100, 0, 100, 100});
        face(kHidden, {0, 0, 0, 0, 100, 0, 100, 100, 0, 100, 0, 0});          // bottom
        face(kHidden, {0, 0, 0, 100, 0, 0, 100, 0, 100, 0, 0, 100});          // y = 0
        face(kHidden, {0, 0, 0, 0, 0, 100, 0, 100, 100, 0, 100, 0});          // x = 0
        face(kHidden, {100, 0, 0, 100, 100, 0, 100, 100, 100, 100, 0, 100});  // x = 100
        Ko_VecCreateObjects(&handle);
        VecCamera camera = {16, 0, 40, 100};
        Ko_VecSetCamera(&handle, &camera);
        VecPoint smaller = {0.6f, 0.6f, 0.6f, 0};  // room around the box on every side
        Ko_VecSetScale(&handle, &smaller, nullptr, nullptr, 0);
        Ko_VecSetBackgroundColor(&handle, kBackground);
        handle.viewport = RECT{0, 0, 160, 160};
    }
    // The box owns what its handle holds and frees it once, so use it in place and do not copy it.
    ~Box() { Ko_VecFree(&handle); }

    // The device pixel of a drawing point.
    POINT at(float x, float y, float z) const {
        // Projects through the handle's current view, so the tests need no fixed pixel positions;
        // a point found earlier holds only while camera, scale and viewport stay the same.
        POINT p = {0, 0};
        VecPoint v = {x, y, z, 0};
        Ko_VecLogicalToPhysical(&handle, &p, &v);
        return p;
    }
    // The middle of the face is well clear of the black outline, so its colour can be compared
    // exactly.
    COLORREF topMiddle(const Picture& p) const {
        POINT q = at(50, 50, 100);
        return p.at(q.x, q.y);
    }
    COLORREF frontMiddle(const Picture& p) const {
        POINT q = at(50, 100, 50);
        return p.at(q.x, q.y);
    }

    VecHandle handle;
};

TEST_F(EnginePictures, NearerFacesHideFartherOnesWhateverTheirOrder) {
    Box box;
    ASSERT_EQ(box.handle.is3D, 1);
    Picture builtin = renderWith(VEC_ENGINE_BUILTIN, box.handle);
    ASSERT_FALSE(builtin.pixels.empty());
    // Looking on through the top's middle, the line of sight leaves the box by the face y = 0, at
    // about z = 100 - 50 * 0.766 / 0.643 = 40. That face is added later and so covers the top.
    EXPECT_EQ(box.topMiddle(builtin), Box::kHidden) << "the built-in engine draws in object order";
    for (int32_t engine : kEngines) {
        SCOPED_TRACE(engine);
        Picture p = renderWith(engine, box.handle);
        ASSERT_FALSE(p.pixels.empty());
        EXPECT_EQ(box.topMiddle(p), Box::kTop);
        EXPECT_EQ(box.frontMiddle(p), Box::kFront);
    }
}

TEST_F(EnginePictures, PolygonModeTwoShowsOutlinesAndZeroShowsCorners) {
    for (int32_t engine : kEngines) {
        SCOPED_TRACE(engine);
        Box box;
        Ko_VecSetPolygonMode(&box.handle, 2);
        Picture outlines = renderWith(engine, box.handle);
        ASSERT_FALSE(outlines.pixels.empty());
        // No far edge crosses this point either. Measured down the picture as y * 0.766 - z *
        // 0.643, it lies at -26, and the nearest edge, y = 0 and z = 0, at 0.
        EXPECT_EQ(box.topMiddle(outlines), kBackground) << "no face is filled";
        POINT corner = box.at(0, 0, 100);
        POINT edge = box.at(50, 0, 100);
        EXPECT_EQ(outlines.at(edge.x, edge.y), RGB(0, 0, 0)) << "the top face's edge";

        Ko_VecSetPolygonMode(&box.handle, 0);
        Picture points = renderWith(engine, box.handle);
        ASSERT_FALSE(points.pixels.empty());
        EXPECT_EQ(box.topMiddle(points), kBackground);
        EXPECT_EQ(points.at(edge.x, edge.y), kBackground) << "edges are not drawn";
        // A one-pixel point may land beside the rounded projection, so any ink in the 3 by 3
        // pixels around it counts.
        bool cornerInked = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                cornerInked |= points.at(corner.x + dx, corner.y + dy) != kBackground;
        EXPECT_TRUE(cornerInked) << "the corner is a point";
    }
}

TEST_F(EnginePictures, LightsShadeFacesByTheirAngleAndFullAmbientLightIsFlat) {
    // Only blue drops, to 250. Red stays 255, so the red value read below gives the share of light
    // directly.
    const COLORREF white = RGB(255, 255, 255) - RGB(0, 0, 5);  // not the background
    for (int32_t engine : kEngines) {
        SCOPED_TRACE(engine);
        Box box(white);
        Ko_VecSetUseLights(&box.handle, 1);
        Ko_VecSetAmbientLight(&box.handle, 0);
        Picture lit = renderWith(engine, box.handle);
        ASSERT_FALSE(lit.pixels.empty());
        // The top's normal is 40 degrees from the view, the front's 50: cos 40 and cos 50 of full.
        int top = GetRValue(box.topMiddle(lit)), front = GetRValue(box.frontMiddle(lit));
        EXPECT_NEAR(top, 255 * 0.766, 4);
        EXPECT_NEAR(front, 255 * 0.643, 4);

        Ko_VecSetAmbientLight(&box.handle, 50);
        Picture half = renderWith(engine, box.handle);
        // Ambient light a and angle t give a + (1 - a) * cos t: here 0.5 + 0.5 * 0.643 = 0.82, a
        // red of about 209 against 164 without ambient light.
        EXPECT_NEAR(GetRValue(box.frontMiddle(half)), 255 * (0.5 + 0.5 * 0.643), 4);

        Ko_VecSetAmbientLight(&box.handle, 100);
        Picture flat = renderWith(engine, box.handle);
        // At full ambient light the angle's part is multiplied by zero, so both faces must match
        // exactly, without the leeway of 4 used above.
        EXPECT_EQ(box.topMiddle(flat), white);
        EXPECT_EQ(box.frontMiddle(flat), white);
    }
}

}  // namespace
