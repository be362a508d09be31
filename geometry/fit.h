// fit.h: how a drawing's x and y extents are fitted into a device size, shared by the
// projection (into the viewport) and the drawing's size (into a requested size).
#ifndef KOVEC_GEOMETRY_FIT_H
#define KOVEC_GEOMETRY_FIT_H

#include "kovec.h"

namespace vec {

// A box's extents in x and y, each rounded to float; z plays no part in fitting.
struct Extents {
    float dx;
    float dy;
};

inline Extents vecBoxExtents(const VecPoint& minPoint, const VecPoint& maxPoint) {
    return Extents{maxPoint.x - minPoint.x, maxPoint.y - minPoint.y};
}

// The one scale that fits dx by dy into width by height keeping the aspect ratio: the
// narrower side is tried first, and the other side's scale is taken when the first overflows
// (a square size tries the height first). Both comparisons are against the size as a float.
// A zero extent makes its scale infinite; the other axis absorbs it unless both are zero.
float vecFitScale(double width, double height, Extents extents);

}  // namespace vec

#endif
