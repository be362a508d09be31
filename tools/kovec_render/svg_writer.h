// svg_writer.h: writing a drawing as SVG in its current view.
#ifndef KOVEC_TOOLS_RENDER_SVG_WRITER_H
#define KOVEC_TOOLS_RENDER_SVG_WRITER_H

#include <string>

#include "kovec.h"

// An SVG document of width x height pixels showing the drawing as Ko_VecRealizeDC draws it in
// its viewport. The drawing must not be frozen (its objects are enumerated).
std::string drawingToSvg(VecHandle* handle, int32_t width, int32_t height);

// Text as the content or an attribute value of SVG or HTML: the markup characters escaped,
// control characters as spaces, and bytes past ASCII as the Latin-1 characters they are.
std::string markupText(const char* text);

#endif
