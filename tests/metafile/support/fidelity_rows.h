// fidelity_rows.h: the figures of the fidelity measure by row. A row is one output of an import
// (its rendering at one size, or its SVG as one reader shows it) with one set of fonts, scored
// file by file against the platform's playback; each row is held against a baseline file of its
// own, in which no file may drop by more than kAllowedDrop. The fidelity test and the SVG rows'
// probe share it.
#ifndef KOVEC_TESTS_METAFILE_SUPPORT_FIDELITY_ROWS_H
#define KOVEC_TESTS_METAFILE_SUPPORT_FIDELITY_ROWS_H

#include <string>
#include <vector>

namespace fidelity_rows {

constexpr double kAllowedDrop = 0.05;
constexpr double kGoodScore = 0.9;

struct FileScore {
    std::string name;
    bool enhanced = false;
    bool refused = false;  // the import refused the file: it scores 0
    double score = 0;
};

// Two enhanced metafiles that 64-bit Wine plays otherwise than 32-bit Wine, the reference of the
// baselines: its playback of the first reads outside its memory and ends the process, and it
// draws the second otherwise (both imports render it to the same pixels in 32-bit and 64-bit
// code). 64-bit code makes no reference of them, so they stay out of its figures.
bool noReferenceIn64BitCode(const std::string& name);

// "refused" or the score with three decimals, as the baselines hold it.
std::string scoreText(const FileScore& file);

// The font set of this run: empty for the fonts the bootstrap installs, else the name that
// KOVEC_FIDELITY_FONTS gives (the larger set's run says "larger").
std::string fontSet();
// "default fonts" or "<set> fonts".
std::string fontSetLabel();

// tests/metafile/fidelity_baseline_<stem>[_<font set>_fonts].txt under the source tree (given
// as this platform names it).
std::string baselinePath(const std::string& source, const std::string& stem);

// The row's two lines, one per format, as the README's table gives them: the median and the
// share of files at kGoodScore or more. Files the baseline marks as drawn wrongly by the platform
// are counted, and how many of them there are is said.
void printFigures(const std::string& row, const std::vector<FileScore>& files,
                  const std::string& baseline);

// A file the platform draws plainly wrong: the baseline's note after the score ("platform: ..."),
// or empty.
std::string platformNote(const std::string& baseline, const std::string& name);

// The files that dropped by more than kAllowedDrop below the baseline, one message each. A
// missing baseline gives one message that says how to write it; files not in the baseline are
// printed and pass.
std::vector<std::string> drops(const std::string& baseline, const std::vector<FileScore>& files);

// Rewrites the baseline from the row's scores, keeping the notes of the files it marked.
bool writeBaseline(const std::string& baseline, const std::string& row,
                   const std::vector<FileScore>& files);

// Whether this run rewrites the baselines (KOVEC_WRITE_FIDELITY_BASELINE is set).
bool writingBaselines();

}  // namespace fidelity_rows

#endif
