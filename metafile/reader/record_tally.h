// record_tally.h: the report's counts: every record read, how many were kept as the platform
// plays them, approximated, or passed over, and which record types were passed over most.
#ifndef KOVEC_METAFILE_READER_RECORD_TALLY_H
#define KOVEC_METAFILE_READER_RECORD_TALLY_H

#include <cstdint>

#include "metafile/block_array.h"

namespace vec::playback {

enum class Outcome : uint8_t;

struct TypeCount {
    uint32_t type;
    uint32_t count;
};

class RecordTally {
  public:
    // False when memory ran out.
    bool count(uint32_t type, Outcome outcome);

    uint32_t records() const { return records_; }
    uint32_t exact() const { return exact_; }
    uint32_t approximated() const { return approximated_; }
    uint32_t passedOver() const { return passedOver_; }
    // Of those passed over, the records whose contents do not fit inside them.
    uint32_t malformed() const { return malformed_; }
    // Of those passed over, the records that would have taken the reader past its budget.
    uint32_t overBudget() const { return overBudget_; }
    // The `n` types passed over most often, most first (ties by type); fewer when fewer were.
    uint32_t mostPassedOver(TypeCount* out, uint32_t n) const;

  private:
    // Distinct types kept apart; a file of more distinct unknown types than this counts the
    // rest in the totals only.
    static constexpr uint32_t kMostTypes = 512;

    uint32_t records_ = 0;
    uint32_t exact_ = 0;
    uint32_t approximated_ = 0;
    uint32_t passedOver_ = 0;
    uint32_t malformed_ = 0;
    uint32_t overBudget_ = 0;
    BlockArray<TypeCount> passed_;
};

}  // namespace vec::playback

#endif
