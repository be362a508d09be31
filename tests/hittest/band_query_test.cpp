// Tests of the band query: inside and touching for each type (the arc's bulge, a spline's
// curve, a pen's width, a fill around the band), rectangles by their pixels and turned
// parallelograms, the refused arguments; and both modes against a brute-force reference that
// reads the painted figure from pick distances on a grid of pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include "support/pick_calls.h"
#include "support/random_drawing.h"
#include "support/test_drawing.h"

namespace {

using vectest::bandIndices;
using vectest::parallelogramBand;
using vectest::rectBand;
using vectest::ScreenDrawing;

std::vector<int32_t> inside(const VecHandle& h, RECT r) {
    return bandIndices(h, rectBand(VEC_BAND_INSIDE, r));
}
std::vector<int32_t> touching(const VecHandle& h, RECT r) {
    return bandIndices(h, rectBand(VEC_BAND_TOUCHING, r));
}

TEST(BandQuery, InsideAndTouchingFollowThePaintedFigure) {
    using Indices = std::vector<int32_t>;
    struct Case {
        std::string name;
        std::function<void(ScreenDrawing&)> build;
        RECT rect;
        Indices inside;
        Indices touching;
    };
    const Case cases[] = {
        // The line's pixels 10 to 20 are all in the rectangle's pixels 10 to 20.
        {"line ending on the last pixel",
         [](ScreenDrawing& d) { d.line(10, 10, 20, 20); },
         RECT{10, 10, 21, 21},
         {0},
         {0}},
        {"line one pixel beyond",
         [](ScreenDrawing& d) { d.line(10, 10, 20, 20); },
         RECT{10, 10, 20, 20},
         {},
         {0}},
        {"line crossing with both ends outside",
         [](ScreenDrawing& d) { d.line(0, 50, 100, 50); },
         RECT{40, 40, 60, 60},
         {},
         {0}},
        // A pen nine pixels wide reaches 4.5 pixels beside its line.
        {"wide pen sticking out",
         [](ScreenDrawing& d) { d.line(20, 50, 80, 50, d.pen(0, 9)); },
         RECT{15, 47, 86, 54},
         {},
         {0}},
        {"wide pen within",
         [](ScreenDrawing& d) { d.line(20, 50, 80, 50, d.pen(0, 9)); },
         RECT{15, 45, 86, 56},
         {0},
         {0}},
        // The arc's ends lie in the rectangle, its bulge does not.
        {"arc bulging out",
         [](ScreenDrawing& d) { d.arc(50, 50, 30, 30, 80, 50, 20, 50); },
         RECT{15, 40, 86, 60},
         {},
         {0}},
        {"spline inside",
         [](ScreenDrawing& d) {
             d.spline({{10, 80}, {30, 20}, {70, 20}, {90, 80}});
         },
         RECT{5, 30, 95, 86},
         {0},
         {0}},
        // The curve rises to y = 35, short of its control points at y = 20.
        {"spline curve short of the band",
         [](ScreenDrawing& d) {
             d.spline({{10, 80}, {30, 20}, {70, 20}, {90, 80}});
         },
         RECT{20, 15, 80, 33},
         {},
         {}},
        // A filled polygon around the band touches it; a hollow one does not.
        {"fill around the band",
         [](ScreenDrawing& d) {
             d.polygon({10, 10, 90, 10, 90, 90, 10, 90});
         },
         RECT{40, 40, 60, 60},
         {},
         {0}},
        {"hollow outline around the band",
         [](ScreenDrawing& d) {
             d.polygon({10, 10, 90, 10, 90, 90, 10, 90}, d.pen(0), d.brush(0, BS_NULL));
         },
         RECT{40, 40, 60, 60},
         {},
         {}},
        {"ellipse with its top out",
         [](ScreenDrawing& d) { d.ellipse(50, 50, 20, 20); },
         RECT{25, 31, 75, 75},
         {},
         {0}},
        {"turned text",
         [](ScreenDrawing& d) { d.text(20, 60, 40, 10, "text", 90); },
         RECT{18, 18, 32, 62},
         {0},
         {0}},
        {"empty rectangle",
         [](ScreenDrawing& d) { d.line(0, 50, 100, 50); },
         RECT{60, 40, 40, 60},
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenDrawing d(100);
        c.build(d);
        EXPECT_EQ(inside(d.handle, c.rect), c.inside);
        EXPECT_EQ(touching(d.handle, c.rect), c.touching);
    }
}

TEST(BandQuery, ParallelogramsAreTestedAtTheirAngleInEitherTurn) {
    ScreenDrawing d(100);
    d.line(30, 30, 70, 70);  // along the diagonal
    d.line(30, 70, 70, 30);  // across it
    // A thin band along the diagonal, 6 pixels wide, given clockwise and counterclockwise.
    const VecPoint a{26, 22, 0, 0}, b{78, 74, 0, 0}, c{74, 78, 0, 0};
    for (const VecBandQuery& q : {parallelogramBand(VEC_BAND_INSIDE, a, b, c),
                                  parallelogramBand(VEC_BAND_INSIDE, c, b, a)}) {
        EXPECT_EQ(bandIndices(d.handle, q), std::vector<int32_t>{0});
        VecBandQuery touch = q;
        touch.mode = VEC_BAND_TOUCHING;
        EXPECT_EQ(bandIndices(d.handle, touch), (std::vector<int32_t>{0, 1}));
    }
    // Corners on one line span nothing.
    EXPECT_TRUE(
        bandIndices(d.handle, parallelogramBand(VEC_BAND_TOUCHING, a, b, VecPoint{130, 126, 0, 0}))
            .empty());
}

TEST(BandQuery, RefusesInvalidArgumentsAndFindsNothingInAFrozenDrawing) {
    ScreenDrawing d(100);
    d.line(10, 20, 30, 20);
    int32_t status = 0;
    VecBandQuery q = rectBand(VEC_BAND_TOUCHING, RECT{0, 0, 100, 100});
    q.mode = 2;
    bandIndices(d.handle, q, nullptr, &status);
    EXPECT_EQ(status, VEC_ERR_PARAM);
    q = rectBand(VEC_BAND_TOUCHING, RECT{0, 0, 100, 100});
    q.shape = 2;
    bandIndices(d.handle, q, nullptr, &status);
    EXPECT_EQ(status, VEC_ERR_PARAM);
    q = parallelogramBand(VEC_BAND_INSIDE, VecPoint{0, 0, 0, 0}, VecPoint{NAN, 0, 0, 0},
                          VecPoint{5, 5, 0, 0});
    bandIndices(d.handle, q, nullptr, &status);
    EXPECT_EQ(status, VEC_ERR_PARAM);
    q = rectBand(VEC_BAND_TOUCHING, RECT{0, 0, 100, 100});
    q.capacity = 1;
    EXPECT_EQ(Ko_VecPickBand(&d.handle, nullptr, &q), VEC_ERR_PARAM);  // room without indices
    q.capacity = 0;
    EXPECT_EQ(Ko_VecPickBand(nullptr, nullptr, &q), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecPickBand(&d.handle, nullptr, nullptr), VEC_ERR_PARAM);
    ASSERT_EQ(Ko_VecPickBand(&d.handle, nullptr, &q), VEC_OK);
    EXPECT_EQ(q.found, 1);  // counted without room
    d.handle.frozen = 1;
    ASSERT_EQ(Ko_VecPickBand(&d.handle, nullptr, &q), VEC_OK);
    EXPECT_EQ(q.found, 0);
    d.handle.frozen = 0;
}

// A band as the reference sees it: its four corners, and the signed distance of a point to it
// (positive inside, negative outside), from the distances to its edge lines.
struct RefBand {
    double x[4], y[4];

    static RefBand of(const VecBandQuery& q) {
        RefBand b;
        if (q.shape == VEC_BAND_RECT) {
            const double l = q.rect.left - 0.5, t = q.rect.top - 0.5;
            const double r = q.rect.right - 0.5, bo = q.rect.bottom - 0.5;
            const double xs[4] = {l, r, r, l}, ys[4] = {t, t, bo, bo};
            for (int i = 0; i < 4; ++i) b.x[i] = xs[i], b.y[i] = ys[i];
        } else {
            for (int i = 0; i < 3; ++i) b.x[i] = q.corners[i].x, b.y[i] = q.corners[i].y;
            b.x[3] = b.x[0] + b.x[2] - b.x[1];
            b.y[3] = b.y[0] + b.y[2] - b.y[1];
        }
        return b;
    }

    // Inside: the smallest distance to an edge line; outside: minus the distance to the band.
    double signedDistance(double px, double py) const {
        const double turn = (x[1] - x[0]) * (y[2] - y[1]) - (y[1] - y[0]) * (x[2] - x[1]);
        double smallest = INFINITY;
        bool in = true;
        double outside = INFINITY;
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            const double ex = x[j] - x[i], ey = y[j] - y[i];
            const double length = std::hypot(ex, ey);
            const double side =
                ((px - x[i]) * ey - (py - y[i]) * ex) / length * (turn > 0 ? -1 : 1);
            smallest = std::fmin(smallest, side);
            if (side < 0) in = false;
            double t = ((px - x[i]) * ex + (py - y[i]) * ey) / (length * length);
            t = t < 0 ? 0 : (t > 1 ? 1 : t);
            outside = std::fmin(outside, std::hypot(x[i] + t * ex - px, y[i] + t * ey - py));
        }
        return in ? smallest : -outside;
    }
};

// The brute-force reference. On a grid of pixels around the view, the pick query tells each
// object's distance to every pixel within sqrt(1/2) of its figure: every point of the figure is
// that close to some pixel, and a pixel at distance 0 lies in it. So an object surely touches a
// band when a pixel of the band is at distance 0, and surely not when every pixel that close lies
// further than sqrt(1/2) outside the band; surely lies inside when every such pixel lies that far
// inside, and surely not when a pixel outside is at distance 0. Otherwise the case is too close
// to call and is passed over; objects that reach the grid's border are not judged.
class GridReference {
  public:
    static constexpr int32_t kLow = -40;
    static constexpr int32_t kHigh = 160;
    static constexpr double kNear = 0.7072;

