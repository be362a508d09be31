// kinds_drawing.h: small drawings of each of the ten object kinds, built through the public
// interface: the pictures of the README's object kinds, and the drawing that the SVG writer and
// the metafile exports are checked on.
#ifndef KOVEC_TOOLS_KINDS_DRAWING_H
#define KOVEC_TOOLS_KINDS_DRAWING_H

#include "kovec.h"

// The number of kinds, and the kind that stands for all of them side by side.
constexpr int32_t kKindCount = 10;
constexpr int32_t kAllKinds = -1;

// The kind's name as the README lists it ("line", "path", ...), or "kinds" for kAllKinds.
const char* kindName(int32_t kind);

// Fills an initialised handle with a picture of one kind (VEC_LINE to VEC_GRADIENT), each about
// 200 x 120 drawing units, or with all ten in a grid of five by two; VEC_OK or the first
// failing result.
int32_t buildKindsDrawing(VecHandle* handle, int32_t kind);

#endif
