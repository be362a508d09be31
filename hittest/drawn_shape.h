// drawn_shape.h: what the renderer paints for an object, as a figure in device space that picks
// measure distances to and bands are tested against. Device integers are pixel centres: a line
// from (0, 0) to (10, 0) drawn with a one-pixel pen covers the points within half a pixel of
// the segment between them.
//
// The figure is the ideal one: a stroke of half the pen's width on each side of the outline
// (half a pixel for a one-pixel pen), round at its ends and corners as the platform's pens are;
// the inside of a closed outline where a brush fills it; a text's box at its angle. The platform
// rasterises it into pixels a little beyond that figure, by as much as the margin says.
#ifndef KOVEC_HITTEST_DRAWN_SHAPE_H
#define KOVEC_HITTEST_DRAWN_SHAPE_H

#include <cstdint>

#include "geometry/bezier.h"
#include "hittest/path_figure.h"
#include "kovec.h"
#include "view/view_pass.h"

namespace vec {

// A pass of picks over one drawing: its view, and whether texts and ellipses are drawn in it.
struct ShapePass {
    ViewPass view;
    bool frontal;
};

ShapePass vecBeginShapePass(const VecHandle* handle);

// A closed box of device integers.
struct DeviceBox {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

struct DrawnShape {
    enum class Outline : uint8_t {
        kDot,      // corner[0]: a line of one point, drawn as one pixel
        kCorners,  // cornerCount corners joined in order, closed when the figure is
        kEllipse,  // center, radii, from startAngle counterclockwise through sweep
        kSpline,   // the Bezier segments of `spline`, projected through `pass` when measured
        kPath,     // the sub-paths of `path`: its fill by `fillRule`, its stroke by `style`
        kMeshes,   // the meshes of `gradient`, filled
    };
    Outline outline;
    bool closed;   // kCorners: the last corner joins the first
    bool stroked;  // the pen draws the outline
    bool filled;   // the inside is painted (a brush, or a text's box)
    int32_t cornerCount;
    PlanePoint corner[4];
    PlanePoint center;
    double rx;
    double ry;
    double startAngle;  // parameter of the ellipse (x = cx + rx cos t, y = cy - ry sin t)
    double sweep;       // 2 pi for a whole ellipse
    const ShapePass* pass;
    const VecSplineObject* spline;
    const VecPathObject* path;
    const VecGradientObject* gradient;
    int32_t fillRule;
    StrokeStyle style;  // kPath: the stroke's ends and corners, its half width in halfWidth
    double halfWidth;   // of the stroke
    double margin;      // how far beyond the figure the platform may paint
    DeviceBox box;      // around everything painted, the margin included
};

// The figure the renderer paints for the object in this pass, or false when it paints nothing
// (an unknown type, a failing projection, a text or ellipse outside the face-on view, an arc
// from a point to itself, a null pen without a fill, a spline PolyBezier does not draw).
bool vecDrawnShapeOf(const ShapePass& pass, const VecObject& object, DrawnShape* shape);

// The distance from p to the figure: 0 on or inside it. Exact to within 1/256 of a pixel when
// it is at most `limit`; beyond that only known to be more than `limit`.
double vecDistanceToShape(const DrawnShape& shape, PlanePoint p, double limit);

// A parallelogram in device space, its corners in order (either way round), with the inward
// normal (of length 1) and offset of each edge: p is inside when normal . p >= offset for all.
struct Band {
    PlanePoint corner[4];
    PlanePoint normal[4];
    double offset[4];
};

// From three consecutive corners; false when they span no area or are not finite.
bool vecMakeBand(PlanePoint a, PlanePoint b, PlanePoint c, Band* band);

// Whether p lies in the band, its edges included.
bool vecPointInBand(const Band& band, PlanePoint p);

// Whether the painted figure meets the band, and whether it lies wholly inside it.
bool vecShapeTouchesBand(const DrawnShape& shape, const Band& band);
bool vecShapeInsideBand(const DrawnShape& shape, const Band& band);

}  // namespace vec

#endif
