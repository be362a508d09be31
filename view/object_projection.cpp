// object_projection.cpp: the per-type projections (see object_projection.h).
#include "view/object_projection.h"

#include "geometry/point.h"
#include "geometry/projection.h"
#include "geometry/transform.h"
#include "kernel/kernel.h"
#include "model/drawing.h"
#include "model/object_vertices.h"

namespace vec {
namespace {

// The device point of vertex `index` as floats, or false when no vertex has that index.
// `keepDepth` keeps the transformed z (polygons); every other output gets z 0.
bool projectVertex(const VecHandle* handle, const VecProjectionInfo* projection,
                   const VecTransformInfo* transform, int32_t index, VecPoint* out,
                   bool keepDepth) {
    // The index is looked up first, so a vertex that does not exist makes the function return
    // false with the output exactly as it was.
    const VecPoint* vertex = vecVertexAt(handle, index);
    if (vertex == nullptr) return false;
    VecPoint moved = {0, 0, 0, 0};
    vecTransform(transform, &moved, vertex);
    // The view yields whole device units in a POINT, so any fraction is already gone when x and y
    // are turned back into floats below.
    POINT device;
    vecProjection(projection, &device, &moved);
    // Only x, y and z are written; the fourth member of the output point keeps whatever the caller
    // had there.
    out->x = static_cast<float>(device.x);
    out->y = static_cast<float>(device.y);
    // The depth comes from the transformed point, before the view, because a POINT has no z to
    // carry it.
    out->z = keepDepth ? moved.z : 0.0f;
    return true;
}

// Lengths in device units (text extents, radii) are products of the object's length, the
// drawing's scale and the view's, carried in double up to the float they are stored in.
float product(double a, double b, double c) {
    // Rounding to float happens once, at the end. With factors 1e30, 1e30 and 1e-30 the double
    // product passes through 1e60 and comes back to about 1e30, where a float step in between
    // would have become infinite.
    return static_cast<float>(a * b * c);
}

}  // namespace

bool vecProjectionLine(const VecHandle* handle, const VecProjectionInfo* projection,
                       const VecTransformInfo* transform, const VecLineObject* object,
                       VecLineInput* out) {
    // The end vertex is looked up only when the start was found. A missing end therefore returns
    // false with startPoint already filled in, so the output counts only when the result is true.
    return projectVertex(handle, projection, transform, object->startVertex, &out->startPoint,
                         false) &&
           projectVertex(handle, projection, transform, object->endVertex, &out->endPoint, false);
}

bool vecProjectionText(const VecHandle* handle, const VecProjectionInfo* projection,
                       const VecTransformInfo* transform, const VecTextObject* object,
                       VecTextInput* out) {
    // Tested before anything is written, so a text with nothing to show leaves the output
    // untouched, even when its position vertex exists.
    if (object->text == nullptr || object->text[0] == '\0') return false;
    if (!projectVertex(handle, projection, transform, object->positionVertex, &out->position,
                       false)) {
        return false;
    }
    // The extent is a size, not a vertex: it takes the two scales but no rotation, translation or
    // camera. An extent of 10 with a drawing scale of 2 and a view scale of 3 becomes 60, and no
    // step cuts it to a whole number as happens to the position.
    out->extent.x = product(projection->scaleX, handle->scale.x, object->extent.x);
    out->extent.y = product(handle->scale.y, object->extent.y, projection->scaleY);
    out->extent.z = 0;
    return true;
}

bool vecProjectionPolygon(const VecHandle* handle, const VecProjectionInfo* projection,
                          const VecTransformInfo* transform, const VecPolygonObject* object,
                          VecPolygonInput* out, VecPoint* normal) {
    // The corners are written as they are found, so a missing third corner returns false with the
    // first two already replaced.
    for (int i = 0; i < 4; ++i) {
        if (!projectVertex(handle, projection, transform, object->corners[i], &out->cornerPoints[i],
                           true)) {
            return false;
        }
    }
    if (normal != nullptr) {
        // The face normal of the stored corners, before any transform.
        const VecPoint* c[3];
        // No null check is needed here: the loop above has already returned if one of the corners
        // names no vertex. The fourth corner has no part in the normal.
        for (int i = 0; i < 3; ++i) {
            c[i] = vecVertexAt(handle, object->corners[i]);
        }
        vecPointGetNormal(normal, c[0], c[1], c[2]);
    }
    return true;
}

bool vecProjectionElliptical(const VecHandle* handle, const VecProjectionInfo* projection,
                             const VecTransformInfo* transform, const VecEllipticalObject* object,
                             VecEllipticalInput* out) {
    // The axes stay parallel to the device's: neither the camera nor the rotation turns them.
    out->radii.x = product(object->radii.x, projection->scaleX, handle->scale.x);
    out->radii.y = product(object->radii.y, handle->scale.y, projection->scaleY);
    out->radii.z = 0;
    // The radii are set before the centre is looked up, so they have changed even when this
    // returns false.
    if (!projectVertex(handle, projection, transform, object->centerVertex, &out->centerPoint,
                       false)) {
        return false;
    }
    // A full ellipse has no use for start and end: their indices may name no vertex, and the
    // output's startPoint and endPoint stay as they were.
    if (object->fullEllipse) return true;
    // Unlike the radii, these two points go through the whole transform and camera, as the centre
    // does.
    return projectVertex(handle, projection, transform, object->startVertex, &out->startPoint,
                         false) &&
           projectVertex(handle, projection, transform, object->endVertex, &out->endPoint, false);
}

bool vecProjectionSpline(const VecHandle* handle, const VecProjectionInfo* projection,
                         const VecTransformInfo* transform, const VecSplineObject* object,
                         VecSplineInput* out) {
    int32_t count = object->pointCount;
    // Without an index block no point names a vertex: the same as a missing vertex.
    if (count <= 0 || object->vertexIndices == nullptr) {
        // The output is emptied before returning, so that a caller who looks at it after a failure
        // finds no stale pointer or count.
        out->pointCount = 0;
        out->points = nullptr;
        return false;
    }
    out->pointCount = count;
    out->points = vecAllocateArray<VecPoint>(count);
    if (out->points == nullptr) return false;
    for (int32_t i = 0; i < count; ++i) {
        if (!projectVertex(handle, projection, transform, object->vertexIndices[i], &out->points[i],
                           false)) {
            // One missing vertex discards the whole spline. With five points and the third
            // missing, two are already projected when the block is released; clearing the pointer
            // keeps the caller from releasing it a second time.
            vecReleaseBlock(out->points);
            out->points = nullptr;
            out->pointCount = 0;
            return false;
        }
    }
    return true;
}

int32_t vecProjectionPoints(const VecHandle* handle, const VecProjectionInfo* projection,
                            const VecTransformInfo* transform, const VecObject* object,
                            VecPoint* points, int32_t capacity) {
    // The listing decides which vertices the object has and in what order; the lambda only
    // projects each one into its slot. It does not check i itself and relies on the capacity
    // passed here to keep it within the array.
    return vecListObjectVertices(handle, object, capacity, [&](int32_t i, const VecPoint& vertex) {
        VecPoint moved = {0, 0, 0, 0};
        vecTransform(transform, &moved, &vertex);
        POINT device;
        vecProjection(projection, &device, &moved);
        // The whole point is replaced, fourth member included, unlike in projectVertex.
        points[i] = VecPoint{static_cast<float>(device.x), static_cast<float>(device.y), 0, 0};
    });
}

}  // namespace vec

