// geometric_pen.h: a path's stroke as the platform's geometric pen at the view's scale.
#ifndef KOVEC_RENDER_GEOMETRIC_PEN_H
#define KOVEC_RENDER_GEOMETRIC_PEN_H

#include <windows.h>

#include <cstdint>

#include "kovec.h"

namespace vec {

// What ExtCreatePen is given for a stroke: the style bits, the width and the dashes in device
// units. A width under one device unit (a width of 0 among them) draws one unit wide; dashes
// that all round to nothing draw solid, since no dash of the pattern is a pixel long.
struct GeometricPen {
    DWORD style;
    DWORD width;
    DWORD dashCount;
    DWORD dashes[16];
    COLORREF color;
};

// False for a stroke that draws nothing (PS_NULL) and for one whose record does not hold its
// dashes.
bool vecGeometricPen(const VecStroke& stroke, double scale, GeometricPen* pen);

// The pen made, or null when the platform made none.
HPEN vecCreateGeometricPen(const GeometricPen& pen);

}  // namespace vec

#endif
