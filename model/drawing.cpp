// drawing.cpp: finding an object's index, and working the box out again from the vertices.
#include "model/drawing.h"

#include "model/vertices.h"

namespace vec {

int32_t vecIndexOfObject(const VecHandle* handle, const VecObject* object) {
    for (int32_t i = 0; i < handle->objects.count; ++i) {
        if (vecObjectAt(handle, i) == object) return i;
    }
    return -1;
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
