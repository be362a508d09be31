// device_points.cpp: vertices to device points for the further kinds (see device_points.h).
#include "render/device_points.h"

#include "kernel/kernel.h"
#include "model/drawing.h"

namespace vec {

POINT* vecDevicePoints(const ViewPass& view, const int32_t* vertexIndices, int32_t count) {
    if (vertexIndices == nullptr) return nullptr;
    POINT* points = vecAllocateArray<POINT>(count);
    if (points == nullptr) return nullptr;
    for (int32_t i = 0; i < count; ++i) {
        const VecPoint* vertex = vecVertexAt(view.handle, vertexIndices[i]);
        if (vertex == nullptr) {
            vecReleaseBlock(points);
            return nullptr;
        }
        vecLogicalToPhysical(view, &points[i], vertex);
    }
    return points;
}

}  // namespace vec
