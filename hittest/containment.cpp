// containment.cpp: whether an object lies wholly within a region, for rubber-band selection:
// a device rectangle of the view, tested on the projected points, or a box in drawing space,
// tested on the stored vertices. Every defining point must be inside; touching is not enough.
#include <cstdint>

#include "geometry/device_units.h"
#include "hittest/object_points.h"
#include "view/object_projection.h"

namespace vec {
namespace {

// The left and top edges belong to the rectangle, the right and bottom ones do not. The point
// is 64 bits wide so that a centre plus a radius beyond the 32-bit range stays outside.
bool inRect(const RECT& rect, int64_t x, int64_t y) {
    return rect.left <= x && x < rect.right && rect.top <= y && y < rect.bottom;
}

bool inRect(const RECT& rect, const VecPoint& projected) {
    return inRect(rect, vecToDevice(projected.x), vecToDevice(projected.y));
}

bool lineInRect(const ViewPass& pass, const VecLineObject& line, const RECT& rect) {
    VecLineInput p{};
    if (!vecProjectLine(pass, line, &p)) {
        return false;
    }
    return inRect(rect, p.startPoint) && inRect(rect, p.endPoint);
}

bool textInRect(const ViewPass& pass, const VecTextObject& text, const RECT& rect) {
    VecTextInput p{};
    if (!vecProjectText(pass, text, &p)) {
        return false;
    }
    return inRect(rect, p.position) &&
           inRect(rect, vecToDevice(static_cast<double>(p.position.x) + p.extent.x),
                  vecToDevice(static_cast<double>(p.position.y) + p.extent.y));
}

bool polygonInRect(const ViewPass& pass, const VecPolygonObject& polygon, const RECT& rect) {
    VecPolygonInput p{};
    if (!vecProjectPolygon(pass, polygon, &p)) {
        return false;
    }
    for (const VecPoint& corner : p.cornerPoints) {
        if (!inRect(rect, corner)) return false;
    }
    return true;
}

// A whole ellipse by its centre and its four extreme points; an arc by its two ends only, so
// its bulge may leave the rectangle.
bool ellipticalInRect(const ViewPass& pass, const VecEllipticalObject& elliptical,
                      const RECT& rect) {
    VecEllipticalInput p{};
    if (!vecProjectElliptical(pass, elliptical, &p)) {
        return false;
    }
    if (elliptical.fullEllipse == 0) return inRect(rect, p.startPoint) && inRect(rect, p.endPoint);
    int64_t cx = vecToDevice(p.centerPoint.x);
    int64_t cy = vecToDevice(p.centerPoint.y);
    int64_t rx = vecToDevice(p.radii.x);
    int64_t ry = vecToDevice(p.radii.y);
    return inRect(rect, cx, cy) && inRect(rect, cx, cy + ry) && inRect(rect, cx, cy - ry) &&
           inRect(rect, cx + rx, cy) && inRect(rect, cx - rx, cy);
}

// The further kinds by their points as the view places them (see object_points.h): a path's
// control points hold its curves, so a path whose points are inside is inside. A clip, which has
// no points that are drawn, is never inside.
bool furtherInRect(const ViewPass& pass, const VecObject& object, const RECT& rect) {
    bool any = false;
    bool inside = true;
    vecForEachFurtherPoint(*pass.handle, object, [&](const VecPoint* point) {
        if (!inside) return;
        if (point == nullptr) {
            inside = false;
            return;
        }
        POINT device{0, 0};
        vecLogicalToPhysical(pass, &device, point);
        any = true;
        if (!inRect(rect, device.x, device.y)) inside = false;
    });
    return any && inside;
}

bool insideRect(const VecHandle* handle, const VecObject& object, const RECT& rect) {
    const ViewPass pass = vecBeginViewPass(handle);
    switch (object.type) {
        case VEC_LINE:
            return lineInRect(pass, reinterpret_cast<const VecLineObject&>(object), rect);
        case VEC_TEXT:
            return textInRect(pass, reinterpret_cast<const VecTextObject&>(object), rect);
        case VEC_POLYGON:
            return polygonInRect(pass, reinterpret_cast<const VecPolygonObject&>(object), rect);
        case VEC_ELLIPTICAL:
            return ellipticalInRect(pass, reinterpret_cast<const VecEllipticalObject&>(object),
                                    rect);
        case VEC_PATH:
        case VEC_IMAGE:
        case VEC_PLACED_TEXT:
        case VEC_GRADIENT:
            return furtherInRect(pass, object, rect);
        default:
            return false;  // a spline's curve is not known from its points
    }
}

// 1 when the point is in the box spanned by the two corners, faces included, else 0. A
// coordinate that is not a number lies in no box, and a box with such a bound holds nothing.
int32_t vecPointInBox(const VecPoint* point, const VecPoint* corner1, const VecPoint* corner2) {
    if (point == nullptr || corner1 == nullptr || corner2 == nullptr) return 0;
    const float values[3] = {point->x, point->y, point->z};
    const float first[3] = {corner1->x, corner1->y, corner1->z};
    const float second[3] = {corner2->x, corner2->y, corner2->z};
    for (int axis = 0; axis < 3; ++axis) {
        float lower = first[axis] < second[axis] ? first[axis] : second[axis];
        float upper = first[axis] < second[axis] ? second[axis] : first[axis];
        if (!(lower <= values[axis] && values[axis] <= upper)) return 0;
    }
    return 1;
}

bool insideBox(const VecHandle& handle, const VecObject& object, const VecPoint* corner1,
               const VecPoint* corner2) {
    switch (object.type) {
        case VEC_LINE:
        case VEC_TEXT:
        case VEC_POLYGON:
        case VEC_ELLIPTICAL:
        case VEC_SPLINE:
        case VEC_PATH:
        case VEC_IMAGE:
        case VEC_PLACED_TEXT:
        case VEC_GRADIENT:
            break;
        default:
            return false;  // a clip is not drawn, and unknown types have no points
    }
    // A missing vertex makes the answer no; a spline without points is inside any box.
    bool inside = true;
    vecForEachObjectPoint(handle, object, [&](const VecPoint* point) {
        if (inside && !vecPointInBox(point, corner1, corner2)) inside = false;
    });
    return inside;
}

}  // namespace
}  // namespace vec

extern "C" {

int32_t VEC_STDCALL Ko_VecIsObjectInsideRect(const VecHandle* handle, const VecObject* object,
                                             const RECT* rect) {
    if (handle == nullptr || object == nullptr || rect == nullptr || handle->frozen != 0) return 0;
    return vec::insideRect(handle, *object, *rect) ? 1 : 0;
}

int32_t VEC_STDCALL Ko_VecIsObjectInsideParallelogram(const VecHandle* handle,
                                                      const VecObject* object,
                                                      const VecPoint* corner1,
                                                      const VecPoint* corner2) {
    if (handle == nullptr || object == nullptr || corner1 == nullptr || corner2 == nullptr) {
        return 0;
    }
    return vec::insideBox(*handle, *object, corner1, corner2) ? 1 : 0;
}

}  // extern "C"
