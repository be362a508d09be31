// Cutting strokes and fills to the view.
#include <gtest/gtest.h>

#include <cmath>

#include "metafile/painting/view_clip.h"

namespace {

using vec::playback::ClipBox;
using vec::playback::Point;

// Clips segments and convex polygons against one fixed view, 100 wide and 50 high. Segments are
// cut in place and reported as kept or not; polygons go to a separate array and return their
// corner count.
const ClipBox kView{0, 0, 100, 50};

TEST(ViewClip, SegmentsAreCutAtTheEdges) {
    struct Case {
        const char* name;
        Point a, b;
        bool kept;
        Point ka, kb;
    };
    // The segment past a corner overlaps the view in both x and y ranges yet misses it: at x = 100
    // it is still at y = -10.
    const Case cases[] = {
        {"inside", {10, 10}, {90, 40}, true, {10, 10}, {90, 40}},
        {"across the width", {-50, 25}, {150, 25}, true, {0, 25}, {100, 25}},
        {"in from the top", {50, -50}, {50, 25}, true, {50, 0}, {50, 25}},
        {"outside to one side", {-10, 0}, {-5, 50}, false, {}, {}},
        {"past a corner", {90, -20}, {130, 20}, false, {}, {}},
        {"along an edge", {0, 0}, {100, 0}, true, {0, 0}, {100, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Point a = c.a, b = c.b;
        ASSERT_EQ(vec::playback::clipSegment(kView, &a, &b), c.kept);
        if (!c.kept) continue;
        EXPECT_NEAR(a.x, c.ka.x, 1e-9);
        EXPECT_NEAR(a.y, c.ka.y, 1e-9);
        EXPECT_NEAR(b.x, c.kb.x, 1e-9);
        EXPECT_NEAR(b.y, c.kb.y, 1e-9);
    }
}

// Shoelace sum; the modulo closes the outline, and the absolute value makes the winding direction
// irrelevant.
double area(const Point* p, uint32_t n) {
    double twice = 0;
    for (uint32_t i = 0; i < n; ++i) twice += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
    return std::fabs(twice) / 2;
}

TEST(ViewClip, ConvexAreasKeepTheirPartInside) {
    const Point over[4] = {{-50, -50}, {50, -50}, {50, 100}, {-50, 100}};
    // Each of the four edges can add at most one corner to a convex outline, so four corners need
    // room for eight.
    Point kept[8];
    const uint32_t n = vec::playback::clipConvex(kView, over, 4, kept);
    EXPECT_EQ(n, 4u);
    EXPECT_NEAR(area(kept, n), 50 * 50, 1e-9);
    const Point diamond[4] = {{50, -30}, {130, 25}, {50, 80}, {-30, 25}};
    const uint32_t m = vec::playback::clipConvex(kView, diamond, 4, kept);
    EXPECT_EQ(m, 8u);  // every corner of the diamond cut off
    const Point away[4] = {{200, 200}, {300, 200}, {300, 300}, {200, 300}};
    EXPECT_EQ(vec::playback::clipConvex(kView, away, 4, kept), 0u);
}

}  // namespace
