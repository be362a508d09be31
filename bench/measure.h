// measure.h: timing for the benchmarks. Ours and the comparison run alternately, so that a
// change in the machine's load meets both alike; each side reports the median of its runs and
// how far the runs lie from it.
#ifndef KOVEC_BENCH_MEASURE_H
#define KOVEC_BENCH_MEASURE_H

#include <windows.h>

#include <functional>
#include <vector>

namespace bench {

struct Options {
    bool tiny = false;        // small sizes, one run each: checks that both sides run alike
    int minRuns = 5;          // timed runs at least, per side
    int maxRuns = 15;         // timed runs at most, while the spread stays above the target
    double targetSpread = 3;  // percent: the median absolute deviation that counts as stable
    double budgetMs = 60000;  // past this much timed work a side stops at minRuns
};

// Milliseconds since construction, from the performance counter.
class Stopwatch {
  public:
    Stopwatch() { QueryPerformanceCounter(&start_); }
    double elapsedMs() const {
        LARGE_INTEGER now, frequency;
        QueryPerformanceCounter(&now);
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(now.QuadPart - start_.QuadPart) * 1000.0 /
               static_cast<double>(frequency.QuadPart);
    }

  private:
    LARGE_INTEGER start_;
};

struct Timing {
    double medianMs = 0;
    double spreadPercent = 0;  // median absolute deviation, relative to the median
    int runs = 0;
};

struct PairTiming {
    Timing ours;
    Timing comparison;
};

// One run of one side: does its own setup, times only the work with a Stopwatch and returns
// the milliseconds; tear-down after the timed part is not counted either.
using Run = std::function<double()>;

Timing summarize(std::vector<double> samples);

// Runs both sides alternately: one untimed warm-up each (not in tiny mode), then at least
// minRuns timed runs each, more while either side's spread is above the target.
PairTiming measurePair(const Options& options, const Run& ours, const Run& comparison);

}  // namespace bench

#endif
