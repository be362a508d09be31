// outlines.h: a path's figures in device units, as straight pieces, and a geometric pen's
// stroke along them as triangles: the pieces of a dash pattern, end caps and joins.
#ifndef KOVEC_ENGINES_OUTLINES_H
#define KOVEC_ENGINES_OUTLINES_H

#include <cstdint>

#include "kernel_array.h"

namespace eng {

struct DevicePoint {
    double x, y;
};

// A figure's points are points[first .. first + count).
struct Figure {
    uint32_t first, count;
    bool closed;
};

// Walks PolyDraw point types (a move starts a figure; lines; Bezier segments of three points;
// the close flag on a figure's last point) and appends each figure's points, curves flattened
// into pieces that stay within a fraction of a pixel. A point list that does not start with a
// move starts a figure at its first point. False when memory ran out.
bool flattenFigures(const DevicePoint* points, const uint8_t* types, int32_t count,
                    KernelArray<DevicePoint>& out, KernelArray<Figure>& figures);

enum Cap : uint32_t { kCapRound = 0, kCapSquare = 1, kCapFlat = 2 };
enum Join : uint32_t { kJoinRound = 0, kJoinBevel = 1, kJoinMiter = 2 };

struct StrokeShape {
    double width;          // device units, more than 0
    uint32_t cap;          // Cap
    uint32_t join;         // Join
    double miterLimit;     // as a multiple of half the width
    const double* dashes;  // dash, gap, dash ... in device units, or null for a solid stroke
    int32_t dashCount;
};

// The stroke of every figure as triangles, three points each, appended to `triangles`.
// Triangles may overlap: the stroke is drawn in one opaque colour. False when memory ran out.
bool strokeFigures(const KernelArray<DevicePoint>& points, const KernelArray<Figure>& figures,
                   const StrokeShape& shape, KernelArray<DevicePoint>& triangles);

// The dash lengths, in multiples of the width, of the platform's own styles for geometric pens
// (PS_DASH 1 to PS_DASHDOTDOT 4); 0 for any other style.
int32_t styleDashes(uint32_t style, double (&lengths)[6]);

}  // namespace eng

#endif
