// svg_text.h: what the texts of both kinds share as SVG (see svg_text.cpp).
#ifndef KOVEC_TOOLS_RENDER_SVG_TEXT_H
#define KOVEC_TOOLS_RENDER_SVG_TEXT_H

#include <cstdint>
#include <string>
#include <vector>

#include "kovec.h"
#include "kovec_render/svg_markup.h"
#include "kovec_render/svg_pass.h"

namespace svg {

enum class Generic { sansSerif, serif, monospace, cursive };

// The generic family a font falls back to: by a well-known face's name, else by the family and
// pitch it asks for.
Generic genericOf(const LOGFONTA& font);

// font-family: the face, quoted, then its generic family.
std::string fontFamily(const VecFont* font);
// font-weight, font-style and text-decoration where the font asks for them.
std::string fontAttributes(const VecFont* font);

// The ascent and descent of the face that stands for the font, in ems; a cell height is their
// sum.
struct CellShape {
    double ascent;
    double descent;
};
CellShape cellShape(const VecFont* font);

// The device x of each character of a run that starts at x, and last where the run ends: the
// face's advances as estimated, spread to span `width` where that is given (not 0), each on a
// whole pixel as the platform sets them.
std::vector<double> glyphPositions(const VecFont* font, double cellHeight, const char* text,
                                   uint32_t length, double x, double width);

// How much narrower (below 1) or wider the font's own width draws the characters than the
// face does: 1 without a width.
double squeeze(const VecFont* font, double cellHeight);

// How far a reader's font advances past each character, unrounded, without the font's own
// width: the face's advances as estimated.
std::vector<double> naturalAdvances(const VecFont* font, double cellHeight, const char* text,
                                    uint32_t length);

// A character standing at the device x `position`, in the coordinates of a text narrowed by
// `factor` about `origin`.
TextGlyph glyphAt(double position, double origin, double factor, double advance,
                  std::string markup);

// The attribute that keeps a text's characters unsmoothed where that is closer to the
// platform's (see svg_text.cpp), or none.
// The filter is defined in the pass where it is first used.
std::string textSmoothing(SvgPass& pass, double em, double factor);

// The x about which a text's font width narrows it: its reference point where it is turned.
double squeezeOrigin(double angle, double x);

// A text's transform: turned by `angle` degrees (counterclockwise on the screen) about its
// reference point and narrowed by `factor` about its squeezeOrigin; empty when neither.
std::string textTransform(double angle, double x, double y, double factor);

}  // namespace svg

#endif
