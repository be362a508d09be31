// point.h: VecPoint as a free vector. The operations write x, y and z only, so a point taken
// from a drawing's vertex array keeps its use count, and each reads all of its inputs before it
// writes, so a result may be one of its inputs.
#ifndef KOVEC_GEOMETRY_POINT_H
#define KOVEC_GEOMETRY_POINT_H

#include "kovec.h"

namespace vec {

// x, y and z of the source; the destination's fourth word stays.
inline void vecPointCopy(VecPoint* destination, const VecPoint* source) {
    destination->x = source->x;
    destination->y = source->y;
    destination->z = source->z;
}

// (p3 - p1) x (p2 - p1), not normalised: a triangle running counterclockwise in the x-y plane
// gets a normal along -z.
void vecPointGetNormal(VecPoint* result, const VecPoint* p1, const VecPoint* p2,
                       const VecPoint* p3);

}  // namespace vec

#endif
