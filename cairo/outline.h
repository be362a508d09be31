// outline.h: an object's outline in Cairo's device coordinates, collected before it is filled or
// stroked. Cairo keeps coordinates in 24.8 fixed point, so an outline that reaches far off the
// image (a vertex far outside the view) is cut to a box well outside it first, where the cut
// cannot show: figures that are filled are clipped as polygons, outlines that are stroked
// segment by segment, curves flattened there. Inside the box the outline goes to Cairo as it is.
#ifndef KOVEC_CAIRO_OUTLINE_H
#define KOVEC_CAIRO_OUTLINE_H

#include <cairo.h>

#include <cstdint>

#include "kernel/growable_array.h"
#include "kernel/kernel.h"

namespace vec::native {

class Outline {
  public:
    enum Op : uint8_t { kMove, kLine, kControl, kCurve, kClose };
    struct Node {
        double x, y;
        Op op;
    };

    Outline() = default;
    Outline(const Outline&) = delete;
    Outline& operator=(const Outline&) = delete;

    // Each false when no block could be had (the outline is then unusable).
    bool moveTo(double x, double y) { return add(x, y, kMove); }
    bool lineTo(double x, double y) { return add(x, y, kLine); }
    bool curveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
        return add(x1, y1, kControl) && add(x2, y2, kControl) && add(x3, y3, kCurve);
    }
    bool close();
    // A whole ellipse about (cx, cy), or the arc of it from angle a0 to a1 (radians, device y
    // down) clockwise on the screen when `clockwise`, counterclockwise otherwise.
    bool ellipse(double cx, double cy, double rx, double ry);
    bool arc(double cx, double cy, double rx, double ry, double a0, double a1, bool clockwise,
             bool moveFirst);

    bool empty() const { return nodes_.empty(); }
    const Node* begin() const { return nodes_.begin(); }
    const Node* end() const { return nodes_.end(); }
    void clear() {
        nodes_.clear();
        far_ = false;
    }

    // The outline as Cairo's current path (replacing it), for a fill (figures closed, cut as
    // polygons) or a stroke (open figures stay open, cut segment by segment). False when no
    // block could be had for the cut.
    bool toCairo(cairo_t* cr, bool forFill) const;

  private:
    struct Blocks {
        static void* reallocate(void* block, uint64_t bytes) {
            return vecReallocateBytes(block, bytes);
        }
        static void release(void* block) { vecReleaseBlock(block); }
    };
    bool add(double x, double y, Op op);

    GrowableArray<Node, Blocks, 16, 100> nodes_;
    bool far_ = false;  // some point lies outside the box Cairo is given as it is
};

}  // namespace vec::native

#endif
