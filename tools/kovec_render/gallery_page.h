// gallery_page.h: the gallery's index.html, a page that carries its own style, script and
// thumbnails and links to the full images written beside it.
#ifndef KOVEC_TOOLS_RENDER_GALLERY_PAGE_H
#define KOVEC_TOOLS_RENDER_GALLERY_PAGE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kovec_render/drawing_import.h"
#include "kovec_render/summary.h"

// One file of the gallery.
struct GalleryRow {
    std::string name;       // relative to the folder shown, with '/' between folders
    bool metafile = false;  // false: its bytes are no metafile
    bool enhanced = false;
    size_t bytes = 0;
    bool played = false;     // the platform played it: there is a reference, and a score
    bool imported = false;   // the import made a drawing of it
    std::string refusal;     // why there is no drawing
    double score = 0;        // against the reference; a refusal scores 0
    double zoomedScore = 0;  // the same at GalleryFacts::zoom times the size
    ObjectCounts objects;
    int32_t vertices = 0;
    DrawingImport outcome;  // what the import passed over
    // Links to the full images beside the page (empty where there is none) and the thumbnails
    // of the two renderings as data URIs.
    std::string referenceLink, renderingLink, svgLink;
    std::string referenceThumbnail, renderingThumbnail;
    // The centres of the two renderings at GalleryFacts::zoom times the size, and librsvg's
    // picture of the SVG (or why there is none).
    std::string zoomedReferenceLink, zoomedRenderingLink;
    std::string zoomedReferenceThumbnail, zoomedRenderingThumbnail;
    std::string rsvgLink, rsvgMissing;
};

struct GalleryFacts {
    std::string folder;     // the folder shown, as given
    int32_t imageSize = 0;  // the full images' width and height
    int32_t zoom = 1;       // how much larger the zoomed renderings are, whose centres are shown
    bool platform = true;   // the platform's playback is there to compare with
};

std::string galleryPage(const GalleryFacts& facts, const std::vector<GalleryRow>& rows);

// A relative link to a file beside the page: each byte outside the unreserved characters and '/'
// written as %XX.
std::string linkTo(const std::string& name);

#endif
