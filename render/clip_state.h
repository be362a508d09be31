// clip_state.h: the clip objects of a drawing as the device context's clip region during a
// pass. The walk of view/clip_walk.h says which clip each object is drawn under; here each clip
// is a region inside the viewport, made from the clip object's outline (traced as a path and
// filled by its fill rule) and combined with the clip so far by the platform's region codes.
// The caller's clip is not read: the pass clips to the viewport and ends without a clip region,
// as it always has, and the clip objects only narrow or widen the clip inside the viewport.
#ifndef KOVEC_RENDER_CLIP_STATE_H
#define KOVEC_RENDER_CLIP_STATE_H

#include <windows.h>

#include <cstdint>

#include "kovec.h"
#include "render/render_pass.h"
#include "view/clip_walk.h"

namespace vec {

class ClipState {
  public:
    // `viewport` is the pass's viewport region, selected as the device context's clip, or null
    // when none could be made; the pass then draws unclipped and clip objects are passed over.
    ClipState(RenderPass& pass, HRGN viewport) : pass_(pass), viewport_(viewport) {}
    ~ClipState();
    ClipState(const ClipState&) = delete;
    ClipState& operator=(const ClipState&) = delete;

    // Takes the next object in drawing order; a clip object changes the device context's clip
    // for the objects after it. False when the pass must stop here: the clip could not be
    // followed, and drawing on could show what the drawing hides.
    bool visit(int32_t index, const VecObject& object);

  private:
    // The outline of a clip object as a region inside the viewport; empty for an outline that
    // cannot be traced. Null only when the platform made no region at all.
    HRGN outlineRegion(const VecClipObject& clip);
    bool combine(const VecClipObject& clip);
    void select();

    RenderPass& pass_;
    HRGN viewport_;
    HRGN current_ = nullptr;  // owned; null: unclipped, the viewport alone
    ClipWalk walk_;
};

}  // namespace vec

#endif
