// transform_values.cpp: the drawing's own scale, rotation and translation: set and read by
// callers, or, given objects, applied to their vertices for good; and the whole transform made
// part of the data. Only x, y and z are copied; a null argument to a getter writes nothing.
#include <cmath>

#include "geometry/device_units.h"
#include "geometry/point.h"
#include "model/vertex_edits.h"

namespace vec {
namespace {

// Scale factors outside this range are refused; negative factors with them.
constexpr float kSmallestFactor = 0.001f;
constexpr float kLargestFactor = 10.0f;

// An angle as the drawing stores it: a negative angle (not -0) has 360 added until it is 0 or
// more, as a float would hold the sum; then one above 359 has 360 taken away while it stays
// above 359. So the result lies above -1 and at most 359 (359.5 becomes -0.5, which turns by 0
// whole degrees). The remainders are exact, so no angle, however large, repeats the step
// without end; an angle that is not finite turns nothing and is stored as 0.
float storedAngle(float angle) {
    if (!std::isfinite(angle)) return 0;
    double a = angle;
    if (a < 0) {
        double sum = std::fmod(a, 360.0) + 360.0;  // exact: 0 < sum <= 360
        a = sum == 360.0 ? 0.0 : static_cast<double>(static_cast<float>(sum));
    }
    if (a > 359) {
        a = std::fmod(a, 360.0);
        if (a > 359) a -= 360;
    }
    return static_cast<float>(a);
}

bool isFactor(float factor) {
    return factor >= kSmallestFactor && factor <= kLargestFactor;  // false for NaN
}

// With neither an object nor the selection named, a setter sets the drawing's own value.
bool editsVertices(const VecObject* object, int32_t selectedOnly) {
    return object != nullptr || selectedOnly != 0;
}

int32_t setTranslation(VecHandle* handle, const VecPoint* offset, const VecObject* object,
                       int32_t selectedOnly) {
    if (!editsVertices(object, selectedOnly)) {
        vecPointCopy(&handle->translation, offset);
        return VEC_OK;
    }
    if (handle->frozen != 0) return VEC_OK;
    return vecTranslateVertices(handle, offset, object, selectedOnly);
}

int32_t setRotation(VecHandle* handle, const VecPoint* angles, const VecObject* object,
                    const VecPoint* pivot, int32_t selectedOnly) {
    const VecPoint reduced{storedAngle(angles->x), storedAngle(angles->y), storedAngle(angles->z),
                           0};
    if (!editsVertices(object, selectedOnly)) {
        vecPointCopy(&handle->rotation, &reduced);
        return VEC_OK;
    }
    if (handle->frozen != 0) return VEC_OK;
    return vecRotateVertices(handle, &reduced, object, pivot, selectedOnly);
}

int32_t setScale(VecHandle* handle, const VecPoint* factors, const VecObject* object,
                 const VecPoint* pivot, int32_t selectedOnly) {
    if (!isFactor(factors->x) || !isFactor(factors->y) || !isFactor(factors->z)) {
        return VEC_ERR_PARAM;
    }
    if (!editsVertices(object, selectedOnly)) {
        vecPointCopy(&handle->scale, factors);
        // The camera's zoom follows the z scale in percent, rounded to nearest.
        handle->camera.zoom = vecToDevice(static_cast<double>(handle->scale.z) * 100 + 0.5);
        return VEC_OK;
    }
    if (handle->frozen != 0) return VEC_OK;
    return vecScaleVertices(handle, factors, object, pivot, selectedOnly);
}

// Turned, then scaled about the middle of the turned vertices, then moved; each value is reset
// once its edit is done. An edit that fails has changed nothing, so the drawing keeps that
// value and the later ones and still looks as it did.
int32_t applyTransformation(VecHandle* handle) {
    const VecPoint none{0, 0, 0, 0};
    const VecPoint unit{1, 1, 1, 0};
    const VecPoint rotation = handle->rotation;
    int32_t result = vecRotateVertices(handle, &rotation, nullptr, nullptr, 0);
    if (result != VEC_OK) return result;
    vecPointCopy(&handle->rotation, &none);

    const VecPoint scale = handle->scale;
    result = vecScaleVertices(handle, &scale, nullptr, nullptr, 0);
    if (result != VEC_OK) return result;
    vecPointCopy(&handle->scale, &unit);

    const VecPoint translation = handle->translation;
    result = vecTranslateVertices(handle, &translation, nullptr, 0);
    if (result != VEC_OK) return result;
    vecPointCopy(&handle->translation, &none);
    return VEC_OK;
}

}  // namespace
}  // namespace vec

extern "C" {

int32_t VEC_STDCALL Ko_VecSetTranslation(VecHandle* handle, const VecPoint* offset,
                                         const VecObject* object, int32_t selectedOnly) {
    if (handle == nullptr || offset == nullptr) return VEC_ERR_PARAM;
    return vec::setTranslation(handle, offset, object, selectedOnly);
}

void VEC_STDCALL Ko_VecGetTranslation(const VecHandle* handle, VecPoint* translation) {
    if (handle == nullptr || translation == nullptr) return;
    vec::vecPointCopy(translation, &handle->translation);
}

int32_t VEC_STDCALL Ko_VecSetRotation(VecHandle* handle, const VecPoint* angles,
                                      const VecObject* object, const VecPoint* pivot,
                                      int32_t selectedOnly) {
    if (handle == nullptr || angles == nullptr) return VEC_ERR_PARAM;
    return vec::setRotation(handle, angles, object, pivot, selectedOnly);
}

void VEC_STDCALL Ko_VecGetRotation(const VecHandle* handle, VecPoint* rotation) {
    if (handle == nullptr || rotation == nullptr) return;
    vec::vecPointCopy(rotation, &handle->rotation);
}

int32_t VEC_STDCALL Ko_VecSetScale(VecHandle* handle, const VecPoint* factors,
                                   const VecObject* object, const VecPoint* pivot,
                                   int32_t selectedOnly) {
    if (handle == nullptr || factors == nullptr) return VEC_ERR_PARAM;
    return vec::setScale(handle, factors, object, pivot, selectedOnly);
}

void VEC_STDCALL Ko_VecGetScale(const VecHandle* handle, VecPoint* scale) {
    if (handle == nullptr || scale == nullptr) return;
    vec::vecPointCopy(scale, &handle->scale);
}

int32_t VEC_STDCALL Ko_VecApplyTransformation(VecHandle* handle) {
    if (handle == nullptr) return VEC_ERR_PARAM;
    if (handle->frozen != 0) return VEC_OK;
    return vec::applyTransformation(handle);
}

}  // extern "C"
