// vertices.cpp: inserting, sharing and releasing vertices, and the bounding box. With sharing
// on, every inserted point scans the whole vertex array, so building a large drawing costs a
// scan per point: the scan compares eight vertices per step with SSE2. Internal runs of many
// insertions pass a vertex index instead (vertex_index.h).
#include "model/vertices.h"

#include <emmintrin.h>

#include <bit>
#include <cstddef>

#include "model/array.h"
#include "model/drawing.h"
#include "model/object_references.h"
#include "model/vertex_index.h"

namespace vec {
namespace {

// x, y and z of a 16-byte slot against the wanted point, as a 3-bit mask of equal lanes. The
// packed compare is the ordered float ==: 0 equals -0 and NaN equals nothing. The fourth lane,
// the use count, is masked out.
inline unsigned equalLanes(const char* slot, __m128 wanted) {
    __m128 vertex = _mm_loadu_ps(reinterpret_cast<const float*>(slot));
    return static_cast<unsigned>(_mm_movemask_ps(_mm_cmpeq_ps(vertex, wanted))) & 7u;
}

// The lanes of four consecutive slots in one 16-bit mask, four bits per slot in slot order:
// the four compares are narrowed to one byte per lane and read with a single movemask.
inline unsigned equalLanes4(const char* slot, size_t stride, __m128 wanted) {
    auto compare = [&](size_t k) {
        __m128 vertex = _mm_loadu_ps(reinterpret_cast<const float*>(slot + k * stride));
        return _mm_castps_si128(_mm_cmpeq_ps(vertex, wanted));
    };
    __m128i low = _mm_packs_epi32(compare(0), compare(1));
    __m128i high = _mm_packs_epi32(compare(2), compare(3));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
}

// The first vertex whose x, y and z equal the point's, or -1.
int32_t findVertex(const VecArray* vertices, const VecPoint* point) {
    if (vertices->data == nullptr ||
        vertices->elementSize < static_cast<int32_t>(sizeof(VecPoint))) {
        return -1;
    }
    const char* base = static_cast<const char*>(vertices->data);
    const size_t stride = static_cast<size_t>(vertices->elementSize);
    const __m128 wanted = _mm_setr_ps(point->x, point->y, point->z, 0.0f);
    const int32_t count = vertices->count;
    int32_t i = 0;
    for (; count - i >= 8; i += 8) {
        const char* slot = base + static_cast<size_t>(i) * stride;
        uint32_t lanes = equalLanes4(slot, stride, wanted) |
                         equalLanes4(slot + 4 * stride, stride, wanted) << 16;
        // A vertex matches when all three of its lanes are set.
        uint32_t matches = lanes & (lanes >> 1) & (lanes >> 2) & 0x11111111u;
        if (matches != 0) return i + std::countr_zero(matches) / 4;
    }
    for (; i < count; ++i) {
        if (equalLanes(base + static_cast<size_t>(i) * stride, wanted) == 7u) return i;
    }
    return -1;
}

}  // namespace

int32_t vecInsertVertex(VecArray* vertices, const VecPoint* point, VecPoint* minPoint,
                        VecPoint* maxPoint, bool share, VertexIndex* index) {
    if (share) {
        int32_t found;
        if (index == nullptr || !index->lookup(vertices, point, &found)) {
            found = findVertex(vertices, point);
        }
        if (found >= 0) {
            auto* vertex = static_cast<VecPoint*>(vecArrayGet(vertices, found));
            vertex->useCount = vecStepCount(vertex->useCount, 1);
            return found;
        }
    }
    const VecPoint vertex{point->x, point->y, point->z, 1};
    if (!vecArrayAdd(vertices, &vertex, sizeof vertex)) return -1;
    if (minPoint != nullptr && maxPoint != nullptr) {
        // The box encloses the vertices inserted since the array was last empty.
        bool firstPoint = vertices->count == 1;
        vecExtendBounds(minPoint, maxPoint, &vertex, &firstPoint);
    }
    return vertices->count - 1;
}

int32_t vecInsertDrawingVertex(VecHandle* handle, const VecPoint& point, VertexIndex* index) {
    return vecInsertVertex(&handle->vertices, &point, &handle->minPoint, &handle->maxPoint,
                           handle->bindVerticesMode == 0, index);
}

int32_t vecReleaseVertex(VecHandle* handle, int32_t index) {
    VecPoint* vertex = vecVertexAt(handle, index);
    if (vertex == nullptr) return VEC_ERR_PARAM;
    vertex->useCount = vecStepCount(vertex->useCount, -1);
    if (vertex->useCount > 0) return VEC_OK;
    // A failed shrink has removed the vertex as well, so the references follow it either way.
    bool shrunk = vecArrayRemove(&handle->vertices, index);
    vecRenumberReferences(handle, ReferenceKind::vertex, index);
    return shrunk ? VEC_OK : VEC_ERR_FAILURE;
}

void vecExtendBounds(VecPoint* minPoint, VecPoint* maxPoint, const VecPoint* point,
                     bool* firstPoint) {
    if (*firstPoint) {
        minPoint->x = maxPoint->x = point->x;
        minPoint->y = maxPoint->y = point->y;
        minPoint->z = maxPoint->z = point->z;
        *firstPoint = false;
        return;
    }
    if (point->x < minPoint->x) minPoint->x = point->x;
    if (point->x > maxPoint->x) maxPoint->x = point->x;
    if (point->y < minPoint->y) minPoint->y = point->y;
    if (point->y > maxPoint->y) maxPoint->y = point->y;
    if (point->z < minPoint->z) minPoint->z = point->z;
    if (point->z > maxPoint->z) maxPoint->z = point->z;
}

}  // namespace vec
