// object_vertices.h: an object's vertices as points, in the order of its record's fields (a
// path's and clip's in outline order, an image's three corners, a gradient's vertex list), for
// the exports that hand them to callers in drawing or device coordinates.
#ifndef KOVEC_MODEL_OBJECT_VERTICES_H
#define KOVEC_MODEL_OBJECT_VERTICES_H

#include <cstdint>

#include "kovec.h"
#include "model/drawing.h"
#include "model/object_references.h"

namespace vec {

// Calls put(position, vertex) for the first `capacity` vertices of the object and answers how
// many it has; VEC_ERR_PARAM when one of them names no vertex of the drawing (nothing is put
// after it).
template <class Put>
int32_t vecListObjectVertices(const VecHandle* handle, const VecObject* object, int32_t capacity,
                              Put&& put) {
    int32_t count = 0;
    bool missing = false;
    vecForEachVertexReference(object, [&](const int32_t& field) {
        if (missing) return;
        const VecPoint* vertex = vecVertexAt(handle, field);
        if (vertex == nullptr) {
            missing = true;
            return;
        }
        if (count < capacity) put(count, *vertex);
        ++count;
    });
    return missing ? VEC_ERR_PARAM : count;
}

}  // namespace vec

#endif
