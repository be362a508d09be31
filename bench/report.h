// report.h: the table the benchmarks print and write as CSV, and the checks that both sides of
// a scenario ran and did the same work.
#ifndef KOVEC_BENCH_REPORT_H
#define KOVEC_BENCH_REPORT_H

#include <string>
#include <vector>

#include "measure.h"

namespace bench {

struct Row {
    std::string scenario;
    std::string size;
    PairTiming timing;
    double goal = 0;        // the largest ratio that meets the goal; 0: no goal (a figure only)
    bool available = true;  // false: the scenario could not run ("n/a"); note says why
    std::string note;

    double ratio() const;
    // "met", "missed", "info" (no goal), "n/a", or "tiny" for a tiny run.
    std::string status(bool tiny) const;
};

class Report {
  public:
    explicit Report(const Options& options) : options_(options) {}

    const Options& options() const { return options_; }

    // Adds a row and prints it at once.
    void add(const Row& row);
    // A scenario that cannot run: one row with "n/a" and the reason.
    void unavailable(const std::string& scenario, const std::string& size,
                     const std::string& reason);

    // A check that both sides ran alike; a failed one is printed and fails the run.
    void check(bool ok, const std::string& scenario, const std::string& what);
    bool failed() const { return failures_ > 0; }

    void printTable() const;
    bool writeCsv(const std::string& path) const;

  private:
    Options options_;
    std::vector<Row> rows_;
    int failures_ = 0;
};

}  // namespace bench

#endif
