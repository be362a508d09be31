// gallery.cpp: the gallery's files. Each metafile is played by the platform (the reference) and
// imported and rendered by the library, both fitted into the size the fidelity score is
// measured at and into three times that size, and scored at both; the full images, the centres
// of the large ones, the SVG with librsvg's picture of it, and the page go into the output
// folder.
#include "kovec_render/gallery.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ImagingKernel.h"
#include "common/fidelity_score.h"
#include "common/kernel_bitmap.h"
#include "common/metafile_file.h"
#include "common/platform_playback.h"
#include "common/png_writer.h"
#include "common/typed_paths.h"
#include "kovec.h"
#include "kovec_render/drawing_import.h"
#include "kovec_render/exit_codes.h"
#include "kovec_render/folder_files.h"
#include "kovec_render/gallery_page.h"
#include "kovec_render/progress.h"
#include "kovec_render/rsvg_picture.h"
#include "kovec_render/svg_writer.h"

namespace {

constexpr int32_t kImageSize = 800;
constexpr int32_t kZoom = 3;
constexpr int32_t kThumbnailSize = 200;

// The centre of the zoomed image, where the picture is fitted, as large as `centre`.
void copyCentre(const IkBitmap& zoomed, IkBitmap* centre) {
    const int32_t left = (zoomed.width - centre->width) / 2;
    const int32_t top = (zoomed.height - centre->height) / 2;
    for (int32_t y = 0; y < centre->height; ++y) {
        const auto* in = static_cast<const unsigned char*>(zoomed.bits) +
                         static_cast<size_t>(top + y) * zoomed.bytesPerLine + 4 * left;
        std::copy(in, in + 4 * centre->width,
                  static_cast<unsigned char*>(centre->bits) +
                      static_cast<size_t>(y) * centre->bytesPerLine);
    }
}

// The image reduced by whole blocks of pixels, each cell the mean of its block.
std::vector<unsigned char> thumbnailPng(const IkBitmap& full) {
    const int32_t step = std::max(1, std::max(full.width, full.height) / kThumbnailSize);
    KernelBitmap small(full.width / step, full.height / step);
    if (!small.made()) return {};
    for (int32_t y = 0; y < small.get()->height; ++y) {
        auto* out = static_cast<unsigned char*>(small.get()->bits) +
                    static_cast<size_t>(y) * small.get()->bytesPerLine;
        for (int32_t x = 0; x < small.get()->width; ++x) {
            unsigned sums[3] = {0, 0, 0};
            for (int32_t dy = 0; dy < step; ++dy) {
                const auto* in = static_cast<const unsigned char*>(full.bits) +
                                 static_cast<size_t>(y * step + dy) * full.bytesPerLine;
                for (int32_t dx = 0; dx < step; ++dx) {
                    for (int c = 0; c < 3; ++c) sums[c] += in[4 * (x * step + dx) + c];
                }
            }
            for (int c = 0; c < 3; ++c)
                out[4 * x + c] = static_cast<unsigned char>(sums[c] / (step * step));
        }
    }
    return encodePng(*small.get());
}

std::string dataUri(const std::vector<unsigned char>& png) {
    static const char* const kDigits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text = "data:image/png;base64,";
    for (size_t i = 0; i < png.size(); i += 3) {
        const size_t left = png.size() - i;
        const uint32_t group =
            png[i] << 16 | (left > 1 ? png[i + 1] << 8 : 0) | (left > 2 ? png[i + 2] : 0);
        text += kDigits[group >> 18 & 63];
        text += kDigits[group >> 12 & 63];
        text += left > 1 ? kDigits[group >> 6 & 63] : '=';
        text += left > 2 ? kDigits[group & 63] : '=';
    }
    return text;
}

// The drawing fitted into the bitmap on white, as the fidelity score measures an import.
bool renderFitted(VecHandle* handle, IkBitmap* bitmap) {
    HDC dc = IkOpenBitmapDC(bitmap);
    if (dc == nullptr) return false;
    const bool drawn = Ko_VecRealizeDC(dc, handle, 1) == VEC_OK;
    IkReleaseBitmapDC(dc);
    return drawn;
}

class GalleryFiles {
  public:
    explicit GalleryFiles(std::string folder) : folder_(std::move(folder)) {}

