// objects.h: adding objects to a drawing and taking them out. The add functions turn an input
// record with coordinates into a stored object with vertex indices; they take the input as it
// stands (a text input has its string, a spline input at least one point). A run of many
// additions with no caller code in between (an import) passes a vertex index, so that its
// points are shared without a scan per point; callers' additions never use one.
#ifndef KOVEC_MODEL_OBJECTS_H
#define KOVEC_MODEL_OBJECTS_H

#include <cstdint>
#include <cstring>

#include "kovec.h"

namespace vec {

class VertexIndex;

// A cleared input record of its own size and the given type, tag 0 and not selected, as the
// library's own builders (the imports) start one.
template <class Input>
Input vecNewInput(int32_t type) {
    Input input;
    std::memset(&input, 0, sizeof input);
    input.size = static_cast<int32_t>(sizeof input);
    input.type = type;
    return input;
}

// Each returns VEC_OK, or VEC_ERR_FAILURE when a vertex, the object's own block or the object's
// slot could not be had. A failed add stores no object and releases the object's own text copy
// or index block; the vertices it inserted before failing stay, with their uses, in the box.
int32_t vecAddLine(VecHandle* handle, const VecLineInput& input, VertexIndex* index = nullptr);
int32_t vecAddText(VecHandle* handle, const VecTextInput& input, VertexIndex* index = nullptr);
int32_t vecAddPolygon(VecHandle* handle, const VecPolygonInput& input,
                      VertexIndex* index = nullptr);
int32_t vecAddElliptical(VecHandle* handle, const VecEllipticalInput& input,
                         VertexIndex* index = nullptr);
int32_t vecAddSpline(VecHandle* handle, const VecSplineInput& input, VertexIndex* index = nullptr);

// The further kinds check their input first (object_inputs.h) and answer VEC_ERR_PARAM for one
// that does not hold; VEC_ERR_FAILURE when memory runs out. Unlike the five above, any failure
// leaves the drawing as it was: the vertices inserted before it are taken out again and the box
// is put back. vecAddClip does not pair a restore with its save: a builder of many clips counts
// its open saves itself (the export scans for them).
int32_t vecAddPath(VecHandle* handle, const VecPathInput& input, VertexIndex* index = nullptr);
int32_t vecAddImage(VecHandle* handle, const VecImageInput& input, VertexIndex* index = nullptr);
int32_t vecAddClip(VecHandle* handle, const VecClipInput& input, VertexIndex* index = nullptr);
int32_t vecAddPlacedText(VecHandle* handle, const VecPlacedTextInput& input,
                         VertexIndex* index = nullptr);
int32_t vecAddGradient(VecHandle* handle, const VecGradientInput& input,
                       VertexIndex* index = nullptr);

// Finishes a built drawing: the centre on the box, and is3D set when the box has depth.
void vecCreateObjects(VecHandle* handle);

// Gives back everything the object at `index` holds (its pen, font or brush, its vertices, its
// own text or index block) and takes its record out. VEC_ERR_PARAM when no object has the index;
// VEC_ERR_FAILURE when an array could not give back a free block (the removal is complete all
// the same).
int32_t vecRemoveObject(VecHandle* handle, int32_t index);

}  // namespace vec

#endif
