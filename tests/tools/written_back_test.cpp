// Metafiles written back: every file of the development corpus that the platform plays is
// imported by kovec-render and written as an enhanced and as a Windows metafile (--emf,
// --wmf); the platform plays each of the two, fitted into 800 x 800 on white as the original
// is, and each is scored against the platform's playback of the original with the fidelity
// score. The scores are held against tests/tools/written_back_baseline.txt: a file whose
// written-back metafile scores more than 0.05 below its baseline fails. Environment:
//   KOVEC_FIDELITY_IMAGES=DIR          writes DIR/<file>.{reference,emf,wmf}.png
//   KOVEC_WRITE_WRITTEN_BACK_BASELINE=1 rewrites the baseline from this run's scores
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ImagingKernel.h"
#include "common/fidelity_score.h"
#include "common/metafile_file.h"
#include "common/platform_playback.h"
#include "common/png_writer.h"
#include "metafile/support/corpus_files.h"
#include "tool_run.h"

namespace {

// Two enhanced metafiles that 64-bit Wine plays otherwise than 32-bit Wine, the reference of the
// baseline (its playback of the first ends the process): 64-bit code leaves them out, as the
// fidelity test does.
bool noReferenceIn64BitCode(const std::string& name) {
    return sizeof(void*) == 8 && (name == "libemf2svg__vendor__libuemf__test_libuemf_ref.emf" ||
                                  name == "libemf2svg__tests__resources__emf__test-150.emf");
}

constexpr int32_t kImageSize = 800;
constexpr double kAllowedDrop = 0.05;
constexpr double kGoodScore = 0.9;

// A 32-bit bitmap of the kernel's, freed when it goes.
struct Picture {
    IkBitmap bitmap{};
    bool made = false;
    Picture() { made = IkBitmapCreate(&bitmap, kImageSize, kImageSize, 32) == 1; }
    ~Picture() {
        if (made) IkBitmapFree(&bitmap);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
};

struct Written {
    std::string name;
    bool enhanced = false;
    bool written = false;  // kovec-render imported the file and wrote both metafiles
    double emf = 0, wmf = 0;
};

std::string scoreText(double score) {
    char text[16];
    std::snprintf(text, sizeof text, "%.3f", score);
    return text;
}

std::vector<unsigned char> bytesOf(const std::string& path) {
    std::vector<unsigned char> bytes;
    std::string error;
    readFile(path, &bytes, &error);
    return bytes;
}

void writeImage(const std::string& directory, const std::string& name, const IkBitmap& bitmap) {
    const std::vector<unsigned char> png = encodePng(bitmap);
    std::ofstream(directory + "\\" + name + ".png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// The written-back metafile's playback scored against the original's; 0 when the platform
// makes no metafile of it.
double scoreWritten(const std::string& path, const IkBitmap& reference, const std::string& images,
                    const std::string& name) {
    Picture played;
    if (!played.made || !playMetafile(bytesOf(path), &played.bitmap)) return 0;
    if (!images.empty()) writeImage(images, name, played.bitmap);
    return fidelity::score(pixelsOf(reference), pixelsOf(played.bitmap)).value;
}

void printFigures(const std::vector<Written>& files) {
    for (const bool enhanced : {false, true}) {
        for (const bool asEmf : {true, false}) {
            std::vector<double> scores;
            for (const Written& w : files) {
                if (w.enhanced == enhanced) scores.push_back(asEmf ? w.emf : w.wmf);
            }
            const fidelity::Summary s = fidelity::summarize(scores, kGoodScore);
            std::printf("%-18s written back as %s: median %.2f, at %.1f or more: %3.0f %% (%d)\n",
                        enhanced ? "enhanced metafiles" : "Windows metafiles",
                        asEmf ? "EMF" : "WMF", s.median, kGoodScore, 100 * s.shareGood,
                        static_cast<int>(s.count));
        }
    }
}

TEST(WrittenBack, MetafilesWrittenFromAnImportPlayBackAsTheOriginalDoes) {
    const std::string source = sourceDirectory();
    if (source.empty()) GTEST_SKIP() << "KOVEC_SOURCE_DIR is not set";
    const Corpus corpus = findCorpus(source);
    if (corpus.names.empty()) GTEST_SKIP() << "no corpus at " << corpus.directory;
    const char* imagesVariable = std::getenv("KOVEC_FIDELITY_IMAGES");
    const std::string images = imagesVariable != nullptr ? platformPath(imagesVariable) : "";
    if (!images.empty()) CreateDirectoryA(images.c_str(), nullptr);
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string emf = std::string(temp) + "kovec_written_back.emf";
    const std::string wmf = std::string(temp) + "kovec_written_back.wmf";

    std::vector<Written> files;
    for (const std::string& name : corpus.names) {
        SCOPED_TRACE(name);
        if (!endsWith(name, ".wmf") && !endsWith(name, ".emf")) continue;
        if (noReferenceIn64BitCode(name)) continue;
        const std::string path = corpus.directory + "\\" + name;
        const std::vector<unsigned char> bytes = bytesOf(path);
        Picture reference;
        ASSERT_TRUE(reference.made);
        if (!playMetafile(bytes, &reference.bitmap)) continue;  // no reference
        Written w;
        w.name = name;
        w.enhanced = metafileFormat(bytes) == MetafileFormat::enhanced;
        std::remove(emf.c_str());
        std::remove(wmf.c_str());
        const RunResult r = runTool("kovec-render.exe",
                                    "\"" + path + "\" --emf \"" + emf + "\" --wmf \"" + wmf + "\"");
        w.written = r.exitCode == 0;
        if (w.written) {
            w.emf = scoreWritten(emf, reference.bitmap, images, name + ".emf");
            w.wmf = scoreWritten(wmf, reference.bitmap, images, name + ".wmf");
            if (!images.empty()) writeImage(images, name + ".reference", reference.bitmap);
        }
        std::printf("%-6s %-6s %s%s\n", scoreText(w.emf).c_str(), scoreText(w.wmf).c_str(),
                    name.c_str(), w.written ? "" : " (not written)");
        files.push_back(w);
    }
    std::remove(emf.c_str());
    std::remove(wmf.c_str());
    printFigures(files);
    EXPECT_GT(files.size(), 50u);

    const std::string baselinePath = source + "\\tests\\tools\\written_back_baseline.txt";
    if (std::getenv("KOVEC_WRITE_WRITTEN_BACK_BASELINE") != nullptr) {
        std::ofstream out(baselinePath, std::ios::binary);
        out << "# Each corpus file's metafiles written back by kovec-render, played by the "
               "platform and\n"
               "# scored against its playback of the original: EMF, then WMF\n"
               "# (tests/tools/written_back_test.cpp). A score may not drop by more than "
            << kAllowedDrop << ".\n";
        for (const Written& w : files) {
            out << w.name << '\t' << scoreText(w.emf) << ' ' << scoreText(w.wmf) << '\n';
        }
        EXPECT_TRUE(out.good()) << "cannot write " << baselinePath;
        return;
    }
    const auto baseline = readBaseline(baselinePath);
    if (baseline.empty())
        GTEST_SKIP() << "no baseline: KOVEC_WRITE_WRITTEN_BACK_BASELINE=1 writes one";
    for (const Written& w : files) {
        const auto before = baseline.find(w.name);
        if (before == baseline.end()) {
            std::printf("not in the baseline: %s\n", w.name.c_str());
            continue;
        }
        double emfWas = 0, wmfWas = 0;
        std::sscanf(before->second.c_str(), "%lf %lf", &emfWas, &wmfWas);
        EXPECT_GE(w.emf, emfWas - kAllowedDrop) << w.name << " as EMF, was " << emfWas;
        EXPECT_GE(w.wmf, wmfWas - kAllowedDrop) << w.name << " as WMF, was " << wmfWas;
    }
}

}  // namespace
