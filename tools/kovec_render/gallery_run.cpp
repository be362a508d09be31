// gallery_run.cpp: the gallery over a folder (gallery_run.h).
#include "kovec_render/gallery_run.h"

#include <algorithm>
#include <cstdio>

#include "common/metafile_bytes.h"
#include "common/png_writer.h"
#include "common/typed_paths.h"
#include "kovec_render/exit_codes.h"
#include "kovec_render/progress.h"
#include "kovec_render/rsvg_picture.h"

namespace {

// A divisor, not an upper limit: thumbnailPng shrinks by a whole number of pixels, so the longer
// side comes out at 200 or somewhat more. 800 pixels give 200 (step 4), 500 give 250 (step 2), and
// 399 stay 399 (step 1).
constexpr int32_t kThumbnailSize = 200;

}  // namespace

// The size is multiplied as size_t, so a large image does not overflow int32_t on the way. The
// vector starts as zeros, and a byte that a caller leaves alone stays 0.
PixelImage::PixelImage(int32_t width, int32_t height)
    : bytes_(static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    // The bitmap points into bytes_, which must therefore keep its size for the object's life.
    // This is also why copying is deleted: a copied bitmap would still point at the first object's
    // pixels. Lines have no padding, so one line is exactly 4 * width bytes.
    bitmap_ = IkBitmap{static_cast<int32_t>(sizeof(IkBitmap)),
                       32,
                       width,
                       height,
                       4 * width,
                       bytes_.data(),
                       nullptr};
}

// Needs `zoomed` at least as wide and as high as `centre`, both with 4 bytes a pixel; otherwise
// the offsets turn negative. With 1200 pixels zoomed and 400 in the centre, left is 400 and
// columns 400 to 799 are taken.
void copyCentre(const IkBitmap& zoomed, IkBitmap* centre) {
    const int32_t left = (zoomed.width - centre->width) / 2;
    const int32_t top = (zoomed.height - centre->height) / 2;
    for (int32_t y = 0; y < centre->height; ++y) {
        const auto* in = static_cast<const unsigned char*>(zoomed.bits) +
                         static_cast<size_t>(top + y) * zoomed.bytesPerLine + 4 * left;
        // Copied line by line because the two images have different line lengths in bytes. Whole
        // pixels go across, the fourth byte included.
        std::copy(in, in + 4 * centre->width,
                  static_cast<unsigned char*>(centre->bits) +
                      static_cast<size_t>(y) * centre->bytesPerLine);
    }
}

// Each cell the mean of its block of pixels.
std::vector<unsigned char> thumbnailPng(const IkBitmap& full) {
    // One step for both directions keeps the proportions, and the lower bound of 1 keeps small
    // images from dividing by zero. The divisions round down, so a remainder at the right and
    // bottom edge is left out: 999 pixels have step 4 and give 249 cells, which cover 996.
    const int32_t step = std::max(1, std::max(full.width, full.height) / kThumbnailSize);
    PixelImage small(full.width / step, full.height / step);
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
            // The mean rounds down. Only the three colour bytes are written; the fourth keeps the
            // 0 that PixelImage gave it.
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
        // Three bytes make 24 bits, read out as four digits of 6 bits. Missing bytes at the end
        // count as 0 here and show as '=' below: the single byte 0x4D gives 0x4D0000, digits 19
        // and 16, and so "TQ==".
        const uint32_t group =
            png[i] << 16 | (left > 1 ? png[i + 1] << 8 : 0) | (left > 2 ? png[i + 2] : 0);
        text += kDigits[group >> 18 & 63];
        text += kDigits[group >> 12 & 63];
        text += left > 1 ? kDigits[group >> 6 & 63] : '=';
        text += left > 2 ? kDigits[group & 63] : '=';
    }
    return text;
}

std::string GalleryFiles::write(const std::string& name, const std::vector<unsigned char>& bytes) {
    const std::string relative = "files/" + name;
    // No bytes means that the image could not be made, so this is reported as a failure instead of
    // leaving an empty file behind the link.
    if (bytes.empty()) {
        error = "cannot make '" + relative + "'";
        return "";
    }
    // The file is written under its plain name, while the link has the same name escaped and
    // relative to the page. Use path() to open the file and the returned link only in the page.
    return writeWhole(path(name), bytes, &error) ? linkTo(relative) : "";
}

std::string GalleryFiles::path(const std::string& name) const {
    return pathInFolder(folder_, "files/" + name);
}

