// path_outline.cpp: outlines as device-context paths (see path_outline.h).
#include "render/path_outline.h"

#include "kovec.h"

namespace vec {

bool vecTraceOutline(HDC dc, const POINT* points, const uint8_t* types, int32_t count) {
    // A first point that is no move would draw from wherever the last drawing left the pen.
    if (count < 1 || (types[0] & ~VEC_PT_CLOSEFIGURE) != VEC_PT_MOVETO) return false;
    if (!BeginPath(dc)) return false;
    if (!PolyDraw(dc, points, types, count)) {
        AbortPath(dc);
        return false;
    }
    if (!EndPath(dc)) {
        AbortPath(dc);
        return false;
    }
    return true;
}

bool vecOutlineClosed(const uint8_t* types, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const bool figureEnds =
            i + 1 == count || (types[i + 1] & ~VEC_PT_CLOSEFIGURE) == VEC_PT_MOVETO;
        if (figureEnds && (types[i] & VEC_PT_CLOSEFIGURE) == 0) return false;
    }
    return true;
}

}  // namespace vec
