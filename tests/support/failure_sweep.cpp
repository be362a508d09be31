// failure_sweep.cpp: the out-of-memory sweep of failure_sweep.h, over the imaging kernel's
// fault injection.
#include "support/failure_sweep.h"

#include <gtest/gtest.h>

#include "ImagingKernel.h"

namespace {

// No operation of the tests makes this many allocations; a sweep that gets here never ends.
constexpr int32_t kLongestSweep = 100000;

}  // namespace

bool FailureSweep::next() {
    if (!failed_) return false;
    if (n_ >= kLongestSweep) {
        ADD_FAILURE() << "the operation still failed after " << n_ << " runs";
        return false;
    }
    ++n_;
    failed_ = false;
    return true;
}

void FailureSweep::arm() {
    callsAtArm_ = IkFallibleCalls();
    IkFailAfter(n_, persistent_ ? 1 : 0);
}

void FailureSweep::disarm() {
    IkFailAfter(0, 0);
    failed_ = IkFallibleCalls() - callsAtArm_ >= n_;
}

std::string FailureSweep::trace() const {
    return "fallible call " + std::to_string(n_) + (persistent_ ? " and every later one" : "") +
           " fails";
}
