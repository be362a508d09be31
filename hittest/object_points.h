// object_points.h: the points in drawing space that make up an object, before the drawing's
// transform: what the extents widen their box by and what the box containment tests. The
// text box, the arc's centre and bulge and the spline's curve between its points are not part;
// a placed text's box is.
#ifndef KOVEC_HITTEST_OBJECT_POINTS_H
#define KOVEC_HITTEST_OBJECT_POINTS_H

#include <cstdint>

#include "hittest/path_figure.h"
#include "kovec.h"
#include "model/drawing.h"

namespace vec {

// The points of the further kinds, as vecForEachObjectPoint visits them: a path its points, control
// points included (they hold its curves); an image the four corners of its parallelogram; a placed
// text the four corners of its box; a gradient the corners of its meshes (a rectangle's four in
// drawing space), each mesh naming a missing vertex as a null; a clip nothing, as it is not
// drawn.
template <class Visit>
void vecForEachFurtherPoint(const VecHandle& handle, const VecObject& object, Visit&& visit) {
    switch (object.type) {
        case VEC_PATH: {
            const auto& path = reinterpret_cast<const VecPathObject&>(object);
            for (int32_t i = 0; i < path.pointCount; ++i) {
                visit(path.vertexIndices != nullptr ? vecVertexAt(&handle, path.vertexIndices[i])
                                                    : nullptr);
            }
            break;
        }
        case VEC_IMAGE: {
            const auto& image = reinterpret_cast<const VecImageObject&>(object);
            const VecPoint* c[3];
            for (int k = 0; k < 3; ++k) c[k] = vecVertexAt(&handle, image.corners[k]);
            if (c[0] == nullptr || c[1] == nullptr || c[2] == nullptr) {
                visit(static_cast<const VecPoint*>(nullptr));
                break;
            }
            const VecPoint fourth{c[1]->x + c[2]->x - c[0]->x, c[1]->y + c[2]->y - c[0]->y,
                                  c[1]->z + c[2]->z - c[0]->z, 0};
            visit(c[0]);
            visit(c[1]);
            visit(&fourth);
            visit(c[2]);
            break;
        }
        case VEC_PLACED_TEXT: {
            VecPoint corners[4];
            if (!vecPlacedTextBox(handle, reinterpret_cast<const VecPlacedTextObject&>(object),
                                  corners)) {
                visit(static_cast<const VecPoint*>(nullptr));
                break;
            }
            for (const VecPoint& corner : corners) visit(&corner);
            break;
        }
        case VEC_GRADIENT: {
            const auto& gradient = reinterpret_cast<const VecGradientObject&>(object);
            if (gradient.vertexIndices == nullptr) break;
            const bool triangles = gradient.mode == VEC_GRADIENT_TRIANGLE;
            const int32_t per = triangles ? 3 : 2;
            const uint32_t* meshes = VEC_GRADIENT_MESHES(&gradient);
            for (int32_t m = 0; m < gradient.meshCount; ++m) {
                const VecPoint* v[3] = {nullptr, nullptr, nullptr};
                bool valid = true;
                for (int32_t k = 0; k < per; ++k) {
                    const uint32_t position = meshes[static_cast<size_t>(m) * per + k];
                    v[k] = position < static_cast<uint32_t>(gradient.vertexCount)
                               ? vecVertexAt(&handle, gradient.vertexIndices[position])
                               : nullptr;
                    if (v[k] == nullptr) valid = false;
                }
                if (!valid) {
                    visit(static_cast<const VecPoint*>(nullptr));
                } else if (triangles) {
                    for (int k = 0; k < 3; ++k) visit(v[k]);
                } else {
                    const VecPoint across[2] = {{v[1]->x, v[0]->y, v[0]->z, 0},
                                                {v[0]->x, v[1]->y, v[1]->z, 0}};
                    visit(v[0]);
                    visit(&across[0]);
                    visit(v[1]);
                    visit(&across[1]);
                }
            }
            break;
        }
        default:
            break;
    }
}

// Calls visit(point) for each point of the object in order, with null for a vertex that does
// not exist. An elliptical object whose centre is missing, or an arc one of whose ends is, is
// visited as a single null: it has no points. A whole ellipse gives its centre and then its
// extreme points right, left, up and down (sums in single precision). An unknown type, and a
// spline without points, visit nothing; the further kinds as vecForEachFurtherPoint says.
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
            vecForEachFurtherPoint(handle, object, visit);
            break;
    }
}

}  // namespace vec

#endif
