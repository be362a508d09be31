// view_constants.h: the drawing's view condensed into the constants both engines' shaders read,
// so that a vertex stored in drawing units lands on the device point the library's projection
// gives it. The record is laid out in four-float rows, as a GLSL std140 block and an HLSL
// constant buffer both lay it out.
#ifndef KOVEC_ENGINES_VIEW_CONSTANTS_H
#define KOVEC_ENGINES_VIEW_CONSTANTS_H

#include <cstdint>

#include "kovec.h"

namespace eng {

struct ShaderConstants {
    float row[3][4];    // transformed point relative to the centre: dot(row[j].xyz, p - centre) +
                        // row[j].w
    float origin[4];    // the drawing's centre; w: 1 when depth comes from the view (is3D)
    float turnTilt[4];  // cos turn, sin turn, cos tilt, sin tilt
    float scales[4];    // the projection's scaleX and scaleY, the handle's scale.x and scale.y
    float device[4];    // device offsets of the centre (x, y), 2 / target width, 2 / target height
    float
        shading[4];   // depth per view unit, depth per drawing-order step, ambient share, lights on
    float target[4];  // target width, height, 1 when the target's rows run bottom-up, 1 in the
                      // frontal view
    float modes[4];   // the polygon mode; the rest unused
    uint32_t hatch[12];  // six 8 x 8 hatch masks, one byte a row
    uint32_t dash[32];   // four 256-step dash masks, one bit a device step
};
static_assert(sizeof(ShaderConstants) == 21 * 16, "whole rows of four");

// Fills the view part of the constants for a target of width x height pixels; hatch and dash
// masks are left as they are. bottomUp is set for targets whose first row is the bottom one.
void fillViewConstants(ShaderConstants& c, const VecHandle& h, int32_t width, int32_t height,
                       bool bottomUp);

// True when neither the drawing's rotation about x or y nor the camera turns it out of the
// device plane: texts and elliptical shapes are drawn only then.
bool frontalView(const VecHandle& h);

// The depth value (0 nearest, 1 farthest) of a drawing point, as the vertex shader gives it to
// fills of a drawing with depth; for 2-D drawings the drawing order decides instead.
float viewDepth(const ShaderConstants& c, const VecPoint& p);
float orderDepth(const ShaderConstants& c, uint32_t order, uint32_t layer);

}  // namespace eng

#endif
