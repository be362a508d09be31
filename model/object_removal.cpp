// object_removal.cpp: taking one object out of a drawing with everything it holds. Every release
// may renumber the object's remaining references, so each is read only when its turn comes.
#include "kovec.h"
#include "model/array.h"
#include "model/drawing.h"
#include "model/object_blocks.h"
#include "model/object_references.h"
#include "model/objects.h"
#include "model/resources.h"
#include "model/vertices.h"

namespace vec {
namespace {

// Releases the object's resources, then its vertices in field order. A release that could
// not give back its array's free block has still released and renumbered, so the removal goes
// on and reports VEC_ERR_FAILURE at the end; any other failure ends it at once with the
// releases made so far.
int32_t releaseReferences(VecHandle* handle, VecObject* object) {
    int32_t stopped = VEC_OK;
    bool shrinkFailed = false;
    auto note = [&](int32_t result) {
        if (result == VEC_ERR_FAILURE) {
            shrinkFailed = true;
        } else if (result != VEC_OK) {
            stopped = result;
        }
    };
    vecForEachReference(object, [&](ReferenceKind kind, int32_t& field) {
        if (stopped == VEC_OK && kind != ReferenceKind::vertex) {
            note(vecReleaseResource(handle, kind, field));
        }
    });
    vecForEachVertexReference(object, [&](int32_t& field) {
        if (stopped == VEC_OK) note(vecReleaseVertex(handle, field));
    });
    if (stopped != VEC_OK) return stopped;
    return shrinkFailed ? VEC_ERR_FAILURE : VEC_OK;
}

}  // namespace

int32_t vecRemoveObject(VecHandle* handle, int32_t index) {
    VecObject* object = vecObjectAt(handle, index);
    if (object == nullptr) return VEC_ERR_PARAM;
    int32_t result = releaseReferences(handle, object);
    if (result != VEC_OK && result != VEC_ERR_FAILURE) return result;
    vecReleaseObjectBlocks(object);
    // A failed shrink has removed the record all the same.
    if (!vecArrayRemove(&handle->objects, index)) result = VEC_ERR_FAILURE;
    return result;
}

}  // namespace vec

extern "C" int32_t VEC_STDCALL Ko_VecRemoveObject(VecHandle* handle, int32_t index) {
    if (handle == nullptr) return VEC_ERR_PARAM;
    if (handle->frozen != 0) return VEC_OK;
    return vec::vecRemoveObject(handle, index);
}
