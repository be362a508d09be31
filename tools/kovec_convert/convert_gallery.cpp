// convert_gallery.cpp: the gallery's files without the platform: each metafile imported and
// drawn by the native renderer at the gallery's size and at three times that size, and written
// as SVG. There is no reference to score against.
#include "kovec_convert/convert_gallery.h"

#include "ImagingKernel.h"
#include "common/metafile_bytes.h"
#include "kovec.h"
#include "kovec_convert/picture.h"
#include "kovec_render/gallery_run.h"
#include "kovec_render/summary.h"
#include "kovec_render/svg_writer.h"

namespace {

constexpr int32_t kImageSize = 800;
constexpr int32_t kZoom = 3;

// The drawing fitted into the image, as premultiplied pixels on the opaque background: the
// bytes of a 32-bit bitmap.
bool drawInto(VecHandle* handle, const PictureSettings& settings, IkBitmap* image) {
    return Ko_VecRenderPixels(handle, image->bits, image->width, image->height, image->bytesPerLine,
                              (settings.antialias ? VEC_NATIVE_ANTIALIAS : 0) |
                                  VEC_NATIVE_FILL_BACKGROUND) == VEC_OK;
}

GalleryShown show(const FolderFile& file, GalleryFiles* files, const PictureSettings& settings) {
    GalleryShown shown;
    GalleryRow& row = shown.row;
    std::vector<unsigned char> bytes;
    if (!readRowFile(file, &bytes, &row)) return shown;

    PixelImage rendering(kImageSize, kImageSize), zoomed(kZoom * kImageSize, kZoom * kImageSize);
    PixelImage centre(kImageSize, kImageSize);
    std::string svg;
    const int32_t blocks = IkLiveBlocks();
    {
        VecHandle drawing;
        Ko_VecInit(&drawing);
        PictureSettings square = settings;
        square.width = square.height = kImageSize;
        square.fitted = false;
        const PictureOutcome outcome = importPicture(bytes, square, &drawing);
        row.imported = outcome.code == 0;
        row.outcome = outcome.import;
        row.refusal = outcome.error;
        if (row.imported) {
            row.imported = drawInto(&drawing, settings, rendering.get()) &&
                           drawInto(&drawing, settings, zoomed.get());
            if (!row.imported) row.refusal = "the native renderer cannot draw it";
            row.objects = countObjects(&drawing);
            row.vertices = drawing.vertices.count;
            svg = drawingToSvg(&drawing, kImageSize, kImageSize);
        }
        Ko_VecFree(&drawing);
    }
    shown.keptBlocks = IkLiveBlocks() - blocks;
    if (row.imported)
        addRenderings(file.name, *rendering.get(), *zoomed.get(), svg, centre.get(), files, &row);
    shown.written = files->error.empty();
    return shown;
}

}  // namespace

int runConvertGallery(const ConvertOptions& o) {
    GalleryFacts facts{o.input, kImageSize, kZoom};
    facts.platform = false;
    const PictureSettings settings = o.picture;
    return runGalleryWith(o.input, o.galleryOutput, o.recursive, facts,
                          [&settings](const FolderFile& file, GalleryFiles* files) {
                              return show(file, files, settings);
                          });
}
