// transform_values.cpp: the drawing's own scale, rotation and translation as callers read
// them. Only x, y and z are copied; a null argument writes nothing.
#include "kovec.h"

namespace vec {
namespace {

void copyOut(VecPoint* destination, const VecPoint& source) {
    destination->x = source.x;
    destination->y = source.y;
    destination->z = source.z;
}

}  // namespace
}  // namespace vec

extern "C" {

void VEC_STDCALL Ko_VecGetTranslation(const VecHandle* handle, VecPoint* translation) {
    if (handle == nullptr || translation == nullptr) return;
    vec::copyOut(translation, handle->translation);
}

void VEC_STDCALL Ko_VecGetRotation(const VecHandle* handle, VecPoint* rotation) {
    if (handle == nullptr || rotation == nullptr) return;
    vec::copyOut(rotation, handle->rotation);
}

void VEC_STDCALL Ko_VecGetScale(const VecHandle* handle, VecPoint* scale) {
    if (handle == nullptr || scale == nullptr) return;
    vec::copyOut(scale, handle->scale);
}

}  // extern "C"
