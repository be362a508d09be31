// path_calls.cpp: paths of lines as the platform's shape calls (see path_calls.h).
#include "render/path_calls.h"

#include "kovec.h"

namespace vec {
namespace {

// Farther out the platform's path and shape calls may clip or round differently.
constexpr LONG kFarthest = 1 << 24;

bool withinReach(const POINT& p) {
    return p.x > -kFarthest && p.x < kFarthest && p.y > -kFarthest && p.y < kFarthest;
}

// The box of a figure of four corners that is an upright rectangle of some area, going round
// either way from any corner.
bool uprightRectangle(const POINT* p, RECT* box) {
    const bool acrossFirst =
        p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
    const bool downFirst =
        p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y;
    if (!acrossFirst && !downFirst) return false;
    box->left = p[0].x < p[2].x ? p[0].x : p[2].x;
    box->right = p[0].x < p[2].x ? p[2].x : p[0].x;
    box->top = p[0].y < p[2].y ? p[0].y : p[2].y;
    box->bottom = p[0].y < p[2].y ? p[2].y : p[0].y;
    return box->left < box->right && box->top < box->bottom;
}

}  // namespace

bool vecPathFigures(const POINT* points, const uint8_t* types, int32_t count, INT* lengths,
                    PathFigures* figures) {
    *figures = PathFigures();
    if (count < 2 || (types[0] & ~VEC_PT_CLOSEFIGURE) != VEC_PT_MOVETO) return false;
    int32_t start = 0;
    bool moves = false;  // the figure so far leaves its first point
    for (int32_t i = 0; i < count; ++i) {
        if (!withinReach(points[i])) return false;
        const uint8_t kind = types[i] & ~VEC_PT_CLOSEFIGURE;
        if (kind == VEC_PT_BEZIERTO) figures->linesOnly = false;
        if (i > 0 && kind != VEC_PT_MOVETO && points[i].x == points[i - 1].x &&
            points[i].y == points[i - 1].y) {
            figures->repeatsPoint = true;
        }
        moves = moves || points[i].x != points[start].x || points[i].y != points[start].y;
        const bool last = i + 1 == count || (types[i + 1] & ~VEC_PT_CLOSEFIGURE) == VEC_PT_MOVETO;
        const bool closes = (types[i] & VEC_PT_CLOSEFIGURE) != 0;
        if (!last) {
            if (closes) return false;
            continue;
        }
        if (!moves) figures->pointLike = true;
        moves = false;
        const int32_t length = i + 1 - start;
        lengths[figures->count++] = length;
        if (figures->count == 1 || length < figures->shortest) figures->shortest = length;
        if (closes) {
            figures->open = false;
        } else {
            figures->closed = false;
        }
        start = i + 1;
    }
    return true;
}

void vecDrawClosedFigures(HDC dc, const POINT* points, int32_t count, const INT* lengths,
                          int32_t figures) {
    if (figures > 1) {
        PolyPolygon(dc, points, lengths, figures);
        return;
    }
    RECT box;
    if (count == 4 && uprightRectangle(points, &box)) {
        // Rectangle leaves out the right and bottom edges, which the polygon's outline draws.
        Rectangle(dc, box.left, box.top, box.right + 1, box.bottom + 1);
        return;
    }
    Polygon(dc, points, count);
}

void vecDrawOpenFigures(HDC dc, const POINT* points, const INT* lengths, int32_t figures) {
    for (int32_t f = 0; f < figures; ++f) {
        Polyline(dc, points, lengths[f]);
        points += lengths[f];
    }
}

void vecDrawFigureEnds(HDC dc, const POINT* points, const INT* lengths, int32_t figures,
                       COLORREF color) {
    for (int32_t f = 0; f < figures; ++f) {
        points += lengths[f];
        const POINT& end = points[-1];
        // The last segment of some length: points alike before the end draw nothing.
        int32_t before = 2;
        while (before <= lengths[f] && points[-before].x == end.x && points[-before].y == end.y) {
            ++before;
        }
        if (before > lengths[f]) continue;
        if (end.x != points[-before].x && end.y != points[-before].y) {
            SetPixel(dc, end.x, end.y, color);
        }
    }
}

}  // namespace vec
