// playback.h: the platform's drawing calls as both readers replay them: the device context's
// state and stack, the path bracket, and each call turned into the drawing's objects through
// the painter. Coordinates come in the file's logical units and are mapped as the platform
// maps them (mapping.h); each call answers how faithfully it was kept.
#ifndef KOVEC_METAFILE_PLAYBACK_PLAYBACK_H
#define KOVEC_METAFILE_PLAYBACK_PLAYBACK_H

#include <cstdint>
#include <optional>

#include "metafile/affine.h"
#include "metafile/dib_pixels.h"
#include "metafile/gdi_objects.h"
#include "metafile/painting/painter.h"
#include "metafile/playback/path_figures.h"
#include "metafile/playback/playback_state.h"
#include "metafile/playback/shape_geometry.h"
#include "model/object_inputs.h"

namespace vec::playback {

class ImportBuilder;
class TextMeasure;

// How a record was kept: as the platform plays it, approximated, passed over (nothing in the
// drawing model for it, or not known), passed over because its own counts or offsets do not
// fit inside it, or because it would take the reader past its budget; or memory ran out.
enum class Outcome : uint8_t { exact, approximated, passedOver, malformed, overBudget, noMemory };

// The worse of two outcomes.
inline Outcome worse(Outcome a, Outcome b) {
    return a > b ? a : b;
}

struct PlaybackSetup {
    DeviceMetrics metrics;           // the device the fixed mapping modes measure
    PageMapping page;                // the mapping the playback starts with
    Affine outer;                    // the recording's device space to the playback's
    TextMeasure* measure = nullptr;  // or null to estimate
    uint64_t inputBytes = 0;         // the file's size, which the reader's budget follows
    // Placed texts' heights over the mapping's: the view's whole pixels fit a frame up to a
    // pixel off the platform's, and a font a pixel smaller or larger is another font.
    double textScale = 1;
    // The further kinds (paths, images, clips, placed texts, gradients) are built; else the
    // five specified kinds alone, and bitmaps are passed over.
    bool furtherKinds = true;
};

// A text call: the string already in the font's code page, and as the record gave it when it
// gave UTF-16.
struct TextCall {
    Point reference;   // logical
    const char* text;  // `length` bytes (not zero-terminated)
    uint32_t length;
    const uint16_t* wide;  // the record's own `length` UTF-16 units, or null
    const int32_t* dx;     // logical advances, `length` of them, or null
    const int32_t* dy;     // with ETO_PDY, the vertical advances beside them; else null
    uint32_t options;      // the platform's ETO_ flags
    bool hasRect;
    Box rect;          // logical, when hasRect
    bool advanced;     // drawn in the advanced graphics mode: glyphs follow the transform
    uint8_t charSet;   // the character set the bytes are in (the font's, or a substitute)
    bool substituted;  // some characters could not be kept
};

// A bitmap blit: the part of the pixels it reads, where that part lands, and how it is
// combined with what is under it.
struct ImageCall {
    const DibImage* pixels = nullptr;  // null for an operation that reads no source
    // The source rectangle in pixels from the bitmap's top left; negative extents mirror it.
    double sourceX = 0, sourceY = 0, sourceWidth = 1, sourceHeight = 1;
    // Where the source's top-left, top-right and bottom-left corners land, in logical units;
    // or, with `deviceExtent`, the first of them logical and the extent (corners[1]) in
    // device pixels, as the platform sets bits to the device unscaled.
    Point corners[3] = {};
    bool deviceExtent = false;
    uint32_t rop = 0x00CC0020;      // the ternary raster operation
    int32_t alpha = -1;             // or an AlphaBlend's constant alpha, with per-pixel alpha
    int32_t transparentColor = -1;  // a TransparentBlt's colour left out
    // A monochrome mask over the source (MaskBlt, PlgBlt): where it is 0 the background
    // operation, `maskRop`, applies; its pixel (0, 0) lies at the source's (maskX, maskY).
    const DibImage* mask = nullptr;
    double maskX = 0, maskY = 0;
    uint32_t maskRop = 0x00AA0029;  // leave the destination
};

// A vertex of a gradient: logical coordinates and 16-bit colour channels.
struct GradientVertex {
    Point at;
    uint16_t red, green, blue, alpha;
};

class Playback {
  public:
    Playback(ImportBuilder& builder, const PlaybackSetup& setup);

