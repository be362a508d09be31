// gallery_run.h: the gallery's run over a folder, whatever draws each file: the images written
// beside the page, the thumbnails, the progress and the page itself, the same for every program
// that makes a gallery.
#ifndef KOVEC_TOOLS_RENDER_GALLERY_RUN_H
#define KOVEC_TOOLS_RENDER_GALLERY_RUN_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ImagingKernel.h"
#include "kovec_render/folder_files.h"
#include "kovec_render/gallery_page.h"

// A 32-bit top-down image in the tools' own memory, described as the imaging kernel describes
// its bitmaps, for the images the gallery makes rather than draws into through a device.
class PixelImage {
  public:
    PixelImage(int32_t width, int32_t height);
    PixelImage(const PixelImage&) = delete;
    PixelImage& operator=(const PixelImage&) = delete;
    IkBitmap* get() { return &bitmap_; }

  private:
    std::vector<unsigned char> bytes_;
    IkBitmap bitmap_;
};

// The centre of the zoomed image, where the picture is fitted, as large as `centre`.
void copyCentre(const IkBitmap& zoomed, IkBitmap* centre);

// The image reduced to a thumbnail, as a PNG file's bytes.
std::vector<unsigned char> thumbnailPng(const IkBitmap& full);

// The bytes as a data URI of a PNG.
std::string dataUri(const std::vector<unsigned char>& png);

class GalleryFiles {
  public:
    explicit GalleryFiles(std::string folder) : folder_(std::move(folder)) {}

    // Writes files/<name> beside the page and gives the link to it; empty and a reason in
    // `error` when it cannot be written.
    std::string write(const std::string& name, const std::vector<unsigned char>& bytes);
    // Where files/<name> lies.
    std::string path(const std::string& name) const;
    std::string error;  // the first file that could not be written

  private:
    std::string folder_;
};

// The library's pictures of one file written beside the page into its row: the rendering and
// its zoomed centre with their thumbnails, the SVG and librsvg's picture of it. `centre` is an
// image of the rendering's size to cut the centre into.
void addRenderings(const std::string& name, const IkBitmap& rendering, const IkBitmap& zoomed,
                   const std::string& svg, IkBitmap* centre, GalleryFiles* files, GalleryRow* row);

struct GalleryShown {
    GalleryRow row;
    int32_t keptBlocks = 0;  // blocks of the imaging kernel the library did not give back
    bool written = true;
};

// The file's bytes read into `bytes` and what its row says of them: its name, size and format.
// False, with the reason in the row, when it cannot be read.
bool readRowFile(const FolderFile& file, std::vector<unsigned char>* bytes, GalleryRow* row);

using ShowFile = std::function<GalleryShown(const FolderFile& file, GalleryFiles* files)>;

// Lists the metafiles of `input`, shows each with `show`, writes the page into `output` and
// prints what it did. The exit code: 0 once the page is written, kBlocksLeft when the library
// kept a block for a file, kBadInput, kBadOption (no metafiles) or kOutputFailed.
int runGalleryWith(const std::string& input, const std::string& output, bool recursive,
                   const GalleryFacts& facts, const ShowFile& show);

#endif
