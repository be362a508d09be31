// reader_budget.h: the memory one import's reader may hold beside the drawing it builds, in
// proportion to the file: kBytesPerInputByte for each byte of input and a fixed kAllowance. The
// saved states and the open path are charged against it, as they are the reader's only
// holdings that a run of small records can pile up; a record that would take the reader past
// it is passed over and counted. Ordinary files stay far below it: their states and paths are
// a small part of their bytes.
#ifndef KOVEC_METAFILE_READER_BUDGET_H
#define KOVEC_METAFILE_READER_BUDGET_H

#include <cstdint>

namespace vec::playback {

class ReaderBudget {
  public:
    static constexpr uint64_t kBytesPerInputByte = 8;
    static constexpr uint64_t kAllowance = 8ull << 20;

    explicit ReaderBudget(uint64_t inputBytes)
        : limit_(kBytesPerInputByte * inputBytes + kAllowance) {}

    // Takes `bytes` more; false, and nothing taken, when that would pass the limit.
    bool take(uint64_t bytes) {
        if (bytes > limit_ - held_) return false;
        held_ += bytes;
        if (held_ > peak_) peak_ = held_;
        return true;
    }
    void giveBack(uint64_t bytes) { held_ -= bytes < held_ ? bytes : held_; }
    // Whether `bytes` more than what is taken would still fit.
    bool fits(uint64_t bytes) const { return bytes <= limit_ - held_; }

    uint64_t limit() const { return limit_; }
    uint64_t held() const { return held_; }
    uint64_t peak() const { return peak_; }

  private:
    uint64_t limit_;
    uint64_t held_ = 0;
    uint64_t peak_ = 0;
};

}  // namespace vec::playback

#endif
