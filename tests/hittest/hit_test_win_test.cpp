// What is drawn is what is hit: lines of every direction and length and polygon outlines are
// drawn by the renderer into a bitmap, and every pixel it set must hit the object while no pixel
// two or more units from every line and edge may hit anything. For elliptical outlines the share
// of drawn pixels that hit is measured and printed.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "ImagingKernel.h"
#include "support/test_drawing.h"

namespace {

// Side of the square bitmap and the argument given to each ScreenDrawing, so pixel (x, y) of the
// canvas is compared with a hit at the same (x, y). The shapes below keep their coordinates
// between 1 and 98, inside the 0 to 99 that the pixel loops scan.
constexpr int32_t kSize = 100;

// A white 32-bit bitmap of the imaging kernel that a drawing is rendered into.
class Canvas {
  public:
    // ok_ records whether the bitmap exists: render() refuses to work without it and the
    // destructor frees only what was created.
    Canvas() { ok_ = IkBitmapCreate(&bitmap_, kSize, kSize, 32) == 1; }
    ~Canvas() {
        if (ok_) IkBitmapFree(&bitmap_);
    }
    // A copy would share the bitmap, and both destructors would free it.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool render(VecHandle* handle) {
        if (!ok_) return false;
        // drawn() takes each pixel that is not white for part of an outline, so the background has
        // to be white. The handle keeps this colour after the call.
        handle->backgroundColor = RGB(255, 255, 255);
        HDC dc = IkOpenBitmapDC(&bitmap_);
        if (dc == nullptr) return false;
        int32_t result = Ko_VecRealizeDC(dc, handle, 1);
        // Released before the result is looked at, so a failed drawing does not leave the DC open.
        IkReleaseBitmapDC(dc);
        return result == VEC_OK;
    }

    // Needs a created bitmap and x and y from 0 to kSize - 1; neither is checked here. Rows are
    // found by bytesPerLine, and the mask drops the top byte, so 0x00FFFFFF and 0xFFFFFFFF both
    // count as white.
    bool drawn(int32_t x, int32_t y) const {
        const auto* row = static_cast<const BYTE*>(bitmap_.bits) + y * bitmap_.bytesPerLine;
        DWORD value = reinterpret_cast<const DWORD*>(row)[x];
        return (value & 0xFFFFFF) != 0xFFFFFF;
    }

  private:
    IkBitmap bitmap_{};
    bool ok_ = false;
};

using Segment = std::array<double, 4>;

double distanceToSegment(double px, double py, const Segment& s) {
    double dx = s[2] - s[0], dy = s[3] - s[1];
    double length2 = dx * dx + dy * dy;
    double t = length2 == 0 ? 0 : ((px - s[0]) * dx + (py - s[1]) * dy) / length2;
    // Clamping makes the ends count instead of the endless line. For (0, 0)-(10, 0) and the point
    // (13, 4), t is 1.3, becomes 1, and the distance is 5 rather than 4. A segment of length 0
    // keeps t = 0 and is measured as a point.
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return std::hypot(s[0] + t * dx - px, s[1] + t * dy - py);
}

// Tally of one comparison. The two kinds of failure share the examples, which checkPixels stops
// filling at four.
struct PixelCheck {
    int drawn = 0;
    int drawnMissed = 0;
    int farHit = 0;
    std::vector<std::pair<int32_t, int32_t>> examples;
};

// Renders the drawing and compares every pixel with the object at `index`, whose projected
// segments (in device integers) are given.
PixelCheck checkPixels(vectest::ScreenDrawing& d, int32_t index,
                       const std::vector<Segment>& segments) {
    PixelCheck check;
    Canvas canvas;
    EXPECT_TRUE(canvas.render(&d.handle));
    for (int32_t y = 0; y < kSize; ++y) {
        for (int32_t x = 0; x < kSize; ++x) {
            int32_t found = d.hit(x, y);
            if (canvas.drawn(x, y)) {
                ++check.drawn;
                // Hitting a different object counts as a miss too, not just hitting nothing.
                if (found != index) {
                    ++check.drawnMissed;
                    if (check.examples.size() < 4) check.examples.emplace_back(x, y);
                }
                // A drawn pixel is judged by its hit alone and never reaches the distance test.
                continue;
            }
            double nearest = 1e9;
            for (const Segment& s : segments)
                nearest = std::min(nearest, distanceToSegment(x, y, s));
            // A diagonal neighbour lies about 1.41 away and may itself be half a unit from the
            // line, so a proper hit reaches at most about 1.91. From 2 on any hit is wrong;
            // undrawn pixels nearer than that may go either way and are not counted.
            if (nearest >= 2 && found != -1) {
                ++check.farHit;
                if (check.examples.size() < 4) check.examples.emplace_back(x, y);
            }
        }
    }
    return check;
}

