// size.cpp: Ko_VecGetSize, the device size a drawing takes when fitted to a requested size in
// one of four ways. Only the drawing's box counts: the view, the camera and the scale do not.
#include "geometry/device_units.h"
#include "geometry/fit.h"
#include "kovec.h"

namespace vec {
namespace {

struct Scales {
    float x;
    float y;
};

Scales scalesFor(int32_t mode, float width, float height, Extents extents) {
    switch (mode) {
        case VEC_SIZE_FIT: {
            float s = vecFitScale(width, height, extents);
            return Scales{s, s};
        }
        case VEC_SIZE_FIT_WIDTH: {
            auto s = static_cast<float>(static_cast<double>(width) / extents.dx);
            return Scales{s, s};
        }
        case VEC_SIZE_FIT_HEIGHT: {
            auto s = static_cast<float>(static_cast<double>(height) / extents.dy);
            return Scales{s, s};
        }
        default:  // VEC_SIZE_STRETCH and any unknown mode
            return Scales{static_cast<float>(static_cast<double>(width) / extents.dx),
                          static_cast<float>(static_cast<double>(height) / extents.dy)};
    }
}

// The scale is rounded to float before it multiplies the extent back, so a width of 100 over
// an extent of 3 comes back as 99. A zero extent gives a non-finite product and so 0; every
// size below 1 becomes 1.
uint32_t fittedLength(float scale, float extent) {
    auto length = static_cast<uint32_t>(vecToDevice(static_cast<double>(scale) * extent));
    return length < 1 ? 1 : length;
}

void getSize(const VecHandle* handle, int32_t mode, uint32_t* width, uint32_t* height) {
    Extents extents = vecBoxExtents(handle->minPoint, handle->maxPoint);
    if (extents.dx < 0 || extents.dy < 0) return;  // an inverted box: nothing to fit
    Scales s = scalesFor(mode, static_cast<float>(*width), static_cast<float>(*height), extents);
    *width = fittedLength(s.x, extents.dx);
    *height = fittedLength(s.y, extents.dy);
}

}  // namespace
}  // namespace vec

extern "C" {

void VEC_STDCALL Ko_VecGetSize(const VecHandle* handle, int32_t mode, uint32_t* width,
                               uint32_t* height) {
    if (handle == nullptr || width == nullptr || height == nullptr) return;
    vec::getSize(handle, mode, width, height);
}

}  // extern "C"
