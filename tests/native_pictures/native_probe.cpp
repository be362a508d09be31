// native_probe: the Windows side of the native renderer's measure, for native_fidelity.sh. The
// native renderer's pictures are made outside Wine (native_pictures), so the probe works in two
// steps around them:
//
//   native_probe write DIR
//     for each file of the development corpus that the platform plays: the platform's playback
//     at 800 x 800 and at 2400 x 2400 (DIR/<file>.reference[-2400].png) and the GDI renderer's
//     pictures of the faithful import fitted into the same sizes (DIR/<file>.gdi[-2400].png);
//     DIR/files.txt lists them (name, format, and "drawn" or "refused"). The drawing of every
//     kind side by side and each kind alone, drawn by the GDI renderer: DIR/kinds.gdi.png and
//     DIR/kind-<name>.gdi.png.
//   native_probe score DIR
//     scores the native pictures (DIR/native.txt and the pictures it lists) against the
//     platform's playback at each size, the rows held against
//     tests/metafile/fidelity_baseline_native_<size>.txt, and against the GDI renderer's, the
//     rows held against fidelity_baseline_native_gdi_<size>.txt; and the kinds against the GDI
//     renderer's within the tolerance below. KOVEC_WRITE_FIDELITY_BASELINE=1 rewrites the
//     baselines.
//
// Both take the source tree from KOVEC_SOURCE_DIR, as the fidelity test does. Exit codes: 0 done,
// 1 a file dropped below its baseline, a kind differs from the GDI renderer's beyond the
// tolerance, the library kept a block of the imaging kernel or a file could not be written or
// read, 2 bad arguments, 77 the native renderer drew none of the kinds (there is nothing to
// measure).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include "ImagingKernel.h"
#include "common/fidelity_score.h"
#include "common/kernel_bitmap.h"
#include "common/kinds_drawing.h"
#include "common/metafile_file.h"
#include "common/platform_playback.h"
#include "common/png_writer.h"
#include "kovec.h"
#include "metafile/support/corpus_files.h"
#include "metafile/support/fidelity_rows.h"
#include "native_pictures/picture_set.h"

