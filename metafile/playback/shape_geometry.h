// shape_geometry.h: the curved shapes of the platform's drawing calls as figures: ellipses,
// arcs, pies, chords and rounded rectangles, built in logical coordinates from cubic curves of
// at most a quarter turn each and then mapped, since an affine map keeps a cubic a cubic.
#ifndef KOVEC_METAFILE_PLAYBACK_SHAPE_GEOMETRY_H
#define KOVEC_METAFILE_PLAYBACK_SHAPE_GEOMETRY_H

#include <cstdint>

#include "metafile/affine.h"

namespace vec::playback {

class Figures;

// A rectangle as a drawing call gives it; the corners may come in any order.
struct Box {
    double left;
    double top;
    double right;
    double bottom;

    Point center() const { return Point{(left + right) / 2, (top + bottom) / 2}; }
    double radiusX() const { return (right > left ? right - left : left - right) / 2; }
    double radiusY() const { return (bottom > top ? bottom - top : top - bottom) / 2; }
};

// The part of the ellipse in a box that an arc call names: from where the ray from the centre
// through `start` leaves the ellipse, turning by `sweep` radians (positive counterclockwise as
// seen with y growing downward) to the ray through `end`. A start and end on one ray give the
// whole ellipse.
struct ArcSpan {
    double startAngle;
    double sweep;
};

ArcSpan arcSpan(const Box& box, Point start, Point end, bool counterclockwise);

// The point of the box's ellipse at an angle (counterclockwise with y growing downward).
Point ellipsePoint(const Box& box, double angle);

enum class ArcKind { open, chord, pie };

// Each appends to `figures` through `toDevice`; false when memory ran out.
bool addEllipse(Figures& figures, const Box& box, const Affine& toDevice);
// An open arc starts a new figure at its start unless `continueFigure` draws a line to it from
// the figure's end; a chord closes back to its start, a pie runs from the centre and back.
bool addArc(Figures& figures, const Box& box, ArcSpan span, ArcKind kind, const Affine& toDevice,
            bool continueFigure = false);
// Corner ellipses of width and height `corner` (clamped to the box).
bool addRoundRect(Figures& figures, const Box& box, Point corner, const Affine& toDevice);
bool addRectangle(Figures& figures, const Box& box, const Affine& toDevice);

}  // namespace vec::playback

#endif
