// device_points.h: the device points of a list of the drawing's vertices, through the pass's
// transform and projection and truncated as every kind's points are, so that the further kinds
// land on the same pixels as the specified ones.
#ifndef KOVEC_RENDER_DEVICE_POINTS_H
#define KOVEC_RENDER_DEVICE_POINTS_H

#include <windows.h>

#include <cstdint>

#include "view/view_pass.h"

namespace vec {

// The device points of `count` vertices into `points`; false when a vertex is missing.
bool vecProjectVertices(const ViewPass& view, const int32_t* vertexIndices, int32_t count,
                        POINT* points);

// A kernel block of `count` device points that the caller releases, or null when a vertex is
// missing, the count is not positive or no memory is left.
POINT* vecDevicePoints(const ViewPass& view, const int32_t* vertexIndices, int32_t count);

}  // namespace vec

#endif
