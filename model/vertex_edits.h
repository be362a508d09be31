// vertex_edits.h: moving, turning and scaling the stored vertices of chosen objects for good.
// An object is chosen when it is `object` (by address), or when `selectedOnly` is set and it is
// selected, or always when neither is given. Vertices are shared, so a shared vertex moves once
// and for every object that uses it.
#ifndef KOVEC_MODEL_VERTEX_EDITS_H
#define KOVEC_MODEL_VERTEX_EDITS_H

#include <cstdint>

#include "kovec.h"

namespace vec {

// What an edit changes in the objects themselves beside their vertices.
enum class VertexEdit : int32_t {
    translation = 0,  // nothing
    rotation = 1,     // a text's angle grows by the whole degrees of value.z
    scaling = 2,      // a text's extent and an ellipse's radii scale by value.x and value.y
};

// Fills `list` (a record holding no block; it is reset to int32 slots growing by 500) with the
// distinct vertex indices of the chosen objects, in order of first reference, and makes the
// per-object changes of `edit` with `value`. When the list cannot grow it is released, no object
// is changed and the result is VEC_ERR_FAILURE. `value` may be null for a translation only.
int32_t vecCollectVertices(VecHandle* handle, const VecObject* object, int32_t selectedOnly,
                           VecArray* list, VertexEdit edit, const VecPoint* value);

// Each edit moves every listed vertex that exists and widens the drawing's box (never shrinking
// it) to hold its new position, so the box holds the old and the new positions. A null pivot
// turns or scales about the middle of the box of the listed vertices before any moves.
// VEC_OK, or VEC_ERR_FAILURE (nothing changed) when the index list cannot grow.
int32_t vecTranslateVertices(VecHandle* handle, const VecPoint* offset, const VecObject* object,
                             int32_t selectedOnly);
int32_t vecRotateVertices(VecHandle* handle, const VecPoint* angles, const VecObject* object,
                          const VecPoint* pivot, int32_t selectedOnly);
int32_t vecScaleVertices(VecHandle* handle, const VecPoint* factors, const VecObject* object,
                         const VecPoint* pivot, int32_t selectedOnly);

}  // namespace vec

#endif
