// fidelity_probe: the SVG rows of the fidelity measure, for fidelity_svg.sh. The SVG is shown by
// readers outside Wine (librsvg, Chromium), so the probe works in two steps around them:
//
//   fidelity_probe write DIR
//     for each file of the development corpus that the platform plays: DIR/<file>.reference.png,
//     the platform's playback at 800 x 800, and DIR/<file>.svg, the faithful import fitted into
//     the same size and written by the SVG writer; DIR/files.txt lists them (name, format, and
//     "svg" or "refused"). DIR/grid-<N>.html shows the SVGs as <img> elements (as browsers show
//     SVG pictures), kGridColumns to the row and kGridRows rows to the page, so that a browser
//     shows a page of them in one screenshot; DIR/grid.txt gives each page's number and size
//     ("N W,H"), one line each.
//   fidelity_probe score DIR READER
//     scores DIR/<file>.<READER>.png (or the file's place in DIR/<READER>.grid-<N>.png, a
//     screenshot of grid-<N>.html) against the reference, prints each file's score and the
//     row's figures, and holds the row against tests/metafile/fidelity_baseline_svg_<READER>.txt
//     (with the larger fonts, ..._larger_fonts.txt); KOVEC_WRITE_FIDELITY_BASELINE=1 rewrites it.
//
// Both take the source tree from KOVEC_SOURCE_DIR and the font set from KOVEC_FIDELITY_FONTS, as
// the fidelity test does. Exit codes: 0 done, 1 a file dropped below its baseline, the library
// kept a block of the imaging kernel or a file could not be written or read, 2 bad arguments.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include "ImagingKernel.h"
#include "common/fidelity_score.h"
#include "common/kernel_bitmap.h"
#include "common/metafile_file.h"
#include "common/platform_playback.h"
#include "common/png_writer.h"
#include "kovec.h"
#include "kovec_render/svg_writer.h"
#include "metafile/support/corpus_files.h"
#include "metafile/support/fidelity_rows.h"

