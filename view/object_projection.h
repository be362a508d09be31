// object_projection.h: the per-type projections, which put an object's vertices through the
// drawing's transform and view and fill a record of the input layout with device coordinates
// (as floats holding whole numbers; a polygon's corners keep their transformed depth in z). The
// renderer, hit testing, extents and containment all start here. Header, resource and other
// fields of the output are left as they were. Each is false when a vertex the object names is
// missing (and for a text without characters).
#ifndef KOVEC_VIEW_OBJECT_PROJECTION_H
#define KOVEC_VIEW_OBJECT_PROJECTION_H

#include "kovec.h"
#include "view/view_pass.h"

namespace vec {

bool vecProjectionLine(const VecHandle* handle, const VecProjectionInfo* projection,
                       const VecTransformInfo* transform, const VecLineObject* object,
                       VecLineInput* out);
bool vecProjectionText(const VecHandle* handle, const VecProjectionInfo* projection,
                       const VecTransformInfo* transform, const VecTextObject* object,
                       VecTextInput* out);
// With `normal`, also the face normal of the stored corners, before any transform.
bool vecProjectionPolygon(const VecHandle* handle, const VecProjectionInfo* projection,
                          const VecTransformInfo* transform, const VecPolygonObject* object,
                          VecPolygonInput* out, VecPoint* normal);
bool vecProjectionElliptical(const VecHandle* handle, const VecProjectionInfo* projection,
                             const VecTransformInfo* transform, const VecEllipticalObject* object,
                             VecEllipticalInput* out);
// The points come in a block of the imaging kernel that the caller releases (null and a count
// of 0 on failure).
bool vecProjectionSpline(const VecHandle* handle, const VecProjectionInfo* projection,
                         const VecTransformInfo* transform, const VecSplineObject* object,
                         VecSplineInput* out);

// The device points of the object's vertices in field order (as Ko_VecGetObjectPoints lists
// them), each through the transform and the view with z 0, as many as capacity holds: how many
// the object has, or VEC_ERR_PARAM when one names no vertex. Whether the object is the
// drawing's is the caller's to know.
int32_t vecProjectionPoints(const VecHandle* handle, const VecProjectionInfo* projection,
                            const VecTransformInfo* transform, const VecObject* object,
                            VecPoint* points, int32_t capacity);

// The same within a pass.
inline bool vecProjectLine(const ViewPass& pass, const VecLineObject& object, VecLineInput* out) {
    return vecProjectionLine(pass.handle, &pass.projection, &pass.transform, &object, out);
}
inline bool vecProjectText(const ViewPass& pass, const VecTextObject& object, VecTextInput* out) {
    return vecProjectionText(pass.handle, &pass.projection, &pass.transform, &object, out);
}
inline bool vecProjectPolygon(const ViewPass& pass, const VecPolygonObject& object,
                              VecPolygonInput* out) {
    return vecProjectionPolygon(pass.handle, &pass.projection, &pass.transform, &object, out,
                                nullptr);
}
inline bool vecProjectElliptical(const ViewPass& pass, const VecEllipticalObject& object,
                                 VecEllipticalInput* out) {
    return vecProjectionElliptical(pass.handle, &pass.projection, &pass.transform, &object, out);
}
inline bool vecProjectSpline(const ViewPass& pass, const VecSplineObject& object,
                             VecSplineInput* out) {
    return vecProjectionSpline(pass.handle, &pass.projection, &pass.transform, &object, out);
}

}  // namespace vec

#endif
