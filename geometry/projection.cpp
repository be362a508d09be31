// projection.cpp: the parallel projection from drawing space to device integers. The handle's
// view (camera, viewport, pan, view mode and box) is condensed once per pass into a
// VecProjectionInfo, after which a point costs a few products and two device conversions.
#include "geometry/degrees.h"
#include "geometry/device_units.h"
#include "geometry/fit.h"
#include "kovec.h"

namespace vec {
namespace {

void fillScales(VecProjectionInfo* info, const VecHandle* handle) {
    Extents extents = drawingExtents(handle);
    int32_t width = deviceSub(handle->viewport.right, handle->viewport.left);
    int32_t height = deviceSub(handle->viewport.bottom, handle->viewport.top);
    if (handle->viewMode != 0) {
        info->scaleX = static_cast<float>(width / static_cast<double>(extents.dx));
        info->scaleY = static_cast<float>(height / static_cast<double>(extents.dy));
        return;
    }
    float s = fitScale(width, height, extents);
    info->scaleX = s;
    info->scaleY = s;
}

void initialise(VecProjectionInfo* info, const VecHandle* handle) {
    info->camera = handle->camera;
    info->center.x = handle->center.x;
    info->center.y = handle->center.y;
    info->center.z = handle->center.z;
    const RECT& viewport = handle->viewport;
    info->halfWidth = deviceSub(viewport.right, viewport.left) / 2;
    info->halfHeight = deviceSub(viewport.bottom, viewport.top) / 2;
    info->panOffsetX = deviceSub(handle->pan.x, viewport.left);
    info->panOffsetY = deviceSub(handle->pan.y, viewport.top);
    fillScales(info, handle);

    info->sinTurn = Ko_VecSin(handle->camera.turn);
    info->cosTurn = Ko_VecCos(handle->camera.turn);
    // The tilt's cosine and negated sine as the sine and cosine of tilt + 90; reducing the tilt
    // first keeps the sum in range for any stored value.
    int32_t tiltPlus90 = normalDegrees(handle->camera.tilt) + 90;
    info->cosTilt = Ko_VecSin(tiltPlus90);
    info->negSinTilt = Ko_VecCos(tiltPlus90);
    info->sinTurnCosTilt = info->sinTurn * info->cosTilt;
    info->cosTurnNegSinTilt = info->cosTurn * info->negSinTilt;
    info->sinTurnNegSinTilt = info->sinTurn * info->negSinTilt;
    info->cosTurnCosTilt = info->cosTurn * info->cosTilt;
}

// Each scaled product is truncated on its own, before the offsets are added, so points a
// little either side of the centre both truncate toward it.
void project(const VecProjectionInfo* info, POINT* device, const VecPoint* point) {
    double dx = static_cast<double>(point->x) - info->center.x;
    double dy = static_cast<double>(point->y) - info->center.y;
    double dz = static_cast<double>(point->z) - info->center.z;
    auto v = static_cast<float>(dz * info->negSinTilt + dy * info->cosTurnCosTilt +
                                dx * info->sinTurnCosTilt);
    int32_t across = toDevice(info->scaleX * (dx * info->cosTurn - dy * info->sinTurn));
    int32_t up = toDevice(static_cast<double>(info->scaleY) * v);
    device->x = deviceSub(deviceAdd(across, info->halfWidth), info->panOffsetX);
    device->y = deviceSub(deviceSub(info->halfHeight, up), info->panOffsetY);
}

}  // namespace
}  // namespace vec

extern "C" {

void VEC_STDCALL Ko_VecProjectionInit(VecProjectionInfo* info, const VecHandle* handle) {
    vec::initialise(info, handle);
}

void VEC_STDCALL Ko_VecProjection(const VecProjectionInfo* info, POINT* device,
                                  const VecPoint* point) {
    vec::project(info, device, point);
}

int32_t VEC_STDCALL Ko_VecLogicalToPhysical(const VecHandle* handle, POINT* device,
                                            const VecPoint* point) {
    if (handle == nullptr || device == nullptr || point == nullptr) return VEC_ERR_PARAM;
    VecTransformInfo transform;
    VecProjectionInfo projection;
    Ko_VecTransformInit(&transform, handle);
    Ko_VecProjectionInit(&projection, handle);
    VecPoint moved{0, 0, 0, 0};
    Ko_VecTransform(&transform, &moved, point);
    Ko_VecProjection(&projection, device, &moved);
    return VEC_OK;
}

}  // extern "C"
