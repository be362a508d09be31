// object_removal.cpp: Ko_VecRemoveObject, which gives back everything an object holds (its
// pen, font or brush, its vertices, its own text or index block) and takes its record out of
// the drawing. Every release may renumber the object's remaining references, so each is read
// only when its turn comes.
#include "kovec.h"
#include "model/object_blocks.h"
#include "model/object_references.h"
#include "model/vertices.h"

namespace vec {
namespace {

int32_t releaseResource(VecHandle* handle, ReferenceKind kind, int32_t index) {
    switch (kind) {
        case ReferenceKind::pen:
            return Ko_VecRemovePen(handle, index);
        case ReferenceKind::font:
            return Ko_VecRemoveFont(handle, index);
        case ReferenceKind::brush:
            return Ko_VecRemoveBrush(handle, index);
        case ReferenceKind::vertex:
            break;
    }
    return VEC_OK;
}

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
    forEachReference(object, [&](ReferenceKind kind, int32_t& field) {
        if (stopped == VEC_OK && kind != ReferenceKind::vertex) {
            note(releaseResource(handle, kind, field));
        }
    });
    forEachVertexReference(object, [&](int32_t& field) {
        if (stopped == VEC_OK) note(vecReleaseVertex(handle, field));
    });
    if (stopped != VEC_OK) return stopped;
    return shrinkFailed ? VEC_ERR_FAILURE : VEC_OK;
}

int32_t removeObject(VecHandle* handle, int32_t index) {
    auto* object = static_cast<VecObject*>(Ko_VecArrayGet(&handle->objects, index));
    if (object == nullptr) return VEC_ERR_PARAM;
    int32_t result = releaseReferences(handle, object);
    if (result != VEC_OK && result != VEC_ERR_FAILURE) return result;
    releaseObjectBlocks(object);
    // A failed shrink has removed the record all the same.
    if (Ko_VecArrayRemove(&handle->objects, index) == 0) result = VEC_ERR_FAILURE;
    return result;
}

}  // namespace
}  // namespace vec

extern "C" {

int32_t VEC_STDCALL Ko_VecRemoveObject(VecHandle* handle, int32_t index) {
    if (handle == nullptr) return VEC_ERR_PARAM;
    if (handle->frozen != 0) return VEC_OK;
    return vec::removeObject(handle, index);
}

}  // extern "C"
