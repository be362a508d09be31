// clip_masks.h: the clip objects of a drawing as Cairo's clip during a pass. The walk of
// view/clip_walk.h says which clip each object is drawn under, as for the GDI renderer. While
// the clip is an outline and intersections with it (the common case: a set, intersections,
// saves and restores), it is Cairo's own clip, each outline filled by its rule; a union,
// exclusion or either-but-not-both makes it an alpha mask, the fold of the outlines by the
// matching compositing operators, that each object is drawn through.
#ifndef KOVEC_CAIRO_CLIP_MASKS_H
#define KOVEC_CAIRO_CLIP_MASKS_H

#include <cstdint>

#include "cairo/cairo_pass.h"
#include "view/clip_walk.h"

namespace vec::native {

class ClipMasks {
  public:
    explicit ClipMasks(CairoPass& pass) : pass_(pass) {}
    ~ClipMasks();
    ClipMasks(const ClipMasks&) = delete;
    ClipMasks& operator=(const ClipMasks&) = delete;

    // Takes the next object in drawing order; a clip object changes the clip for the objects
    // after it. False when the pass must stop here: the clip could not be followed, and
    // drawing on could show what the drawing hides.
    bool visit(int32_t index, const VecObject& object);

  private:
    bool apply();
    // The outline of the step's clip object as Cairo's path: empty for one that cannot be
    // traced (it encloses nothing). False when no memory was left.
    bool outlinePath(const ClipStep& step, cairo_fill_rule_t* rule);

    CairoPass& pass_;
    ClipWalk walk_;
};

}  // namespace vec::native

#endif