std::string describe(const PixelCheck& c) {
    std::string text = std::to_string(c.drawn) + " drawn, " + std::to_string(c.drawnMissed) +
                       " of them missed, " + std::to_string(c.farHit) + " far pixels hit;";
    for (const auto& [x, y] : c.examples) {
        text += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
    return text;
}

// The projected segment of a line in device integers, as hit testing and the renderer see it.
Segment projectedLine(vectest::ScreenDrawing& d, int32_t index) {
    const vectest::DrawingView view(d.handle);
    VecLineInput out{};
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has to
    // return a Segment.
    EXPECT_EQ(Ko_VecProjectionLine(&d.handle, &view.projection, &view.transform,
                                   reinterpret_cast<VecLineObject*>(d.object(index)), &out),
              1);
    // Truncation drops the fraction toward zero, so an end projected to 10.9 is measured from 10.
    return {std::trunc(out.startPoint.x), std::trunc(out.startPoint.y), std::trunc(out.endPoint.x),
            std::trunc(out.endPoint.y)};
}

TEST(DrawnPixels, LinesOfEveryDirectionAndLengthAreHitWhereDrawn) {
    struct Line {
        float x1, y1, x2, y2;
    };
    std::vector<Line> lines;
    // From the middle in 64 directions covering all eight octants, short and long, each drawn
    // from either end.
    const double pi = 3.14159265358979323846;
    // Steps of 5.625 degrees. Rounding the ends to whole units makes some short lines coincide: at
    // length 3, directions 0 and 1 both end at (53, 50).
    for (int i = 0; i < 64; ++i) {
        double angle = 2 * pi * i / 64;
        for (double length : {3.0, 12.0, 45.0}) {
            auto x = static_cast<float>(std::round(50 + length * std::cos(angle)));
            auto y = static_cast<float>(std::round(50 + length * std::sin(angle)));
            lines.push_back({50, 50, x, y});
            lines.push_back({x, y, 50, 50});
        }
    }
    // Lines between arbitrary points, fractional ones included.
    std::mt19937 random(611);
    std::uniform_real_distribution<float> coordinate(1, 98);
    for (int i = 0; i < 40; ++i) {
        lines.push_back(
            {coordinate(random), coordinate(random), coordinate(random), coordinate(random)});
    }
    for (const Line& l : lines) {
        SCOPED_TRACE(testing::Message()
                     << "line (" << l.x1 << ", " << l.y1 << ")-(" << l.x2 << ", " << l.y2 << ")");
        vectest::ScreenDrawing d(kSize);
        ASSERT_EQ(d.line(l.x1, l.y1, l.x2, l.y2), 0);
        PixelCheck check = checkPixels(d, 0, {projectedLine(d, 0)});
        // Without this, a line that left no pixels would pass the check for missed ones.
        EXPECT_GT(check.drawn, 0);
        EXPECT_EQ(check.drawnMissed, 0) << describe(check);
        EXPECT_EQ(check.farHit, 0) << describe(check);
    }
}

TEST(DrawnPixels, PolygonOutlinesAreHitWhereDrawn) {
    std::vector<std::array<float, 8>> polygons = {
        {10, 10, 90, 10, 90, 90, 10, 90},  // square
        {50, 5, 95, 50, 50, 95, 5, 50},    // diamond
        {10, 20, 90, 25, 88, 30, 12, 24},  // sliver
        {10, 10, 90, 50, 10, 90, 40, 50},  // concave arrow head
        {10, 90, 50, 10, 90, 90, 90, 90},  // triangle, a corner repeated
        {10, 10, 90, 90, 90, 10, 10, 90},  // crossing itself
    };
    std::mt19937 random(4242);
    std::uniform_real_distribution<float> coordinate(1, 98);
    for (int i = 0; i < 20; ++i) {
        std::array<float, 8> corners;
        for (float& c : corners) c = coordinate(random);
        polygons.push_back(corners);
    }
    for (const auto& p : polygons) {
        SCOPED_TRACE(testing::Message()
                     << "polygon (" << p[0] << ", " << p[1] << ") (" << p[2] << ", " << p[3]
                     << ") (" << p[4] << ", " << p[5] << ") (" << p[6] << ", " << p[7] << ")");
        vectest::ScreenDrawing d(kSize);
        float corners[8];
        std::copy(p.begin(), p.end(), corners);
        ASSERT_EQ(d.polygon(corners), 0);

        const vectest::DrawingView view(d.handle);
        VecPolygonInput out{};
        ASSERT_EQ(Ko_VecProjectionPolygon(&d.handle, &view.projection, &view.transform,
                                          reinterpret_cast<VecPolygonObject*>(d.object(0)), &out,
                                          nullptr),
                  1);
        std::vector<Segment> edges;
        // The modulo closes the outline: edge 3 runs from corner 3 back to corner 0. A repeated
        // corner gives an edge of length 0, which is measured as a point.
        for (int i = 0; i < 4; ++i) {
            const VecPoint& a = out.cornerPoints[i];
            const VecPoint& b = out.cornerPoints[(i + 1) % 4];
            edges.push_back({std::trunc(a.x), std::trunc(a.y), std::trunc(b.x), std::trunc(b.y)});
        }
        PixelCheck check = checkPixels(d, 0, edges);
        EXPECT_GT(check.drawn, 0);
        EXPECT_EQ(check.drawnMissed, 0) << describe(check);
        EXPECT_EQ(check.farHit, 0) << describe(check);
    }
}

// A measurement rather than a limit: a low share of hits does not fail the test, only a failed
// setup or an outline without any drawn pixel does.
TEST(DrawnPixels, ShareOfEllipseOutlinePixelsThatHit) {
    struct Shape {
        float rx, ry;
    };
    const Shape shapes[] = {{3, 3},   {10, 10}, {25, 25}, {45, 45}, {40, 15},
                            {15, 40}, {30, 20}, {5, 20},  {44, 3}};
    int drawnTotal = 0, hitTotal = 0;
    for (const Shape& s : shapes) {
        vectest::ScreenDrawing d(kSize);
        ASSERT_EQ(d.ellipse(50, 50, s.rx, s.ry), 0);
        Canvas canvas;
        ASSERT_TRUE(canvas.render(&d.handle));
        int drawn = 0, hit = 0;
        for (int32_t y = 0; y < kSize; ++y) {
            for (int32_t x = 0; x < kSize; ++x) {
                if (!canvas.drawn(x, y)) continue;
                ++drawn;
                if (d.hit(x, y) == 0) ++hit;
            }
        }
        EXPECT_GT(drawn, 0);
        // EXPECT_GT lets the test go on after a failure, so the percentage guards against dividing
        // by zero itself.
        std::printf("ellipse outline rx %g ry %g: %d of %d drawn pixels hit (%.1f%%)\n", s.rx, s.ry,
                    hit, drawn, drawn > 0 ? 100.0 * hit / drawn : 0.0);
        drawnTotal += drawn;
        hitTotal += hit;
    }
    // The total is weighted by pixels, not averaged over shapes: 1 of 10 and 90 of 90 would give
    // 91%, not 55%.
    std::printf("ellipse outlines in all: %d of %d drawn pixels hit (%.1f%%)\n", hitTotal,
                drawnTotal, drawnTotal > 0 ? 100.0 * hitTotal / drawnTotal : 0.0);
    ::testing::Test::RecordProperty("ellipseDrawnPixels", drawnTotal);
    ::testing::Test::RecordProperty("ellipseHitPixels", hitTotal);
}

}  // namespace