    explicit GridReference(const VecHandle& handle) : objects_(handle.objects.count) {
        vectest::ScopedIndex index(handle);
        EXPECT_EQ(index.built, VEC_OK);
        for (int32_t y = kLow; y <= kHigh; ++y) {
            for (int32_t x = kLow; x <= kHigh; ++x) {
                for (const vectest::Hit& h : vectest::pickAll(handle, x, y, 0, &index.index)) {
                    if (h.distance > kNear) continue;
                    Object& o = objects_[h.index];
                    if (x == kLow || x == kHigh || y == kLow || y == kHigh) o.border = true;
                    if (h.distance == 0) o.present = true;
                    o.pixels.push_back(Near{x, y, h.distance == 0});
                }
            }
        }
    }

    // 1 yes, 0 no, -1 too close to call, -2 not judged (not painted in the view, or reaching
    // the grid's border).
    int judge(int32_t object, const RefBand& band, bool insideMode) const {
        const Object& o = objects_[object];
        if (!o.present || o.border) return -2;
        bool surelyNot = false;
        bool surelyYes = !insideMode ? false : true;
        bool allFarOutside = true;
        for (const Near& n : o.pixels) {
            const double d = band.signedDistance(n.x, n.y);
            if (insideMode) {
                if (n.in && d < 0) surelyNot = true;
                if (d < kNear) surelyYes = false;
            } else {
                if (n.in && d >= 0) surelyYes = true;
                if (d >= -kNear) allFarOutside = false;
            }
        }
        if (!insideMode) surelyNot = allFarOutside;
        if (surelyYes == surelyNot) return -1;
        return surelyYes ? 1 : 0;
    }

