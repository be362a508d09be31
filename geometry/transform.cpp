// transform.cpp: the drawing's own transform as a per-pass snapshot. The three turn matrices
// are built once in a VecTransformInfo, so that a point then costs three matrix products, a
// scaling and two additions; the stored vertices never change here.
#include "geometry/degrees.h"
#include "kovec.h"

namespace vec {
namespace {

void copyCoordinates(VecPoint* destination, const VecPoint* source) {
    destination->x = source->x;
    destination->y = source->y;
    destination->z = source->z;
}

// Only the whole-degree part of each angle turns anything; the matrices turn a point
// counterclockwise about their axis, seen from the axis tip.
void buildMatrices(VecTransformInfo* info) {
    int32_t ax = wholeDegrees(info->rotation.x);
    int32_t ay = wholeDegrees(info->rotation.y);
    int32_t az = wholeDegrees(info->rotation.z);
    float cx = Ko_VecCos(ax), sx = Ko_VecSin(ax);
    float cy = Ko_VecCos(ay), sy = Ko_VecSin(ay);
    float cz = Ko_VecCos(az), sz = Ko_VecSin(az);
    Ko_VecMatrixSet(&info->matrixX, 1, 0, 0, 0, 0, cx, sx, 0, 0, -sx, cx, 0, 0, 0, 0, 1);
    Ko_VecMatrixSet(&info->matrixY, cy, 0, -sy, 0, 0, 1, 0, 0, sy, 0, cy, 0, 0, 0, 0, 1);
    Ko_VecMatrixSet(&info->matrixZ, cz, sz, 0, 0, -sz, cz, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

void initialise(VecTransformInfo* info, const VecPoint* scale, const VecPoint* rotation,
                const VecPoint* translation, const VecPoint* center) {
    copyCoordinates(&info->center, center);
    copyCoordinates(&info->scale, scale);
    copyCoordinates(&info->rotation, rotation);
    copyCoordinates(&info->translation, translation);
    buildMatrices(info);
}

// Turned about the centre (x axis first), then scaled about it, then moved; every step is
// rounded to float.
void transform(const VecTransformInfo* info, VecPoint* result, const VecPoint* point) {
    VecPoint q{point->x - info->center.x, point->y - info->center.y, point->z - info->center.z, 0};
    Ko_VecMatrixMulByVector(&q, &info->matrixX, &q);
    Ko_VecMatrixMulByVector(&q, &info->matrixY, &q);
    Ko_VecMatrixMulByVector(&q, &info->matrixZ, &q);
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

}  // namespace
}  // namespace vec

extern "C" {

void VEC_STDCALL Ko_VecTransformInit(VecTransformInfo* info, const VecHandle* handle) {
    if (info == nullptr || handle == nullptr) return;
    vec::initialise(info, &handle->scale, &handle->rotation, &handle->translation, &handle->center);
}

void VEC_STDCALL Ko_VecTransformInitEx(VecTransformInfo* info, const VecPoint* scale,
                                       const VecPoint* rotation, const VecPoint* translation,
                                       const VecPoint* center) {
    if (info == nullptr || scale == nullptr || rotation == nullptr || translation == nullptr ||
        center == nullptr) {
        return;
    }
    vec::initialise(info, scale, rotation, translation, center);
}

void VEC_STDCALL Ko_VecTransform(const VecTransformInfo* info, VecPoint* result,
                                 const VecPoint* point) {
    if (info == nullptr || result == nullptr || point == nullptr) return;
    vec::transform(info, result, point);
}

}  // extern "C"
