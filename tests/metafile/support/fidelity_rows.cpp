// fidelity_rows.cpp: a fidelity row's figures and baseline (fidelity_rows.h).
#include "metafile/support/fidelity_rows.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

#include "common/fidelity_score.h"
#include "metafile/support/corpus_files.h"

namespace fidelity_rows {

namespace {

// The baseline's value: the score (or "refused"), then after a tab the note of a file the
// platform draws wrongly.
std::string noteOf(const std::string& value) {
    // readBaseline has already cut off the name, so the first tab left is the one between score
    // and note.
    const size_t tab = value.find('\t');
    return tab == std::string::npos ? "" : value.substr(tab + 1);
}

double valueOf(const std::string& value) {
    // Only the start is compared, so a refused file may carry a note as well. For a score, atof
    // stops at the tab: "0.912<TAB>platform: x" reads as 0.912.
    return value.compare(0, 7, "refused") == 0 ? 0 : std::atof(value.c_str());
}

}  // namespace

bool noReferenceIn64BitCode(const std::string& name) {
    // The pointer size tells which code this is; in 32-bit code both files keep their reference.
    return sizeof(void*) == 8 && (name == "libemf2svg__vendor__libuemf__test_libuemf_ref.emf" ||
                                  name == "libemf2svg__tests__resources__emf__test-150.emf");
}

std::string scoreText(const FileScore& file) {
    if (file.refused) return "refused";
    char text[16];
    std::snprintf(text, sizeof text, "%.3f", file.score);
    return text;
}

std::string fontSet() {
    const char* set = std::getenv("KOVEC_FIDELITY_FONTS");
    // An unset variable and an empty one both mean the default fonts.
    return set != nullptr ? set : "";
}

std::string fontSetLabel() {
    return fontSet().empty() ? "default fonts" : fontSet() + " fonts";
}

std::string baselinePath(const std::string& source, const std::string& stem) {
    std::string path = source + "\\tests\\metafile\\fidelity_baseline_" + stem;
    // With the set "larger" a stem "x" ends as fidelity_baseline_x_larger_fonts.txt, so each font
    // set is held against its own scores.
    if (!fontSet().empty()) path.append("_").append(fontSet()).append("_fonts");
    return path.append(".txt");
}

std::string platformNote(const std::string& baseline, const std::string& name) {
    const auto values = readBaseline(baseline);
    const auto found = values.find(name);
    return found == values.end() ? "" : noteOf(found->second);
}

void printFigures(const std::string& row, const std::vector<FileScore>& files,
                  const std::string& baseline) {
    const auto values = readBaseline(baseline);
    // Windows metafiles come first, then enhanced ones; a format without files still gets its
    // line.
    for (bool enhanced : {false, true}) {
        std::vector<double> scores;
        int32_t marked = 0;
        for (const FileScore& file : files) {
            if (file.enhanced != enhanced) continue;
            // Marked files are scored like the rest: the mark adds to the count shown in brackets
            // and takes nothing out of the median or the share.
            scores.push_back(file.score);
            const auto found = values.find(file.name);
            if (found != values.end() && !noteOf(found->second).empty()) ++marked;
        }
        const fidelity::Summary summary = fidelity::summarize(scores, kGoodScore);
        std::string count = std::to_string(summary.count);
        count.append(" files");
        if (marked > 0) count.append(", ").append(std::to_string(marked)).append(" marked");
        std::printf("%-44s  %-18s  median %.3f  at %.1f or more: %5.1f %% (%s)\n", row.c_str(),
                    enhanced ? "enhanced metafiles" : "Windows metafiles", summary.median,
                    kGoodScore, 100 * summary.shareGood, count.c_str());
    }
}

std::vector<std::string> drops(const std::string& baseline, const std::vector<FileScore>& files) {
    const auto values = readBaseline(baseline);
    // readBaseline returns an empty map both for a file it can't open and for one holding nothing
    // but comments, so either ends here with a message instead of passing every file.
    if (values.empty()) {
        return {"no baseline " + baseline + ": KOVEC_WRITE_FIDELITY_BASELINE=1 writes one"};
    }
    std::vector<std::string> found;
    for (const FileScore& file : files) {
        const auto before = values.find(file.name);
        if (before == values.end()) {
            std::printf("not in %s: %s\n", baseline.c_str(), file.name.c_str());
            continue;
        }
        const double was = valueOf(before->second);
        // From 0.912 the limit is 0.862: a score of 0.870 passes, 0.850 is reported. A file
        // refused now counts with its score of 0, so it is reported if it stood above 0.05 before.
        // The old score was rounded to three decimals when written, the new one is compared
        // unrounded.
        if (file.score < was - kAllowedDrop) {
            found.push_back(file.name + ": " + scoreText(file) + ", was " +
                            before->second.substr(0, before->second.find('\t')));
        }
    }
    return found;
}

bool writeBaseline(const std::string& baseline, const std::string& row,
                   const std::vector<FileScore>& files) {
    // The old notes must be read before the stream below opens, since opening it empties the same
    // file.
    const auto values = readBaseline(baseline);
    // Binary mode keeps the line ends as a bare '\n' on Windows too.
    std::ofstream out(baseline, std::ios::binary);
    out << "# " << row
        << ": the fidelity score of each file of the development corpus that the platform plays\n"
           "# (tests/metafile/fidelity_test.cpp; the SVG rows tests/tools/fidelity_svg.sh). A file "
           "may not\n"
           "# drop by more than "
        << kAllowedDrop
        << ".\n# A note after the score marks a file the platform draws plainly wrong.\n";
    // Only the files of this run are written, so an old entry whose file was not scored disappears
    // together with its note.
    for (const FileScore& file : files) {
        const auto before = values.find(file.name);
        const std::string note = before == values.end() ? "" : noteOf(before->second);
        out << file.name << '\t' << scoreText(file) << (note.empty() ? "" : "\t" + note) << '\n';
    }
    std::printf("wrote %s\n", baseline.c_str());
    return out.good();
}

bool writingBaselines() {
    // Only the variable's presence counts: a value of 0 also turns writing on.
    return std::getenv("KOVEC_WRITE_FIDELITY_BASELINE") != nullptr;
}

}  // namespace fidelity_rows
