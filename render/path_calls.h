// path_calls.h: a path of lines drawn with the platform's shape calls (Polygon, PolyPolygon,
// Rectangle, Polyline) rather than traced as the device context's path and stroked or filled.
// On a plain device the two set the same pixels (tests/render/path_calls_test.cpp compares them
// case by case); the shape calls cost the platform a fraction of the path's bookkeeping.
#ifndef KOVEC_RENDER_PATH_CALLS_H
#define KOVEC_RENDER_PATH_CALLS_H

#include <windows.h>

#include <cstdint>

namespace vec {

// How a path's figures lie, read from its device points and point types.
struct PathFigures {
    int32_t count = 0;          // figures
    bool linesOnly = true;      // no Bezier segment
    bool closed = true;         // every figure closed by its last point's flag
    bool open = true;           // no figure closed
    bool repeatsPoint = false;  // a segment of no length: two consecutive points alike
    bool pointLike = false;     // a figure whose points are all alike
    int32_t shortest = 0;       // points of the shortest figure
};

// The figures of a path and the points of each in `lengths` (room for `count`). False for an
// outline the shape calls do not take as the path form does: one that does not start with a
// move, has a figure closed before its last point, or reaches farther than any device.
bool vecPathFigures(const POINT* points, const uint8_t* types, int32_t count, INT* lengths,
                    PathFigures* figures);

// Every figure filled by the current fill mode and outlined by the current pen, each figure
// closed: what StrokeAndFillPath, FillPath or StrokePath of the closed figures draw with the
// same pen and brush (the stock null pen or brush standing for no outline or no fill).
void vecDrawClosedFigures(HDC dc, const POINT* points, int32_t count, const INT* lengths,
                          int32_t figures);

// Every figure outlined, none closed: what StrokePath draws with the same pen.
void vecDrawOpenFigures(HDC dc, const POINT* points, const INT* lengths, int32_t figures);

// A solid geometric pen one device unit wide draws what the cosmetic pen does, and the last
// point of each open figure as well unless the figure's last segment of some length runs along
// an axis: the pixels that the cosmetic pen leaves out, in the pen's colour.
void vecDrawFigureEnds(HDC dc, const POINT* points, const INT* lengths, int32_t figures,
                       COLORREF color);

}  // namespace vec

#endif
