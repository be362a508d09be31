// Fidelity against the platform over the development corpus. Each file is rendered by the
// platform's own playback (the reference) and by each import, fitted into 800 x 800 on white,
// and scored with the tools' fidelity score; a refusal scores 0, and a file that the platform
// makes no metafile of has no reference and stays out of the figures. Two imports are scored
// side by side: Ko_VecConvertFromWMF and Ko_VecConvertFromEMF with a reference device context
// ("specified"), and Ko_VecImportMetafile over the file's bytes ("faithful"), looked up at run
// time and skipped where this library has none. The test prints each file's two scores, then
// for each import and format the median and the share of files at 0.9 or more.
//
// Each import's scores are held against tests/metafile/fidelity_baseline_<import>.txt: a file
// that scores more than 0.05 below its baseline fails. Environment:
//   KOVEC_FIDELITY_IMAGES=DIR         writes DIR/<file>.reference.png and DIR/<file>.<import>.png
//   KOVEC_WRITE_FIDELITY_BASELINE=1   rewrites the baseline of each import that ran
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ImagingKernel.h"
#include "common/fidelity_score.h"
#include "common/kernel_bitmap.h"
#include "common/metafile_file.h"
#include "common/platform_playback.h"
#include "common/png_writer.h"
#include "metafile/support/corpus_files.h"
#include "metafile/support/metafile_helpers.h"
#include "support/test_drawing.h"

