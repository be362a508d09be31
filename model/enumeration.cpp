// enumeration.cpp: walking a drawing's objects or vertices through a caller's callback, which
// gets each record in place. The count is read before every step, so what the callback adds is
// visited too, and what it removes is passed over.
#include "kovec.h"
#include "model/array.h"

namespace vec {
namespace {

template <class Record, class Callback>
int32_t enumerate(VecHandle* handle, VecArray VecHandle::*array, Callback callback, int32_t user) {
    for (int32_t i = 0; i < (handle->*array).count; ++i) {
        auto* record = static_cast<Record*>(vecArrayGet(&(handle->*array), i));
        int32_t result = callback(handle, record, user);
        if (result != VEC_OK) return result;
    }
    return VEC_OK;
}

}  // namespace
}  // namespace vec

extern "C" {

int32_t VEC_STDCALL Ko_VecEnumObjects(VecHandle* handle, VecObjectCallback callback, int32_t user) {
    if (handle == nullptr || callback == nullptr) return VEC_ERR_PARAM;
    if (handle->frozen != 0) return VEC_OK;
    return vec::enumerate<VecObject>(handle, &VecHandle::objects, callback, user);
}

int32_t VEC_STDCALL Ko_VecEnumVertices(VecHandle* handle, VecVertexCallback callback,
                                       int32_t user) {
    if (handle == nullptr || callback == nullptr) return VEC_ERR_PARAM;
    if (handle->frozen != 0) return VEC_OK;
    return vec::enumerate<VecPoint>(handle, &VecHandle::vertices, callback, user);
}

}  // extern "C"
