// binding_mode.cpp: switching between shared vertices (equal points use one vertex) and a
// vertex of its own for every reference. The switch rebuilds the vertex array from the
// objects' references; if memory runs out part-way, the objects and the old vertex array are
// left exactly as they were, because the new indices reach the objects only once every
// insertion has succeeded. Sharing points again looks them up in a temporary vertex index, so
// the rebuild takes time in proportion to the references rather than their square.
#include <cstring>

#include "kernel/kernel.h"
#include "model/array.h"
#include "model/drawing.h"
#include "model/object_references.h"
#include "model/vertex_index.h"
#include "model/vertices.h"

namespace vec {
namespace {

template <class Visit>
void forEachDrawingVertexReference(VecHandle* handle, Visit&& visit) {
    for (int32_t i = 0; i < handle->objects.count; ++i) {
        vecForEachVertexReference(vecObjectAt(handle, i), visit);
    }
}

// A new vertex array holding, in order of first reference, only the vertices some object
// refers to, shared or not as the stored mode says, with use counts counted afresh.
int32_t rebuildVertices(VecHandle* handle) {
    const bool share = handle->bindVerticesMode == 0;
    int64_t references = 0;
    forEachDrawingVertexReference(handle, [&](int32_t&) { ++references; });

    // The new index of every reference, in visiting order, until all are known.
    int32_t* newIndices = nullptr;
    if (references > 0) {
        newIndices = vecAllocateArray<int32_t>(references);
        if (newIndices == nullptr) return VEC_ERR_FAILURE;
    }
    VecArray working;
    std::memset(&working, 0, sizeof working);
    vecArrayReset(&working, handle->vertices.elementSize, handle->vertices.growBy);

    // Without memory for its table the index answers nothing and the insertions scan.
    VertexIndex index;
    int64_t next = 0;
    bool failed = false;
    forEachDrawingVertexReference(handle, [&](int32_t& field) {
        if (failed) return;
        int32_t& newIndex = newIndices[next++];
        // -1 and indices that name no vertex stay as they are.
        const VecPoint* vertex = vecVertexAt(handle, field);
        newIndex = vertex == nullptr ? field
                                     : vecInsertVertex(&working, vertex, nullptr, nullptr, share,
                                                       share ? &index : nullptr);
        failed = vertex != nullptr && newIndex < 0;
    });
    if (failed) {
        vecArrayFree(&working);
        vecReleaseBlock(newIndices);
        return VEC_ERR_FAILURE;
    }

    next = 0;
    forEachDrawingVertexReference(handle, [&](int32_t& field) { field = newIndices[next++]; });
    vecReleaseBlock(newIndices);
    vecArrayFree(&handle->vertices);
    handle->vertices = working;
    return VEC_OK;
}

}  // namespace
}  // namespace vec

extern "C" {

int32_t VEC_STDCALL Ko_VecSetBindVerticesMode(VecHandle* handle, int32_t mode) {
    if (handle == nullptr) return VEC_ERR_PARAM;
    if (handle->frozen != 0 || mode == handle->bindVerticesMode) return VEC_OK;
    // Any nonzero mode means a vertex per reference; a failed rebuild keeps the new mode.
    handle->bindVerticesMode = mode != 0 ? 1 : 0;
    return vec::rebuildVertices(handle);
}

int32_t VEC_STDCALL Ko_VecGetBindVerticesMode(const VecHandle* handle) {
    return handle == nullptr ? 0 : handle->bindVerticesMode;
}

}  // extern "C"
