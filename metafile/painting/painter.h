// painter.h: what the playback draws, in the playback's device coordinates (pixels, y down),
// turned into the drawing's objects. Points become drawing points at the whole pixels the
// platform rounds them to, with y turned upward. A
// stroke becomes lines, splines or elliptical arcs; a fill becomes one polygon when it is a
// quadrilateral, else the pieces of fill_pieces.h, drawn with a one-pixel pen of the fill's own
// colour so that no seam shows between them.
#ifndef KOVEC_METAFILE_PAINTING_PAINTER_H
#define KOVEC_METAFILE_PAINTING_PAINTER_H

#include <cstdint>

#include "kovec.h"
#include "metafile/affine.h"
#include "metafile/block_array.h"
#include "metafile/painting/fill_pieces.h"
#include "metafile/painting/view_clip.h"

namespace vec::playback {

class ImportBuilder;
struct ImageSpec;

// A geometric pen as a path keeps it: the stroke record and its dash lengths after it.
struct GeometricPen {
    VecStroke stroke{};
    float dashes[16] = {};
};

// A pen as the drawing keeps it: its width in device pixels (0 for one pixel), or, for a path
// that keeps geometric pens, the geometric pen whose width and dashes scale with the drawing.
struct Stroke {
    bool visible = false;
    LOGPEN pen{};
    bool geometric = false;
    GeometricPen geometricPen;
};

// A brush as the drawing keeps it. A hatch drawn over an opaque background gets the
// background colour under it first, since the renderer draws hatches transparently.
struct Fill {
    bool visible = false;
    LOGBRUSH brush{};
    bool opaqueBackground = false;
    COLORREF background = 0;
};

// A run of placed text as the painter takes it, in the playback's device (pixels, y down).
struct PlacedRun {
    Point reference;
    const uint16_t* text = nullptr;  // `length` UTF-16 units
    int32_t length = 0;
    const float* advances = nullptr;  // `length` of them in pixels, or null for the font's own
    COLORREF color = 0;
    LOGFONTA font{};         // face, weight, style, character set and pitch; its sizes are not read
    double height = 0;       // as lfHeight: below 0 the character height, above 0 the cell height
    double width = 0;        // the average character width, 0 for the face's own
    int32_t align = 0;       // VEC_ALIGN_...
    int32_t escapement = 0;  // tenths of a degree counterclockwise on the device
    int32_t orientation = 0;  // the same, of each character
};

class Painter {
  public:
    explicit Painter(ImportBuilder& builder) : builder_(builder) {}

    // From now on what is drawn is cut to the box (the view), and what lies outside it left out.
    void clipTo(const ClipBox& box) {
        clip_ = box;
        clipping_ = true;
    }

    // From now on points keep their fractions rather than the whole pixels of the view, and
    // the drawing calls give paths: a stroke keeps its pen's kind, a fill its rule.
    void keepExact() { exact_ = true; }
    bool exact() const { return exact_; }

    // Each returns false when memory ran out.
    // Figures with the platform's point types (moves, lines, curves in threes and the close
    // flag) as one path, outlined and filled by the rule; what lies partly outside the view is
    // cut to it geometrically (filled rings cut as areas, outlines into open pieces), so that
    // nothing of it reaches past the view.
    bool path(const Point* points, const uint8_t* types, uint32_t n, const Stroke& stroke,
              const Fill& fill, bool winding);
    // A gradient over vertices in the device's coordinates: rectangles (mode 0, 1) or
    // triangles (2), meshes naming vertices by position.
    bool gradient(int32_t mode, const Point* points, const VecGradientColor* colors, uint32_t n,
                  const uint32_t* meshes, uint32_t meshCount);
    bool line(Point a, Point b, const Stroke& stroke);
    // n points; `closed` adds the line from the last back to the first.
    bool polyline(const Point* points, uint32_t n, bool closed, const Stroke& stroke);
    // A start point and three points per cubic segment.
    bool beziers(const Point* points, uint32_t n, const Stroke& stroke);
    // One pixel in the colour: a line from the point to itself, which the renderer draws so.
    bool pixel(Point p, COLORREF color);
    // One polygon with pen and brush, corners in order.
    bool quad(const Point (&corners)[4], const Stroke& stroke, const Fill& fill);
    // The inside of the outlines by the fill rule; `approximated` is set when the area was too
    // intricate to cut and was left unfilled.
    bool fill(const Outlines& outlines, bool winding, const Fill& fill, bool* approximated);
    // A whole ellipse with axes along the device's.
    bool ellipse(Point center, double rx, double ry, const Stroke& stroke, const Fill& fill);
    // The arc of that ellipse counterclockwise on the device from `start` to `end`, both on it.
    bool arc(Point center, double rx, double ry, Point start, Point end, const Stroke& stroke);
    // `position` is the top left corner of the text's cell as drawn; `size` its width and
    // height in pixels; `font` describes it with its height in pixels.
    bool text(Point position, Point size, int32_t angle, COLORREF color, const char* text,
              const LOGFONTA& font);

