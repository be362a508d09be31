// bench_main.cpp: runs the scenarios, prints each row as it comes and the whole table at the
// end, and writes the table as CSV. With --tiny every scenario runs once at small sizes: a check
// that both sides still run and do the same work, with no figures to meet.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ImagingKernel.h"
#include "scenarios.h"

namespace {

// One entry of the scenario table: the word that chooses it on the command line, and the function
// that measures it and puts its rows and checks into the report.
struct Scenario {
    const char* name;
    void (*run)(bench::Report&);
};

// Scenarios run in this order, whatever order the command line names them in. The usage text and
// the check of names both read this table, so an entry here is all that main needs to offer a new
// one.
const Scenario kScenarios[] = {
    {"render", bench::renderScenario}, {"render-paths", bench::furtherKindsScenario},
    {"build", bench::buildScenario},   {"hittest", bench::hittestScenario},
    {"pick", bench::pickScenario},     {"parse", bench::parseScenario},
    {"replay", bench::replayScenario}, {"import", bench::importScenario},
    {"open", bench::openScenario},     {"open-adversarial", bench::openAdversarialScenario},
    {"export", bench::exportScenario}, {"engines", bench::enginesScenario},
};

void usage() {
    std::printf(
        "usage: kovec_bench [--tiny] [--runs N] [--csv FILE] [scenario ...]\n"
        "  --tiny      small sizes, one run each; checks only\n"
        "  --runs N    at least N timed runs per side (default 5)\n"
        "  --csv FILE  write the table as CSV\n"
        "scenarios:");
    for (const Scenario& s : kScenarios) std::printf(" %s", s.name);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    bench::Options options;
    std::string csv;
    std::vector<std::string> chosen;
    // An option that takes a value but stands last has none to take, so it falls through to the
    // '-' branch, which prints the usage and returns 2.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--tiny") == 0) {
            options.tiny = true;
        } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            options.minRuns = std::atoi(argv[++i]);
            // Text that is no number reads as 0 and so becomes 1. The upper limit then rises with
            // the lower one where needed: the range must not be empty.
            if (options.minRuns < 1) options.minRuns = 1;
            if (options.maxRuns < options.minRuns) options.maxRuns = options.minRuns;
        } else if (std::strcmp(argv[i], "--csv") == 0 && i + 1 < argc) {
            csv = argv[++i];
        } else if (argv[i][0] == '-') {
            usage();
            return 2;
        } else {
            chosen.push_back(argv[i]);
        }
    }
    // Checked before anything runs, so that a misspelt name does not surface after minutes of
    // measuring.
    for (const std::string& name : chosen) {
        bool known = false;
        for (const Scenario& s : kScenarios) known = known || name == s.name;
        if (!known) {
            usage();
            return 2;
        }
    }

    bench::Report report(options);
    for (const Scenario& s : kScenarios) {
        // No names means every scenario; a name given twice still runs its scenario once.
        bool wanted = chosen.empty();
        for (const std::string& name : chosen) wanted = wanted || name == s.name;
        if (!wanted) continue;
        // Taken before the run and compared after it, so a scenario has to free its drawings
        // before it returns.
        int32_t blocks = IkLiveBlocks();
        s.run(report);
        report.check(IkLiveBlocks() == blocks, s.name,
                     "every block taken from the imaging kernel is released (" +
                         std::to_string(IkLiveBlocks() - blocks) + " left)");
    }
    // Printed before the CSV is tried, so the figures are seen even when the file cannot be
    // written.
    report.printTable();
    if (!csv.empty() && !report.writeCsv(csv)) {
        std::printf("cannot write %s\n", csv.c_str());
        return 1;
    }
    if (report.failed()) {
        std::printf("some checks failed\n");
        return 1;
    }
    return 0;
}
