// drawing.h: reaching into a drawing's arrays by index, and the upkeep of its bounding box and
// centre. What the library reads of a drawing it reads through here.
#ifndef KOVEC_MODEL_DRAWING_H
#define KOVEC_MODEL_DRAWING_H

#include <cstdint>

#include "kovec.h"
#include "model/array.h"

namespace vec {

// The stored record at an index, or null when there is none. Records are the caller's to read
// in place, so the accessors hand out writable addresses from a read-only handle too.
inline VecObject* vecObjectAt(const VecHandle* handle, int32_t index) {
    return static_cast<VecObject*>(vecArrayGet(&handle->objects, index));
}

inline VecPoint* vecVertexAt(const VecHandle* handle, int32_t index) {
    return static_cast<VecPoint*>(vecArrayGet(&handle->vertices, index));
}

inline VecPen* vecPenAt(const VecHandle* handle, int32_t index) {
    return static_cast<VecPen*>(vecArrayGet(&handle->pens, index));
}

inline VecFont* vecFontAt(const VecHandle* handle, int32_t index) {
    return static_cast<VecFont*>(vecArrayGet(&handle->fonts, index));
}

inline VecBrush* vecBrushAt(const VecHandle* handle, int32_t index) {
    return static_cast<VecBrush*>(vecArrayGet(&handle->brushes, index));
}

// A use count or refCount, kept in a signed field that callers may write, stepped with
// wrap-around.
inline int32_t vecStepCount(int32_t count, int32_t step) {
    return static_cast<int32_t>(static_cast<uint32_t>(count) + static_cast<uint32_t>(step));
}

// The index of the record at `object`, or -1 when it is none of the drawing's records.
int32_t vecIndexOfObject(const VecHandle* handle, const VecObject* object);

// The middle of `low` and `high` on one axis. The sum is taken in double so that two large
// coordinates cannot overflow it; otherwise the result equals the float sum halved, since
// halving is exact.
inline float vecMiddle(float low, float high) {
    return static_cast<float>((static_cast<double>(low) + high) * 0.5);
}

// The drawing's centre becomes the middle of its box on each axis.
inline void vecCenterOnBox(VecHandle* handle) {
    handle->center.x = vecMiddle(handle->minPoint.x, handle->maxPoint.x);
    handle->center.y = vecMiddle(handle->minPoint.y, handle->maxPoint.y);
    handle->center.z = vecMiddle(handle->minPoint.z, handle->maxPoint.z);
}

// The box of the stored vertices, (0, 0, 0) twice without any, and the centre on it. A whole
// ellipse's radii are not added back, only its centre.
void vecRecomputeBox(VecHandle* handle);

}  // namespace vec

#endif