    DcState& state() { return states_.current(); }
    StateStack& states() { return states_; }
    Painter& painter() { return painter_; }
    bool inPath() const { return inPath_; }

    // The full map from logical coordinates to the playback's device.
    Affine toDevice() const;

    // The pen, brush or font a SELECTOBJECT names.
    void select(const GdiObject& object);
    Outcome save();
    Outcome restore(int32_t level);
    // With only the specified kinds clipping is passed over, and what is drawn while a clip
    // holds counts as approximated.
    void setClipping(bool on) { state().clipped = on; }
    // Clipping as clip objects (playback_clip.cpp), each record as the platform combines it
    // with the clip in force; with only the specified kinds passed over as above. A rectangle
    // in logical units, the difference with it or the intersection.
    Outcome clipRect(const Box& box, bool exclude);
    // A region of `count` boxes (left, top, right, bottom) in the recording's device units,
    // combined by the mode (kRegionAnd to kRegionCopy).
    Outcome clipRegion(uint32_t mode, const double* boxes, uint32_t count);
    // A copy of no region: back to the meta region, or unclipped.
    Outcome resetClip();
    // The clip region moved by a distance in logical units, which only the page mapping scales.
    Outcome offsetClip(Point offset);
    // The clip region joins the meta region.
    Outcome setMetaRegion();
    // A Windows metafile's region object, kept for its selection: its number, or 0 when the
    // budget or memory could not keep it.
    uint32_t keepRegion(const double* boxes, uint32_t count, bool* noMemory);
    // The region becomes the clip region, as a copy.
    Outcome selectRegion(uint32_t region);
    // The state records: a value the platform does not know leaves the state as it is. A raster
    // operation other than copy, no-op, black and white is passed over, and what is drawn under
    // it counts as approximated.
    Outcome setBackgroundMode(uint32_t mode);
    Outcome setPolyFillMode(uint32_t mode);
    Outcome setRop2(uint32_t rop);
    void setMiterLimit(double limit) {
        if (limit >= 1 && limit < 1e6) state().miterLimit = limit;
    }

    Outcome moveTo(Point p);
    Outcome lineTo(Point p);
    Outcome polyline(const Point* points, uint32_t n);
    Outcome polylineTo(const Point* points, uint32_t n);
    Outcome polyBezier(const Point* points, uint32_t n);
    Outcome polyBezierTo(const Point* points, uint32_t n);
    Outcome polyDraw(const Point* points, const uint8_t* types, uint32_t n);
    Outcome polygon(const Point* points, uint32_t n);
    // counts[k] points per outline, `outlines` of them, their sum `total`.
    Outcome polyPolygon(const Point* points, const uint32_t* counts, uint32_t outlines);
    Outcome polyPolyline(const Point* points, const uint32_t* counts, uint32_t lines);
    Outcome rectangle(const Box& box);
    Outcome roundRect(const Box& box, Point corner);
    Outcome ellipse(const Box& box);
    Outcome arc(ArcKind kind, const Box& box, Point start, Point end);
    Outcome arcTo(const Box& box, Point start, Point end);
    Outcome angleArc(Point center, double radius, double startDegrees, double sweepDegrees);
    Outcome setPixel(Point p, uint32_t color);
    // A rectangle painted with the brush, or black or white, by a raster operation.
    Outcome patBlt(const Box& box, uint32_t rop);
    // A bitmap blit; an operation that reads no source paints the corners' parallelogram.
    Outcome image(const ImageCall& call);
    bool furtherKinds() const { return furtherKinds_; }
    // Rectangles in logical units painted with a brush (a region's scans).
    Outcome fillRects(const Box* rects, uint32_t n, const Brush& brush);
    Outcome text(const TextCall& call);
    // Rectangles (mode 0 across, 1 down) or triangles (2) over the vertices, meshes naming
    // them by position; drawn with the further kinds only.
    Outcome gradient(int32_t mode, const GradientVertex* vertices, uint32_t vertexCount,
                     const uint32_t* meshes, uint32_t meshCount);

    Outcome beginPath();
    Outcome endPath();
    Outcome closeFigure();
    Outcome abortPath();
    Outcome fillPath();
    Outcome strokePath();
    Outcome strokeAndFillPath();
    Outcome flattenPath();
    Outcome widenPath();
    // The path combined with the clip by the mode, its figures filled by the fill mode; used
    // up as the platform uses it.
    Outcome selectClipPath(uint32_t mode);

