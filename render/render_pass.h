// render_pass.h: the state of one Ko_VecRealizeDC call, shared by the pass and the drawing of
// each object type. Nothing of it survives the call.
#ifndef KOVEC_RENDER_RENDER_PASS_H
#define KOVEC_RENDER_RENDER_PASS_H

#include "kovec.h"
#include "render/geometric_pen.h"
#include "view/view_axes.h"
#include "view/view_pass.h"

namespace vec {

// Pens and brushes a pass keeps made while it may select them again (see gdi_objects.cpp).
constexpr int kKeptObjects = 8;

struct KeptPen {
    HPEN handle;
    LOGPEN description;
};

struct KeptBrush {
    HBRUSH handle;
    LOGBRUSH description;
};

struct RenderPass {
    HDC dc;
    ViewPass view;
    bool frontal;  // no turn out of the drawing plane: texts and ellipses are drawn
    // The GDI objects the renderer made last and that are selected in dc, or null.
    HPEN pen;
    HBRUSH brush;
    HFONT font;
    // What `pen`, `brush` and `font` were made from: the next object's needs are compared with
    // these rather than with what GDI reads back, which costs a call per object and, for
    // fonts, is padded differently by some GDI implementations.
    LOGPEN penDescription;
    LOGBRUSH brushDescription;
    LOGFONTA fontDescription;
    // The geometric pen made last for a path's stroke, or null, what it was made from, and
    // whether it is the pen selected in dc rather than `pen`.
    HPEN strokePen;
    GeometricPen strokeDescription;
    bool strokeSelected;
    // Device units per drawing unit of stroke widths and dashes (view/view_axes.h), and whether
    // an upright rectangle stays one, taken once for the pass.
    ViewAxes axes;
    double strokeScale;
    // The caller's polygon fill mode, which the specified polygons fill by: a path fills by its
    // own rule and puts it back.
    int callersFillMode;
    // The miter limit the renderer set and the caller's, put back at the end of the pass; 0
    // while the renderer has set none.
    float miterLimit;
    float callersMiterLimit;
    // A memory device context for outlines that become regions, made when first needed.
    HDC scratch;
    // Whether dc is a plain device (a window's or a bitmap's, not a metafile's) in the text
    // mapping, drawing with R2_COPYPEN: there the paths of lines take the platform's shape calls,
    // which set the same pixels as the path form, and the pass keeps the pens and brushes it
    // made rather than making them again when objects alternate between them.
    bool plainDevice;
    // The stock null pen or null brush is selected in dc in place of `pen` or `brush`.
    bool nullPenSelected;
    bool nullBrushSelected;
    // With plainDevice: every pen and brush made so far (up to kKeptObjects of each, the oldest
    // deleted first), `pen` and `brush` among them.
    KeptPen keptPens[kKeptObjects];
    KeptBrush keptBrushes[kKeptObjects];
    int keptPenCount;
    int keptBrushCount;
    int nextKeptPen;
    int nextKeptBrush;
    // Kernel blocks of device points and of figure lengths reused by every path of the pass.
    POINT* points;
    int32_t pointCapacity;
    INT* figureLengths;
    int32_t figureCapacity;
};

// Per-type drawing; each skips its object when the projection fails.
void vecDrawLine(RenderPass& pass, const VecLineObject& line);
void vecDrawText(RenderPass& pass, const VecTextObject& text);
void vecDrawPolygon(RenderPass& pass, const VecPolygonObject& polygon);
void vecDrawElliptical(RenderPass& pass, const VecEllipticalObject& elliptical);
void vecDrawSpline(RenderPass& pass, const VecSplineObject& spline);
// Draws a line, text, polygon, elliptical object or spline by its type; false for any other
// type, which the caller's own pass then draws or skips.
bool vecDrawSpecifiedKind(RenderPass& pass, const VecObject* object);
void vecDrawPath(RenderPass& pass, const VecPathObject& path);
void vecDrawImage(RenderPass& pass, const VecImageObject& image);
void vecDrawPlacedText(RenderPass& pass, const VecPlacedTextObject& text);
void vecDrawGradient(RenderPass& pass, const VecGradientObject& gradient);

// Puts back the miter limit the caller had, if the pass changed it.
void vecRestoreMiterLimit(RenderPass& pass);

// The geometric pen of a path's stroke, selected: the current one when it was made from the
// same description, otherwise a new one that replaces it. False when none could be made.
bool vecUseStroke(RenderPass& pass, const GeometricPen& wanted);

// The pen, brush and font for the next object: the current one when its description already
// matches, otherwise a new one that replaces (and deletes) the current one.
void vecUsePen(RenderPass& pass, const VecPen* record, bool selected);
void vecUseBrush(RenderPass& pass, const VecBrush* record, bool selected, COLORREF hatchColor);
void vecUseFont(RenderPass& pass, const LOGFONTA& wanted);

// Selects the stock null pen or brush in place of the current one, for a shape call that
// draws no outline or no fill.
void vecUseNullPen(RenderPass& pass);
void vecUseNullBrush(RenderPass& pass);

// At the end of a pass: selects the caller's pen and brush again and deletes every pen and
// brush the pass made.
void vecReleasePensAndBrushes(RenderPass& pass, HGDIOBJ callersPen, HGDIOBJ callersBrush);

// The pass's blocks of device points and figure lengths, at least `count` long; null when no
// memory is left. Released by vecReleasePassBlocks.
POINT* vecPassPoints(RenderPass& pass, int32_t count);
INT* vecPassFigureLengths(RenderPass& pass, int32_t count);
void vecReleasePassBlocks(RenderPass& pass);

// A hollow blue square of 8 units around (x, y); leaves the current pen and brush selected.
void vecDrawMarker(HDC dc, int32_t x, int32_t y);

}  // namespace vec

#endif
