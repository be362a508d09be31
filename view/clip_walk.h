// clip_walk.h: which clip each object of a drawing is drawn under. Clip objects change the clip
// of the objects after them in drawing order; the walk follows them one object at a time and
// keeps the clip as a list of steps (the clip objects it folds), so that the renderer and the
// picker, which test outlines in their own ways, agree on what a clip hides. No platform call; all
// inline, so that the tests of either build take it as it is.
//
// The list only ever grows at its end or is cut back to a save: a save is a marker in it, and a
// restore cuts the list back to its last open marker. Without open saves, a set or reset forgets
// the steps before it, so that a drawing that clips and resets over and over keeps a short list.
#ifndef KOVEC_VIEW_CLIP_WALK_H
#define KOVEC_VIEW_CLIP_WALK_H

#include <cstdint>

#include "kernel/growable_array.h"
#include "kernel/kernel.h"
#include "kovec.h"

namespace vec {

// One entry of the clip list: a clip object that combines its outline with the clip so far
// (VEC_CLIP_INTERSECT ... VEC_CLIP_SET), a reset, or an open save.
struct ClipStep {
    int32_t object;     // the clip object's index in the drawing
    int32_t operation;  // VEC_CLIP_..., never VEC_CLIP_RESTORE
    uint32_t from;      // a save: where the fold of the clip it keeps starts
    void* kept;         // a save: what the walk's user keeps with it (the renderer: a region)
};

// What visiting an object did to the clip.
enum class ClipChange {
    none,      // not a clip object, or an operation the walk does not know
    combined,  // the clip is the fold of a new step (a combination, set or reset)
    saved,     // a save was opened: the clip is unchanged
    restored,  // the last open save was closed: the clip is the one it kept
    ignored,   // a restore without an open save (a removal can leave one): nothing changes
    failed,    // the list could not grow: the walk has stopped (see below)
};

class ClipWalk {
  public:
    ClipWalk() = default;
    ClipWalk(const ClipWalk&) = delete;
    ClipWalk& operator=(const ClipWalk&) = delete;

    // Takes the object at `index`, the next one in drawing order. When the list cannot grow the
    // walk stops: this and every later visit answer `failed`, since a clip lost on the way could
    // show what the drawing hides; the walk's users stop drawing or picking there.
    ClipChange visit(int32_t index, const VecObject& object);

    // The steps of the current clip, folded in order from the unclipped drawing: the first of
    // them may be a set or reset, which starts the fold anew; saves among them are markers to
    // pass over. None: unclipped.
    const ClipStep* begin() const { return steps_.begin() + from_; }
    const ClipStep* end() const { return steps_.end(); }
    bool unclipped() const;

    // After `saved`: the newest save, to keep something with. After `restored`: the save just
    // closed, valid until the next visit (its `kept` is the user's to give back).
    ClipStep& newestSave() { return steps_.back(); }
    const ClipStep& closedSave() const { return closed_; }

    uint32_t openSaves() const { return openSaves_; }
    bool stopped() const { return stopped_; }

    // Every open save's kept value, newest first, for the user to give back at the end.
    template <class Give>
    void forEachOpenSave(Give give) const {
        for (uint32_t i = steps_.size(); i-- > 0;) {
            if (steps_[i].operation == VEC_CLIP_SAVE) give(steps_[i].kept);
        }
    }

  private:
    struct Blocks {
        static void* reallocate(void* block, uint64_t bytes) {
            return vecReallocateBytes(block, bytes);
        }
        static void release(void* block) { vecReleaseBlock(block); }
    };

    bool push(const ClipStep& step);

    GrowableArray<ClipStep, Blocks, 8, 100> steps_;
    uint32_t from_ = 0;  // where the fold of the current clip starts
    uint32_t openSaves_ = 0;
    ClipStep closed_{};
    bool stopped_ = false;
};

inline bool ClipWalk::push(const ClipStep& step) {
    if (steps_.push(step)) return true;
    stopped_ = true;
    return false;
}

inline ClipChange ClipWalk::visit(int32_t index, const VecObject& object) {
    if (object.type != VEC_CLIP) return ClipChange::none;
    if (stopped_) return ClipChange::failed;
    const int32_t operation = reinterpret_cast<const VecClipObject&>(object).operation;
    switch (operation) {
        case VEC_CLIP_RESET:
        case VEC_CLIP_SET:
            if (openSaves_ == 0) {
                // Nothing can bring back what came before: the list starts again.
                steps_.clear();
                from_ = 0;
                if (operation == VEC_CLIP_RESET) return ClipChange::combined;
            }
            if (!push(ClipStep{index, operation, 0, nullptr})) return ClipChange::failed;
            from_ = steps_.size() - 1;
            return ClipChange::combined;
        case VEC_CLIP_INTERSECT:
        case VEC_CLIP_UNION:
        case VEC_CLIP_XOR:
        case VEC_CLIP_EXCLUDE:
            if (!push(ClipStep{index, operation, 0, nullptr})) return ClipChange::failed;
            return ClipChange::combined;
        case VEC_CLIP_SAVE:
            if (!push(ClipStep{index, VEC_CLIP_SAVE, from_, nullptr})) return ClipChange::failed;
            ++openSaves_;
            return ClipChange::saved;
        case VEC_CLIP_RESTORE: {
            if (openSaves_ == 0) return ClipChange::ignored;
            uint32_t i = steps_.size();
            while (steps_[--i].operation != VEC_CLIP_SAVE) {
            }
            closed_ = steps_[i];
            steps_.truncate(i);
            from_ = closed_.from;
            --openSaves_;
            return ClipChange::restored;
        }
        default:
            return ClipChange::none;
    }
}

inline bool ClipWalk::unclipped() const {
    for (uint32_t i = steps_.size(); i-- > from_;) {
        if (steps_[i].operation == VEC_CLIP_RESET) return true;
        if (steps_[i].operation != VEC_CLIP_SAVE) return false;
    }
    return true;
}

// Whether a point (or whatever `inside` tests) is inside the current clip: `inside(step)` says
// whether it is inside the outline of the step's clip object (filled by its fill rule).
template <class Inside>
bool vecClipHolds(const ClipWalk& walk, Inside inside) {
    bool in = true;  // unclipped
    for (const ClipStep& step : walk) {
        switch (step.operation) {
            case VEC_CLIP_RESET:
                in = true;
                break;
            case VEC_CLIP_INTERSECT:
                in = in && inside(step);
                break;
            case VEC_CLIP_UNION:
                in = in || inside(step);
                break;
            case VEC_CLIP_XOR:
                in = in != inside(step);
                break;
            case VEC_CLIP_EXCLUDE:
                in = in && !inside(step);
                break;
            case VEC_CLIP_SET:
                in = inside(step);
                break;
            default:
                break;  // a save's marker
        }
    }
    return in;
}

}  // namespace vec

#endif