namespace {

// Two enhanced metafiles that 64-bit Wine plays otherwise than 32-bit Wine, the reference of the
// baselines: its playback of the first reads outside its memory and ends the process, and it
// draws the second otherwise (both imports render it to the same pixels in 32-bit and 64-bit
// code). 64-bit code makes no reference of them, so they stay out of its figures.
bool noReferenceIn64BitCode(const std::string& name) {
    return sizeof(void*) == 8 && (name == "libemf2svg__vendor__libuemf__test_libuemf_ref.emf" ||
                                  name == "libemf2svg__tests__resources__emf__test-150.emf");
}

constexpr int32_t kImageSize = 800;
constexpr double kAllowedDrop = 0.05;
constexpr double kGoodScore = 0.9;

// The options and report records are the import's own; the test passes neither.
using ImportMetafileFunction = int32_t(VEC_STDCALL*)(VecHandle*, const void*, int32_t, const void*,
                                                     void*);

ImportMetafileFunction faithfulImport() {
    HMODULE library = GetModuleHandleA("kovec.dll");
    if (library == nullptr) return nullptr;
    return reinterpret_cast<ImportMetafileFunction>(
        reinterpret_cast<void*>(GetProcAddress(library, "Ko_VecImportMetafile")));
}

// 0 when the platform makes no metafile of the bytes, which the specified imports need.
int32_t importSpecified(const std::vector<uint8_t>& bytes, VecHandle* handle) {
    LoadedMetafile metafile;
    std::string error;
    if (!metafileFromBytes(bytes, "corpus file", &metafile, &error)) return 0;
    ReferenceDC dc;
    return metafile.enhanced != nullptr ? Ko_VecConvertFromEMF(dc.get(), handle, metafile.enhanced)
                                        : Ko_VecConvertFromWMF(dc.get(), handle, metafile.windows);
}

int32_t importFaithful(const std::vector<uint8_t>& bytes, VecHandle* handle) {
    return faithfulImport()(handle, bytes.data(), static_cast<int32_t>(bytes.size()), nullptr,
                            nullptr);
}

struct Import {
    const char* name;
    int32_t (*run)(const std::vector<uint8_t>&, VecHandle*);
    bool built;
};

std::vector<Import> imports() {
    return {{"specified", importSpecified, true},
            {"faithful", importFaithful, faithfulImport() != nullptr}};
}

// The drawing fitted into the bitmap on white, as a caller shows an imported picture.
bool renderFitted(VecHandle* handle, IkBitmap* bitmap) {
    handle->viewport = RECT{0, 0, bitmap->width, bitmap->height};
    Ko_VecSetViewMode(handle, VEC_SIZE_FIT);
    Ko_VecSetBackgroundColor(handle, RGB(255, 255, 255));
    HDC dc = IkOpenBitmapDC(bitmap);
    if (dc == nullptr) return false;
    const bool drawn = Ko_VecRealizeDC(dc, handle, 1) == VEC_OK;
    IkReleaseBitmapDC(dc);
    return drawn;
}

void writeImage(const std::string& directory, const std::string& name, const IkBitmap& bitmap) {
    const std::vector<unsigned char> png = encodePng(bitmap);
    const std::string path = directory + "\\" + name + ".png";
    if (png.empty() || !writeFile(path, png.data(), png.size())) {
        ADD_FAILURE() << "cannot write " << path;
    }
}

struct ImportScore {
    bool ran = false;  // false for an import this library does not have
    int32_t result = 0;
    double score = 0;
};

struct FileScores {
    std::string name;
    bool enhanced = false;
    bool played = false;  // false when the platform makes no metafile of the bytes
    std::vector<ImportScore> imports;
};

// One import of the file, rendered and scored against the reference; what the import took
// from the imaging kernel is all back when it returns.
ImportScore scoreImport(const Import& import, const std::vector<uint8_t>& bytes,
                        const IkBitmap& reference, const std::string& images,
                        const std::string& name) {
    ImportScore scored;
    if (!import.built) return scored;
    scored.ran = true;
    vectest::TestDrawing drawing;
    scored.result = import.run(bytes, &drawing.handle);
    if (scored.result != VEC_OK) return scored;  // a refusal scores 0
    KernelBitmap rendered(kImageSize, kImageSize);
    if (!rendered.made() || !renderFitted(&drawing.handle, rendered.get())) {
        ADD_FAILURE() << "cannot render the " << import.name << " import";
        return scored;
    }
    scored.score = fidelity::score(pixelsOf(reference), pixelsOf(*rendered.get())).value;
    if (!images.empty()) writeImage(images, name + "." + import.name, *rendered.get());
    return scored;
}

struct CorpusScores {
    std::string source;   // empty when the test run gave no source tree
    std::string skipped;  // why there is nothing to score, or empty
    std::vector<FileScores> files;
};

std::string scoreText(const ImportScore& s) {
    if (!s.ran) return "not built";
    if (s.result != VEC_OK) return "refused";
    char text[16];
    std::snprintf(text, sizeof text, "%.3f", s.score);
    return text;
}

void printFigures(const std::vector<FileScores>& files) {
    const std::vector<Import> all = imports();
    for (size_t i = 0; i < all.size(); ++i) {
        for (bool enhanced : {false, true}) {
            const char* format = enhanced ? "enhanced metafiles" : "Windows metafiles";
            if (!all[i].built) {
                std::printf("%-9s  %-18s  not built\n", all[i].name, format);
                continue;
            }
            std::vector<double> scores;
            for (const FileScores& file : files) {
                if (file.played && file.enhanced == enhanced) {
                    scores.push_back(file.imports[i].score);
                }
            }
            const fidelity::Summary summary = fidelity::summarize(scores, kGoodScore);
            std::printf("%-9s  %-18s  median %.2f  at %.1f or more: %3.0f %% (%d files)\n",
                        all[i].name, format, summary.median, kGoodScore, 100 * summary.shareGood,
                        static_cast<int>(summary.count));
        }
    }
}

CorpusScores scoreCorpus() {
    CorpusScores corpusScores;
    corpusScores.source = sourceDirectory();
    if (corpusScores.source.empty()) {
        corpusScores.skipped = "KOVEC_SOURCE_DIR is not set";
        return corpusScores;
    }
    const Corpus corpus = findCorpus(corpusScores.source);
    if (corpus.names.empty()) {
        corpusScores.skipped = "no corpus at " + corpus.directory;
        return corpusScores;
    }
    const char* imagesVariable = std::getenv("KOVEC_FIDELITY_IMAGES");
    const std::string images = imagesVariable != nullptr ? platformPath(imagesVariable) : "";
    if (!images.empty()) CreateDirectoryA(images.c_str(), nullptr);

    const std::vector<Import> all = imports();
    std::printf("%-9s  %-9s  file\n", all[0].name, all[1].name);
    for (const std::string& name : corpus.names) {
        SCOPED_TRACE(name);
        if (!endsWith(name, ".wmf") && !endsWith(name, ".emf")) continue;
        const int32_t blocksBefore = IkLiveBlocks();
        FileScores file;
        file.name = name;
        const std::vector<uint8_t> bytes = readFile(corpus.directory + "\\" + name);
        file.enhanced = metafileFormat(bytes) == MetafileFormat::enhanced;
        KernelBitmap reference(kImageSize, kImageSize);
        if (!reference.made()) {
            ADD_FAILURE() << "cannot make the reference bitmap";
            continue;
        }
        file.played = !noReferenceIn64BitCode(name) && playMetafile(bytes, reference.get());
        if (file.played && !images.empty())
            writeImage(images, name + ".reference", *reference.get());
        for (const Import& import : all) {
            file.imports.push_back(file.played
                                       ? scoreImport(import, bytes, *reference.get(), images, name)
                                       : ImportScore{});
        }
        EXPECT_EQ(IkLiveBlocks(), blocksBefore) << "an import or its rendering leaked";
        if (file.played) {
            std::printf("%-9s  %-9s  %s\n", scoreText(file.imports[0]).c_str(),
                        scoreText(file.imports[1]).c_str(), name.c_str());
        } else {
            std::printf("%-9s  %-9s  %s\n", "-", "-",
                        (name + " (the platform makes no metafile of it)").c_str());
        }
        corpusScores.files.push_back(file);
    }
    printFigures(corpusScores.files);
    return corpusScores;
}

// Scored once for both tests, on first use.
const CorpusScores& corpusScores() {
    static const CorpusScores scores = scoreCorpus();
    return scores;
}

std::string baselinePath(const std::string& source, const Import& import) {
    return source + "\\tests\\metafile\\fidelity_baseline_" + import.name + ".txt";
}

void writeBaseline(const CorpusScores& scores, size_t which, const Import& import) {
    const std::string path = baselinePath(scores.source, import);
    std::ofstream out(path, std::ios::binary);
    out << "# The " << import.name
        << " import's fidelity score for each file of the development corpus that the platform\n"
           "# plays (tests/metafile/fidelity_test.cpp). A file may not drop by more than "
        << kAllowedDrop << ".\n";
    for (const FileScores& file : scores.files) {
        if (file.played) out << file.name << '\t' << scoreText(file.imports[which]) << '\n';
    }
    EXPECT_TRUE(out.good()) << "cannot write " << path;
    std::printf("wrote %s\n", path.c_str());
}

// Every file scores at least its baseline less the allowed drop; a refusal is 0.
void checkAgainstBaseline(size_t which) {
    const CorpusScores& scores = corpusScores();
    if (!scores.skipped.empty()) GTEST_SKIP() << scores.skipped;
    const Import import = imports()[which];
    if (!import.built) GTEST_SKIP() << "this library has no Ko_VecImportMetafile";
    if (std::getenv("KOVEC_WRITE_FIDELITY_BASELINE") != nullptr) {
        writeBaseline(scores, which, import);
        return;
    }
    const auto baseline = readBaseline(baselinePath(scores.source, import));
    if (baseline.empty()) {
        GTEST_SKIP() << "no baseline for the " << import.name
                     << " import: KOVEC_WRITE_FIDELITY_BASELINE=1 writes one";
    }
    for (const FileScores& file : scores.files) {
        if (!file.played) continue;
        const auto before = baseline.find(file.name);
        if (before == baseline.end()) {
            std::printf("not in the %s baseline: %s\n", import.name, file.name.c_str());
            continue;
        }
        const double was = before->second == "refused" ? 0 : std::atof(before->second.c_str());
        EXPECT_GE(file.imports[which].score, was - kAllowedDrop)
            << file.name << ": " << scoreText(file.imports[which]) << ", was " << before->second;
    }
}

TEST(Fidelity, SpecifiedImportKeepsItsScores) {
    checkAgainstBaseline(0);
}

TEST(Fidelity, FaithfulImportKeepsItsScores) {
    checkAgainstBaseline(1);
}

}  // namespace
