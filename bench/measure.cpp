// measure.cpp: medians, spreads and the alternating runs of both sides.
#include "measure.h"

#include <algorithm>
#include <cmath>

namespace bench {
namespace {

// Sorts its own copy, so the caller's samples keep their order. An even count averages the middle
// two: 1, 2, 4, 9 gives 3.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    if (n == 0) return 0;
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

// For samples 10, 11 and 14 the median is 11, the deviations are 1, 0 and 3, and their median 1
// gives a spread of about 9.1 percent.
Timing summarize(std::vector<double> samples) {
    Timing t;
    t.runs = static_cast<int>(samples.size());
    t.medianMs = median(samples);
    std::vector<double> deviations;
    for (double s : samples) deviations.push_back(std::fabs(s - t.medianMs));
    // A zero median would divide by zero; the spread of 0 given instead counts as stable in
    // measurePair.
    t.spreadPercent = t.medianMs > 0 ? median(deviations) / t.medianMs * 100 : 0;
    return t;
}

PairTiming measurePair(const Options& options, const Run& ours, const Run& comparison) {
    std::vector<double> oursSamples, comparisonSamples;
    if (options.tiny) {
        oursSamples.push_back(ours());
        comparisonSamples.push_back(comparison());
        return PairTiming{summarize(oursSamples), summarize(comparisonSamples)};
    }
    ours();
    comparison();
    double spent = 0;
    for (int run = 0; run < options.maxRuns; ++run) {
        double a = ours();
        double b = comparison();
        oursSamples.push_back(a);
        comparisonSamples.push_back(b);
        // Adds up both sides' reported times only, so setup and tear-down do not use up the
        // budget.
        spent += a + b;
        // Neither stability nor the budget can end the loop before minRuns pairs are done.
        if (run + 1 < options.minRuns) continue;
        bool stable = summarize(oursSamples).spreadPercent <= options.targetSpread &&
                      summarize(comparisonSamples).spreadPercent <= options.targetSpread;
        if (stable || spent > options.budgetMs) break;
    }
    return PairTiming{summarize(oursSamples), summarize(comparisonSamples)};
}

}  // namespace bench
