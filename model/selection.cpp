// selection.cpp: selecting and deleting objects (see selection.h).
#include "model/selection.h"

#include "model/drawing.h"
#include "model/objects.h"

namespace vec {

bool vecAnyObjectSelected(const VecHandle* handle) {
    for (int32_t i = 0; i < handle->objects.count; ++i) {
        if (vecObjectAt(handle, i)->selected != 0) return true;
    }
    return false;
}

// The stored flag is 0 or 1 whatever nonzero value select has; a select of 5 on a selected object
// passes the first test and merely stores 1 again.
void vecSelectObject(VecHandle* handle, VecObject* object, int32_t select) {
    if (object->selected == select) return;
    if (select != 0) {
        object->selected = 1;
        handle->anySelected = 1;
    } else {
        object->selected = 0;
        // Another object may still be selected, so clearing one flag needs a scan, while setting
        // one settles the summary at once.
        handle->anySelected = vecAnyObjectSelected(handle) ? 1 : 0;
    }
}

// With an object given, selectedOnly plays no part.
int32_t vecDeleteObjects(VecHandle* handle, const VecObject* object, int32_t selectedOnly) {
    if (object != nullptr) {
        // Found before anything moves: the next object slides into the same address.
        int32_t index = vecIndexOfObject(handle, object);
        if (index >= 0) {
            int32_t result = vecRemoveObject(handle, index);
            if (result != VEC_OK) return result;
        }
    } else {
        // The index stays put after a removal because the next object moves into it. With A, B, C
        // and only B kept, A goes at 0, B is passed at 0, and C goes at 1.
        for (int32_t i = 0; i < handle->objects.count;) {
            if (selectedOnly != 0 && vecObjectAt(handle, i)->selected == 0) {
                ++i;
                continue;
            }
            int32_t result = vecRemoveObject(handle, i);
            if (result != VEC_OK) return result;
        }
    }
    vecRecomputeBox(handle);
    // The last selected object may be among those removed.
    handle->anySelected = vecAnyObjectSelected(handle) ? 1 : 0;
    return VEC_OK;
}

}  // namespace vec

extern "C" {

int32_t VEC_STDCALL Ko_VecDeleteObjects(VecHandle* handle, const VecObject* object,
                                        int32_t selectedOnly) {
    if (handle == nullptr) return VEC_ERR_PARAM;
    if (handle->frozen != 0) return VEC_OK;
    return vec::vecDeleteObjects(handle, object, selectedOnly);
}

int32_t VEC_STDCALL Ko_VecSelectObject(VecHandle* handle, VecObject* object, int32_t select) {
    if (handle == nullptr || object == nullptr) return VEC_ERR_INVALID_ARGUMENT;
    if (handle->frozen != 0) return VEC_OK;
    vec::vecSelectObject(handle, object, select);
    return VEC_OK;
}

// Without an object this answers for the whole drawing from the kept summary, with no scan. It
// only reads, so a frozen drawing answers too.
int32_t VEC_STDCALL Ko_VecIsObjectSelected(const VecHandle* handle, const VecObject* object) {
    if (handle == nullptr) return 0;
    return object == nullptr ? handle->anySelected : object->selected;
}

}  // extern "C"
