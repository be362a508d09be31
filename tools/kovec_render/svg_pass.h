// svg_pass.h: the state of one drawing written as SVG, shared by the writing of the specified
// kinds (svg_writer.cpp) and of paths, images, clips, placed texts and gradients
// (svg_further_kinds.cpp).
#ifndef KOVEC_TOOLS_RENDER_SVG_PASS_H
#define KOVEC_TOOLS_RENDER_SVG_PASS_H

#include <cmath>
#include <string>
#include <vector>

#include "kovec.h"

namespace svg {

struct SvgPass {
    const VecHandle* handle;
    VecTransformInfo transform;
    VecProjectionInfo projection;
    VecPoint scale;  // the drawing's own scale, before the view's
    VecPoint rotation;
    RECT viewport;
    bool frontal;
    std::string out;
    int ids = 0;  // patterns, gradients, clip paths and masks are numbered in one series
    // The clip: the group elements (each a clip path or mask) that the next object is drawn in,
    // those kept by the saves still open, and those open in `out` now. Groups are opened for
    // the next drawn object only, so a run of clip changes leaves no empty groups behind.
    std::vector<std::string> clip;
    std::vector<std::vector<std::string>> saved;
    std::vector<std::string> opened;
};

// A new id with the given prefix.
std::string newId(SvgPass& pass, const char* prefix);

// A device coordinate as the renderer truncates it, moved to the middle of its pixel.
inline double at(float projected) {
    return std::trunc(static_cast<double>(projected)) + 0.5;
}

const VecPen* penAt(const VecHandle* h, int32_t i);
const VecBrush* brushAt(const VecHandle* h, int32_t i);
const VecFont* fontAt(const VecHandle* h, int32_t i);

// Stroke attributes of a cosmetic pen (a null pen is the stock white one).
std::string cosmeticStroke(const VecPen* pen, bool selected);
// A fill attribute; hatched brushes become a pattern written into the pass.
std::string brushFill(SvgPass& pass, const VecBrush* brush, const VecPen* pen, bool selected);
void marker(SvgPass& pass, double x, double y);

// Opens and closes groups so that what is open is the pass's clip.
void syncClip(SvgPass& pass);

// The further kinds; each leaves out an object whose points cannot be projected.
void writePath(SvgPass& pass, const VecPathObject& path);
void writeImage(SvgPass& pass, const VecImageObject& image);
void writeClip(SvgPass& pass, const VecClipObject& clip);
void writePlacedText(SvgPass& pass, const VecPlacedTextObject& text);
void writeGradient(SvgPass& pass, const VecGradientObject& gradient);

}  // namespace svg

#endif
