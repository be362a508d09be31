// view_clip.h: the view the drawing is made for, as a clip: what the platform would draw
// outside it never shows there, so a stroke or fill is cut at its edges, and what lies wholly
// outside is left out. Lines are cut where they cross the edges; convex areas are cut into the
// convex part inside.
#ifndef KOVEC_METAFILE_PAINTING_VIEW_CLIP_H
#define KOVEC_METAFILE_PAINTING_VIEW_CLIP_H

#include <cstdint>

#include "metafile/affine.h"

namespace vec::playback {

struct ClipBox {
    double left;
    double top;
    double right;
    double bottom;

    bool contains(Point p) const {
        return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
    }
    // Whether the box from `low` to `high` (each axis ordered) reaches into the clip.
    bool meets(Point low, Point high) const {
        return high.x >= left && low.x <= right && high.y >= top && low.y <= bottom;
    }
};

// The part of the segment inside the box, in place; false when none of it is.
bool clipSegment(const ClipBox& box, Point* a, Point* b);

// The convex polygon of `n` points cut to the box, into `out` (room for n + 4 points); the
// number of points left, 0 when nothing is inside.
uint32_t clipConvex(const ClipBox& box, const Point* points, uint32_t n, Point* out);

}  // namespace vec::playback

#endif
