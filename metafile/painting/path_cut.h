// path_cut.h: figures cut to the view. A figure that reaches past the view would widen the
// drawing's box, and fitting the drawing would then place the picture elsewhere than the
// platform does. A closed ring of a fill is cut as an area (edge by edge against the box,
// which keeps every point inside it wound as often as before, so either fill rule fills the
// same); an outline is cut into the open pieces inside. Curves of a figure that crosses the
// box are flattened first; a figure wholly inside is kept as it is.
#ifndef KOVEC_METAFILE_PAINTING_PATH_CUT_H
#define KOVEC_METAFILE_PAINTING_PATH_CUT_H

#include <cstdint>

#include "metafile/affine.h"
#include "metafile/block_array.h"
#include "metafile/painting/view_clip.h"

namespace vec::playback {

// Figures with the platform's point types (move 6, line 2, curve 4 in threes, close flag 1).
struct CutFigures {
    BlockArray<Point> points;
    BlockArray<uint8_t> types;
};

// Each appends to `out` what of the figures is inside the box; false when memory ran out.
bool cutAreas(const ClipBox& box, const Point* points, const uint8_t* types, uint32_t n,
              CutFigures* out);
bool cutOutlines(const ClipBox& box, const Point* points, const uint8_t* types, uint32_t n,
                 CutFigures* out);

// The end of the figure that begins at `start` (one past its last point): the next move, or n.
uint32_t figureEnd(const uint8_t* types, uint32_t n, uint32_t start);

}  // namespace vec::playback

#endif
