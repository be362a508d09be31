// object_building.h: the add functions behind the exports, for the library's own builders (the
// metafile import). They take the input as it stands: the handle is not null and not frozen and
// a text input has its string. An import passes a vertex index so that its points are shared
// without a scan per point; callers' additions through the exports never use one.
#ifndef KOVEC_MODEL_OBJECT_BUILDING_H
#define KOVEC_MODEL_OBJECT_BUILDING_H

#include <cstdint>

#include "kovec.h"

namespace vec {

class VertexIndex;

// Each returns VEC_OK, or VEC_ERR_FAILURE when a vertex, the object's own block or the object's
// slot could not be had.
int32_t addLine(VecHandle* handle, const VecLineInput& input, VertexIndex* index = nullptr);
int32_t addText(VecHandle* handle, const VecTextInput& input, VertexIndex* index = nullptr);
int32_t addPolygon(VecHandle* handle, const VecPolygonInput& input, VertexIndex* index = nullptr);
int32_t addElliptical(VecHandle* handle, const VecEllipticalInput& input,
                      VertexIndex* index = nullptr);

}  // namespace vec

#endif