  private:
    struct Near {
        int32_t x, y;
        bool in;  // distance 0: the pixel lies in the figure
    };
    struct Object {
        bool present = false;
        bool border = false;
        std::vector<Near> pixels;
    };
    std::vector<Object> objects_;
};

VecBandQuery randomBand(std::mt19937& random, int32_t mode) {
    std::uniform_int_distribution<int32_t> at(-10, 110);
    std::uniform_real_distribution<float> coordinate(-10, 110);
    if (random() % 2 == 0) {
        const int32_t x1 = at(random), x2 = at(random), y1 = at(random), y2 = at(random);
        return rectBand(mode, RECT{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1,
                                   std::max(y1, y2) + 1});
    }
    return parallelogramBand(mode, VecPoint{coordinate(random), coordinate(random), 0, 0},
                             VecPoint{coordinate(random), coordinate(random), 0, 0},
                             VecPoint{coordinate(random), coordinate(random), 0, 0});
}

TEST(BandQuery, BothModesAgreeWithABruteForceReferenceOnRandomDrawingsAndViews) {
    std::mt19937 random(1717);
    int decided = 0, undecided = 0, unjudged = 0;
    for (int drawing = 0; drawing < 6; ++drawing) {
        ScreenDrawing d(100);
        vectest::addRandomObjects(d, random, 12);
        if (drawing > 0) vectest::setRandomView(d.handle, random);
        const GridReference reference(d.handle);
        for (int b = 0; b < 30; ++b) {
            for (int32_t mode : {VEC_BAND_INSIDE, VEC_BAND_TOUCHING}) {
                const VecBandQuery query = randomBand(random, mode);
                const RefBand band = RefBand::of(query);
                const std::vector<int32_t> found = bandIndices(d.handle, query);
                for (int32_t i = 0; i < d.handle.objects.count; ++i) {
                    const int expected = reference.judge(i, band, mode == VEC_BAND_INSIDE);
                    if (expected < 0) {
                        ++(expected == -1 ? undecided : unjudged);
                        continue;
                    }
                    ++decided;
                    const bool isFound = std::find(found.begin(), found.end(), i) != found.end();
                    EXPECT_EQ(isFound, expected == 1) << "drawing " << drawing << " band " << b
                                                      << " mode " << mode << " object " << i;
                }
            }
        }
    }
    std::printf("band reference: %d cases decided, %d too close to call, %d objects not judged\n",
                decided, undecided, unjudged);
    EXPECT_GT(decided, 10 * undecided);
}

}  // namespace
