// path_figure.h: the figures of the kinds drawn from many points, in device space: the outline
// of a path or clip (sub-paths of lines and Bezier segments, flattened as the device flattens
// them), its fill by its fill rule, the stroke a pen draws along it as convex pieces (the
// segments' bodies, the caps at open ends and the joins at corners), and a gradient's meshes.
// Picks measure a point against the pieces and bands test them, so a figure of any size is
// taken piece by piece without a list of them.
#ifndef KOVEC_HITTEST_PATH_FIGURE_H
#define KOVEC_HITTEST_PATH_FIGURE_H

#include <cstdint>

#include "geometry/bezier.h"
#include "kovec.h"
#include "view/view_pass.h"

namespace vec {

// An outline over a drawing's vertices, as a path or a clip holds it: point types as
// VEC_PT_... values. Points of an unknown type go on by a line.
struct OutlineSource {
    const int32_t* vertexIndices;
    const uint8_t* types;
    int32_t pointCount;
};

OutlineSource vecOutlineOfPath(const VecPathObject& path);
OutlineSource vecOutlineOfClip(const VecClipObject& clip);

// Whether the outline projects in this pass: every vertex it names exists.
bool vecOutlineProjects(const ViewPass& pass, const OutlineSource& source);

// Whether p lies in the outline filled by the rule (VEC_FILL_WINDING, else alternate), every
// sub-path closed for the fill. A point on a left or top edge is in, on a right or bottom edge
// out, as the platform's regions take pixel centres.
bool vecInsideOutline(const ViewPass& pass, const OutlineSource& source, int32_t fillRule,
                      PlanePoint p);

enum class StrokeCap : uint8_t { kRound, kSquare, kFlat };
enum class StrokeJoin : uint8_t { kRound, kBevel, kMiter };

struct StrokeStyle {
    double halfWidth;
    StrokeCap cap;
    StrokeJoin join;
    double miterLimit;  // longest miter over the half width
};

// A convex piece of a figure: a polygon of 3 or 4 corners, or with count 0 a disk.
struct FigurePiece {
    int32_t count;
    PlanePoint corner[4];
    PlanePoint center;
    double radius;
};

// Calls visit(piece) for each piece of the stroke along the outline, stopping when visit
// returns false. Closed sub-paths (flagged) join at their start; open ones end in caps. Points
// between a curve's chords join round, as the device's flattening leaves no visible corner
// there. A sub-path whose points all coincide draws nothing.
void vecForEachStrokePiece(const ViewPass& pass, const OutlineSource& source,
                           const StrokeStyle& style, bool (*visit)(const FigurePiece&, void*),
                           void* context);

// Calls visit(a, b) for each edge of the filled outline (every sub-path closed), stopping
// when visit returns false.
void vecForEachFillEdge(const ViewPass& pass, const OutlineSource& source,
                        bool (*visit)(PlanePoint a, PlanePoint b, void*), void* context);

// The meshes of a gradient as pieces: a triangle's three vertices, a rectangle's four corners in
// drawing space (its two vertices opposite), each projected. Meshes naming no vertex of the
// gradient are passed over.
void vecForEachMeshPiece(const ViewPass& pass, const VecGradientObject& gradient,
                         bool (*visit)(const FigurePiece&, void*), void* context);

// Whether a gradient's meshes all name vertices that exist; a gradient with none draws nothing.
bool vecMeshesProject(const ViewPass& pass, const VecGradientObject& gradient);

// The distance from p to the piece, 0 inside it.
double vecDistanceToPiece(const FigurePiece& piece, PlanePoint p);

// The four corners of a placed text's box in drawing space, in order around it, from its
// reference point, alignment, escapement and size (see the header for the estimate used when
// the run has no advances). False when its reference vertex or run is missing.
bool vecPlacedTextBox(const VecHandle& handle, const VecPlacedTextObject& text,
                      VecPoint corners[4]);

}  // namespace vec

#endif
