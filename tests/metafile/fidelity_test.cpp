// Fidelity against the platform over the development corpus. Each file is played by the
// platform (the reference) and imported, and the drawing rendered fitted on white, at 800 x 800
// and at 2400 x 2400 (the import made once, the platform playing the file at each size); each
// rendering is scored with the tools' fidelity score against the reference of its size. A refusal
// scores 0, and a file that the platform makes no metafile of has no reference and stays out of
// the figures. Two imports are scored side by side: Ko_VecConvertFromWMF and Ko_VecConvertFromEMF
// with a reference device context ("specified", at 800 only), and Ko_VecImportMetafile over the
// file's bytes ("faithful"), looked up at run time and skipped where this library has none. The
// test prints each file's scores, then for each row (import and size) and format the median and
// the share of files at 0.9 or more.
//
// Each row is held against its baseline, tests/metafile/fidelity_baseline_<import>[_2400].txt:
// a file that scores more than 0.05 below it fails. The run with the larger set of fonts (the
// build's fonts.conf in FONTCONFIG_FILE, a Wine prefix of its own, KOVEC_FIDELITY_FONTS=larger)
// scores the faithful rows against the baselines ending in _larger_fonts. Environment:
//   KOVEC_FIDELITY_IMAGES=DIR         writes DIR/<file>.reference[-2400].png and
//                                     DIR/<file>.<import>[-2400].png
//   KOVEC_WRITE_FIDELITY_BASELINE=1   rewrites the baseline of each row that ran
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ImagingKernel.h"
#include "common/fidelity_score.h"
#include "common/kernel_bitmap.h"
#include "common/metafile_file.h"
#include "common/platform_playback.h"
#include "common/png_writer.h"
#include "metafile/support/corpus_files.h"
#include "metafile/support/fidelity_rows.h"
#include "metafile/support/metafile_helpers.h"
#include "support/test_drawing.h"

namespace {

// The sizes every faithful import is rendered at: the size the score was made for, and three
// times that, where a drawing that depended on its view size would break.
constexpr int32_t kSizes[] = {800, 2400};
constexpr size_t kSizeCount = sizeof kSizes / sizeof kSizes[0];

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
    size_t sizes;  // how many of kSizes it is rendered at
};

