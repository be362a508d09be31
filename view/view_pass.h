// view_pass.h: one pass of a drawing through its view. Every operation that turns a drawing into
// device coordinates (rendering, hit testing, extents, containment, single points) first takes
// the drawing's transform and projection once, as a pass, and then puts each vertex through
// them, so that what is drawn is exactly what is hit.
#ifndef KOVEC_VIEW_VIEW_PASS_H
#define KOVEC_VIEW_VIEW_PASS_H

#include "kovec.h"

namespace vec {

// The drawing and its two snapshots; nothing of it outlives the pass, and the drawing must not
// change during it.
struct ViewPass {
    const VecHandle* handle;
    VecTransformInfo transform;
    VecProjectionInfo projection;
};

// The drawing's own transform (scale, rotation, translation about its centre).
void vecTransformInit(VecTransformInfo* info, const VecHandle* handle);

// The drawing's view: camera, centre, viewport, pan, and the scale that fits (view mode 0) or
// stretches (otherwise) the box into the viewport.
void vecProjectionInit(VecProjectionInfo* info, const VecHandle* handle);

ViewPass vecBeginViewPass(const VecHandle* handle);

// A drawing point transformed and projected to a device point.
void vecLogicalToPhysical(const ViewPass& pass, POINT* device, const VecPoint* point);

}  // namespace vec

#endif
