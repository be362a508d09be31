// clip_scope.cpp: the links of a drawing's clips, taken from the renderer's clip walk so that
// both agree on what each clip object does, and the test of a point along them (see
// clip_scope.h).
#include "hittest/clip_scope.h"

#include "hittest/path_figure.h"
#include "kernel/kernel.h"
#include "model/drawing.h"
#include "view/clip_walk.h"

namespace vec {

ClipScope::~ClipScope() {
    vecReleaseBlock(linkOf_);
}

int32_t ClipScope::begin(const ViewPass* view) {
    view_ = view;
    const VecHandle* handle = view->handle;
    int32_t clipCount = 0;
    for (int32_t i = 0; i < handle->objects.count; ++i) {
        const VecObject* object = vecObjectAt(handle, i);
        if (object != nullptr && object->type == VEC_CLIP) ++clipCount;
    }
    if (clipCount == 0) return VEC_OK;
    // Per object its link, then a link per clip.
    const int64_t words = int64_t{handle->objects.count} + 2 * int64_t{clipCount};
    int32_t* block = vecAllocateArray<int32_t>(words);
    if (block == nullptr) return VEC_ERR_FAILURE;
    linkOf_ = block;
    objectCount_ = handle->objects.count;
    links_ = reinterpret_cast<Link*>(block + objectCount_);
    // The renderer's walk says what each clip object does; each save keeps the link in force.
    ClipWalk walk;
    int32_t linkCount = 0;
    int32_t current = -1;
    for (int32_t i = 0; i < objectCount_; ++i) {
        linkOf_[i] = current;
        const VecObject* object = vecObjectAt(handle, i);
        if (object == nullptr) continue;
        switch (walk.visit(i, *object)) {
            case ClipChange::combined: {
                const int32_t operation = reinterpret_cast<const VecClipObject&>(*object).operation;
                if (operation == VEC_CLIP_RESET) {
                    current = -1;
                } else {
                    links_[linkCount] = Link{i, operation == VEC_CLIP_SET ? -1 : current};
                    current = linkCount++;
                }
                break;
            }
            case ClipChange::saved:
                walk.newestSave().kept = reinterpret_cast<void*>(static_cast<intptr_t>(current));
                break;
            case ClipChange::restored:
                current = static_cast<int32_t>(reinterpret_cast<intptr_t>(walk.closedSave().kept));
                break;
            case ClipChange::failed:
                vecReleaseBlock(linkOf_);
                linkOf_ = nullptr;
                links_ = nullptr;
                return VEC_ERR_FAILURE;
            case ClipChange::none:
            case ClipChange::ignored:
                break;
        }
    }
    return VEC_OK;
}

bool ClipScope::clips(int32_t objectIndex) const {
    return linkOf_ != nullptr && objectIndex >= 0 && objectIndex < objectCount_ &&
           linkOf_[objectIndex] >= 0;
}

bool ClipScope::shows(int32_t objectIndex, PlanePoint p) const {
    if (!clips(objectIndex)) return true;
    // Each clip maps "p showed before it" to "p shows after it": by p's side of its outline, to
    // a constant, to itself or to its negation. Composed from the last clip back towards the
    // first as a table of what either earlier answer becomes; unclipped, p shows.
    bool ifShown = true;
    bool ifHidden = false;
    for (int32_t link = linkOf_[objectIndex]; link >= 0; link = links_[link].before) {
        if (ifShown == ifHidden) break;  // decided, whatever came before
        const auto& clip =
            reinterpret_cast<const VecClipObject&>(*vecObjectAt(view_->handle, links_[link].clip));
        const bool in = vecInsideOutline(*view_, vecOutlineOfClip(clip), clip.fillRule, p);
        bool shown = true;  // what this clip makes of "shown" and of "hidden" before it
        bool hidden = false;
        switch (clip.operation) {
            case VEC_CLIP_SET:
                shown = hidden = in;
                break;
            case VEC_CLIP_INTERSECT:
                shown = in;
                break;
            case VEC_CLIP_UNION:
                hidden = in;
                break;
            case VEC_CLIP_XOR:
                shown = !in;
                hidden = in;
                break;
            case VEC_CLIP_EXCLUDE:
                shown = !in;
                break;
            default:
                break;
        }
        // The composition so far applied after this clip's mapping.
        const bool nextShown = shown ? ifShown : ifHidden;
        const bool nextHidden = hidden ? ifShown : ifHidden;
        ifShown = nextShown;
        ifHidden = nextHidden;
    }
    return ifShown;
}

}  // namespace vec
