// playback_state.h: what a device context holds while a metafile plays: the selected pen,
// brush and font (copies, so that deleting an object leaves the selection drawing, as the
// platform keeps a deleted object while it is selected), the colours and modes, the current
// position and the mapping; and the stack that SAVEDC and RESTOREDC keep it on.
#ifndef KOVEC_METAFILE_PLAYBACK_PLAYBACK_STATE_H
#define KOVEC_METAFILE_PLAYBACK_PLAYBACK_STATE_H

#include <cstdint>

#include "metafile/affine.h"
#include "metafile/block_array.h"
#include "metafile/gdi_objects.h"
#include "metafile/playback/mapping.h"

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
    bool clipped = false;       // a clip is in force (passed over)
    PageMapping page;
    Affine world;
};

class StateStack {
  public:
    DcState& current() { return current_; }
    const DcState& current() const { return current_; }
    uint32_t depth() const { return saved_.size(); }

    // False when memory ran out.
    bool save() { return saved_.push(current_); }
    // Back to the state of a save: level n > 0 the n-th save counted from the first, n < 0 the
    // -n-th counted back from the last. False, and nothing changed, for 0 or a level beyond the
    // saves made, as the platform refuses them.
    bool restore(int32_t level) {
        const int64_t depth = saved_.size();
        if (level == 0 || (level > 0 ? level > depth : -static_cast<int64_t>(level) > depth)) {
            return false;
        }
        const int64_t target = level > 0 ? level - 1 : depth + level;
        current_ = saved_[static_cast<uint32_t>(target)];
        saved_.truncate(static_cast<uint32_t>(target));
        return true;
    }

  private:
    DcState current_;
    BlockArray<DcState> saved_;
};

}  // namespace vec::playback

#endif
