// hit_test.cpp: the object under a device point. Each object is projected as the renderer
// projects it and truncated to the same integers; lines, polygon edges and elliptical outlines
// are hit within about a pixel (the point and its eight neighbours are tried), a text anywhere
// in its box, a spline never; the further kinds by their drawn figure. Among overlapping objects
// the lowest index wins.
#include <cmath>

#include "geometry/device_units.h"
#include "hittest/clip_scope.h"
#include "hittest/drawn_shape.h"
#include "hittest/outline_rules.h"
#include "model/drawing.h"
#include "view/object_projection.h"

namespace vec {
namespace {

// The point itself, then its neighbours clockwise from the one above.
constexpr struct {
    int dx;
    int dy;
} kProbes[] = {{0, 0}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

// Angles in radians as the arc test has always used them: rounded decimals, not multiples of pi.
constexpr float kQuarterTurn = 1.571f;
constexpr float kHalfTurn = 3.142f;
constexpr float kThreeQuarterTurn = 4.713f;
constexpr float kFullTurn = 6.284f;

DevicePoint devicePoint(const VecPoint& p) {
    return DevicePoint{vecToDevice(p.x), vecToDevice(p.y)};
}

// Whether a probe (the point or a neighbour) can lie in the box from `low` to `high`: outside
// it no outline test can pass, so the probes need not be tried one by one.
bool probesReach(const POINT& point, DevicePoint low, DevicePoint high) {
    return int64_t{point.x} + 1 >= low.x && int64_t{point.x} - 1 <= high.x &&
           int64_t{point.y} + 1 >= low.y && int64_t{point.y} - 1 <= high.y;
}

// The box around device points, which every segment between them lies in.
DevicePoint lowCorner(const DevicePoint* points, int count) {
    DevicePoint low = points[0];
    for (int i = 1; i < count; ++i) {
        if (points[i].x < low.x) low.x = points[i].x;
        if (points[i].y < low.y) low.y = points[i].y;
    }
    return low;
}

DevicePoint highCorner(const DevicePoint* points, int count) {
    DevicePoint high = points[0];
    for (int i = 1; i < count; ++i) {
        if (points[i].x > high.x) high.x = points[i].x;
        if (points[i].y > high.y) high.y = points[i].y;
    }
    return high;
}

template <class Test>
bool anyProbe(const POINT& point, Test&& test) {
    for (const auto& probe : kProbes) {
        if (test(DevicePoint{int64_t{point.x} + probe.dx, int64_t{point.y} + probe.dy})) {
            return true;
        }
    }
    return false;
}

// A projected elliptical object in device integers.
struct DeviceEllipse {
    DevicePoint center;
    int64_t rx;
    int64_t ry;
};

bool onOutline(const DeviceEllipse& e, DevicePoint q) {
    // Differences of 64-bit device values are exact, and so are their squares in double up to
    // far beyond any device coordinate that matters here.
    auto x = static_cast<double>(q.x - e.center.x);
    auto y = static_cast<double>(q.y - e.center.y);
    if (e.rx == e.ry) {
        auto value = static_cast<float>(x * x + y * y);
        auto reference = static_cast<float>(static_cast<double>(e.rx) * static_cast<double>(e.rx));
        return vecPassesTolerance(static_cast<double>(value) - reference, reference);
    }
    if (e.rx == 0 || e.ry == 0) {
        // Flattened to a line (the other radius being nonzero): its outline is the segment
        // between the two extreme points. The quotient by the zero radius would make every
        // point of the axis's whole line pass.
        return vecPointOnSegment(q, DevicePoint{e.center.x - e.rx, e.center.y - e.ry},
                                 DevicePoint{e.center.x + e.rx, e.center.y + e.ry}) != 0;
    }
    double across = x / static_cast<double>(e.rx);
    double up = y / static_cast<double>(e.ry);
    auto value = static_cast<float>(across * across + up * up);
    return vecPassesTolerance(static_cast<double>(value) - 1.0, 1.0);
}

// The direction of t seen from the centre, counterclockwise on the screen from the positive x
// direction (device y grows downward, so its difference is reversed).
float angleOf(const DevicePoint& center, const DevicePoint& t) {
    int64_t dx = t.x - center.x;
    int64_t dy = center.y - t.y;
    if (dx == 0) return dy < 0 ? kThreeQuarterTurn : kQuarterTurn;
    if (dy == 0) return dx < 0 ? kHalfTurn : 0.0f;
    auto a =
        static_cast<float>(std::atan(std::fabs(static_cast<double>(dy) / static_cast<double>(dx))));
    if (dx > 0 && dy > 0) return a;
    if (dx < 0 && dy > 0) return kHalfTurn - a;
    if (dx < 0) return a + kHalfTurn;
    return kFullTurn - a;
}

// Whether q's direction lies on the arc, which runs counterclockwise from the start's
// direction to the end's, both included.
bool onArc(const DeviceEllipse& e, DevicePoint start, DevicePoint end, DevicePoint q) {
    float alpha = angleOf(e.center, start);
    float beta = angleOf(e.center, end);
    float gamma = angleOf(e.center, q);
    if (beta < alpha) beta += kFullTurn;
    if (gamma < alpha) gamma += kFullTurn;
    return gamma <= beta;
}

bool hitsLine(const ViewPass& pass, const VecLineObject& line, const POINT& point) {
    VecLineInput projected{};
    if (!vecProjectLine(pass, line, &projected)) {
        return false;
    }
    const DevicePoint ends[2] = {devicePoint(projected.startPoint),
                                 devicePoint(projected.endPoint)};
    if (!probesReach(point, lowCorner(ends, 2), highCorner(ends, 2))) return false;
    return anyProbe(point,
                    [&](DevicePoint q) { return vecPointOnSegment(q, ends[0], ends[1]) != 0; });
}

// Anywhere inside the box, its edges included; no tolerance around it.
bool hitsText(const ViewPass& pass, const VecTextObject& text, const POINT& point) {
    VecTextInput projected{};
    if (!vecProjectText(pass, text, &projected)) {
        return false;
    }
    const VecPoint& p = projected.position;
    int32_t left = vecToDevice(p.x);
    int32_t top = vecToDevice(p.y);
    int32_t right = vecToDevice(static_cast<double>(p.x) + projected.extent.x);
    int32_t bottom = vecToDevice(static_cast<double>(p.y) + projected.extent.y);
    return left <= point.x && point.x <= right && top <= point.y && point.y <= bottom;
}

// Only the outline: a polygon's inside is never hit, however it is filled.
bool hitsPolygon(const ViewPass& pass, const VecPolygonObject& polygon, const POINT& point) {
    VecPolygonInput projected{};
    if (!vecProjectPolygon(pass, polygon, &projected)) {
        return false;
    }
    DevicePoint c[4];
    for (int i = 0; i < 4; ++i) c[i] = devicePoint(projected.cornerPoints[i]);
    if (!probesReach(point, lowCorner(c, 4), highCorner(c, 4))) return false;
    return anyProbe(point, [&](DevicePoint q) {
        for (int i = 0; i < 4; ++i) {
            if (vecPointOnSegment(q, c[i], c[(i + 1) % 4])) return true;
        }
        return false;
    });
}

bool hitsElliptical(const ViewPass& pass, const VecEllipticalObject& elliptical,
                    const POINT& point) {
    VecEllipticalInput projected{};
    if (!vecProjectElliptical(pass, elliptical, &projected)) {
        return false;
    }
    DeviceEllipse e{devicePoint(projected.centerPoint), vecToDevice(projected.radii.x),
                    vecToDevice(projected.radii.y)};
    // The outline tolerance lets no point pass beyond about 1.02 radii from the centre on
    // either axis; twice the radius and two units more leaves room for every rounding.
    const int64_t reachX = 2 * (e.rx < 0 ? -e.rx : e.rx) + 2;
    const int64_t reachY = 2 * (e.ry < 0 ? -e.ry : e.ry) + 2;
    if (!probesReach(point, DevicePoint{e.center.x - reachX, e.center.y - reachY},
                     DevicePoint{e.center.x + reachX, e.center.y + reachY})) {
        return false;
    }
    if (elliptical.fullEllipse) {
        return anyProbe(point, [&](DevicePoint q) { return onOutline(e, q); });
    }
    DevicePoint start = devicePoint(projected.startPoint);
    DevicePoint end = devicePoint(projected.endPoint);
    return anyProbe(point,
                    [&](DevicePoint q) { return onOutline(e, q) && onArc(e, start, end, q); });
}

bool hits(const ViewPass& pass, const VecObject& object, const POINT& point) {
    switch (object.type) {
        case VEC_LINE:
            return hitsLine(pass, reinterpret_cast<const VecLineObject&>(object), point);
        case VEC_TEXT:
            return hitsText(pass, reinterpret_cast<const VecTextObject&>(object), point);
        case VEC_POLYGON:
            return hitsPolygon(pass, reinterpret_cast<const VecPolygonObject&>(object), point);
        case VEC_ELLIPTICAL:
            return hitsElliptical(pass, reinterpret_cast<const VecEllipticalObject&>(object),
                                  point);
        default:
            return false;  // splines and unknown types are never hit
    }
}

// The further kinds are hit where their drawn figure, as picks measure it, comes within a pixel
// of the point; a clip object is never hit.
constexpr double kFigureReach = 1.0;

bool hitsFigure(const ShapePass& pass, const VecObject& object, const POINT& point) {
    DrawnShape shape;
    if (!vecDrawnShapeOf(pass, object, &shape)) return false;
    const double x = point.x;
    const double y = point.y;
    if (!(shape.box.left <= x + kFigureReach && x - kFigureReach <= shape.box.right &&
          shape.box.top <= y + kFigureReach && y - kFigureReach <= shape.box.bottom)) {
        return false;
    }
    return vecDistanceToShape(shape, PlanePoint{x, y}, kFigureReach) <= kFigureReach;
}

// Objects that a clip hides at the point are not hit there; a drawing without clip objects is
// tested as it always was.
VecObject* hitTest(VecHandle* handle, const POINT& point) {
    const ShapePass pass = vecBeginShapePass(handle);
    ClipScope clips;
    if (clips.begin(&pass.view) != VEC_OK) return nullptr;
    const PlanePoint at{static_cast<double>(point.x), static_cast<double>(point.y)};
    for (int32_t i = 0; i < handle->objects.count; ++i) {
        VecObject* object = vecObjectAt(handle, i);
        if (object == nullptr) continue;
        const bool hit = object->type >= VEC_PATH ? hitsFigure(pass, *object, point)
                                                  : hits(pass.view, *object, point);
        if (hit && clips.shows(i, at)) return object;
    }
    return nullptr;
}

}  // namespace
}  // namespace vec

extern "C" {

VecObject* VEC_STDCALL Ko_VecHitTest(VecHandle* handle, const POINT* point) {
    if (handle == nullptr || point == nullptr || handle->frozen != 0) return nullptr;
    return vec::hitTest(handle, *point);
}

}  // extern "C"
