// import_builder.h: the reader's one contact with the drawing model. The drawing is built in a
// handle of the builder's own, away from the caller's, with the import's vertex index, and is
// moved into the caller's handle only when the whole file has been read; a builder that is
// destroyed without that releases what it built. Resources are added as objects use them, and
// each object counts one use of each resource it names, so that removing any imported object
// leaves the others theirs.
#ifndef KOVEC_METAFILE_PAINTING_IMPORT_BUILDER_H
#define KOVEC_METAFILE_PAINTING_IMPORT_BUILDER_H

#include <cstdint>

#include "kovec.h"
#include "model/resource_index.h"
#include "model/vertex_index.h"

namespace vec::playback {

// An image's pixels and how they are drawn, as the image object keeps them.
struct ImageSpec {
    const uint32_t* pixels = nullptr;  // width * height, rows from the top
    int32_t width = 0;
    int32_t height = 0;
    int32_t sourceX = 0;  // the part placed, inside the pixels
    int32_t sourceY = 0;
    int32_t sourceWidth = 0;
    int32_t sourceHeight = 0;
    bool pixelAlpha = false;  // the fourth byte is alpha, the colours premultiplied by it
    uint32_t rop = 0x00CC0020;
    int32_t alpha = -1;
    int32_t transparentColor = -1;
};

class ImportBuilder {
  public:
    ImportBuilder();
    ~ImportBuilder();
    ImportBuilder(const ImportBuilder&) = delete;
    ImportBuilder& operator=(const ImportBuilder&) = delete;

    // Each returns false when memory ran out; the object is then not in the drawing.
    bool addLine(const VecPoint& start, const VecPoint& end, const LOGPEN& pen);
    bool addPolygon(const VecPoint (&corners)[4], const LOGPEN& pen, const LOGBRUSH& brush);
    bool addEllipse(const VecPoint& center, const VecPoint& radii, const LOGPEN& pen,
                    const LOGBRUSH& brush);
    bool addArc(const VecPoint& center, const VecPoint& radii, const VecPoint& start,
                const VecPoint& end, const LOGPEN& pen, const LOGBRUSH& brush);
    bool addSpline(const VecPoint* points, int32_t count, const LOGPEN& pen);
    // `text` is zero-terminated; the object gets its own copy.
    bool addText(const VecPoint& position, const VecPoint& extent, int32_t angle, COLORREF color,
                 const char* text, const LOGFONTA& font);
    // The source part of the pixels with its top-left, top-right and bottom-left corners at
    // `corners`; `pattern` is the brush of an operation that reads one, or null.
    bool addImage(const VecPoint (&corners)[3], const ImageSpec& image, const LOGBRUSH* pattern);

    // The further kinds, for imports that keep the file's own shapes. `types` are VEC_PT_
    // values per point, or null for one open figure of lines; `stroke` a geometric pen (its
    // width in drawing units) or null, `pen` the cosmetic one drawn without it.
    bool addPath(const VecPoint* points, const uint8_t* types, int32_t count, const LOGPEN& pen,
                 const LOGBRUSH* brush, int32_t fillRule, const VecStroke* stroke);
    // A clip operation (VEC_CLIP_...); save, restore and reset take no outline.
    bool addClip(int32_t operation, const VecPoint* points, const uint8_t* types, int32_t count,
                 int32_t fillRule);
    // A run of UTF-16 text at its reference point, its height and advances in drawing units.
    bool addPlacedText(const VecPoint& position, const uint16_t* text, int32_t length,
                       const float* advances, COLORREF color, const LOGFONTA& font, float height,
                       float width, int32_t align, int32_t escapement, int32_t orientation);
    bool addGradient(int32_t mode, const VecPoint* points, const VecGradientColor* colors,
                     int32_t vertexCount, const uint32_t* meshes, int32_t meshCount);

    int32_t objectCount() const { return drawing_.objects.count; }

    // Finishes the drawing and moves it into `handle`, whose former contents are forgotten
    // rather than released, as the specified import forgets them; the builder is empty after.
    void moveInto(VecHandle* handle);

  private:
    // The drawing's arrays grow by doubling while it is built, each by a whole number of its
    // own steps, so that a large drawing is not copied once per step; they get their own steps
    // back when the drawing is handed over.
    void growGeometrically();
    void restoreSteps();

    int32_t penIndex(const LOGPEN& pen);
    int32_t brushIndex(const LOGBRUSH& brush);
    int32_t fontIndex(const LOGFONTA& font);

    VecHandle drawing_;
    int32_t steps_[5];  // growBy of objects, vertices, pens, fonts and brushes
    VertexIndex vertices_;
    // Over the drawing's pens, brushes and fonts, which only the builder adds to.
    ResourceIndex pens_{sizeof(LOGPEN)};
    ResourceIndex brushes_{sizeof(LOGBRUSH)};
    ResourceIndex fonts_{sizeof(LOGFONTA)};
    bool moved_ = false;
    // The resources the last objects named, so that runs of objects with one pen skip the scan.
    int32_t lastPen_ = -1;
    int32_t lastBrush_ = -1;
    int32_t lastFont_ = -1;
};

}  // namespace vec::playback

#endif
