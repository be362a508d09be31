// playback_clip.h: the clip a device context holds while a metafile plays, kept as the steps
// that made it, so that the drawing's clip objects can be made again from them where the
// platform's clip is not a combination with the one before (a copy under a meta region, an
// offset). Each state refers to the newest step of its clip, so that saving a state saves its
// clip at no cost; the steps themselves are kept until the import ends and charged against the
// reader's budget.
#ifndef KOVEC_METAFILE_PLAYBACK_PLAYBACK_CLIP_H
#define KOVEC_METAFILE_PLAYBACK_PLAYBACK_CLIP_H

#include <cstdint>

#include "kovec.h"
#include "metafile/block_array.h"
#include "metafile/reader_budget.h"

namespace vec::playback {

// The platform's region combine modes.
enum : uint32_t {
    kRegionAnd = 1,
    kRegionOr = 2,
    kRegionXor = 3,
    kRegionDiff = 4,
    kRegionCopy = 5,
};

// What a state knows of its clip.
struct ClipScope {
    int32_t step = -1;       // the newest step of the clip in force, or -1: unclipped
    int32_t meta = -1;       // the newest step of the meta region, or -1: none
    uint32_t openSaves = 0;  // the drawing's clip saves not yet restored, at this state
    // The drawing's clip was saved for this level of the state stack (the first level needs
    // none): a level's first change saves it, so that saves without a clip change in them add
    // nothing to the drawing.
    bool saved = true;
};

// A step: an outline combined with the clip before it, or that clip moved.
struct ClipStep {
    int32_t operation;  // VEC_CLIP_INTERSECT to VEC_CLIP_SET, or kMove
    int32_t parent;     // the step before, or -1: from unclipped
    uint32_t first;     // the outline in the store's points, in drawing coordinates
    uint32_t count;
    int32_t fillRule;
    // A move: the step it stops at (what lies at and before it is the meta region, which a
    // move leaves where it is), or -1; and the distance in drawing units.
    int32_t stop;
    float dx;
    float dy;

    static constexpr int32_t kMove = -1;
};

class ClipSteps {
  public:
    // What a step with its outline holds, twice over for the blocks' doubling.
    static constexpr uint64_t kStepCost = 2 * sizeof(ClipStep);
    static constexpr uint64_t kPointCost = 2 * (sizeof(VecPoint) + 1);

    enum class Added { ok, overBudget, noMemory };

    explicit ClipSteps(ReaderBudget& budget) : budget_(budget) {}

    // `step` with its outline (count points and types); its index in *index.
    Added add(const ClipStep& step, const VecPoint* points, const uint8_t* types, int32_t* index);
    const ClipStep& at(int32_t index) const { return steps_[static_cast<uint32_t>(index)]; }
    const VecPoint* points(const ClipStep& step) const { return points_.data() + step.first; }
    const uint8_t* types(const ClipStep& step) const { return types_.data() + step.first; }

    // A Windows metafile's region object: its rectangles in device units, kept under a number
    // (1 or more) that the object table holds; 0 when over the budget or out of memory.
    uint32_t keepRegion(const double* boxes, uint32_t count, bool* noMemory);
    // The region's boxes (left, top, right, bottom each) and their count; null for 0.
    const double* region(uint32_t id, uint32_t* count) const;

  private:
    struct Span {
        uint32_t first;
        uint32_t count;
    };

    ReaderBudget& budget_;
    BlockArray<ClipStep> steps_;
    BlockArray<VecPoint> points_;
    BlockArray<uint8_t> types_;
    BlockArray<double> regionBoxes_;
    BlockArray<Span> regions_;
};

}  // namespace vec::playback

#endif