    // A placed text (painter_text.cpp): a run of UTF-16 text on one baseline through its
    // reference point, its sizes and advances in pixels, kept at the points as they are (not
    // rounded) so that it scales with the view; left out when its `reach` (its box on the
    // device, as far as it may reach) is wholly out of the view, and cut at the view's edge when
    // its `cell` (the box as measured) reaches well past it.
    bool placedText(const PlacedRun& run, const Point (&reach)[4], const Point (&cell)[4]);
    // Four corners filled in the colour with no pen, at the points as they are: a text's
    // background.
    bool textBackground(const Point (&corners)[4], COLORREF color);
    // The clip narrowed to the four corners for the texts after it, until closeTextClip.
    bool openTextClip(const Point (&corners)[4]);
    bool closeTextClip();

    // An image with its source's top-left, top-right and bottom-left corners at `corners`;
    // left out when nothing of it is in the view. `pattern`: the brush of an operation that
    // reads one, or null.
    bool image(const Point (&corners)[3], const ImageSpec& image, const Fill* pattern);

    // The frame's corners, kept as two empty texts so that fitting the drawing places the
    // picture as the platform does: they draw nothing and cannot be hit.
    bool frameCorner(Point corner);

    static VecPoint drawingPoint(Point p);
    // The drawing point as this painter keeps it: rounded, or exact.
    VecPoint pointOf(Point p) const;

  private:
    // The figures, with figures that draw nothing left out, as one path object (and its
    // background first, under a hatch on an opaque background).
    bool addFigures(const Point* points, const uint8_t* types, uint32_t n, const Stroke& stroke,
                    const Fill& fill, bool winding);
    bool addGradientPart(int32_t mode, const Point* points, const VecGradientColor* colors,
                         uint32_t n, const uint32_t* meshes, uint32_t meshCount);
    static bool addPiece(void* painter, const Point (&corners)[4]);
    // A convex area cut by the clip, filled as pieces with the current piece pen and brush.
    bool addCutPiece(const Point* corners, uint32_t n);
    // Whether anything of the box from `low` to `high` can show.
    bool shows(Point low, Point high) const { return !clipping_ || clip_.meets(low, high); }
    // Where points of a path or gradient lie against the view: not all finite or wholly outside
    // (nothing to draw), all inside it, or reaching past it.
    enum class Reach { none, inside, across };
    Reach reachOf(const Point* points, uint32_t n) const;
    bool drawPieces(const Outlines& outlines, bool winding, bool* approximated);

    ImportBuilder& builder_;
    // The pen and brush of the pieces being cut.
    LOGPEN piecePen_{};
    LOGBRUSH pieceBrush_{};
    bool pieceFailed_ = false;  // the builder could not store the last piece
    bool clipping_ = false;
    bool exact_ = false;
    // A path's points and types as the builder takes them, kept for the next path.
    BlockArray<VecPoint> drawn_;
    BlockArray<uint8_t> kinds_;
    ClipBox clip_{};
};

// A coordinate as the drawing keeps it: a float, held within the farthest any picture goes so
// that the drawing's box and every product the renderer forms stay finite.
float drawingCoordinate(double v);

// The null pen and brush descriptions.
LOGPEN nullPen();
LOGBRUSH nullBrush();

}  // namespace vec::playback

#endif
