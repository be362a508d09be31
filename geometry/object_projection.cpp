// object_projection.cpp: the per-type projections, which put an object's vertices through the
// drawing's transform and the view and fill a record of the input layout with device
// coordinates. The renderer, hit testing, extents and containment all start here, so what is
// drawn is what is hit. Header, resource and other fields of the output are left as they were.
#include "kernel/kernel.h"
#include "kovec.h"

namespace vec {
namespace {

// The device point of vertex `index` as floats, or false when no vertex has that index.
// `keepDepth` keeps the transformed z (polygons); every other output gets z 0.
bool projectVertex(const VecHandle* handle, const VecProjectionInfo* projection,
                   const VecTransformInfo* transform, int32_t index, VecPoint* out,
                   bool keepDepth) {
    const auto* vertex = static_cast<const VecPoint*>(Ko_VecArrayGet(&handle->vertices, index));
    if (vertex == nullptr) return false;
    VecPoint moved = {0, 0, 0, 0};
    Ko_VecTransform(transform, &moved, vertex);
    POINT device;
    Ko_VecProjection(projection, &device, &moved);
    out->x = static_cast<float>(device.x);
    out->y = static_cast<float>(device.y);
    out->z = keepDepth ? moved.z : 0.0f;
    return true;
}

// Lengths in device units (text extents, radii) are products of the object's length, the
// drawing's scale and the view's, carried in double up to the float they are stored in.
float product(double a, double b, double c) {
    return static_cast<float>(a * b * c);
}

}  // namespace
}  // namespace vec

extern "C" {

int32_t VEC_STDCALL Ko_VecProjectionLine(const VecHandle* handle,
                                         const VecProjectionInfo* projection,
                                         const VecTransformInfo* transform,
                                         const VecLineObject* object, VecLineInput* out) {
    return vec::projectVertex(handle, projection, transform, object->startVertex, &out->startPoint,
                              false) &&
           vec::projectVertex(handle, projection, transform, object->endVertex, &out->endPoint,
                              false);
}

int32_t VEC_STDCALL Ko_VecProjectionText(const VecHandle* handle,
                                         const VecProjectionInfo* projection,
                                         const VecTransformInfo* transform,
                                         const VecTextObject* object, VecTextInput* out) {
    if (object->text == nullptr || object->text[0] == '\0') return 0;
    if (!vec::projectVertex(handle, projection, transform, object->positionVertex, &out->position,
                            false)) {
        return 0;
    }
    out->extent.x = vec::product(projection->scaleX, handle->scale.x, object->extent.x);
    out->extent.y = vec::product(handle->scale.y, object->extent.y, projection->scaleY);
    out->extent.z = 0;
    return 1;
}

int32_t VEC_STDCALL Ko_VecProjectionPolygon(const VecHandle* handle,
                                            const VecProjectionInfo* projection,
                                            const VecTransformInfo* transform,
                                            const VecPolygonObject* object, VecPolygonInput* out,
                                            VecPoint* normal) {
    for (int i = 0; i < 4; ++i) {
        if (!vec::projectVertex(handle, projection, transform, object->corners[i],
                                &out->cornerPoints[i], true)) {
            return 0;
        }
    }
    if (normal != nullptr) {
        // The face normal of the stored corners, before any transform.
        const VecPoint* c[3];
        for (int i = 0; i < 3; ++i) {
            c[i] =
                static_cast<const VecPoint*>(Ko_VecArrayGet(&handle->vertices, object->corners[i]));
        }
        Ko_VecPointGetNormal(normal, c[0], c[1], c[2]);
    }
    return 1;
}

int32_t VEC_STDCALL Ko_VecProjectionElliptical(const VecHandle* handle,
                                               const VecProjectionInfo* projection,
                                               const VecTransformInfo* transform,
                                               const VecEllipticalObject* object,
                                               VecEllipticalInput* out) {
    // The axes stay parallel to the device's: neither the camera nor the rotation turns them.
    out->radii.x = vec::product(object->radii.x, projection->scaleX, handle->scale.x);
    out->radii.y = vec::product(object->radii.y, handle->scale.y, projection->scaleY);
    out->radii.z = 0;
    if (!vec::projectVertex(handle, projection, transform, object->centerVertex, &out->centerPoint,
                            false)) {
        return 0;
    }
    if (object->fullEllipse) return 1;
    return vec::projectVertex(handle, projection, transform, object->startVertex, &out->startPoint,
                              false) &&
           vec::projectVertex(handle, projection, transform, object->endVertex, &out->endPoint,
                              false);
}

int32_t VEC_STDCALL Ko_VecProjectionSpline(const VecHandle* handle,
                                           const VecProjectionInfo* projection,
                                           const VecTransformInfo* transform,
                                           const VecSplineObject* object, VecSplineInput* out) {
    int32_t count = object->pointCount;
    // Without an index block no point names a vertex: the same as a missing vertex.
    if (count <= 0 || object->vertexIndices == nullptr) {
        out->pointCount = 0;
        out->points = nullptr;
        return 0;
    }
    out->pointCount = count;
    out->points = vec::allocateArray<VecPoint>(count);
    if (out->points == nullptr) return 0;
    for (int32_t i = 0; i < count; ++i) {
        if (!vec::projectVertex(handle, projection, transform, object->vertexIndices[i],
                                &out->points[i], false)) {
            vec::releaseBlock(out->points);
            out->points = nullptr;
            out->pointCount = 0;
            return 0;
        }
    }
    return 1;
}

}  // extern "C"
