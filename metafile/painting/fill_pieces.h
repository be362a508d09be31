// fill_pieces.h: a filled area made of four-cornered pieces, the only filled shape the drawing
// model has. A single convex outline becomes a fan of quadrilaterals around its first corner;
// anything else (concave, self-crossing, several outlines, holes) is cut into trapezoids along
// the y values of its corners and crossings, and each trapezoid is kept where the fill rule
// (alternate or winding) says the area is inside. Trapezoids that continue between the same
// two edges are merged, so that a simple outline gives about one piece per corner. The pieces
// tile the area: neighbours share their corner points exactly.
#ifndef KOVEC_METAFILE_PAINTING_FILL_PIECES_H
#define KOVEC_METAFILE_PAINTING_FILL_PIECES_H

#include <cstdint>

#include "metafile/affine.h"

namespace vec::playback {

// Closed outlines: outline k runs over points[ends[k - 1]] to points[ends[k] - 1] (from 0 for
// the first) and closes back to its first point.
struct Outlines {
    const Point* points;
    const uint32_t* ends;
    uint32_t count;
};

// Receives each piece, corners in outline order; false stops the cutting.
using PieceSink = bool (*)(void* context, const Point (&corners)[4]);

enum class PieceResult { done, noMemory, stopped };

PieceResult cutIntoPieces(const Outlines& outlines, bool winding, PieceSink sink, void* context);

// Whether the outline is convex and winds once around its inside, so that a fan fills it.
bool isConvex(const Point* points, uint32_t count);

}  // namespace vec::playback

#endif
