// svg_pieces.h: the outline of a fill that the import wrote as four-cornered pieces of one
// brush, so that the SVG holds the figure rather than its pieces.
#ifndef KOVEC_TOOLS_RENDER_SVG_PIECES_H
#define KOVEC_TOOLS_RENDER_SVG_PIECES_H

#include <vector>

#include "kovec_render/svg_markup.h"

namespace svg {

// A piece's corners in device coordinates, in outline order, turned as every other piece of
// its fill is.
struct Piece {
    double x[4];
    double y[4];
};

// The loops around the pieces, which fill by the winding rule as the pieces do together, into
// `out`; false (and `out` left) where the edges do not close into loops.
bool piecesOutline(const std::vector<Piece>& pieces, PathData* out);

}  // namespace svg

#endif
