// transform.cpp: the drawing's own transform as a per-pass snapshot (see transform.h); the
// stored vertices never change here.
#include "geometry/transform.h"

#include "geometry/degrees.h"
#include "geometry/matrix.h"
#include "geometry/point.h"
#include "geometry/sine_table.h"

namespace vec {
namespace {

// The matrices turn a point counterclockwise about their axis, seen from the axis tip.
void buildMatrices(VecTransformInfo* info) {
    // Each angle is cut to whole degrees before the table is read, so the sine and cosine in a
    // matrix belong to the same angle.
    int32_t ax = vecWholeDegrees(info->rotation.x);
    int32_t ay = vecWholeDegrees(info->rotation.y);
    int32_t az = vecWholeDegrees(info->rotation.z);
    float cx = vecCos(ax), sx = vecSin(ax);
    float cy = vecCos(ay), sy = vecSin(ay);
    float cz = vecCos(az), sz = vecSin(az);
    info->matrixX = VecMatrix{{1, 0, 0, 0, 0, cx, sx, 0, 0, -sx, cx, 0, 0, 0, 0, 1}};
    info->matrixY = VecMatrix{{cy, 0, -sy, 0, 0, 1, 0, 0, sy, 0, cy, 0, 0, 0, 0, 1}};
    // Each group of four holds the image of one axis. With az = 90, cz is 0 and sz is 1, so the x
    // axis goes to (0, 1, 0) and the y axis to (-1, 0, 0).
    info->matrixZ = VecMatrix{{cz, sz, 0, 0, -sz, cz, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
}

}  // namespace

void vecTransformInitEx(VecTransformInfo* info, const VecPoint* scale, const VecPoint* rotation,
                        const VecPoint* translation, const VecPoint* center) {
    vecPointCopy(&info->center, center);
    vecPointCopy(&info->scale, scale);
    vecPointCopy(&info->rotation, rotation);
    vecPointCopy(&info->translation, translation);
    // Must follow the copy of the rotation, which the matrices are built from. A later change to
    // info->rotation alone turns nothing, whereas scale, translation and center are read afresh
    // for each point.
    buildMatrices(info);
}

void vecTransform(const VecTransformInfo* info, VecPoint* result, const VecPoint* point) {
    // Working in a local copy lets result be the same object as point. For example, with centre
    // (10, 0, 0), a z turn of 90, scale 2 and translation (5, 0, 0), the point (11, 0, 0) becomes
    // (1, 0, 0), (0, 1, 0), (0, 2, 0), (5, 2, 0) and finally (15, 2, 0).
    VecPoint q{point->x - info->center.x, point->y - info->center.y, point->z - info->center.z, 0};
    vecMatrixMulByVector(&q, &info->matrixX, &q);
    vecMatrixMulByVector(&q, &info->matrixY, &q);
    vecMatrixMulByVector(&q, &info->matrixZ, &q);
    // Scaling after the turns stretches along the drawing's fixed axes, not the turned ones;
    // moving after scaling leaves the translation itself unscaled.
    q.x *= info->scale.x;
    q.y *= info->scale.y;
    q.z *= info->scale.z;
    q.x += info->translation.x;
    q.y += info->translation.y;
    q.z += info->translation.z;
    result->x = q.x + info->center.x;
    result->y = q.y + info->center.y;
    result->z = q.z + info->center.z;
}

}  // namespace vec

extern "C" {

void VEC_STDCALL Ko_VecTransformInitEx(VecTransformInfo* info, const VecPoint* scale,
                                       const VecPoint* rotation, const VecPoint* translation,
                                       const VecPoint* center) {
    // One null argument leaves the whole snapshot as it was, with no partial update.
    if (info == nullptr || scale == nullptr || rotation == nullptr || translation == nullptr ||
        center == nullptr) {
        return;
    }
    vec::vecTransformInitEx(info, scale, rotation, translation, center);
}

void VEC_STDCALL Ko_VecTransform(const VecTransformInfo* info, VecPoint* result,
                                 const VecPoint* point) {
    if (info == nullptr || result == nullptr || point == nullptr) return;
    vec::vecTransform(info, result, point);
}

}  // extern "C"
