// projection.h: the parallel projection from drawing space to device integers. A view (camera,
// centre, viewport, pan and scales) is condensed once per pass into a VecProjectionInfo, after
// which a point costs a few products and two device conversions.
#ifndef KOVEC_GEOMETRY_PROJECTION_H
#define KOVEC_GEOMETRY_PROJECTION_H

#include "kovec.h"

namespace vec {

// Fills the snapshot for a view whose `center` lands in the middle of `viewport`, shifted by
// `pan`, at the given device units per drawing unit.
void vecProjectionSetUp(VecProjectionInfo* info, const VecCamera& camera, const VecPoint& center,
                        const RECT& viewport, const POINT& pan, float scaleX, float scaleY);

void vecProjection(const VecProjectionInfo* info, POINT* device, const VecPoint* point);

// The same projection, each coordinate rounded to the nearest device integer (as the platform
// rounds a logical coordinate onto its device) rather than truncated toward the centre.
void vecProjectionRounded(const VecProjectionInfo* info, POINT* device, const VecPoint* point);

}  // namespace vec

#endif
