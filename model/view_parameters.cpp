// view_parameters.cpp: the pan offset and the camera of a drawing. The setters only store:
// nothing is redrawn until the next paint. A camera's zoom drives the drawing's scale, so a
// camera change rescales the whole drawing while keeping the x:z and y:z proportions.
#include <cstring>

#include "geometry/degrees.h"
#include "geometry/device_units.h"
#include "kovec.h"

namespace vec {
namespace {

// The camera the handle would hold: the caller's, or with none a plain view at the drawing's
// current z scale in percent, rounded to nearest and never below 1.
VecCamera cameraToStore(const VecHandle* handle, const VecCamera* camera) {
    VecCamera result;
    if (camera != nullptr) {
        result = *camera;
    } else {
        int32_t zoom = vecToDevice(static_cast<double>(handle->scale.z) * 100 + 0.5);
        result = VecCamera{0, 0, 0, zoom < 1 ? 1 : zoom};
    }
    result.size = static_cast<int32_t>(sizeof(VecCamera));
    result.turn = vecNormalDegrees(result.turn);
    result.tilt = vecNormalDegrees(result.tilt);
    return result;
}

void rescale(VecPoint* scale, int32_t zoom) {
    double xOverZ = static_cast<double>(scale->x) / scale->z;
    double yOverZ = static_cast<double>(scale->y) / scale->z;
    auto z = static_cast<float>(zoom * 0.01);
    scale->z = z;
    scale->x = static_cast<float>(xOverZ * z);
    scale->y = static_cast<float>(yOverZ * z);
}

// A zoom of 0 or less would make the scale 0 or negative, and the next camera change would
// divide by it: such a camera is refused before anything changes.
int32_t setCamera(VecHandle* handle, const VecCamera* camera) {
    if (camera != nullptr && camera->zoom <= 0) return VEC_ERR_PARAM;
    VecCamera next = cameraToStore(handle, camera);
    if (std::memcmp(&next, &handle->camera, sizeof next) == 0) return VEC_OK;
    handle->camera = next;
    rescale(&handle->scale, next.zoom);
    return VEC_OK;
}

}  // namespace
}  // namespace vec

extern "C" {

int32_t VEC_STDCALL Ko_VecSetPan(VecHandle* handle, int32_t x, int32_t y) {
    if (handle == nullptr) return VEC_ERR_PARAM;
    handle->pan.x = x;
    handle->pan.y = y;
    return VEC_OK;
}

void VEC_STDCALL Ko_VecGetPan(const VecHandle* handle, POINT* pan) {
    if (handle == nullptr || pan == nullptr) return;
    pan->x = handle->pan.x;
    pan->y = handle->pan.y;
}

int32_t VEC_STDCALL Ko_VecSetCamera(VecHandle* handle, const VecCamera* camera) {
    if (handle == nullptr) return VEC_ERR_PARAM;
    return vec::setCamera(handle, camera);
}

void VEC_STDCALL Ko_VecGetCamera(const VecHandle* handle, VecCamera* camera) {
    if (handle == nullptr || camera == nullptr) return;
    camera->turn = handle->camera.turn;
    camera->tilt = handle->camera.tilt;
    camera->zoom = handle->camera.zoom;
}

}  // extern "C"