// The specified import is measured at its own size, with the default fonts only: its figures are
// the floor the faithful one is compared with.
std::vector<Import> imports() {
    const bool defaultFonts = fidelity_rows::fontSet().empty();
    std::vector<Import> all;
    if (defaultFonts) all.push_back({"specified", importSpecified, true, 1});
    all.push_back({"faithful", importFaithful, faithfulImport() != nullptr, kSizeCount});
    return all;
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

std::string sizeSuffix(size_t size) {
    std::string suffix;
    if (size != 0) suffix.append("-").append(std::to_string(kSizes[size]));
    return suffix;
}

struct ImportScore {
    bool ran = false;  // false for an import this library does not have
    int32_t result = 0;
    double scores[kSizeCount] = {};
};

struct FileScores {
    std::string name;
    bool enhanced = false;
    bool played = false;  // false when the platform makes no metafile of the bytes
    std::vector<ImportScore> imports;
};

// The platform's playback of the file at each size; false when it makes no metafile of it.
struct References {
    std::vector<std::unique_ptr<KernelBitmap>> bitmaps;
    bool played = false;
};

// One import of the file, rendered at each of its sizes and scored against the reference of that
// size; what the import took from the imaging kernel is all back when it returns.
ImportScore scoreImport(const Import& import, const std::vector<uint8_t>& bytes,
                        const References& references, const std::string& images,
                        const std::string& name) {
    ImportScore scored;
    if (!import.built) return scored;
    scored.ran = true;
    vectest::TestDrawing drawing;
    scored.result = import.run(bytes, &drawing.handle);
    if (scored.result != VEC_OK) return scored;  // a refusal scores 0
    for (size_t size = 0; size < import.sizes; ++size) {
        KernelBitmap rendered(kSizes[size], kSizes[size]);
        if (!rendered.made() || !renderFitted(&drawing.handle, rendered.get())) {
            ADD_FAILURE() << "cannot render the " << import.name << " import at " << kSizes[size];
            return scored;
        }
        scored.scores[size] =
            fidelity::score(pixelsOf(*references.bitmaps[size]->get()), pixelsOf(*rendered.get()))
                .value;
        if (!images.empty())
            writeImage(images, name + "." + import.name + sizeSuffix(size), *rendered.get());
    }
    return scored;
}

struct CorpusScores {
    std::string source;   // empty when the test run gave no source tree
    std::string skipped;  // why there is nothing to score, or empty
    std::string failure;  // why the run cannot be what it says, or empty
    std::vector<FileScores> files;
};

// A row: one import at one size, with this run's fonts.
struct Row {
    size_t import;
    size_t size;
};

std::string rowName(const Import& import, size_t size) {
    return std::string(import.name) + " " + std::to_string(kSizes[size]) + " x " +
           std::to_string(kSizes[size]) + ", " + fidelity_rows::fontSetLabel();
}

std::string baselineOf(const std::string& source, const Import& import, size_t size) {
    std::string stem = import.name;
    if (size != 0) stem.append("_").append(std::to_string(kSizes[size]));
    return fidelity_rows::baselinePath(source, stem);
}

std::vector<fidelity_rows::FileScore> rowScores(const std::vector<FileScores>& files, Row row) {
    std::vector<fidelity_rows::FileScore> scores;
    for (const FileScores& file : files) {
        if (!file.played) continue;
        const ImportScore& s = file.imports[row.import];
        scores.push_back({file.name, file.enhanced, s.result != VEC_OK, s.scores[row.size]});
    }
    return scores;
}

std::string scoreText(const ImportScore& s, size_t size) {
    if (!s.ran) return "not built";
    if (s.result != VEC_OK) return "refused";
    char text[16];
    std::snprintf(text, sizeof text, "%.3f", s.scores[size]);
    return text;
}

// Each file's scores in columns, one per row.
void printFile(const FileScores& file, const std::vector<Import>& all) {
    for (size_t i = 0; i < all.size(); ++i) {
        for (size_t size = 0; size < all[i].sizes; ++size) {
            std::printf("%-14s  ", file.played ? scoreText(file.imports[i], size).c_str() : "-");
        }
    }
    std::printf("%s%s\n", file.name.c_str(),
                file.played ? "" : " (the platform makes no metafile of it)");
}

void printFigures(const CorpusScores& scores) {
    const std::vector<Import> all = imports();
    for (size_t i = 0; i < all.size(); ++i) {
        for (size_t size = 0; size < all[i].sizes; ++size) {
            if (!all[i].built) {
                std::printf("%s: not built\n", rowName(all[i], size).c_str());
                continue;
            }
            fidelity_rows::printFigures(rowName(all[i], size), rowScores(scores.files, {i, size}),
                                        baselineOf(scores.source, all[i], size));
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
    // A run with another font set that does not have it would score the default fonts again.
    const char* fontsConf = std::getenv("FONTCONFIG_FILE");
    if (!fidelity_rows::fontSet().empty() &&
        (fontsConf == nullptr ||
         GetFileAttributesA(platformPath(fontsConf).c_str()) == INVALID_FILE_ATTRIBUTES)) {
        corpusScores.failure =
            "the " + fidelity_rows::fontSetLabel() +
            " are not there (FONTCONFIG_FILE names no file): run scripts/bootstrap";
        return corpusScores;
    }
    const char* imagesVariable = std::getenv("KOVEC_FIDELITY_IMAGES");
    const std::string images = imagesVariable != nullptr ? platformPath(imagesVariable) : "";
    if (!images.empty()) CreateDirectoryA(images.c_str(), nullptr);

    const std::vector<Import> all = imports();
    for (size_t i = 0; i < all.size(); ++i) {
        for (size_t size = 0; size < all[i].sizes; ++size) {
            std::printf("%-14s  ", (std::string(all[i].name) + sizeSuffix(size)).c_str());
        }
    }
    std::printf("file (%s)\n", fidelity_rows::fontSetLabel().c_str());
    for (const std::string& name : corpus.names) {
        SCOPED_TRACE(name);
        if (!endsWith(name, ".wmf") && !endsWith(name, ".emf")) continue;
        const int32_t blocksBefore = IkLiveBlocks();
        FileScores file;
        file.name = name;
        const std::vector<uint8_t> bytes = readFile(corpus.directory + "\\" + name);
        file.enhanced = metafileFormat(bytes) == MetafileFormat::enhanced;
        {
            References references;
            references.played = !fidelity_rows::noReferenceIn64BitCode(name);
            for (size_t size = 0; size < kSizeCount && references.played; ++size) {
                references.bitmaps.push_back(
                    std::make_unique<KernelBitmap>(kSizes[size], kSizes[size]));
                KernelBitmap& reference = *references.bitmaps.back();
                if (!reference.made()) {
                    ADD_FAILURE() << "cannot make the reference bitmap at " << kSizes[size];
                    references.played = false;
                    break;
                }
                references.played = playMetafile(bytes, reference.get());
                if (references.played && !images.empty())
                    writeImage(images, name + ".reference" + sizeSuffix(size), *reference.get());
            }
            file.played = references.played;
            for (const Import& import : all) {
                file.imports.push_back(file.played
                                           ? scoreImport(import, bytes, references, images, name)
                                           : ImportScore{});
            }
        }
        EXPECT_EQ(IkLiveBlocks(), blocksBefore) << "an import or its rendering leaked";
        printFile(file, all);
        corpusScores.files.push_back(file);
    }
    printFigures(corpusScores);
    return corpusScores;
}

// Scored once for all the tests, on first use.
const CorpusScores& corpusScores() {
    static const CorpusScores scores = scoreCorpus();
    return scores;
}

// Every file of the row scores at least its baseline less the allowed drop; a refusal is 0.
void checkAgainstBaseline(const char* importName, size_t size) {
    const CorpusScores& scores = corpusScores();
    if (!scores.failure.empty()) FAIL() << scores.failure;
    if (!scores.skipped.empty()) GTEST_SKIP() << scores.skipped;
    const std::vector<Import> all = imports();
    size_t which = 0;
    while (which < all.size() && std::string(all[which].name) != importName) ++which;
    if (which == all.size()) {
        GTEST_SKIP() << "the " << importName << " import is measured with the default fonts only";
    }
    const Import& import = all[which];
    if (!import.built) GTEST_SKIP() << "this library has no Ko_VecImportMetafile";
    const std::vector<fidelity_rows::FileScore> row = rowScores(scores.files, {which, size});
    const std::string baseline = baselineOf(scores.source, import, size);
    if (fidelity_rows::writingBaselines()) {
        EXPECT_TRUE(fidelity_rows::writeBaseline(baseline, rowName(import, size), row))
            << "cannot write " << baseline;
        return;
    }
    for (const std::string& drop : fidelity_rows::drops(baseline, row)) ADD_FAILURE() << drop;
}

TEST(Fidelity, SpecifiedImportKeepsItsScores) {
    checkAgainstBaseline("specified", 0);
}

TEST(Fidelity, FaithfulImportKeepsItsScores) {
    checkAgainstBaseline("faithful", 0);
}

TEST(Fidelity, FaithfulImportKeepsItsScoresAtThreeTimesTheSize) {
    checkAgainstBaseline("faithful", 1);
}

}  // namespace
