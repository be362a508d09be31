// screen_drawing.cpp: the one-to-one drawing of screen_drawing.h, built through the public
// interface with the shared builders.
#include "hittest/screen_drawing.h"

#include "support/drawing_builders.h"

// Builds a real drawing for the hit tests and keeps its geometry fixed. Each shape method turns
// device points into drawing points with at, passes them to a shared builder and hands the result
// to added, which rebuilds the objects, puts the square box and viewport back and gives the new
// index. Because of that last step, shapes can be added in any order without shifting the mapping.
// The destructor frees the handle, which is why the type cannot be copied.
ScreenDrawing::ScreenDrawing(int32_t size) : size(size) {
    vectest::initDrawing(&handle);
    added(VEC_OK);
}

ScreenDrawing::~ScreenDrawing() {
    Ko_VecFree(&handle);
}

// Drawing y grows upwards and device y downwards: with size 200, device (10, 30) becomes drawing
// (10, 170).
VecPoint ScreenDrawing::at(float x, float y) const {
    return vectest::pt(x, static_cast<float>(size) - y);
}

int32_t ScreenDrawing::added(int32_t result) {
    Ko_VecCreateObjects(&handle);
    auto s = static_cast<float>(size);
    // Written after the builder and Ko_VecCreateObjects have run, so no extent they leave here
    // survives. The use counts are carried over, since only the coordinates are replaced.
    handle.minPoint = VecPoint{0, 0, 0, handle.minPoint.useCount};
    handle.maxPoint = VecPoint{s, s, 0, handle.maxPoint.useCount};
    handle.center = VecPoint{s / 2, s / 2, 0, handle.center.useCount};
    handle.viewport = RECT{0, 0, size, size};
    return result == VEC_OK ? handle.objects.count - 1 : -1;
}

int32_t ScreenDrawing::line(float x1, float y1, float x2, float y2) {
    return added(vectest::addLine(&handle, at(x1, y1), at(x2, y2)));
}

int32_t ScreenDrawing::polygon(const float (&c)[8]) {
    return added(vectest::addPolygon(&handle, at(c[0], c[1]), at(c[2], c[3]), at(c[4], c[5]),
                                     at(c[6], c[7])));
}

int32_t ScreenDrawing::ellipse(float cx, float cy, float rx, float ry) {
    return added(vectest::addEllipse(&handle, at(cx, cy), rx, ry));
}

int32_t ScreenDrawing::arc(float cx, float cy, float rx, float ry, float sx, float sy, float ex,
                           float ey) {
    return added(vectest::addArc(&handle, at(cx, cy), at(sx, sy), at(ex, ey), rx, ry));
}

int32_t ScreenDrawing::text(float x, float y, float width, float height, const char* s) {
    // Width and height are lengths, so they go through pt and are not flipped by at.
    return added(
        vectest::addText(&handle, at(x, y), s, vectest::kDefault, vectest::pt(width, height)));
}

int32_t ScreenDrawing::spline(const std::vector<std::pair<float, float>>& points) {
    std::vector<VecPoint> drawingPoints;
    for (const auto& [x, y] : points) drawingPoints.push_back(at(x, y));
    return added(vectest::addSpline(&handle, drawingPoints));
}

VecObject* ScreenDrawing::object(int32_t index) {
    return static_cast<VecObject*>(Ko_VecArrayGet(&handle.objects, index));
}

int32_t ScreenDrawing::hit(int32_t x, int32_t y) {
    POINT p{x, y};
    VecObject* found = Ko_VecHitTest(&handle, &p);
    if (found == nullptr) return -1;
    for (int32_t i = 0; i < handle.objects.count; ++i) {
        // Compares addresses, so two objects with equal contents still get different indices.
        if (object(i) == found) return i;
    }
    return -2;  // an address that is no record of the drawing
}

ScreenView::ScreenView(const VecHandle& handle) {
    Ko_VecTransformInit(&transform, &handle);
    Ko_VecProjectionInit(&projection, &handle);
}
