// binding_mode.cpp: switching between shared vertices (equal points use one vertex) and a
// vertex of its own for every reference. The switch rebuilds the vertex array from the
// objects' references; if memory runs out part-way, the objects and the old vertex array are
// left exactly as they were, because the new indices reach the objects only once every
// insertion has succeeded. Sharing points again looks them up in a temporary vertex index, so
// the rebuild takes time in proportion to the references rather than their square.
#include <cstring>

#include "kernel/kernel.h"
#include "kovec.h"
#include "model/object_references.h"
#include "model/vertex_index.h"
#include "model/vertices.h"

namespace vec {
namespace {

VecObject* objectAt(const VecHandle* handle, int32_t index) {
    return static_cast<VecObject*>(Ko_VecArrayGet(&handle->objects, index));
}

template <class Visit>
void forEachDrawingVertexReference(VecHandle* handle, Visit&& visit) {
    for (int32_t i = 0; i < handle->objects.count; ++i) {
        forEachVertexReference(objectAt(handle, i), visit);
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
        newIndices = allocateArray<int32_t>(references);
        if (newIndices == nullptr) return VEC_ERR_FAILURE;
    }
    VecArray working;
    std::memset(&working, 0, sizeof working);
    Ko_VecArrayReset(&working, handle->vertices.elementSize, handle->vertices.growBy);

    // Without memory for its table the index answers nothing and the insertions scan.
    VertexIndex index;
    int64_t next = 0;
    bool failed = false;
    forEachDrawingVertexReference(handle, [&](int32_t& field) {
        if (failed) return;
        int32_t& newIndex = newIndices[next++];
        // -1 and indices that name no vertex stay as they are.
        auto* vertex = static_cast<const VecPoint*>(Ko_VecArrayGet(&handle->vertices, field));
        newIndex = vertex == nullptr ? field
                                     : vecInsertVertex(&working, vertex, nullptr, nullptr, share,
                                                       share ? &index : nullptr);
        failed = vertex != nullptr && newIndex < 0;
    });
    if (failed) {
        Ko_VecArrayFree(&working);
        releaseBlock(newIndices);
        return VEC_ERR_FAILURE;
    }

    next = 0;
    forEachDrawingVertexReference(handle, [&](int32_t& field) { field = newIndices[next++]; });
    releaseBlock(newIndices);
    Ko_VecArrayFree(&handle->vertices);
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
