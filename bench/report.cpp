// report.cpp: printing the rows as they come, the whole table at the end, and the CSV file.
#include "report.h"

#include <cstdio>

namespace bench {
namespace {

void printHeader() {
    std::printf("%-18s %-16s %12s %7s %12s %7s %8s %6s %-7s %s\n", "scenario", "size", "ours ms",
                "spread", "compar. ms", "spread", "ratio", "goal", "status", "note");
}

void printRow(const Row& row, bool tiny) {
    // An unavailable row goes out as strings in the column widths of the header, so the table
    // stays aligned and no figure from the unset timing is printed.
    if (!row.available) {
        std::printf("%-18s %-16s %12s %7s %12s %7s %8s %6s %-7s %s\n", row.scenario.c_str(),
                    row.size.c_str(), "n/a", "", "n/a", "", "n/a", "", "n/a", row.note.c_str());
        return;
    }
    // Stays empty when the row has no goal, which leaves the column blank instead of showing 0.00.
    char goal[16] = "";
    if (row.goal > 0) std::snprintf(goal, sizeof goal, "%.2f", row.goal);
    std::printf("%-18s %-16s %12.3f %6.1f%% %12.3f %6.1f%% %8.3f %6s %-7s %s\n",
                row.scenario.c_str(), row.size.c_str(), row.timing.ours.medianMs,
                row.timing.ours.spreadPercent, row.timing.comparison.medianMs,
                row.timing.comparison.spreadPercent, row.ratio(), goal, row.status(tiny).c_str(),
                row.note.c_str());
}

// Quotes a CSV field when it holds a separator or a quote.
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        // A quote inside a quoted field is doubled, so a "b" becomes "a ""b""" with the outer pair
        // added.
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

double Row::ratio() const {
    double comparison = timing.comparison.medianMs;
    // A comparison median of 0 gives 0 instead of a division by zero; 3 ms against 4 ms gives
    // 0.75.
    return comparison > 0 ? timing.ours.medianMs / comparison : 0;
}

std::string Row::status(bool tiny) const {
    if (!available) return "n/a";
    // Tested before the goal, so a tiny run is never reported as met or missed.
    if (tiny) return "tiny";
    if (goal <= 0) return "info";
    // A ratio equal to the goal still counts as met.
    return ratio() <= goal ? "met" : "missed";
}

void Report::add(const Row& row) {
    // Must come before push_back: the list is empty only ahead of the first row, so the header is
    // printed once.
    if (rows_.empty()) printHeader();
    rows_.push_back(row);
    printRow(row, options_.tiny);
    // Shows the row at once even when stdout is a file or a pipe and therefore fully buffered.
    std::fflush(stdout);
}

void Report::unavailable(const std::string& scenario, const std::string& size,
                         const std::string& reason) {
    Row row;
    row.scenario = scenario;
    row.size = size;
    row.available = false;
    row.note = reason;
    add(row);
}

void Report::check(bool ok, const std::string& scenario, const std::string& what) {
    if (ok) return;
    // The failure is only counted and printed; it adds no row, so neither the final table nor the
    // CSV file shows it.
    ++failures_;
    std::printf("CHECK FAILED [%s]: %s\n", scenario.c_str(), what.c_str());
    std::fflush(stdout);
}

void Report::printTable() const {
    std::printf("\n");
    printHeader();
    for (const Row& row : rows_) printRow(row, options_.tiny);
    std::fflush(stdout);
}

bool Report::writeCsv(const std::string& path) const {
    FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) return false;
    std::fprintf(file,
                 "scenario,size,ours_ms,ours_spread_pct,ours_runs,comparison_ms,"
                 "comparison_spread_pct,comparison_runs,ratio,goal,status,note\n");
    for (const Row& row : rows_) {
        char goal[16] = "";
        if (row.goal > 0) std::snprintf(goal, sizeof goal, "%.2f", row.goal);
        if (!row.available) {
            // The run of commas leaves seven fields empty, from ours_ms to ratio, so goal, status
            // and note stay under their headings.
            std::fprintf(file, "%s,%s,,,,,,,,%s,n/a,%s\n", csvField(row.scenario).c_str(),
                         csvField(row.size).c_str(), goal, csvField(row.note).c_str());
            continue;
        }
        std::fprintf(file, "%s,%s,%.4f,%.2f,%d,%.4f,%.2f,%d,%.4f,%s,%s,%s\n",
                     csvField(row.scenario).c_str(), csvField(row.size).c_str(),
                     row.timing.ours.medianMs, row.timing.ours.spreadPercent, row.timing.ours.runs,
                     row.timing.comparison.medianMs, row.timing.comparison.spreadPercent,
                     row.timing.comparison.runs, row.ratio(), goal,
                     row.status(options_.tiny).c_str(), csvField(row.note).c_str());
    }
    // fclose writes out what is still buffered, so a full disk may show up only here.
    return std::fclose(file) == 0;
}

}  // namespace bench