    // Writes files/<name> beside the page and gives the link to it; empty and a reason in
    // `error` when it cannot be written.
    std::string write(const std::string& name, const std::vector<unsigned char>& bytes) {
        const std::string relative = "files/" + name;
        if (bytes.empty()) {
            error = "cannot make '" + relative + "'";
            return "";
        }
        return writeWhole(path(name), bytes, &error) ? linkTo(relative) : "";
    }
    // Where files/<name> lies.
    std::string path(const std::string& name) const {
        return pathInFolder(folder_, "files/" + name);
    }
    std::string error;  // the first file that could not be written

  private:
    std::string folder_;
};

struct Shown {
    GalleryRow row;
    int32_t keptBlocks = 0;  // blocks of the imaging kernel the library did not give back
    bool written = true;
};

Shown show(const FolderFile& file, GalleryFiles* files) {
    Shown shown;
    GalleryRow& row = shown.row;
    row.name = file.name;
    std::vector<unsigned char> bytes;
    if (!readFile(file.path, &bytes, &row.refusal)) return shown;
    row.bytes = bytes.size();
    const MetafileFormat format = metafileFormat(bytes);
    row.metafile = format != MetafileFormat::unknown;
    row.enhanced = format == MetafileFormat::enhanced;

    const int32_t zoomedSize = kZoom * kImageSize;
    KernelBitmap reference(kImageSize, kImageSize), rendering(kImageSize, kImageSize);
    KernelBitmap zoomedReference(zoomedSize, zoomedSize), zoomedRendering(zoomedSize, zoomedSize);
    KernelBitmap centre(kImageSize, kImageSize);
    if (!reference.made() || !rendering.made() || !zoomedReference.made() ||
        !zoomedRendering.made() || !centre.made()) {
        row.refusal = "cannot make the images";
        return shown;
    }
    row.played = playMetafile(bytes, reference.get()) && playMetafile(bytes, zoomedReference.get());
    std::string svg;
    const int32_t blocks = IkLiveBlocks();
    {
        VecHandle drawing;
        Ko_VecInit(&drawing);
        row.imported = importDrawing(bytes, nullptr, kImageSize, kImageSize, &drawing, &row.outcome,
                                     &row.refusal);
        if (row.imported) {
            drawing.viewport = RECT{0, 0, kImageSize, kImageSize};
            Ko_VecSetViewMode(&drawing, VEC_SIZE_FIT);
            Ko_VecSetBackgroundColor(&drawing, RGB(255, 255, 255));
            row.imported = renderFitted(&drawing, rendering.get());
            drawing.viewport = RECT{0, 0, zoomedSize, zoomedSize};
            row.imported = row.imported && renderFitted(&drawing, zoomedRendering.get());
            drawing.viewport = RECT{0, 0, kImageSize, kImageSize};
            if (!row.imported) row.refusal = "the library cannot render it";
            row.objects = countObjects(&drawing);
            row.vertices = drawing.vertices.count;
            svg = drawingToSvg(&drawing, kImageSize, kImageSize);
        }
        Ko_VecFree(&drawing);
    }
    shown.keptBlocks = IkLiveBlocks() - blocks;
    if (row.played) {
        row.score =
            row.imported
                ? fidelity::score(pixelsOf(*reference.get()), pixelsOf(*rendering.get())).value
                : 0;
        row.zoomedScore = row.imported ? fidelity::score(pixelsOf(*zoomedReference.get()),
                                                         pixelsOf(*zoomedRendering.get()))
                                             .value
                                       : 0;
        row.referenceLink = files->write(file.name + ".reference.png", encodePng(*reference.get()));
        row.referenceThumbnail = dataUri(thumbnailPng(*reference.get()));
        copyCentre(*zoomedReference.get(), centre.get());
        row.zoomedReferenceLink =
            files->write(file.name + ".reference-3x.png", encodePng(*centre.get()));
        row.zoomedReferenceThumbnail = dataUri(thumbnailPng(*centre.get()));
    }
    if (row.imported) {
        row.renderingLink = files->write(file.name + ".kovec.png", encodePng(*rendering.get()));
        row.renderingThumbnail = dataUri(thumbnailPng(*rendering.get()));
        copyCentre(*zoomedRendering.get(), centre.get());
        row.zoomedRenderingLink =
            files->write(file.name + ".kovec-3x.png", encodePng(*centre.get()));
        row.zoomedRenderingThumbnail = dataUri(thumbnailPng(*centre.get()));
        row.svgLink =
            files->write(file.name + ".svg", std::vector<unsigned char>(svg.begin(), svg.end()));
        if (!row.svgLink.empty()) {
            const std::string rsvg = file.name + ".rsvg.png";
            if (rsvgPicture(files->path(file.name + ".svg"), files->path(rsvg), kImageSize,
                            &row.rsvgMissing))
                row.rsvgLink = linkTo("files/" + rsvg);
        }
    }
    shown.written = files->error.empty();
    return shown;
}

}  // namespace