    // From now on clip outlines are cut to the box (the frame, in the playback's device): a clip
    // marks nothing itself, so its outline never widens the drawing past the frame's corners.
    void cutClipsTo(const ClipBox& box) {
        clipFrame_ = box;
        cutClips_ = true;
    }

    // The frame's corners in the playback's device, marked in the drawing.
    bool markFrame(Point topLeft, Point bottomRight);

    // After each record: a path grown past the budget is let go, and the record that grew it
    // counts as passed over, as does the drawing of the path; `outcome` otherwise.
    Outcome withinBudget(Outcome outcome);
    const ReaderBudget& budget() const { return budget_; }
    // Where the pixels of the bitmaps the records carry are charged.
    ReaderBudget& budget() { return budget_; }

  private:
    Stroke stroke(bool* approximated) const;
    Fill fill(const Brush& brush, bool* approximated) const;
    Fill fill(bool* approximated) const { return fill(state().brush, approximated); }
    const DcState& state() const { return states_.current(); }
    bool counterclockwise() const;
    Outcome outcome(bool approximated) const;
    // A shape's figures, collected in device coordinates, drawn or added to the path.
    Outcome drawFigures(const Figures& figures, bool filled, bool approximated = false);
    Outcome lineRun(const Point* points, uint32_t n, bool moveFirst, bool closed);
    // Where a call's figures go: into the path while a bracket is open, else into `local`. A
    // call that goes on from the current position starts its figure there, unless the path's
    // figure is open and goes on itself. Null when memory ran out.
    Figures* target(Figures& local, bool fromPosition);
    // A fill of the figures with the brush's pattern, as an image of the pattern tiled where
    // the fill covers (playback_pattern.cpp); nothing when the brush has none or the fill is
    // drawn as before, in the pattern's mean colour (past the budget or the bound on work).
    std::optional<Outcome> patternFill(const Figures& figures, const Brush& brush, bool winding);
    bool drawsPattern(const Brush& brush) const;
    // Whether the shapes' fills are drawn by patternFill: the brush has a pattern and the pen's
    // mixing mode copies.
    bool patternFills() const { return drawsPattern(state().brush) && state().rop2 == kRopCopyPen; }
    // Draws `local`, or nothing when the figures went into the path.
    Outcome finish(const Figures& local, bool filled);
    // The finished path filled, stroked or both, and used up.
    Outcome drawPath(bool filled, bool stroked);
    // A clip object, the level's clip saved first where this is its first change.
    bool addClipObject(int32_t operation, const VecPoint* points, const uint8_t* types,
                       uint32_t count, int32_t fillRule);
    // The outline combined with the clip in force by the mode (an empty region for count 0).
    Outcome combineClip(uint32_t mode, const VecPoint* points, const uint8_t* types, uint32_t count,
                        int32_t fillRule);
    // A step kept and made the state's clip.
    Outcome clipStep(const ClipStep& step, const VecPoint* points, const uint8_t* types);
    // The clip objects that make the clip ending at the step from unclipped.
    Outcome remakeClip(int32_t newest);
    // After a save: the new level's clip is not saved yet. After a restore: the drawing's
    // saves made above the restored state restored with it.
    void clipLevelSaved();
    Outcome clipLevelsRestored();
    // A text call as placed texts in drawing units (the further kinds).
    Outcome placedText(const TextCall& call);

    // The figures of one drawing call, emptied for each: its blocks stay for the next call.
    Figures& scratch() {
        shape_.clear();
        return shape_;
    }

    ImportBuilder& builder_;
    Painter painter_;
    Figures shape_;
    ReaderBudget budget_;
    StateStack states_;
    Affine outer_;
    TextMeasure* measure_;
    double textScale_ = 1;
    Figures path_;
    bool inPath_ = false;
    bool widened_ = false;      // the path stands for its stroke's outline
    uint64_t pathCharged_ = 0;  // the budget the path's blocks hold
    bool pathDropped_ = false;  // the open path went past the budget and was let go
    bool furtherKinds_ = true;
    ClipSteps clipSteps_{budget_};
    ClipSaveCount clipSaves_;
    ClipBox clipFrame_{};
    bool cutClips_ = false;
    // The steps and points clips may be made again from, in all: a clip object's worth for
    // each two bytes of input, and a fixed allowance.
    uint64_t remakeAllowance_;
};

}  // namespace vec::playback

#endif