namespace {

constexpr int32_t kImageSize = 800;
constexpr int32_t kGridColumns = 8;
constexpr int32_t kGridRows = 10;
constexpr size_t kGridCells = kGridColumns * kGridRows;

// The grid page: each picture in its cell, nothing between them, on white.
std::string gridPage(const std::vector<std::string>& svgs) {
    std::string page =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><style>html, body { margin: 0; "
        "background: #fff; } img { position: absolute; width: " +
        std::to_string(kImageSize) + "px; height: " + std::to_string(kImageSize) +
        "px; }</style></head>\n<body>\n";
    for (size_t i = 0; i < svgs.size(); ++i) {
        const size_t column = i % kGridColumns, row = i / kGridColumns % kGridRows;
        page += "<img src=\"" + svgs[i] +
                "\" style=\"left: " + std::to_string(column * kImageSize) +
                "px; top: " + std::to_string(row * kImageSize) + "px\">\n";
    }
    return page + "</body></html>\n";
}

bool writeText(const std::string& path, const std::string& text) {
    if (writeFile(path, text.data(), text.size())) return true;
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
}

// The faithful import as the fidelity test makes it, fitted into the image on white, as SVG.
// Empty when the import refuses the file.
std::string svgOf(const std::vector<unsigned char>& bytes) {
    VecHandle drawing;
    Ko_VecInit(&drawing);
    std::string svg;
    if (Ko_VecImportMetafile(&drawing, bytes.data(), static_cast<int32_t>(bytes.size()), nullptr,
                             nullptr) == VEC_OK) {
        drawing.viewport = RECT{0, 0, kImageSize, kImageSize};
        Ko_VecSetViewMode(&drawing, VEC_SIZE_FIT);
        Ko_VecSetBackgroundColor(&drawing, RGB(255, 255, 255));
        svg = drawingToSvg(&drawing, kImageSize, kImageSize);
    }
    Ko_VecFree(&drawing);
    return svg;
}

int writeAll(const std::string& dir) {
    const std::string source = sourceDirectory();
    const Corpus corpus = source.empty() ? Corpus{} : findCorpus(source);
    if (corpus.names.empty()) {
        std::fprintf(stderr, "no corpus (KOVEC_SOURCE_DIR is '%s')\n", source.c_str());
        return 1;
    }
    const int32_t blocks = IkLiveBlocks();
    std::string list;
    std::vector<std::string> svgs;
    for (const std::string& name : corpus.names) {
        if (!endsWith(name, ".wmf") && !endsWith(name, ".emf")) continue;
        if (fidelity_rows::noReferenceIn64BitCode(name)) continue;
        std::vector<unsigned char> bytes;
        std::string error;
        if (!readFile(corpus.directory + "\\" + name, &bytes, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        {
            KernelBitmap reference(kImageSize, kImageSize);
            if (!reference.made() || !playMetafile(bytes, reference.get())) continue;
            const std::vector<unsigned char> png = encodePng(*reference.get());
            if (!writeText(dir + "\\" + name + ".reference.png",
                           std::string(png.begin(), png.end())))
                return 1;
        }
        const std::string svg = svgOf(bytes);
        if (!svg.empty() && !writeText(dir + "\\" + name + ".svg", svg)) return 1;
        if (!svg.empty()) svgs.push_back(name + ".svg");
        const bool enhanced = metafileFormat(bytes) == MetafileFormat::enhanced;
        list += name + '\t' + (enhanced ? "emf" : "wmf") + '\t' +
                (svg.empty() ? "refused" : "svg") + '\n';
    }
    if (!writeText(dir + "\\files.txt", list)) return 1;
    std::string pages;
    for (size_t first = 0, page = 0; first < svgs.size(); first += kGridCells, ++page) {
        const std::vector<std::string> shown(
            svgs.begin() + first, svgs.begin() + std::min(svgs.size(), first + kGridCells));
        const size_t rows = (shown.size() + kGridColumns - 1) / kGridColumns;
        pages += std::to_string(page) + " " + std::to_string(kGridColumns * kImageSize) + "," +
                 std::to_string(rows * kImageSize) + "\n";
        if (!writeText(dir + "\\grid-" + std::to_string(page) + ".html", gridPage(shown))) return 1;
    }
    if (!writeText(dir + "\\grid.txt", pages)) return 1;
    if (IkLiveBlocks() != blocks) {
        std::fprintf(stderr, "the library kept %d blocks\n", IkLiveBlocks() - blocks);
        return 1;
    }
    return 0;
}

// A PNG's pixels over white, as 0x00RRGGBB rows.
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

// The cell of the grid's picture at `index`, as a picture of its own.
Pixels cellOf(const Pixels& grid, size_t index) {
    Pixels cell;
    const int x0 = static_cast<int>(index % kGridColumns) * kImageSize;
    const int y0 = static_cast<int>(index / kGridColumns % kGridRows) * kImageSize;
    if (x0 + kImageSize > grid.width || y0 + kImageSize > grid.height) return cell;
    cell.width = cell.height = kImageSize;
    cell.pixels.resize(static_cast<size_t>(kImageSize) * kImageSize);
    for (int y = 0; y < kImageSize; ++y) {
        std::copy_n(&grid.pixels[static_cast<size_t>(y0 + y) * grid.width + x0], kImageSize,
                    &cell.pixels[static_cast<size_t>(y) * kImageSize]);
    }
    return cell;
}

bool load(const std::string& path, Pixels* out) {
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &out->width, &out->height, &channels, 4);
    if (data == nullptr) return false;
    out->pixels.resize(static_cast<size_t>(out->width) * out->height);
    for (size_t i = 0; i < out->pixels.size(); ++i) {
        const unsigned char* p = data + 4 * i;
        const unsigned a = p[3];
        auto over = [a](unsigned c) { return (c * a + 255 * (255 - a) + 127) / 255; };
        out->pixels[i] = over(p[0]) << 16 | over(p[1]) << 8 | over(p[2]);
    }
    stbi_image_free(data);
    return true;
}

int scoreAll(const std::string& dir, const std::string& reader) {
    std::ifstream list(dir + "\\files.txt");
    if (!list) {
        std::fprintf(stderr, "no %s\\files.txt: run 'write' first\n", dir.c_str());
        return 1;
    }
    // The screenshots of the grid pages, one page at a time, where the reader made them.
    const std::string gridName = dir + "\\" + reader + ".grid-";
    Pixels grid;
    const bool fromGrid = load(gridName + "0.png", &grid);
    size_t cell = 0;
    std::vector<fidelity_rows::FileScore> files;
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream fields(line);
        std::string name, format, svg;
        if (!std::getline(fields, name, '\t') || !std::getline(fields, format, '\t') ||
            !std::getline(fields, svg))
            continue;
        fidelity_rows::FileScore file{name, format == "emf", svg != "svg", 0};
        if (!file.refused) {
            Pixels reference, shown;
            if (!load(dir + "\\" + name + ".reference.png", &reference)) {
                std::fprintf(stderr, "cannot read the reference of %s\n", name.c_str());
                return 1;
            }
            // A picture the reader could not make scores 0, as a refusal does.
            if (fromGrid && cell > 0 && cell % kGridCells == 0 &&
                !load(gridName + std::to_string(cell / kGridCells) + ".png", &grid))
                grid = Pixels{};
            if (fromGrid) shown = cellOf(grid, cell++);
            if (!fromGrid && !load(dir + "\\" + name + "." + reader + ".png", &shown)) {
                shown.pixels.clear();
            }
            if (shown.pixels.empty())
                std::printf("%s shows no picture of %s\n", reader.c_str(), name.c_str());
            if (!shown.pixels.empty())
                file.score = fidelity::score(reference.view(), shown.view()).value;
        }
        std::printf("%-8s  %s\n", fidelity_rows::scoreText(file).c_str(), name.c_str());
        files.push_back(file);
    }
    const std::string row =
        "faithful SVG 800 x 800 in " + reader + ", " + fidelity_rows::fontSetLabel();
    const std::string baseline = fidelity_rows::baselinePath(sourceDirectory(), "svg_" + reader);
    fidelity_rows::printFigures(row, files, baseline);
    if (fidelity_rows::writingBaselines())
        return fidelity_rows::writeBaseline(baseline, row, files) ? 0 : 1;
    const std::vector<std::string> drops = fidelity_rows::drops(baseline, files);
    for (const std::string& drop : drops) std::printf("dropped: %s\n", drop.c_str());
    return drops.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "write") == 0) return writeAll(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "score") == 0) return scoreAll(argv[2], argv[3]);
    std::fprintf(stderr, "usage: fidelity_probe write DIR | score DIR READER\n");
    return 2;
}
