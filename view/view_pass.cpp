// view_pass.cpp: a drawing's transform and projection taken from its handle (see view_pass.h).
#include "view/view_pass.h"

#include "geometry/device_units.h"
#include "geometry/fit.h"
#include "geometry/projection.h"
#include "geometry/transform.h"

namespace vec {

void vecTransformInit(VecTransformInfo* info, const VecHandle* handle) {
    vecTransformInitEx(info, &handle->scale, &handle->rotation, &handle->translation,
                       &handle->center);
}

// Box extents and viewport size are read afresh from the handle on each call, so a change to
// either takes effect only in a projection set up afterwards.
void vecProjectionInit(VecProjectionInfo* info, const VecHandle* handle) {
    Extents extents = vecBoxExtents(handle->minPoint, handle->maxPoint);
    int32_t width = vecDeviceSub(handle->viewport.right, handle->viewport.left);
    int32_t height = vecDeviceSub(handle->viewport.bottom, handle->viewport.top);
    float scaleX;
    float scaleY;
    // Any nonzero mode scales each axis on its own: a 200 by 100 viewport over a 50 by 50 box
    // gives 4 across and 2 down. The division runs in double and is narrowed to float once.
    if (handle->viewMode != 0) {
        scaleX = static_cast<float>(width / static_cast<double>(extents.dx));
        scaleY = static_cast<float>(height / static_cast<double>(extents.dy));
    } else {
        // One scale serves both axes, which keeps the box's proportions.
        scaleX = scaleY = vecFitScale(width, height, extents);
    }
    vecProjectionSetUp(info, handle->camera, handle->center, handle->viewport, handle->pan, scaleX,
                       scaleY);
}

ViewPass vecBeginViewPass(const VecHandle* handle) {
    ViewPass pass;
    pass.handle = handle;
    vecTransformInit(&pass.transform, handle);
    vecProjectionInit(&pass.projection, handle);
    return pass;
}

void vecLogicalToPhysical(const ViewPass& pass, POINT* device, const VecPoint* point) {
    // The transformed point goes into a local, leaving the caller's point unchanged. Projection
    // must come second, since it consumes the transformed point and writes the device result.
    VecPoint moved{0, 0, 0, 0};
    vecTransform(&pass.transform, &moved, point);
    vecProjection(&pass.projection, device, &moved);
}

}  // namespace vec

extern "C" {

// A null argument returns silently, with info left unwritten.
void VEC_STDCALL Ko_VecTransformInit(VecTransformInfo* info, const VecHandle* handle) {
    if (info == nullptr || handle == nullptr) return;
    vec::vecTransformInit(info, handle);
}

void VEC_STDCALL Ko_VecProjectionInit(VecProjectionInfo* info, const VecHandle* handle) {
    vec::vecProjectionInit(info, handle);
}

int32_t VEC_STDCALL Ko_VecLogicalToPhysical(const VecHandle* handle, POINT* device,
                                            const VecPoint* point) {
    if (handle == nullptr || device == nullptr || point == nullptr) return VEC_ERR_PARAM;
    // Each call builds a whole pass for one point; code converting many points can share one pass
    // instead.
    vec::vecLogicalToPhysical(vec::vecBeginViewPass(handle), device, point);
    return VEC_OK;
}

}  // extern "C"
