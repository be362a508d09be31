// path_figures.h: figures of straight and cubic segments in device coordinates: what a path
// bracket collects, and the form every curved or transformed shape takes before it is drawn.
// A stroke of figures becomes lines for straight runs and one spline per run of curves; a fill
// becomes the figures flattened into closed outlines (open figures close, as a filled path's
// do) and cut into pieces.
#ifndef KOVEC_METAFILE_PLAYBACK_PATH_FIGURES_H
#define KOVEC_METAFILE_PLAYBACK_PATH_FIGURES_H

#include <cstdint>

#include "metafile/affine.h"
#include "metafile/block_array.h"

namespace vec::playback {

class Painter;
struct Stroke;
struct Fill;

// The point types of the platform's own paths, which a POLYDRAW record uses as well.
enum : uint8_t {
    kPointClose = 0x01,  // flag: the figure closes after this point
    kPointLine = 0x02,
    kPointBezier = 0x04,
    kPointMove = 0x06,
};

class Figures {
  public:
    // Each returns false when memory ran out.
    bool moveTo(Point p);
    // A lineTo or bezierTo with no figure open starts one at the last point, or at p.
    bool lineTo(Point p);
    bool bezierTo(Point c1, Point c2, Point p);
    // Closes the open figure; nothing when none is open.
    void close();
    // Closes every figure of more than one point, as stroking and filling a path closes them.
    void closeAll();
    // Every point through `by` (a path's points are kept in device coordinates).
    void transform(const Affine& by);
    bool append(const Figures& other);

    void clear();
    // Empties the figures and gives back their blocks.
    void release();
    // The bytes the figures' blocks hold.
    uint64_t heldBytes() const { return points_.heldBytes() + types_.heldBytes(); }
    bool empty() const { return points_.empty(); }
    // Whether a figure is open, so that a line continues it.
    bool isOpen() const { return open_; }
    uint32_t size() const { return points_.size(); }
    const Point* points() const { return points_.data(); }
    const uint8_t* types() const { return types_.data(); }
    // The last point added, the figure's end.
    Point last() const { return points_.back(); }

    // Lines and splines along the figures; closed figures end with the line back to their
    // start.
    bool stroke(Painter& painter, const Stroke& stroke) const;
    // The figures flattened (curves into lines no farther than `tolerance` from them) and
    // filled by the rule; `approximated` as Painter::fill sets it.
    bool fill(Painter& painter, const Fill& fill, bool winding, double tolerance,
              bool* approximated) const;
    // The figures with their curves flattened in place.
    bool flatten(double tolerance);
    // The points the figures have flattened, as fill and flatten make them.
    uint64_t flattenedSize(double tolerance) const;

  private:
    bool flattenInto(BlockArray<Point>* points, BlockArray<uint32_t>* ends, double tolerance,
                     BlockArray<uint8_t>* types) const;

    BlockArray<Point> points_;
    BlockArray<uint8_t> types_;
    bool open_ = false;  // a figure is open: the next line continues it
};

}  // namespace vec::playback

#endif