namespace {

using picture_set::kSizeCount;
using picture_set::kSizes;
using picture_set::pictureName;

// How close each kind's native picture must be to the GDI renderer's: the least tolerant score
// (which forgives a cell's shift) and the least share of the ink pixels that are the same colour
// in both. Both draw with hard edges; what stays apart is where the two rasterisers put an edge's
// pixels, and it is allowed for kind by kind.
struct KindTolerance {
    const char* name;
    double score;
    double equal;
};
constexpr KindTolerance kKindTolerances[] = {
    {"kinds", 0.97, 0.90},
    {"kind-line", 0.97, 0.75},  // the wide pen's edges step a pixel apart along its slope
    {"kind-text", 0.90, 0.85},  // the platform smooths glyph edges where the native text is hard
    {"kind-polygon", 0.97, 0.95},
    {"kind-elliptical", 0.97, 0.90},
    {"kind-spline", 0.97, 0.65},  // the platform flattens the curve in coarser steps
    {"kind-path", 0.97, 0.90},
    {"kind-image", 0.97, 0.90},
    {"kind-clip", 0.97, 0.95},
    {"kind-placed-text", 0.90, 0.75},  // smoothed glyph edges, as for the text
    {"kind-gradient", 0.97, 0.95},
};
static_assert(sizeof kKindTolerances / sizeof kKindTolerances[0] == kKindCount + 1,
              "every kind has its tolerance");

constexpr int32_t kSkip = 77;

bool writePng(const std::string& path, IkBitmap& bitmap) {
    const std::vector<unsigned char> png = encodePng(bitmap);
    if (!png.empty() && writeFile(path, png.data(), png.size())) return true;
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
}

bool writeText(const std::string& path, const std::string& text) {
    if (writeFile(path, text.data(), text.size())) return true;
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
}

// The drawing on white in a bitmap of its viewport's size, drawn by the GDI renderer.
bool writeGdiPicture(VecHandle* drawing, const std::string& path) {
    Ko_VecSetBackgroundColor(drawing, RGB(255, 255, 255));
    KernelBitmap bitmap(drawing->viewport.right, drawing->viewport.bottom);
    if (!bitmap.made()) return false;
    HDC dc = IkOpenBitmapDC(bitmap.get());
    if (dc == nullptr) return false;
    const bool drawn = Ko_VecRealizeDC(dc, drawing, 1) == VEC_OK;
    IkReleaseBitmapDC(dc);
    return drawn && writePng(path, *bitmap.get());
}

// The kinds as native_pictures lays them out.
bool writeKinds(const std::string& dir) {
    bool ok = true;
    for (int32_t kind = kAllKinds; kind < kKindCount; ++kind) {
        const bool all = kind == kAllKinds;
        const std::string name = all ? "kinds" : std::string("kind-") + kindName(kind);
        VecHandle drawing;
        Ko_VecInit(&drawing);
        bool drawn = buildKindsDrawing(&drawing, kind) == VEC_OK;
        drawing.viewport = RECT{0, 0, all ? picture_set::kKindsWidth : picture_set::kKindWidth,
                                all ? picture_set::kKindsHeight : picture_set::kKindHeight};
        drawn = drawn && writeGdiPicture(&drawing, dir + "\\" + pictureName(name, "gdi", 0));
        Ko_VecFree(&drawing);
        if (!drawn) std::fprintf(stderr, "cannot draw %s\n", name.c_str());
        ok = ok && drawn;
    }
    return ok;
}

int writeAll(const std::string& dir) {
    const std::string source = sourceDirectory();
    const Corpus corpus = source.empty() ? Corpus{} : findCorpus(source);
    if (corpus.names.empty()) {
        std::fprintf(stderr, "no corpus (KOVEC_SOURCE_DIR is '%s')\n", source.c_str());
        return 1;
    }
    const int32_t blocks = IkLiveBlocks();
    if (!writeKinds(dir)) return 1;
    std::string list;
    for (const std::string& name : corpus.names) {
        if (!endsWith(name, ".wmf") && !endsWith(name, ".emf")) continue;
        if (fidelity_rows::noReferenceIn64BitCode(name)) continue;
        std::vector<unsigned char> bytes;
        std::string error;
        if (!readFile(corpus.directory + "\\" + name, &bytes, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        bool played = true;
        for (size_t size = 0; size < kSizeCount && played; ++size) {
            KernelBitmap reference(kSizes[size], kSizes[size]);
            played = reference.made() && playMetafile(bytes, reference.get());
            if (played &&
                !writePng(dir + "\\" + pictureName(name, "reference", size), *reference.get()))
                return 1;
        }
        if (!played) continue;
        VecHandle drawing;
        Ko_VecInit(&drawing);
        bool drawn =
            Ko_VecImportMetafile(&drawing, bytes.data(), static_cast<int32_t>(bytes.size()),
                                 nullptr, nullptr) == VEC_OK;
        for (size_t size = 0; size < kSizeCount && drawn; ++size) {
            drawing.viewport = RECT{0, 0, kSizes[size], kSizes[size]};
            Ko_VecSetViewMode(&drawing, VEC_SIZE_FIT);
            if (!writeGdiPicture(&drawing, dir + "\\" + pictureName(name, "gdi", size))) {
                std::fprintf(stderr, "cannot render %s at %d\n", name.c_str(), kSizes[size]);
                drawn = false;
            }
        }
        Ko_VecFree(&drawing);
        const bool enhanced = metafileFormat(bytes) == MetafileFormat::enhanced;
        list +=
            name + '\t' + (enhanced ? "emf" : "wmf") + '\t' + (drawn ? "drawn" : "refused") + '\n';
    }
    if (!writeText(dir + "\\files.txt", list)) return 1;
    if (IkLiveBlocks() != blocks) {
        std::fprintf(stderr, "the library kept %d blocks\n", IkLiveBlocks() - blocks);
        return 1;
    }
    return 0;
}

// A PNG's pixels over white, as 0x00RRGGBB rows; empty when it cannot be read.
struct Pixels {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    fidelity::PixelView view() const {
        fidelity::PixelView v;
        v.pixels = pixels.data();
        v.width = width;
        v.height = height;
        v.stride = width;
        return v;
    }
};

Pixels load(const std::string& path) {
    Pixels out;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &out.width, &out.height, &channels, 4);
    if (data == nullptr) return Pixels{};
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    for (size_t i = 0; i < out.pixels.size(); ++i) {
        const unsigned char* p = data + 4 * i;
        const unsigned a = p[3];
        auto over = [a](unsigned c) { return (c * a + 255 * (255 - a) + 127) / 255; };
        out.pixels[i] = over(p[0]) << 16 | over(p[1]) << 8 | over(p[2]);
    }
    stbi_image_free(data);
    return out;
}

// Two renderers' colours of one pixel are the same when no channel differs by more than this:
// the platform and Cairo round the steps of a gradient and the colours of a stretched image
// apart by a level or two.
constexpr int kEqualChannels = 4;

bool sameColour(uint32_t a, uint32_t b) {
    for (int shift = 0; shift <= 16; shift += 8) {
        const int ca = static_cast<int>(a >> shift & 0xFF),
                  cb = static_cast<int>(b >> shift & 0xFF);
        if (std::abs(ca - cb) > kEqualChannels) return false;
    }
    return true;
}

// Of the pixels that are ink in either picture, the share that are the same colour in both (at
// the same place: the pictures are of one size). Two pictures without ink are equal: 1.
double equalShare(const Pixels& a, const Pixels& b) {
    if (a.width != b.width || a.height != b.height) return 0;
    size_t ink = 0, equal = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        const uint32_t pa = a.pixels[i], pb = b.pixels[i];
        if (!fidelity::isInk(pa) && !fidelity::isInk(pb)) continue;
        ++ink;
        equal += sameColour(pa, pb);
    }
    return ink == 0 ? 1 : static_cast<double>(equal) / static_cast<double>(ink);
}

// native.txt: what the native program made of each drawing, by name.
std::map<std::string, std::string> nativeStatus(const std::string& dir) {
    std::map<std::string, std::string> status;
    std::ifstream in(dir + "\\" + picture_set::kNativeList);
    std::string line;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos) status[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return status;
}

// Each kind against the GDI renderer's; false when one is beyond its tolerance. `drawnAny` says
// whether the native renderer drew any of them.
bool scoreKinds(const std::string& dir, const std::map<std::string, std::string>& status,
                bool* drawnAny) {
    bool ok = true;
    *drawnAny = false;
    std::printf(
        "native against GDI, the kinds (score and share of equal pixels, each with its least):\n");
    for (const KindTolerance& kind : kKindTolerances) {
        const std::string name = kind.name;
        const auto found = status.find(name);
        const std::string made = found == status.end() ? "not made" : found->second;
        const Pixels gdi = load(dir + "\\" + pictureName(name, "gdi", 0));
        const Pixels native =
            made == "drawn" ? load(dir + "\\" + pictureName(name, "native", 0)) : Pixels{};
        if (gdi.pixels.empty() || native.pixels.empty()) {
            std::printf("  %-16s  %s\n", name.c_str(),
                        gdi.pixels.empty() ? "no GDI picture" : made.c_str());
            ok = false;
            continue;
        }
        *drawnAny = true;
        const double score = fidelity::score(gdi.view(), native.view()).value;
        const double equal = equalShare(gdi, native);
        const bool within = score >= kind.score && equal >= kind.equal;
        std::printf("  %-16s  score %.3f (%.2f)  equal %.3f (%.2f)%s\n", name.c_str(), score,
                    kind.score, equal, kind.equal, within ? "" : "  beyond the tolerance");
        ok = ok && within;
    }
    return ok;
}

// A row of the corpus: the native pictures at one size against one kind of picture.
struct Row {
    const char* against;  // "reference" or "gdi"
    size_t size;
    std::vector<fidelity_rows::FileScore> files;
    std::vector<double> equalShares;
    std::string stem() const {
        return std::string("native_") + (againstGdi() ? "gdi_" : "") + std::to_string(kSizes[size]);
    }
    bool againstGdi() const { return std::strcmp(against, "gdi") == 0; }
    std::string title() const {
        const std::string side = std::to_string(kSizes[size]);
        return (againstGdi() ? "native against GDI at " + side : "native " + side + " x " + side) +
               ", " + fidelity_rows::fontSetLabel();
    }
    std::string column() const {
        return std::string(againstGdi() ? "gdi" : "platform") +
               (size == 0 ? "" : "-" + std::to_string(kSizes[size]));
    }
};

int scoreAll(const std::string& dir) {
    std::ifstream list(dir + "\\files.txt");
    if (!list) {
        std::fprintf(stderr, "no %s\\files.txt: run 'write' first\n", dir.c_str());
        return 1;
    }
    const std::map<std::string, std::string> status = nativeStatus(dir);
    if (status.empty()) {
        std::fprintf(stderr, "no %s\\%s: run native_pictures first\n", dir.c_str(),
                     picture_set::kNativeList);
        return 1;
    }
    bool drawnAny = false;
    const bool kindsOk = scoreKinds(dir, status, &drawnAny);

    std::vector<Row> rows;
    for (const char* against : {"reference", "gdi"}) {
        for (size_t size = 0; size < kSizeCount; ++size) rows.push_back(Row{against, size, {}, {}});
    }
    std::printf("\n");
    for (const Row& row : rows) std::printf("%-15s  ", row.column().c_str());
    std::printf("file (%s)\n", fidelity_rows::fontSetLabel().c_str());
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream fields(line);
        std::string name, format, gdiMade;
        if (!std::getline(fields, name, '\t') || !std::getline(fields, format, '\t') ||
            !std::getline(fields, gdiMade))
            continue;
        const auto found = status.find(name);
        const std::string made = found == status.end() ? "not made" : found->second;
        for (Row& row : rows) {
            // Against GDI only where the Windows import made a drawing to render.
            if (row.againstGdi() && gdiMade != "drawn") {
                std::printf("%-15s  ", "-");
                continue;
            }
            fidelity_rows::FileScore file{name, format == "emf", made == "refused", 0};
            double equal = 0;
            if (made == "drawn") {
                const Pixels other = load(dir + "\\" + pictureName(name, row.against, row.size));
                const Pixels native = load(dir + "\\" + pictureName(name, "native", row.size));
                if (other.pixels.empty()) {
                    std::fprintf(stderr, "cannot read the %s picture of %s\n", row.against,
                                 name.c_str());
                    return 1;
                }
                if (!native.pixels.empty()) {
                    file.score = fidelity::score(other.view(), native.view()).value;
                    equal = equalShare(other, native);
                }
            }
            // A picture the renderer failed to make scores 0, as a refusal does.
            std::string text = made == "drawn" || made == "refused" ? fidelity_rows::scoreText(file)
                                                                    : made.substr(0, 15);
            if (made == "drawn" && row.againstGdi()) {
                char share[16];
                std::snprintf(share, sizeof share, " =%.2f", equal);
                text += share;
            }
            std::printf("%-15s  ", text.c_str());
            row.files.push_back(file);
            row.equalShares.push_back(equal);
        }
        std::printf("%s\n", name.c_str());
    }

