// failure_sweep.h: out-of-memory sweeps. An operation is run again and again with the n-th
// fallible imaging-kernel call failing, for n = 1, 2, ..., until a run makes fewer than n such
// calls: it then ran untouched and the sweep ends.
//
//     FailureSweep sweep(persistent);
//     while (sweep.next()) {
//         SCOPED_TRACE(sweep.trace());
//         ...set up without failures...
//         sweep.arm();
//         ...the operation...
//         sweep.disarm();
//         ...checks...
//     }
#ifndef KOVEC_TESTS_FAILURE_SWEEP_H
#define KOVEC_TESTS_FAILURE_SWEEP_H

#include <cstdint>
#include <string>

class FailureSweep {
  public:
    // persistent: every fallible call from the n-th on fails, not the n-th alone.
    explicit FailureSweep(bool persistent) : persistent_(persistent) {}

    // Starts the next run; false once the previous run made fewer than n fallible calls.
    bool next();
    // The n-th fallible call from here fails.
    void arm();
    // No more injected failures; records whether the armed one was reached.
    void disarm();

    int32_t n() const { return n_; }
    // Whether the run just disarmed reached its injected failure.
    bool failed() const { return failed_; }
    std::string trace() const;

  private:
    bool persistent_;
    int32_t n_ = 0;
    int32_t callsAtArm_ = 0;
    bool failed_ = true;
};

#endif
