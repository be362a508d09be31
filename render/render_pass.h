// render_pass.h: the state of one Ko_VecRealizeDC call, shared by the pass and the drawing of
// each object type. Nothing of it survives the call.
#ifndef KOVEC_RENDER_RENDER_PASS_H
#define KOVEC_RENDER_RENDER_PASS_H

#include "kovec.h"
#include "view/view_pass.h"

namespace vec {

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
};

// Per-type drawing; each skips its object when the projection fails.
void vecDrawLine(RenderPass& pass, const VecLineObject& line);
void vecDrawText(RenderPass& pass, const VecTextObject& text);
void vecDrawPolygon(RenderPass& pass, const VecPolygonObject& polygon);
void vecDrawElliptical(RenderPass& pass, const VecEllipticalObject& elliptical);
void vecDrawSpline(RenderPass& pass, const VecSplineObject& spline);
void vecDrawImage(RenderPass& pass, const VecImageObject& image);
void vecDrawPlacedText(RenderPass& pass, const VecPlacedTextObject& text);

// The pen, brush and font for the next object: the current one when its description already
// matches, otherwise a new one that replaces (and deletes) the current one.
void vecUsePen(RenderPass& pass, const VecPen* record, bool selected);
void vecUseBrush(RenderPass& pass, const VecBrush* record, bool selected, COLORREF hatchColor);
void vecUseFont(RenderPass& pass, const LOGFONTA& wanted);

// A hollow blue square of 8 units around (x, y); leaves the current pen and brush selected.
void vecDrawMarker(HDC dc, int32_t x, int32_t y);

}  // namespace vec

#endif
