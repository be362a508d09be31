// path_drawing.h: the outline of a path or clip object in Cairo's coordinates.
#ifndef KOVEC_CAIRO_PATH_DRAWING_H
#define KOVEC_CAIRO_PATH_DRAWING_H

#include <cstdint>

#include "cairo/cairo_pass.h"
#include "cairo/outline.h"

namespace vec::native {

enum class OutlineResult {
    traced,
    unusable,  // a missing vertex, no move first, a point type the platform refuses
    noMemory,
};

// The outline of `count` vertices and their point types (a path's or clip's block), with the
// device point of the first vertex.
OutlineResult traceOutline(const CairoPass& pass, const int32_t* vertexIndices, int32_t count,
                           Outline* outline, POINT* first);

}  // namespace vec::native

#endif
