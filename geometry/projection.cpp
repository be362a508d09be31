// projection.cpp: the parallel projection from drawing space to device integers (see
// projection.h).
#include "geometry/projection.h"

#include <cmath>

#include "geometry/degrees.h"
#include "geometry/device_units.h"
#include "geometry/sine_table.h"

namespace vec {

void vecProjectionSetUp(VecProjectionInfo* info, const VecCamera& camera, const VecPoint& center,
                        const RECT& viewport, const POINT& pan, float scaleX, float scaleY) {
    info->camera = camera;
    info->center.x = center.x;
    info->center.y = center.y;
    info->center.z = center.z;
    info->halfWidth = vecDeviceSub(viewport.right, viewport.left) / 2;
    info->halfHeight = vecDeviceSub(viewport.bottom, viewport.top) / 2;
    info->panOffsetX = vecDeviceSub(pan.x, viewport.left);
    info->panOffsetY = vecDeviceSub(pan.y, viewport.top);
    info->scaleX = scaleX;
    info->scaleY = scaleY;

    info->sinTurn = vecSin(camera.turn);
    info->cosTurn = vecCos(camera.turn);
    // The tilt's cosine and negated sine as the sine and cosine of tilt + 90; reducing the tilt
    // first keeps the sum in range for any stored value.
    int32_t tiltPlus90 = vecNormalDegrees(camera.tilt) + 90;
    info->cosTilt = vecSin(tiltPlus90);
    info->negSinTilt = vecCos(tiltPlus90);
    info->sinTurnCosTilt = info->sinTurn * info->cosTilt;
    info->cosTurnNegSinTilt = info->cosTurn * info->negSinTilt;
    info->sinTurnNegSinTilt = info->sinTurn * info->negSinTilt;
    info->cosTurnCosTilt = info->cosTurn * info->cosTilt;
}

// Each scaled product is truncated on its own, before the offsets are added, so points a
// little either side of the centre both truncate toward it.
void vecProjection(const VecProjectionInfo* info, POINT* device, const VecPoint* point) {
    double dx = static_cast<double>(point->x) - info->center.x;
    double dy = static_cast<double>(point->y) - info->center.y;
    double dz = static_cast<double>(point->z) - info->center.z;
    auto v = static_cast<float>(dz * info->negSinTilt + dy * info->cosTurnCosTilt +
                                dx * info->sinTurnCosTilt);
    int32_t across = vecToDevice(info->scaleX * (dx * info->cosTurn - dy * info->sinTurn));
    int32_t up = vecToDevice(static_cast<double>(info->scaleY) * v);
    device->x = vecDeviceSub(vecDeviceAdd(across, info->halfWidth), info->panOffsetX);
    device->y = vecDeviceSub(vecDeviceSub(info->halfHeight, up), info->panOffsetY);
}

void vecProjectionRounded(const VecProjectionInfo* info, POINT* device, const VecPoint* point) {
    double dx = static_cast<double>(point->x) - info->center.x;
    double dy = static_cast<double>(point->y) - info->center.y;
    double dz = static_cast<double>(point->z) - info->center.z;
    auto v = static_cast<float>(dz * info->negSinTilt + dy * info->cosTurnCosTilt +
                                dx * info->sinTurnCosTilt);
    double x = info->scaleX * (dx * info->cosTurn - dy * info->sinTurn) + info->halfWidth;
    double y = info->halfHeight - static_cast<double>(info->scaleY) * v;
    device->x = vecDeviceSub(vecToDevice(std::floor(x + 0.5)), info->panOffsetX);
    device->y = vecDeviceSub(vecToDevice(std::floor(y + 0.5)), info->panOffsetY);
}

}  // namespace vec

extern "C" void VEC_STDCALL Ko_VecProjection(const VecProjectionInfo* info, POINT* device,
                                             const VecPoint* point) {
    vec::vecProjection(info, device, point);
}
