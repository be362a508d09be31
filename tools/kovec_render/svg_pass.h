// svg_pass.h: the state of one drawing written as SVG, shared by the writing of the specified
// kinds (svg_writer.cpp) and of paths, images, clips, placed texts and gradients
// (svg_further_kinds.cpp).
#ifndef KOVEC_TOOLS_RENDER_SVG_PASS_H
#define KOVEC_TOOLS_RENDER_SVG_PASS_H

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "kovec.h"
#include "kovec_render/svg_markup.h"
#include "kovec_render/svg_pieces.h"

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
    // Consecutive outlines of the same style (and fills of one colour that nothing else
    // paints between) are written as one path: its style attributes and the data so far.
    bool runOpen = false;
    std::string runStyle;
    PathData runData;
    // While the run is of fill pieces alone, the pieces, whose outline is written instead.
    bool runOfPieces = false;
    std::vector<Piece> runPieces;
    // Consecutive texts of one font, colour and baseline are written as one text element:
    // its attributes after x, its first x, its content so far (with a tspan wherever a
    // character is not where the one before leaves off), whether such a tspan is open and
    // where the next character would flow to.
    bool textOpen = false;
    std::string textStyle;
    double textX = 0;
    std::string textContent;
    bool textSpanOpen = false;
    double textFlow = 0;
    // Whether the filter that unsmooths texts is defined.
    bool unsmoothedDefined = false;
    // Hatch patterns already defined, by hatch and colour.
    std::map<std::string, std::string> patterns;
};

// Writes an element after the run of merged outlines before it.
void emit(SvgPass& pass, const std::string& element);
// A path of the given style attributes. A mergeable one joins the run of the same style
// before it, so long as painting it together with that run paints what painting the two
// one after the other would: outlines, and fills without an outline of another colour.
void emitPath(SvgPass& pass, const std::string& style, const PathData& data, bool mergeable);
// A character of a text: where it is to stand (in the text's own coordinates), how far a
// reader's font would advance past it there, and its markup.
struct TextGlyph {
    double x;
    double advance;
    std::string markup;
};
// A text element of the given attributes after x. Readers disagree on lists of x positions
// (librsvg takes only the first), so the characters flow from the first, and a tspan with its
// own x starts wherever one stands more than a pixel away from where the flow puts it. A
// mergeable text joins the one of the same attributes before it.
void emitText(SvgPass& pass, const std::string& style, const std::vector<TextGlyph>& glyphs,
              bool mergeable);
// A four-cornered piece of a fill (data its outline), which joins a run of pieces of the same
// style before it where `mergeable`.
void emitPiece(SvgPass& pass, const std::string& style, const PathData& data, const Piece& piece,
               bool mergeable);
// Ends the run of merged outlines or texts.
void flushRun(SvgPass& pass);

// A new id with the given prefix.
std::string newId(SvgPass& pass, const char* prefix);

// A device coordinate as the renderer truncates it, moved to the middle of its pixel.
inline double at(float projected) {
    return std::trunc(static_cast<double>(projected)) + 0.5;
}

const VecPen* penAt(const VecHandle* h, int32_t i);
const VecBrush* brushAt(const VecHandle* h, int32_t i);
const VecFont* fontAt(const VecHandle* h, int32_t i);

// Stroke attributes of a cosmetic pen (a null pen is the stock white one): its width in device
// pixels at any size the SVG is shown at, and round caps and joins where it is wider than one.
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
