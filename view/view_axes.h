// view_axes.h: the linear part of a drawing's view, how a step along the drawing's x and y axes
// moves on the device. The view is affine (the drawing's transform, then a parallel projection),
// so lengths that are not vertices (stroke widths, dash lengths) scale by it, and the renderer
// and the picker take them from here alike.
#ifndef KOVEC_VIEW_VIEW_AXES_H
#define KOVEC_VIEW_VIEW_AXES_H

#include "kovec.h"
#include "view/view_pass.h"

namespace vec {

// Device units moved by one drawing unit along x (xx, xy) and along y (yx, yy); device y down.
struct ViewAxes {
    double xx, xy;
    double yx, yy;
};

ViewAxes vecViewAxes(const ViewPass& pass);

// Device units per drawing unit of a stroke's width and dashes: the square root of the area
// scale of the drawing's plane. Exact for every view that scales both axes alike, turned or
// not (a 2-D drawing in view mode 0 with an even scale); the geometric mean of the two scales
// otherwise (a stretched view, a tilt); 0 for a plane seen edge on.
double vecStrokeScale(const ViewAxes& axes);

// Whether the drawing's x runs along the device's x and its y along the device's y (either way
// round): an upright rectangle of the drawing is an upright rectangle on the device.
bool vecAxesUpright(const ViewAxes& axes);

// A direction in tenths of a degree counterclockwise, before the view, and what a view of
// scaleX and scaleY device units per drawing unit makes of it: the device direction and the
// device length of one drawing unit along it (how a placed text's escapement, orientation and
// height are shown by either renderer).
struct ViewedDirection {
    int32_t tenths;  // 0 to 3599
    double length;
};
ViewedDirection vecViewedDirection(double tenths, double scaleX, double scaleY);

// A length in drawing units as a whole number of device units, 0 when it rounds to nothing or
// lies beyond any device.
int32_t vecDeviceLength(double units, double scale);

// A font's height in drawing units as the platform sizes it through a mapping: the device
// height cut to its whole part (a text of 8.7 pixels takes the 8-pixel font, smoothed where
// that size is), at least one unit where it rounds to one.
int32_t vecDeviceFontHeight(double units, double scale);

}  // namespace vec

#endif