extern "C" {

int32_t VEC_STDCALL Ko_VecProjectionLine(const VecHandle* handle,
                                         const VecProjectionInfo* projection,
                                         const VecTransformInfo* transform,
                                         const VecLineObject* object, VecLineInput* out) {
    // The bool result reaches the C caller as 1 or 0.
    return vec::vecProjectionLine(handle, projection, transform, object, out);
}

int32_t VEC_STDCALL Ko_VecProjectionText(const VecHandle* handle,
                                         const VecProjectionInfo* projection,
                                         const VecTransformInfo* transform,
                                         const VecTextObject* object, VecTextInput* out) {
    return vec::vecProjectionText(handle, projection, transform, object, out);
}

int32_t VEC_STDCALL Ko_VecProjectionPolygon(const VecHandle* handle,
                                            const VecProjectionInfo* projection,
                                            const VecTransformInfo* transform,
                                            const VecPolygonObject* object, VecPolygonInput* out,
                                            VecPoint* normal) {
    // A null normal is allowed and skips that calculation; on a result of 0 the normal has not
    // been written.
    return vec::vecProjectionPolygon(handle, projection, transform, object, out, normal);
}

int32_t VEC_STDCALL Ko_VecProjectionElliptical(const VecHandle* handle,
                                               const VecProjectionInfo* projection,
                                               const VecTransformInfo* transform,
                                               const VecEllipticalObject* object,
                                               VecEllipticalInput* out) {
    return vec::vecProjectionElliptical(handle, projection, transform, object, out);
}

int32_t VEC_STDCALL Ko_VecProjectionSpline(const VecHandle* handle,
                                           const VecProjectionInfo* projection,
                                           const VecTransformInfo* transform,
                                           const VecSplineObject* object, VecSplineInput* out) {
    // After a result of 1 the caller owns the block in the output's points and has to release it.
    return vec::vecProjectionSpline(handle, projection, transform, object, out);
}

int32_t VEC_STDCALL Ko_VecProjectionPoints(const VecHandle* handle,
                                           const VecProjectionInfo* projection,
                                           const VecTransformInfo* transform,
                                           const VecObject* object, VecPoint* points,
                                           int32_t capacity) {
    // A null array is accepted together with a capacity of 0, which lets a caller ask for the
    // count before allocating.
    if (handle == nullptr || projection == nullptr || transform == nullptr || object == nullptr ||
        capacity < 0 || (points == nullptr && capacity > 0)) {
        return VEC_ERR_PARAM;
    }
    // vecProjectionPoints leaves membership to its caller, so it is settled here, before the
    // object's vertices are listed.
    if (vec::vecIndexOfObject(handle, object) < 0) return VEC_ERR_PARAM;
    // The result may exceed the capacity: an object with 5 vertices and room for 3 fills three
    // points and returns 5.
    return vec::vecProjectionPoints(handle, projection, transform, object, points, capacity);
}

}  // extern "C"
