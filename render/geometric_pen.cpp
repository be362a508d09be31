// geometric_pen.cpp: strokes as geometric pens (see geometric_pen.h). Widths and dashes are in
// device units because the platform's pens take whole logical units: in drawing units, which
// may be fractions of a pixel or thousands of them, a width of 0.5 would round to nothing.
#include "render/geometric_pen.h"

#include <cmath>

namespace vec {
namespace {

constexpr uint32_t kLineStyleMask = 0x0F;
constexpr uint32_t kCapMask = 0x0F00;
constexpr uint32_t kJoinMask = 0xF000;

// The nearest whole device unit of a length, 0 for what is not a finite positive length.
DWORD deviceLength(double length) {
    if (!(length > 0)) return 0;
    if (length >= 2147483647.0) return 2147483647u;
    return static_cast<DWORD>(std::floor(length + 0.5));
}

}  // namespace

bool vecGeometricPen(const VecStroke& stroke, double scale, GeometricPen* pen) {
    uint32_t line = stroke.style & kLineStyleMask;
    if (line == PS_NULL) return false;
    if (line == PS_INSIDEFRAME || line > PS_USERSTYLE) line = PS_SOLID;
    pen->dashCount = 0;
    if (line == PS_USERSTYLE) {
        const int32_t count = stroke.dashCount;
        if (count < 1 || count > 16 ||
            stroke.size < static_cast<int32_t>(sizeof(VecStroke) + 4 * count)) {
            return false;
        }
        const float* dashes = VEC_STROKE_DASHES(&stroke);
        bool anyDash = false;
        for (int32_t i = 0; i < count; ++i) {
            pen->dashes[i] = deviceLength(dashes[i] * scale);
            anyDash = anyDash || pen->dashes[i] != 0;
        }
        if (anyDash) {
            pen->dashCount = static_cast<DWORD>(count);
        } else {
            line = PS_SOLID;
        }
    }
    pen->style = PS_GEOMETRIC | line | (stroke.style & kCapMask) | (stroke.style & kJoinMask);
    const DWORD width = deviceLength(stroke.width * scale);
    pen->width = width < 1 ? 1 : width;
    pen->color = stroke.color;
    return true;
}

HPEN vecCreateGeometricPen(const GeometricPen& pen) {
    LOGBRUSH brush;
    brush.lbStyle = BS_SOLID;
    brush.lbColor = pen.color;
    brush.lbHatch = 0;
    return ExtCreatePen(pen.style, pen.width, &brush, pen.dashCount,
                        pen.dashCount != 0 ? pen.dashes : nullptr);
}

}  // namespace vec
