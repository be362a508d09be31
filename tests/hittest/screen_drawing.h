// screen_drawing.h: a drawing shown one to one, so that the tests of hit testing, extents and
// containment can place objects at device coordinates: its box is (0, 0) to (size, size) and its
// viewport (0, 0, size, size), so the device point (x, y) is the drawing point (x, size - y).
#ifndef KOVEC_TESTS_HITTEST_SCREEN_DRAWING_H
#define KOVEC_TESTS_HITTEST_SCREEN_DRAWING_H

#include <cstdint>
#include <utility>
#include <vector>

#include "kovec.h"

struct ScreenDrawing {
    explicit ScreenDrawing(int32_t size = 200);
    ~ScreenDrawing();
    ScreenDrawing(const ScreenDrawing&) = delete;
    ScreenDrawing& operator=(const ScreenDrawing&) = delete;

    // Each adds one object with default resources, in device coordinates, and returns its
    // index (or -1). The box stays (0, 0)-(size, size) whatever the objects span.
    int32_t line(float x1, float y1, float x2, float y2);
    int32_t polygon(const float (&corners)[8]);
    int32_t ellipse(float cx, float cy, float rx, float ry);
    int32_t arc(float cx, float cy, float rx, float ry, float sx, float sy, float ex, float ey);
    // The box (x, y) to (x + width, y + height).
    int32_t text(float x, float y, float width, float height, const char* s = "text");
    int32_t spline(const std::vector<std::pair<float, float>>& points);

    VecObject* object(int32_t index);
    // The index of the object Ko_VecHitTest returns for (x, y), or -1 for none.
    int32_t hit(int32_t x, int32_t y);

    VecHandle handle;
    int32_t size;

  private:
    VecPoint at(float x, float y) const;
    int32_t added(int32_t result);
};

// The drawing's transform and projection as they stand, for the projection functions.
struct ScreenView {
    explicit ScreenView(const VecHandle& handle);
    VecTransformInfo transform;
    VecProjectionInfo projection;
};

#endif
