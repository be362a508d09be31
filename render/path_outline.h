// path_outline.h: a path's or clip's outline as the device context's path, from its device
// points and point types (the platform's PolyDraw values).
#ifndef KOVEC_RENDER_PATH_OUTLINE_H
#define KOVEC_RENDER_PATH_OUTLINE_H

#include <windows.h>

#include <cstdint>

namespace vec {

// Opens a path, draws the outline into it and closes it. False, with no path left open, when
// the outline does not start with a move or the platform refuses its point types.
bool vecTraceOutline(HDC dc, const POINT* points, const uint8_t* types, int32_t count);

// Whether every figure of the outline is closed by its last point's flag.
bool vecOutlineClosed(const uint8_t* types, int32_t count);

}  // namespace vec

#endif
