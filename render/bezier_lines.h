// bezier_lines.h: cubic Bezier segments as lines through their curve, for device contexts that have
// no curve of their own to record. A Windows metafile has no Bezier record, and the platform's
// recorder writes nothing for PolyBezier, so a spline would vanish from every export.
#ifndef KOVEC_RENDER_BEZIER_LINES_H
#define KOVEC_RENDER_BEZIER_LINES_H

#include <windows.h>

#include <cstdint>

namespace vec {

// Draws `count` points (one more than a multiple of three, as PolyBezier takes them) as the
// lines of a polyline through each segment's curve, with the segment ends exactly on the given
// points. Other counts draw nothing, as PolyBezier would not. False when no memory is left.
bool vecDrawBezierAsLines(HDC dc, const POINT* points, int32_t count);

}  // namespace vec

#endif
