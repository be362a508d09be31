// selection.cpp: selecting objects, the drawing's selection summary, and deleting one object,
// the selected objects or all of them, after which the box, its centre and the summary are
// worked out again from what is left.
#include "kovec.h"
#include "model/vertices.h"

namespace vec {
namespace {

VecObject* objectAt(const VecHandle* handle, int32_t index) {
    return static_cast<VecObject*>(Ko_VecArrayGet(&handle->objects, index));
}

bool anyObjectSelected(const VecHandle* handle) {
    for (int32_t i = 0; i < handle->objects.count; ++i) {
        if (objectAt(handle, i)->selected != 0) return true;
    }
    return false;
}

// The index of the record at `object`, or -1 when it is none of the drawing's records.
int32_t indexOfObject(const VecHandle* handle, const VecObject* object) {
    for (int32_t i = 0; i < handle->objects.count; ++i) {
        if (objectAt(handle, i) == object) return i;
    }
    return -1;
}

// The box of the vertices that are left; (0, 0, 0) twice without any. A whole ellipse's radii
// are not added back, only its centre.
void recomputeBounds(VecHandle* handle) {
    const VecPoint origin{0, 0, 0, 0};
    bool firstPoint = true;
    vecExtendBounds(&handle->minPoint, &handle->maxPoint, &origin, &firstPoint);
    firstPoint = true;
    for (int32_t i = 0; i < handle->vertices.count; ++i) {
        auto* vertex = static_cast<const VecPoint*>(Ko_VecArrayGet(&handle->vertices, i));
        vecExtendBounds(&handle->minPoint, &handle->maxPoint, vertex, &firstPoint);
    }
    handle->center.x = (handle->minPoint.x + handle->maxPoint.x) * 0.5f;
    handle->center.y = (handle->minPoint.y + handle->maxPoint.y) * 0.5f;
    handle->center.z = (handle->minPoint.z + handle->maxPoint.z) * 0.5f;
}

int32_t deleteObjects(VecHandle* handle, const VecObject* object, int32_t selectedOnly) {
    if (object != nullptr) {
        // Found before anything moves: the next object slides into the same address.
        int32_t index = indexOfObject(handle, object);
        if (index >= 0) {
            int32_t result = Ko_VecRemoveObject(handle, index);
            if (result != VEC_OK) return result;
        }
    } else {
        for (int32_t i = 0; i < handle->objects.count;) {
            if (selectedOnly != 0 && objectAt(handle, i)->selected == 0) {
                ++i;
                continue;
            }
            int32_t result = Ko_VecRemoveObject(handle, i);
            if (result != VEC_OK) return result;
        }
    }
    recomputeBounds(handle);
    handle->anySelected = anyObjectSelected(handle) ? 1 : 0;
    return VEC_OK;
}

}  // namespace
}  // namespace vec

extern "C" {

int32_t VEC_STDCALL Ko_VecDeleteObjects(VecHandle* handle, const VecObject* object,
                                        int32_t selectedOnly) {
    if (handle == nullptr) return VEC_ERR_PARAM;
    if (handle->frozen != 0) return VEC_OK;
    return vec::deleteObjects(handle, object, selectedOnly);
}

int32_t VEC_STDCALL Ko_VecSelectObject(VecHandle* handle, VecObject* object, int32_t select) {
    if (handle == nullptr || object == nullptr) return VEC_ERR_INVALID_ARGUMENT;
    if (handle->frozen != 0 || object->selected == select) return VEC_OK;
    if (select != 0) {
        object->selected = 1;
        handle->anySelected = 1;
    } else {
        object->selected = 0;
        handle->anySelected = vec::anyObjectSelected(handle) ? 1 : 0;
    }
    return VEC_OK;
}

int32_t VEC_STDCALL Ko_VecIsObjectSelected(const VecHandle* handle, const VecObject* object) {
    if (handle == nullptr) return 0;
    return object == nullptr ? handle->anySelected : object->selected;
}

}  // extern "C"
