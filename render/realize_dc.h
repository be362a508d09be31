// realize_dc.h: drawing a whole drawing into any device context (a window, a back buffer, a
// bitmap or a metafile) with GDI. Objects are drawn in array order, clipped to the viewport; the
// device context is handed back with the caller's objects selected again.
#ifndef KOVEC_RENDER_REALIZE_DC_H
#define KOVEC_RENDER_REALIZE_DC_H

#include "kovec.h"

namespace vec {

// With fillBackground, the viewport is filled with the background colour first. VEC_OK.
int32_t vecRealizeDC(HDC dc, const VecHandle* handle, int32_t fillBackground);

// As vecRealizeDC, clipped to `area` instead of the viewport: a recording whose texts reach
// past the viewport keeps their glyphs.
int32_t vecRealizeDCWithin(HDC dc, const VecHandle* handle, int32_t fillBackground,
                           const RECT& area);

}  // namespace vec

#endif
