// parse_scenario.cpp: reading a file of integer and float lines with the line parser, against
// splitting the same bytes with memchr and converting them with strtol and strtof. Both sides
// start from the open file and read it whole with the imaging kernel, so the ratio is what the
// parser costs over the plainest reader. The file is made in the temporary directory for the
// run and removed afterwards: 64 MB, or 64 KB for the tiny run.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ImagingKernel.h"
#include "sample_drawing.h"
#include "scenarios.h"

namespace bench {
namespace {

// Blocks of a count line followed by three coordinate lines, as a point list in a text file.
constexpr int kLinesPerBlock = 4;

std::string makeText(size_t bytes) {
    std::string text;
    text.reserve(bytes + 64);
    Random random(5);
    char line[64];
    while (text.size() < bytes) {
        std::snprintf(line, sizeof line, "%d\n", random.range(-100000, 1000000));
        text += line;
        for (int i = 1; i < kLinesPerBlock; ++i) {
            std::snprintf(line, sizeof line, "%.4f\n", random.uniform(-5000, 5000));
            text += line;
        }
    }
    return text;
}

bool writeFile(const std::string& path, const std::string& text) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

std::string temporaryPath() {
    char directory[MAX_PATH], path[MAX_PATH];
    if (GetTempPathA(MAX_PATH, directory) == 0) return "";
    if (GetTempFileNameA(directory, "kvb", 0, path) == 0) return "";
    return path;
}

// What each side read: lines, the sum of the integers and the sum of the floats.
struct Totals {
    int64_t lines = -1;
    int64_t integers = 0;
    double floats = 0;
    bool operator==(const Totals& o) const {
        return lines == o.lines && integers == o.integers && floats == o.floats;
    }
};

Totals parseWithParser(int32_t file) {
    Totals totals;
    VecParser parser;
    Ko_VecParserReset(&parser);
    if (Ko_VecParserOpen(&parser, file) != VEC_OK) return totals;
    totals.lines = 0;
    int32_t count;
    while (Ko_VecParserGetInteger(&parser, &count)) {
        ++totals.lines;
        totals.integers += count;
        float value;
        for (int i = 1; i < kLinesPerBlock && Ko_VecParserGetFloat(&parser, &value); ++i) {
            ++totals.lines;
            totals.floats += value;
        }
    }
    Ko_VecParserClose(&parser);
    return totals;
}

Totals parseWithLibraryCalls(int32_t file) {
    Totals totals;
    int32_t start = IkSeek(file, 0, 1);
    int32_t length = IkSeek(file, 0, 2) - start;
    IkSeek(file, start, 0);
    auto* text = static_cast<char*>(IkAllocate(static_cast<uint32_t>(length) + 1));
    if (text == nullptr) return totals;
    if (IkRead(file, text, length) == length) {
        text[length] = 0;
        totals.lines = 0;
        const char* end = text + length;
        for (const char* s = text; s < end;) {
            const auto* feed = static_cast<const char*>(std::memchr(s, '\n', end - s));
            if (feed == nullptr) feed = end;
            if (feed != s) {
                if (totals.lines % kLinesPerBlock == 0) {
                    totals.integers += std::strtol(s, nullptr, 10);
                } else {
                    totals.floats += std::strtof(s, nullptr);
                }
                ++totals.lines;
            }
            s = feed + 1;
        }
    }
    IkFree(text);
    return totals;
}

}  // namespace

void parseScenario(Report& report) {
    const bool tiny = report.options().tiny;
    const size_t bytes = tiny ? 64 * 1024 : 64 * 1024 * 1024;
    const std::string path = temporaryPath();
    if (path.empty() || !writeFile(path, makeText(bytes))) {
        report.check(false, "parse", "the input file can be made in the temporary directory");
        if (!path.empty()) DeleteFileA(path.c_str());
        return;
    }
    Totals ours, comparison;
    // Each run opens the file afresh; opening is not part of the time.
    auto timed = [&](Totals (*read)(int32_t), Totals& totals) {
        int32_t file = IkFileOpen(path.c_str());
        if (file < 0) return 0.0;
        Stopwatch watch;
        totals = read(file);
        double elapsed = watch.elapsedMs();
        IkFileClose(file);
        return elapsed;
    };
    Row row;
    row.scenario = "parse";
    row.size = std::to_string(bytes / 1024 / 1024) + " MB";
    if (tiny) row.size = std::to_string(bytes / 1024) + " KB";
    row.goal = 1.5;
    row.timing = measurePair(
        report.options(), [&] { return timed(parseWithParser, ours); },
        [&] { return timed(parseWithLibraryCalls, comparison); });
    DeleteFileA(path.c_str());
    report.check(ours.lines > 0, "parse", "the parser read the file");
    report.check(ours == comparison, "parse",
                 "both read the same lines and values (" + std::to_string(ours.lines) +
                     " lines against " + std::to_string(comparison.lines) + ")");
    row.note = std::to_string(ours.lines) + " lines";
    report.add(row);
}

}  // namespace bench
