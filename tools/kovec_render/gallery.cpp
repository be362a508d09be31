// gallery.cpp: the gallery's files. Each metafile is played by the platform (the reference) and
// imported and rendered by the library, both fitted into the size the fidelity score is
// measured at and into three times that size, and scored at both; the full images, the centres
// of the large ones, the SVG with librsvg's picture of it, and the page go into the output
// folder.
#include "kovec_render/gallery.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ImagingKernel.h"
#include "common/fidelity_score.h"
#include "common/kernel_bitmap.h"
#include "common/metafile_file.h"
#include "common/platform_playback.h"
#include "common/png_writer.h"
#include "kovec.h"
#include "kovec_render/drawing_import.h"
#include "kovec_render/gallery_page.h"
#include "kovec_render/gallery_run.h"
#include "kovec_render/svg_writer.h"

namespace {

constexpr int32_t kImageSize = 800;
constexpr int32_t kZoom = 3;

// The drawing fitted into the bitmap on white, as the fidelity score measures an import.
bool renderFitted(VecHandle* handle, IkBitmap* bitmap) {
    HDC dc = IkOpenBitmapDC(bitmap);
    if (dc == nullptr) return false;
    const bool drawn = Ko_VecRealizeDC(dc, handle, 1) == VEC_OK;
    // Released whether or not the drawing succeeded, and before the caller encodes the pixels or
    // counts kernel blocks.
    IkReleaseBitmapDC(dc);
    return drawn;
}

GalleryShown show(const FolderFile& file, GalleryFiles* files) {
    GalleryShown shown;
    GalleryRow& row = shown.row;
    std::vector<unsigned char> bytes;
    if (!readRowFile(file, &bytes, &row)) return shown;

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
    if (row.imported)
        addRenderings(file.name, *rendering.get(), *zoomedRendering.get(), svg, centre.get(), files,
                      &row);
    shown.written = files->error.empty();
    return shown;
}

}  // namespace

int runGallery(const RenderOptions& o) {
    const GalleryFacts facts{o.input, kImageSize, kZoom};
    return runGalleryWith(o.input, o.galleryOutput, o.recursive, facts, show);
}
