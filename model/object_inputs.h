// object_inputs.h: the checks of the further kinds' input records (paths, images, clips, placed
// texts, gradients), made before an add touches the drawing, so that a refused input leaves it
// as it was. Each answers VEC_OK or VEC_ERR_PARAM; none reads past the counts it has checked.
#ifndef KOVEC_MODEL_OBJECT_INPUTS_H
#define KOVEC_MODEL_OBJECT_INPUTS_H

#include <cstdint>

#include "kovec.h"

namespace vec {

// A point list with its types (null: one open figure of lines). Every sub-path starts with a
// move and has at least one segment; a Bezier segment is three points, the first two without
// the close flag; a close flag ends its sub-path, so a move or the end follows it.
int32_t vecCheckOutline(int32_t pointCount, const VecPoint* points, const uint8_t* pointTypes);

// A geometric pen: its size for its dashes, a known style, width and miter limit in range, and
// user dashes (only with PS_USERSTYLE) of lengths 0 or more, not all 0.
int32_t vecCheckStroke(const VecStroke& stroke);

int32_t vecCheckPathInput(const VecHandle* handle, const VecPathInput& input);
int32_t vecCheckImageInput(const VecHandle* handle, const VecImageInput& input);
// Everything but the pairing of a restore with a save, which needs the clips before it: the
// callers that build many clips count their open saves as they go (vecOpenClipSaves scans).
int32_t vecCheckClipInput(const VecHandle* handle, const VecClipInput& input);
int32_t vecCheckPlacedTextInput(const VecHandle* handle, const VecPlacedTextInput& input);
int32_t vecCheckGradientInput(const VecHandle* handle, const VecGradientInput& input);

// The saves among the drawing's clips not yet restored by a later clip.
int32_t vecOpenClipSaves(const VecHandle* handle);

// Bytes of the blocks the adds make; 0 when the size does not fit a 32-bit size field.
uint32_t vecOutlineBlockBytes(int32_t pointCount);
uint32_t vecImagePixelsBytes(int32_t width, int32_t height);
uint32_t vecTextRunBytes(int32_t length, int32_t advanceCount);
uint32_t vecGradientBlockBytes(int32_t mode, int32_t vertexCount, int32_t meshCount);

// Positions per mesh of a gradient mode: two corners of a rectangle or three of a triangle.
inline int32_t vecGradientMeshPoints(int32_t mode) {
    return mode == VEC_GRADIENT_TRIANGLE ? 3 : 2;
}

}  // namespace vec

#endif
