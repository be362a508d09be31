// sample_drawing.h: the drawing the tools show when no file is given: every object type, shared
// vertices, a text, a three-dimensional part and a selected object, built through the public
// interface as any caller would.
#ifndef KOVEC_TOOLS_SAMPLE_DRAWING_H
#define KOVEC_TOOLS_SAMPLE_DRAWING_H

#include "kovec.h"

// Fills an initialised handle; VEC_OK or the first failing result.
int32_t buildSampleDrawing(VecHandle* handle);

#endif