// Failures are not returned: a file that could not be written leaves its link empty and a reason
// in files->error, and the remaining steps still run. The caller has to look there.
void addRenderings(const std::string& name, const IkBitmap& rendering, const IkBitmap& zoomed,
                   const std::string& svg, IkBitmap* centre, GalleryFiles* files, GalleryRow* row) {
    row->renderingLink = files->write(name + ".kovec.png", encodePng(rendering));
    row->renderingThumbnail = dataUri(thumbnailPng(rendering));
    // `centre` is overwritten and holds this file's zoomed centre afterwards, so a caller can use
    // one image again for the next file.
    copyCentre(zoomed, centre);
    row->zoomedRenderingLink = files->write(name + ".kovec-3x.png", encodePng(*centre));
    row->zoomedRenderingThumbnail = dataUri(thumbnailPng(*centre));
    row->svgLink = files->write(name + ".svg", std::vector<unsigned char>(svg.begin(), svg.end()));
    // librsvg's picture is made from the SVG file on disk, so the SVG has to be written first.
    // When that failed, both rsvgLink and rsvgMissing stay as they were.
    if (!row->svgLink.empty()) {
        const std::string rsvg = name + ".rsvg.png";
        if (rsvgPicture(files->path(name + ".svg"), files->path(rsvg), rendering.width,
                        &row->rsvgMissing))
            row->rsvgLink = linkTo("files/" + rsvg);
    }
}

bool readRowFile(const FolderFile& file, std::vector<unsigned char>* bytes, GalleryRow* row) {
    // Set before the read, so that a row for an unreadable file still says which file it is.
    row->name = file.name;
    if (!readFile(file.path, bytes, &row->refusal)) return false;
    row->bytes = bytes->size();
    const MetafileFormat format = metafileFormat(*bytes);
    // An unknown format is no failure here: the function still returns true, and the row only
    // records that the bytes are no metafile.
    row->metafile = format != MetafileFormat::unknown;
    row->enhanced = format == MetafileFormat::enhanced;
    return true;
}

int runGalleryWith(const std::string& input, const std::string& output, bool recursive,
                   const GalleryFacts& facts, const ShowFile& show) {
    FolderListing listing;
    std::string error;
    if (!listMetafiles(input, recursive, fullPath(output), &listing, &error))
        return fail(kBadInput, error);
    if (listing.metafiles.empty()) {
        // Most often the two folders the other way round: the output folder comes first.
        return fail(kBadOption,
                    "no metafiles in '" + input +
                        "' to show (the output folder comes first: --gallery OUT_DIR "
                        "IN_DIR" +
                        (listing.folders > 0 ? "; --recursive looks in its folders" : "") + ")");
    }
    GalleryFiles files(output);
    std::vector<GalleryRow> rows;
    int32_t imported = 0, played = 0;
    bool blocksKept = false;
    Progress progress(stdout, static_cast<int32_t>(listing.metafiles.size()), isConsole(stdout));
    for (const FolderFile& file : listing.metafiles) {
        progress.starting(file.name);
        GalleryShown shown = show(file, &files);
        // A file that cannot be written ends the run before the page is made, though images
        // already written stay. A refused import is different: it becomes a row and the run goes
        // on.
        if (!shown.written) return fail(kOutputFailed, files.error);
        // A reference into `shown`, good only until the row is moved into `rows` at the end of the
        // loop. Anything that reads it has to stay above that move.
        const GalleryRow& row = shown.row;
        std::string what =
            file.name + ": " + (row.imported ? "imported" : "refused (" + row.refusal + ")");
        if (row.played) {
            char score[32];
            std::snprintf(score, sizeof score, ", score %.2f (%.2f at %dx)", row.score,
                          row.zoomedScore, static_cast<int>(facts.zoom));
            what += score;
        }
        // Kept blocks do not stop the run; they are named on this file's line and change the exit
        // code at the end.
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
    // Closed before the summary, since both print to stdout.
    progress.close();

    // The page is built from the finished rows and written last, after the images it links to.
    const std::string page = galleryPage(facts, rows);
    const std::string index = pathInFolder(output, "index.html");
    if (!writeWhole(index, std::vector<unsigned char>(page.begin(), page.end()), &error))
        return fail(kOutputFailed, error);
    std::printf("gallery:  %zu metafile(s) in %.1f s: %d imported", rows.size(), progress.seconds(),
                static_cast<int>(imported));
    if (facts.platform) std::printf(", %d played by the platform", static_cast<int>(played));
    std::printf(" -> %s\n", asTyped(index).c_str());
    printPassedOver(stdout, listing);
    // The page has been written in either case; kBlocksLeft only tells the caller that some file
    // left blocks behind.
    return blocksKept ? kBlocksLeft : kOk;
}