    std::printf("\n(=: the share of the ink pixels that are the same colour in both pictures)\n\n");
    bool rowsOk = true;
    const std::string source = sourceDirectory();
    for (const Row& row : rows) {
        const std::string baseline = fidelity_rows::baselinePath(source, row.stem());
        fidelity_rows::printFigures(row.title(), row.files, baseline);
        if (row.againstGdi()) {
            std::printf("%-44s  equal pixels: median %.3f\n", row.title().c_str(),
                        fidelity::summarize(row.equalShares).median);
        }
        if (!drawnAny) continue;
        if (fidelity_rows::writingBaselines()) {
            rowsOk = fidelity_rows::writeBaseline(baseline, row.title(), row.files) && rowsOk;
            continue;
        }
        for (const std::string& drop : fidelity_rows::drops(baseline, row.files)) {
            std::printf("dropped: %s\n", drop.c_str());
            rowsOk = false;
        }
    }
    if (!drawnAny) {
        std::printf("the native renderer drew none of the kinds: nothing to measure\n");
        return kSkip;
    }
    return kindsOk && rowsOk ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "write") == 0) return writeAll(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "score") == 0) return scoreAll(argv[2]);
    std::fprintf(stderr, "usage: native_probe write DIR | score DIR\n");
    return 2;
}
