// clip_scope.h: the clip in force for each object of a drawing, as its clip objects leave it in
// drawing order, so that picks find only what a clip lets show. Each clip that combines with the
// one before it keeps a link to it; a save keeps the clip so far and a restore goes back to it.
// Whether a point shows through an object's clip is then decided from the point's side of each
// outline along the chain, without regions.
#ifndef KOVEC_HITTEST_CLIP_SCOPE_H
#define KOVEC_HITTEST_CLIP_SCOPE_H

#include <cstdint>

#include "geometry/bezier.h"
#include "kovec.h"
#include "view/view_pass.h"

namespace vec {

class ClipScope {
  public:
    ClipScope() = default;
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;
    ~ClipScope();

    // Walks the drawing's clip objects in this view. VEC_OK, or VEC_ERR_FAILURE when memory for
    // the links or the walk cannot be had; a drawing without clip objects takes none.
    int32_t begin(const ViewPass* view);

    // Whether anything clips the object at this index.
    bool clips(int32_t objectIndex) const;

    // Whether the point shows through the clip in force for the object at this index: always
    // where nothing clips it.
    bool shows(int32_t objectIndex, PlanePoint p) const;

  private:
    struct Link {
        int32_t clip;    // the clip object's index
        int32_t before;  // the link of the clip it combines with, or -1 for unclipped
    };
    const ViewPass* view_ = nullptr;
    int32_t objectCount_ = 0;
    int32_t* linkOf_ = nullptr;  // per object: the link in force, or -1; owned block
    Link* links_ = nullptr;      // in the same block
};

}  // namespace vec

#endif
