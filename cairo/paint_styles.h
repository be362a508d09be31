// paint_styles.h: the drawing's pens and brushes as Cairo sources and strokes, as GDI draws
// them: cosmetic pens one pixel wide with the platform's dash patterns (wider pens solid, with
// round ends and joins), solid and hatched brushes, the selection's dotted pen and hatch.
#ifndef KOVEC_CAIRO_PAINT_STYLES_H
#define KOVEC_CAIRO_PAINT_STYLES_H

#include <cstdint>

#include "cairo/cairo_pass.h"
#include "cairo/outline.h"
#include "kovec.h"

namespace vec::native {

// The pen of a record; `selected` draws it dotted one pixel wide, as the GDI renderer does.
PenStyle penStyle(const VecPen* pen, bool selected);

// A stroke in pixels, for paths' geometric pens: width, Cairo's caps and joins, dashes.
struct StrokeStyle {
    COLORREF color;
    double width;
    cairo_line_cap_t cap;
    cairo_line_join_t join;
    double miterLimit;
    double dashes[16];
    int dashCount;
};

// False for a stroke that draws nothing or whose record does not hold its dashes.
bool strokeStyle(const VecStroke& stroke, double scale, StrokeStyle* out);

void setColor(cairo_t* cr, COLORREF color);

// The pass's pen and brush for the next object, as the GDI renderer selects them: a missing
// record keeps the one before. A selected object fills with a back-diagonal hatch of
// `hatchColor`.
void usePen(CairoPass& pass, const VecPen* pen, bool selected);
void useBrush(CairoPass& pass, const VecBrush* brush, bool selected, COLORREF hatchColor);

// The pass's brush as Cairo's source: false when it fills nothing (a hollow brush).
bool setBrush(CairoPass& pass);

// Fills the outline by the rule with the current source.
void fillOutline(CairoPass& pass, const Outline& outline, cairo_fill_rule_t rule);

// Strokes the outline with the cosmetic pen. With hard edges into an image, a one-pixel pen
// sets the pixels of each segment as the platform's lines set them (each segment's last pixel
// left to the next), so that lines and outlines land on the same pixels as GDI's.
void strokeOutline(CairoPass& pass, const Outline& outline, const PenStyle& pen);

// Strokes the outline with a geometric stroke.
void strokeGeometric(CairoPass& pass, const Outline& outline, const StrokeStyle& stroke);

// Sets one pixel at the device point, as SetPixel does.
void setPixel(CairoPass& pass, int32_t x, int32_t y, COLORREF color);

}  // namespace vec::native

#endif
