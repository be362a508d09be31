// The engines' path arithmetic: figures read from point types, curves flattened, and a geometric
// pen's stroke as triangles, probed by the points it must and must not cover.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kovec.h"
#include "outlines.h"

namespace {

using eng::DevicePoint;

// A figure's first and count index into points, so the two arrays must come from the same
// flattenFigures call.
struct Flattened {
    eng::KernelArray<DevicePoint> points;
    eng::KernelArray<eng::Figure> figures;
};

// An empty types vector is passed as a null pointer, which selects the untyped reading. Otherwise
// types must be as long as p, since only p's size is handed on.
bool flatten(const std::vector<DevicePoint>& p, const std::vector<uint8_t>& types, Flattened& f) {
    return eng::flattenFigures(p.data(), types.empty() ? nullptr : types.data(),
                               static_cast<int32_t>(p.size()), f.points, f.figures);
}

TEST(Outlines, PointTypesMakeFiguresAndCurvesStayNearTheCurve) {
    // A closed triangle, then an open figure of a line and a Bezier segment.
    std::vector<DevicePoint> p = {{0, 0},   {10, 0},  {10, 10},  {50, 50},
                                  {60, 50}, {60, 90}, {100, 90}, {100, 50}};
    std::vector<uint8_t> types = {
        VEC_PT_MOVETO,   VEC_PT_LINETO,  VEC_PT_LINETO | VEC_PT_CLOSEFIGURE,
        VEC_PT_MOVETO,   VEC_PT_LINETO,  VEC_PT_BEZIERTO,
        VEC_PT_BEZIERTO, VEC_PT_BEZIERTO};
    Flattened f;
    ASSERT_TRUE(flatten(p, types, f));
    ASSERT_EQ(f.figures.size(), 2u);
    EXPECT_TRUE(f.figures[0].closed);
    EXPECT_EQ(f.figures[0].count, 3u);
    EXPECT_FALSE(f.figures[1].closed);
    const eng::Figure& curve = f.figures[1];
    // Uncut, this figure would have 3 points: the move, the line's end and the curve's end. More
    // than 6 means the curve gave at least 5 of its own.
    ASSERT_GT(curve.count, 6u) << "the curve is cut into pieces";
    const DevicePoint& last = f.points[curve.first + curve.count - 1];
    EXPECT_EQ(last.x, 100);
    EXPECT_EQ(last.y, 50);
    // The curve's middle, (80, 80), lies within half a pixel of the pieces.
    double nearest = 1e9;
    for (uint32_t i = curve.first; i + 1 < curve.first + curve.count; ++i) {
        const DevicePoint &a = f.points[i], &b = f.points[i + 1];
        double dx = b.x - a.x, dy = b.y - a.y;
        // Projects (80, 80) onto the piece and clamps t to 0..1, so the distance is to the piece
        // and not to its endless line. A piece of no length gives 0/0; fmin then returns 1, which
        // picks its end point.
        double t =
            std::fmax(0, std::fmin(1, ((80 - a.x) * dx + (80 - a.y) * dy) / (dx * dx + dy * dy)));
        nearest = std::fmin(nearest, std::hypot(a.x + t * dx - 80, a.y + t * dy - 80));
    }
    EXPECT_LT(nearest, 0.5);

    Flattened plain;  // no types: one open figure of lines
    ASSERT_TRUE(flatten({{0, 0}, {5, 5}, {9, 0}}, {}, plain));
    ASSERT_EQ(plain.figures.size(), 1u);
    EXPECT_EQ(plain.figures[0].count, 3u);
    EXPECT_FALSE(plain.figures[0].closed);
}

bool covered(const eng::KernelArray<DevicePoint>& t, double x, double y) {
    // Three points make one triangle. Adding 2 to i, rather than taking 2 from the unsigned size,
    // keeps an empty array from wrapping round.
    for (uint32_t i = 0; i + 2 < t.size(); i += 3) {
        const DevicePoint &a = t[i], &b = t[i + 1], &c = t[i + 2];
        double d1 = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        double d2 = (c.x - b.x) * (y - b.y) - (c.y - b.y) * (x - b.x);
        double d3 = (a.x - c.x) * (y - c.y) - (a.y - c.y) * (x - c.x);
        // Equal signs put the point on the same side of all three edges, whichever way the
        // triangle winds; 0 counts as inside. For (0, 0), (10, 0), (0, 10), the point (2, 2) gives
        // 20, 60, 20 and is inside, while (8, 8) gives 80, -60, 80 and is not.
        if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
    }
    return false;
}

struct Probe {
    double x, y;
    bool inside;
};

struct StrokeCase {
    const char* name;
    std::vector<DevicePoint> points;
    bool closed;
    eng::StrokeShape shape;
    std::vector<Probe> probes;
};

TEST(Outlines, StrokesCoverTheirWidthCapsJoinsAndDashes) {
    using namespace eng;
    // Lengths here are absolute: 10 on, 10 off. Were they multiples of the pen's width of 2, the
    // first dash would reach 20 and cover the probe at 15.
    static const double kDashes[] = {10, 10};
    const std::vector<DevicePoint> line = {{0, 0}, {100, 0}};
    const std::vector<DevicePoint> corner = {{0, 0}, {100, 0}, {100, 100}};
    // A width of 10 reaches 5 to each side, hence probes at 4.5 and 5.5. At the corner the miter's
    // tip is (105, -5); the bevel cuts from (100, -5) to (105, 0), which leaves (102.5, -1.5)
    // inside. A right angle's miter is about 1.41 widths long, so a limit of 1.2 turns it into a
    // bevel.
    const StrokeCase cases[] = {
        {"flat caps",
         line,
         false,
         {10, kCapFlat, kJoinRound, 10, nullptr, 0},
         {{50, 4.5, true}, {50, 5.5, false}, {-1, 0, false}, {101, 0, false}}},
        {"square caps",
         line,
         false,
         {10, kCapSquare, kJoinRound, 10, nullptr, 0},
         {{-4.5, 4.5, true}, {-5.5, 0, false}, {104.5, -4.5, true}}},
        {"round caps",
         line,
         false,
         {10, kCapRound, kJoinRound, 10, nullptr, 0},
         {{-4.5, 0, true}, {-4, 4, false}, {104.5, 0, true}}},
        {"miter join",
         corner,
         false,
         {10, kCapFlat, kJoinMiter, 10, nullptr, 0},
         {{104.5, -4.5, true}, {50, 5.5, false}}},
        {"miter over its limit",
         corner,
         false,
         {10, kCapFlat, kJoinMiter, 1.2, nullptr, 0},
         {{104.5, -4.5, false}, {102.5, -1.5, true}}},
        {"bevel join",
         corner,
         false,
         {10, kCapFlat, kJoinBevel, 10, nullptr, 0},
         {{104.5, -4.5, false}, {102.5, -1.5, true}}},
        {"round join",
         corner,
         false,
         {10, kCapFlat, kJoinRound, 10, nullptr, 0},
         {{103, -3, true}, {104.5, -4.5, false}}},
        {"closed figure joins its ends",
         {{0, 0}, {100, 0}, {100, 100}, {0, 100}},
         true,
         {10, kCapFlat, kJoinMiter, 10, nullptr, 0},
         {{-4.5, -4.5, true}, {50, 50, false}}},
        {"dashes",
         line,
         false,
         {2, kCapFlat, kJoinRound, 10, kDashes, 2},
         {{5, 0, true}, {15, 0, false}, {25, 0, true}, {95, 0, false}}},
    };
    for (const StrokeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Flattened f;
        std::vector<uint8_t> types(c.points.size(), VEC_PT_LINETO);
        types[0] = VEC_PT_MOVETO;
        // The close flag is a bit added to the last point's type, so it is or-ed in and the line
        // type stays.
        if (c.closed) types.back() |= VEC_PT_CLOSEFIGURE;
        ASSERT_TRUE(flatten(c.points, types, f));
        KernelArray<DevicePoint> triangles;
        ASSERT_TRUE(strokeFigures(f.points, f.figures, c.shape, triangles));
        for (const Probe& p : c.probes) {
            EXPECT_EQ(covered(triangles, p.x, p.y), p.inside) << "at " << p.x << ", " << p.y;
        }
    }
}

TEST(Outlines, PlatformDashStylesAreInWidthsAndOtherStylesHaveNone) {
    double lengths[6];
    EXPECT_EQ(eng::styleDashes(PS_DASH, lengths), 2);
    EXPECT_EQ(lengths[0], 3);
    EXPECT_EQ(lengths[1], 1);
    // The cap bits share the word with the dash style and must not disturb its reading. Six
    // lengths are three marks with their gaps, which fill the array.
    EXPECT_EQ(eng::styleDashes(PS_DASHDOTDOT | PS_ENDCAP_FLAT, lengths), 6);
    EXPECT_EQ(eng::styleDashes(PS_SOLID, lengths), 0);
    EXPECT_EQ(eng::styleDashes(PS_USERSTYLE, lengths), 0);
}

}  // namespace
