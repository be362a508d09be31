// cairo_pass.h: the state of one native drawing pass (an image or a PDF page) with Cairo, shared
// by the pass and the drawing of each object kind. Nothing of it survives the call.
//
// Coordinates: the view gives device integers, as for the GDI renderer. GDI takes an integer
// coordinate as a pixel's centre and fills what lies inside an outline with its right and bottom
// edges left out; Cairo's pixel (x, y) is the square from (x, y) to (x + 1, y + 1). Outlines are
// therefore drawn `offset` from the integers: half a pixel, less one of Cairo's fixed-point steps
// when edges are hard, so that a pixel centre on a left or top edge is inside and one on a right
// or bottom edge outside, as GDI has it. Images and text cells are placed on pixel edges, as
// the platform's blits and text place them.
#ifndef KOVEC_CAIRO_CAIRO_PASS_H
#define KOVEC_CAIRO_CAIRO_PASS_H

#include <cairo.h>

#include <cstdint>

#include "cairo/text_faces.h"
#include "kovec.h"
#include "view/view_axes.h"
#include "view/view_pass.h"

namespace vec::native {

// A cosmetic pen as it draws: nothing (a null pen), or its colour, width in pixels and dash
// pattern in pixels (none: solid).
struct PenStyle {
    bool draws;
    COLORREF color;
    double width;
    const double* dashes;
    int dashCount;
};

struct CairoPass {
    cairo_t* cr;
    ViewPass view;
    int32_t width, height;
    bool frontal;    // no turn out of the drawing plane: texts and ellipses are drawn
    bool antialias;  // smooth edges; otherwise hard ones, as GDI draws them
    bool raster;     // an image: hard one-pixel lines are set pixel by pixel, as GDI sets them
    double offset;   // where a device integer lies in Cairo's coordinates (above)
    ViewAxes axes;
    double strokeScale;         // device units per drawing unit of stroke widths and dashes
    bool outOfMemory;           // a block of the imaging kernel was refused: the pass stops
    cairo_pattern_t* clipMask;  // the clip as an alpha mask when it is more than intersections
    TextFaces* faces;
    // The pen and brush selected last, which an object without its own draws with (at first
    // the white pen and the hollow brush, as the GDI renderer starts).
    PenStyle pen;
    LOGBRUSH brush;
};

// Per-kind drawing; each skips its object when the projection fails.
void drawLine(CairoPass& pass, const VecLineObject& line);
void drawText(CairoPass& pass, const VecTextObject& text);
void drawPolygon(CairoPass& pass, const VecPolygonObject& polygon);
void drawElliptical(CairoPass& pass, const VecEllipticalObject& elliptical);
void drawSpline(CairoPass& pass, const VecSplineObject& spline);
void drawPath(CairoPass& pass, const VecPathObject& path);
void drawImage(CairoPass& pass, const VecImageObject& image);
void drawPlacedText(CairoPass& pass, const VecPlacedTextObject& text);
void drawGradient(CairoPass& pass, const VecGradientObject& gradient);

// A hollow blue square of 8 units around the device point (x, y), as the GDI renderer's marker.
void drawMarker(CairoPass& pass, int32_t x, int32_t y);

}  // namespace vec::native

#endif
