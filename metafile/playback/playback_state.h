// playback_state.h: what a device context holds while a metafile plays: the selected pen,
// brush and font (copies, so that deleting an object leaves the selection drawing, as the
// platform keeps a deleted object while it is selected), the colours and modes, the current
// position and the mapping; and the stack that SAVEDC and RESTOREDC keep it on.
#ifndef KOVEC_METAFILE_PLAYBACK_PLAYBACK_STATE_H
#define KOVEC_METAFILE_PLAYBACK_PLAYBACK_STATE_H

#include <cstdint>
#include <cstring>

#include "metafile/affine.h"
#include "metafile/block_array.h"
#include "metafile/gdi_objects.h"
#include "metafile/playback/mapping.h"
#include "metafile/playback/playback_clip.h"
#include "metafile/reader_budget.h"

namespace vec::playback {

enum : int32_t {
    kTransparent = 1,
    kOpaque = 2,
    kAlternate = 1,
    kWinding = 2,
    kCounterclockwise = 1,
    kClockwise = 2,
};

enum : uint32_t {
    kAlignUpdatePosition = 1,
    kAlignRight = 2,
    kAlignCenter = 6,
    kAlignHorizontal = 6,
    kAlignBottom = 8,
    kAlignBaseline = 24,
    kAlignVertical = 24,
};

// The mixing modes of the pen and brush with what lies under them.
enum : int32_t {
    kRopBlack = 1,
    kRopNop = 11,
    kRopCopyPen = 13,
    kRopWhite = 16,
};

struct DcState {
    Pen pen;      // the platform's default: a black cosmetic pen
    Brush brush;  // white
    Font font;    // the system font
    uint32_t textColor = 0;
    uint32_t backgroundColor = 0xFFFFFF;
    int32_t backgroundMode = kOpaque;
    int32_t polyFillMode = kAlternate;
    int32_t rop2 = kRopCopyPen;
    int32_t arcDirection = kCounterclockwise;
    uint32_t textAlign = 0;
    int32_t textCharExtra = 0;  // logical units added after each character
    Point position{0, 0};       // the current position, in logical units
    // A clip is in force that the drawing does not hold as it is (with only the specified
    // kinds, any clip: clipping is passed over then).
    bool clipped = false;
    ClipScope clip;
    PageMapping page;
    Affine world;
};

// The saves are kept as runs: saves of one state in a row share one copy of it, so that
// nesting costs memory only where the state changed. Each state kept is charged against the
// import's budget; a save past it is passed over but keeps its level, so that the restores
// that follow still find the saves they name, and restoring it keeps the state as it is.
class StateStack {
  public:
    enum class Saved { kept, overBudget, noMemory };
    enum class Restored { done, refused, overBudget };

    // Each state kept costs its copy and its run, twice over for the blocks' doubling.
    static constexpr uint64_t kStateCost = 2 * (sizeof(DcState) + 8);

    DcState& current() { return current_; }
    const DcState& current() const { return current_; }
    uint32_t depth() const { return depth_; }
    void useBudget(ReaderBudget* budget) { budget_ = budget; }

    Saved save() {
        if (!runs_.empty()) {
            Run& top = runs_.back();
            const bool same =
                top.state >= 0 && std::memcmp(&states_[top.state], &current_, sizeof current_) == 0;
            if (same || (top.state < 0 && !fits())) {
                ++top.count;
                ++depth_;
                return same ? Saved::kept : Saved::overBudget;
            }
        }
        if (!fits()) {
            if (!runs_.push(Run{1, -1})) return Saved::noMemory;
            ++depth_;
            return Saved::overBudget;
        }
        if (!states_.reserve(static_cast<uint64_t>(states_.size()) + 1) ||
            !runs_.push(Run{1, static_cast<int32_t>(states_.size())})) {
            return Saved::noMemory;
        }
        states_.push(current_);
        std::memcpy(static_cast<void*>(&states_.back()), &current_, sizeof current_);
        if (budget_ != nullptr) budget_->take(kStateCost);
        ++depth_;
        return Saved::kept;
    }

    // Back to the state of a save: level n > 0 the n-th save counted from the first, n < 0 the
    // -n-th counted back from the last. Refused, and nothing changed, for 0 or a level beyond
    // the saves made, as the platform refuses them.
    Restored restore(int32_t level) {
        if (level == 0 || (level > 0 ? static_cast<uint32_t>(level) > depth_
                                     : -static_cast<int64_t>(level) > depth_)) {
            return Restored::refused;
        }
        // The save restored, counted from 0: the saves below it stay.
        const uint32_t target = level > 0 ? static_cast<uint32_t>(level) - 1
                                          : static_cast<uint32_t>(depth_ + int64_t{level});
        for (;;) {
            Run& top = runs_.back();
            const uint32_t start = depth_ - top.count;
            if (start > target) {
                depth_ = start;
                dropTop();
                continue;
            }
            const bool kept = top.state >= 0;
            if (kept)
                std::memcpy(static_cast<void*>(&current_), &states_[top.state], sizeof current_);
            top.count = target - start;
            depth_ = target;
            if (top.count == 0) dropTop();
            return kept ? Restored::done : Restored::overBudget;
        }
    }

  private:
    struct Run {
        uint32_t count;  // saves in a row of one state
        int32_t state;   // its copy in states_, or -1 for saves passed over
    };

    bool fits() const { return budget_ == nullptr || budget_->fits(kStateCost); }

    void dropTop() {
        if (runs_.back().state >= 0) {
            states_.pop();
            if (budget_ != nullptr) budget_->giveBack(kStateCost);
        }
        runs_.pop();
    }

    DcState current_;
    BlockArray<Run> runs_;
    BlockArray<DcState> states_;  // one per run that kept its state, in the runs' order
    uint32_t depth_ = 0;          // saves in all
    ReaderBudget* budget_ = nullptr;
};

}  // namespace vec::playback

#endif
