// device_points.cpp: vertices to device points for the further kinds (see device_points.h).
#include "render/device_points.h"

#include "kernel/kernel.h"
#include "model/drawing.h"

namespace vec {

// Stops at the first missing vertex with earlier points already written, so on false the array is
// only partly filled. A count of zero or less returns true.
bool vecProjectVertices(const ViewPass& view, const int32_t* vertexIndices, int32_t count,
                        POINT* points) {
    for (int32_t i = 0; i < count; ++i) {
        const VecPoint* vertex = vecVertexAt(view.handle, vertexIndices[i]);
        if (vertex == nullptr) return false;
        vecLogicalToPhysical(view, &points[i], vertex);
    }
    return true;
}

POINT* vecDevicePoints(const ViewPass& view, const int32_t* vertexIndices, int32_t count) {
    if (vertexIndices == nullptr) return nullptr;
    // No count check here: refusing a count below one is left to the allocator, since the
    // projection would accept it.
    POINT* points = vecAllocateArray<POINT>(count);
    if (points == nullptr) return nullptr;
    if (!vecProjectVertices(view, vertexIndices, count, points)) {
        vecReleaseBlock(points);
        return nullptr;
    }
    return points;
}

}  // namespace vec