int runGallery(const RenderOptions& o) {
    FolderListing listing;
    std::string error;
    if (!listMetafiles(o.input, o.recursive, fullPath(o.galleryOutput), &listing, &error))
        return fail(kBadInput, error);
    if (listing.metafiles.empty()) {
        // Most often the two folders the other way round: the output folder comes first.
        return fail(kBadOption,
                    "no metafiles in '" + o.input +
                        "' to show (the output folder comes first: --gallery OUT_DIR "
                        "IN_DIR" +
                        (listing.folders > 0 ? "; --recursive looks in its folders" : "") + ")");
    }
    GalleryFiles files(o.galleryOutput);
    std::vector<GalleryRow> rows;
    int32_t imported = 0, played = 0;
    bool blocksKept = false;
    Progress progress(stdout, static_cast<int32_t>(listing.metafiles.size()), isConsole(stdout));
    for (const FolderFile& file : listing.metafiles) {
        progress.starting(file.name);
        Shown shown = show(file, &files);
        if (!shown.written) return fail(kOutputFailed, files.error);
        const GalleryRow& row = shown.row;
        std::string what =
            file.name + ": " + (row.imported ? "imported" : "refused (" + row.refusal + ")");
        if (row.played) {
            char score[32];
            std::snprintf(score, sizeof score, ", score %.2f (%.2f at %dx)", row.score,
                          row.zoomedScore, static_cast<int>(kZoom));
            what += score;
        }
        if (shown.keptBlocks != 0) {
            what += ", but the library kept " + std::to_string(shown.keptBlocks) +
                    " block(s) of the imaging kernel";
            blocksKept = true;
        }
        progress.finished(what, shown.keptBlocks != 0);
        imported += row.imported;
        played += row.played;
        rows.push_back(std::move(shown.row));
    }
    progress.close();

    const GalleryFacts facts{o.input, kImageSize, kZoom};
    const std::string page = galleryPage(facts, rows);
    const std::string index = pathInFolder(o.galleryOutput, "index.html");
    if (!writeWhole(index, std::vector<unsigned char>(page.begin(), page.end()), &error))
        return fail(kOutputFailed, error);
    std::printf(
        "gallery:  %zu metafile(s) in %.1f s: %d imported, %d played by the platform -> %s\n",
        rows.size(), progress.seconds(), static_cast<int>(imported), static_cast<int>(played),
        asTyped(index).c_str());
    printPassedOver(stdout, listing);
    return blocksKept ? kBlocksLeft : kOk;
}
