// transform.h: a drawing's own transform (turn about a centre, scale, move) as a per-pass
// snapshot. The three turn matrices are built once in a VecTransformInfo, so that a point then
// costs three matrix products, a scaling and two additions.
#ifndef KOVEC_GEOMETRY_TRANSFORM_H
#define KOVEC_GEOMETRY_TRANSFORM_H

#include "kovec.h"

namespace vec {

// Takes x, y and z of each value; only the whole-degree part of each angle turns anything.
void vecTransformInitEx(VecTransformInfo* info, const VecPoint* scale, const VecPoint* rotation,
                        const VecPoint* translation, const VecPoint* center);

// Turned about the centre (x axis first), then scaled about it, then moved; every step is
// rounded to float. The result may be the point.
void vecTransform(const VecTransformInfo* info, VecPoint* result, const VecPoint* point);

}  // namespace vec

#endif
