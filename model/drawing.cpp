// drawing.cpp: finding an object's index, and working the box out again from the vertices.
#include "model/drawing.h"

#include <cstdint>

#include "model/vertices.h"

namespace vec {

int32_t vecIndexOfObject(const VecHandle* handle, const VecObject* object) {
    // The objects are the slots of one block, so the address says the index: callers that ask
    // for every object in turn (the SVG writer, the points of each) stay linear in the drawing.
    const VecArray& objects = handle->objects;
    if (objects.data == nullptr || objects.elementSize <= 0) return -1;
    const uintptr_t base = reinterpret_cast<uintptr_t>(objects.data);
    const uintptr_t at = reinterpret_cast<uintptr_t>(object);
    const uintptr_t slot = static_cast<uintptr_t>(objects.elementSize);
    if (at < base || (at - base) % slot != 0) return -1;
    const uintptr_t index = (at - base) / slot;
    return index < static_cast<uintptr_t>(objects.count) ? static_cast<int32_t>(index) : -1;
}

void vecRecomputeBox(VecHandle* handle) {
    const VecPoint origin{0, 0, 0, 0};
    bool firstPoint = true;
    vecExtendBounds(&handle->minPoint, &handle->maxPoint, &origin, &firstPoint);
    firstPoint = true;
    for (int32_t i = 0; i < handle->vertices.count; ++i) {
        vecExtendBounds(&handle->minPoint, &handle->maxPoint, vecVertexAt(handle, i), &firstPoint);
    }
    vecCenterOnBox(handle);
}

}  // namespace vec
