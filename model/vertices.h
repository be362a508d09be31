// vertices.h: the drawing's shared, use-counted vertices and its bounding box, used by object
// building, deletion, the binding-mode rebuild, the transforms, the extents and the import.
#ifndef KOVEC_MODEL_VERTICES_H
#define KOVEC_MODEL_VERTICES_H

#include <cstdint>

#include "kovec.h"

namespace vec {

class VertexIndex;

// The index of a vertex for the point's x, y and z. With `share`, the first vertex exactly
// equal to the point (0 equals -0, NaN equals nothing) gets one more use and its index is
// returned; otherwise a new vertex with use count 1 is appended and, when minPoint and maxPoint
// are given, the box is extended by it (set to it when it is the only vertex). -1 when the
// array cannot grow; the array and the box are then unchanged. With an index over `vertices`
// (see vertex_index.h) the equal vertex is looked up there instead of scanned for, with the
// same answer.
int32_t vecInsertVertex(VecArray* vertices, const VecPoint* point, VecPoint* minPoint,
                        VecPoint* maxPoint, bool share, VertexIndex* index = nullptr);

// The drawing's vertex for a point, shared unless the drawing gives every reference a vertex
// of its own, with the box widened by a new vertex: what every object addition does per point.
int32_t vecInsertDrawingVertex(VecHandle* handle, const VecPoint& point,
                               VertexIndex* index = nullptr);

// One use of the vertex fewer; at no use left the vertex leaves the array and every vertex
// reference of every object at or above its index moves down by one (the box stays).
// VEC_ERR_PARAM when no vertex has the index; VEC_ERR_FAILURE when the array could not give
// back its free block (the vertex is gone and the references are renumbered all the same).
int32_t vecReleaseVertex(VecHandle* handle, int32_t index);

// Widens the box by the point's x, y and z, axis by axis. With *firstPoint set, the box becomes
// the point and *firstPoint is cleared.
void vecExtendBounds(VecPoint* minPoint, VecPoint* maxPoint, const VecPoint* point,
                     bool* firstPoint);

}  // namespace vec

#endif
