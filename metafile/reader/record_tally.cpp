// record_tally.cpp: the report's counts (see record_tally.h).
#include "metafile/reader/record_tally.h"

#include "metafile/playback/playback.h"

namespace vec::playback {

// Sorts each record's outcome into running totals and keeps a list of passed-over types in order
// of first appearance, from which the most frequent are picked on request. Malformed and
// over-budget records also count as passed over, so those totals overlap.
bool RecordTally::count(uint32_t type, Outcome outcome) {
    ++records_;
    switch (outcome) {
        case Outcome::exact:
            ++exact_;
            return true;
        case Outcome::approximated:
            ++approximated_;
            return true;
        case Outcome::passedOver:
            break;
        case Outcome::malformed:
            ++malformed_;
            break;
        case Outcome::overBudget:
            ++overBudget_;
            break;
        case Outcome::noMemory:
        default:
            return true;
    }
    ++passedOver_;
    for (uint32_t i = 0; i < passed_.size(); ++i) {
        if (passed_[i].type == type) {
            ++passed_[i].count;
            return true;
        }
    }
    // The search comes first, so types already listed go on counting once the list is full.
    if (passed_.size() >= kMostTypes) return true;
    return passed_.push(TypeCount{type, 1});
}

uint32_t RecordTally::mostPassedOver(TypeCount* out, uint32_t n) const {
    uint32_t found = 0;
    // A selection of the n largest; n is small.
    for (uint32_t k = 0; k < n; ++k) {
        const TypeCount* best = nullptr;
        for (const TypeCount& c : passed_) {
            bool taken = false;
            // The entries already written to out mark which types are taken, so passed_ is neither
            // sorted nor changed.
            for (uint32_t j = 0; j < found; ++j) taken = taken || out[j].type == c.type;
            if (taken) continue;
            // With type 5 counted 3 times, type 2 counted 3 times and type 9 once, n = 2 gives 2,
            // then 5.
            if (best == nullptr || c.count > best->count ||
                (c.count == best->count && c.type < best->type)) {
                best = &c;
            }
        }
        if (best == nullptr) break;
        out[found++] = *best;
    }
    return found;
}

}  // namespace vec::playback
