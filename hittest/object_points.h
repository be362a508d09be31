// object_points.h: the points in drawing space that make up an object, before the drawing's
// transform: what the extents widen their box by and what the box containment tests. The
// text box, the arc's centre and bulge and the spline's curve between its points are not part.
#ifndef KOVEC_HITTEST_OBJECT_POINTS_H
#define KOVEC_HITTEST_OBJECT_POINTS_H

#include <cstdint>

#include "kovec.h"
#include "model/drawing.h"

namespace vec {

// Calls visit(point) for each point of the object in order, with null for a vertex that does
// not exist. An elliptical object whose centre is missing, or an arc one of whose ends is, is
// visited as a single null: it has no points. A whole ellipse gives its centre and then its
// extreme points right, left, up and down (sums in single precision). An unknown type, and a
// spline without points, visit nothing.
template <class Visit>
void vecForEachObjectPoint(const VecHandle& handle, const VecObject& object, Visit&& visit) {
    switch (object.type) {
        case VEC_LINE: {
            const auto& line = reinterpret_cast<const VecLineObject&>(object);
            visit(vecVertexAt(&handle, line.startVertex));
            visit(vecVertexAt(&handle, line.endVertex));
            break;
        }
        case VEC_TEXT:
            visit(vecVertexAt(&handle,
                              reinterpret_cast<const VecTextObject&>(object).positionVertex));
            break;
        case VEC_POLYGON:
            for (int32_t corner : reinterpret_cast<const VecPolygonObject&>(object).corners) {
                visit(vecVertexAt(&handle, corner));
            }
            break;
        case VEC_ELLIPTICAL: {
            const auto& elliptical = reinterpret_cast<const VecEllipticalObject&>(object);
            const VecPoint* center = vecVertexAt(&handle, elliptical.centerVertex);
            if (center == nullptr) {
                visit(static_cast<const VecPoint*>(nullptr));
                break;
            }
            if (elliptical.fullEllipse == 0) {
                const VecPoint* start = vecVertexAt(&handle, elliptical.startVertex);
                const VecPoint* end = vecVertexAt(&handle, elliptical.endVertex);
                if (start == nullptr || end == nullptr) {
                    visit(static_cast<const VecPoint*>(nullptr));
                    break;
                }
                visit(start);
                visit(end);
                break;
            }
            const VecPoint& c = *center;
            const VecPoint& r = elliptical.radii;
            const VecPoint extremes[4] = {{c.x + r.x, c.y, c.z, 0},
                                          {c.x - r.x, c.y, c.z, 0},
                                          {c.x, c.y + r.y, c.z, 0},
                                          {c.x, c.y - r.y, c.z, 0}};
            visit(center);
            for (const VecPoint& extreme : extremes) visit(&extreme);
            break;
        }
        case VEC_SPLINE: {
            const auto& spline = reinterpret_cast<const VecSplineObject&>(object);
            for (int32_t i = 0; i < spline.pointCount; ++i) {
                // A count without its index block names no vertex.
                visit(spline.vertexIndices != nullptr
                          ? vecVertexAt(&handle, spline.vertexIndices[i])
                          : nullptr);
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace vec

#endif
