// scene.h: a drawing as the vertex and index lists both engines draw from. Most vertices keep
// the drawing's own coordinates, so the lists stay true while only the view changes and the
// shaders place them; texts, arcs and thin dashed splines, whose look depends on the view, are
// made in device units for each paint (the overlay).
#ifndef KOVEC_ENGINES_SCENE_H
#define KOVEC_ENGINES_SCENE_H

#include <cstdint>

#include "glyph_atlas.h"
#include "kernel_array.h"
#include "kovec.h"
#include "view_constants.h"

namespace eng {

// What a vertex's fields mean; the vertex shader places each kind.
enum VertexKind : uint32_t {
    kLine = 1,     // a thin line's end; a line's dash pattern starts at its first vertex
    kWide = 2,     // a wide line's quad corner; aux.xyz is the segment's other end
    kRim = 3,      // a point of an ellipse: centre in drawing units, aux = cos, sin, radii
    kRimMark = 4,  // a marker corner at an ellipse's extreme point (aux as kRim)
    kMark = 5,     // a marker corner or a single pixel at a drawing point
    // A point in device units; pos.z is its depth, aux.xy its texture place (or where a line's
    // dash pattern starts) and aux.w the pattern's step there.
    kDevice = 6,
    // A corner of the device box around a polygon, fill and outline together: the four corners
    // are pos, aux.xyz and more[0..5], the first one the corner the face is fanned from.
    kPolygon = 7,
    // A corner of the device box around a whole ellipse: centre in pos, aux = which corner of
    // the box (x and y, -1 or 1) and the radii.
    kOval = 8,
};

// Within one object, outlines lie over fills and markers over both.
enum Layer : uint32_t { kLayerFill = 0, kLayerOutline = 1, kLayerMarker = 2 };

// Texture that a device vertex samples (aux.z).
enum Texture : uint32_t {
    kNoTexture = 0,
    kGlyphTexture = 1,
    kUnderlayTexture = 2,
    kImageTexture = 3  // the pixels of the segment's image; style's byte a: kImagePixelAlpha
};

// A device vertex of an image: its texels' own alpha (premultiplied) counts. The vertex's fill,
// when its alpha is not 0, is the source colour left undrawn.
constexpr uint32_t kImagePixelAlpha = 1;

struct SceneVertex {
    float pos[3];
    float aux[4];
    float more[6];    // the third and fourth corners of a polygon
    uint32_t color;   // R, G, B, A bytes in memory order; a shape's pen (alpha 0: no outline)
    uint32_t fill;    // a shape's brush colour (alpha 0: not filled)
    uint32_t normal;  // the face normal as four signed bytes, for lights
    uint32_t order;   // the object's index: later objects lie over earlier ones in 2-D drawings
    uint32_t style;   // kind 0-3, hatch 4-6, dash 8-10, layer 12-13, two signed bytes at 16 and 24
};
static_assert(sizeof(SceneVertex) == 72, "the vertex layout both engines declare");

// Index lists by what is drawn with them. The polygon mode picks among the shape batches.
enum Batch {
    kPolygons,     // polygons, two triangles each around the face: the pixel program draws them
    kOvals,        // whole ellipses, the same way
    kTriangles,    // triangles of wide lines, splines and arcs, of glyphs and of the underlay
    kLines,        // thin lines, splines and arcs
    kMarkerLines,  // selection markers
    kPixels,       // points: lines of a single point
    kShapePoints,  // points: the corners of polygons and ellipses, for polygon mode 0
    kBatchCount
};
constexpr bool batchIsTriangles(int b) {
    return b <= kTriangles;
}
constexpr bool batchIsPoints(int b) {
    return b >= kPixels;
}

// The further kinds need an order the batches do not keep: fills by a fill rule and clips
// through the stencil, images with blending or a raster operation. A drawing that holds any is
// split into segments drawn one after the other; every other drawing has none and is drawn
// batch by batch. The stencil's top bit is the clip (set where drawing shows; all set while
// unclipped), its low seven bits count coverage for one fill or clip outline at a time.
enum SegmentKind : uint32_t {
    kSegmentBatches,  // each batch's indices from begin[b] to end[b]
    kSegmentFill,     // triangles [first, first + count): a fan counted, then covered
    kSegmentClip,   // the same fan combined with the clip by `operation`; the quad covers the view
    kSegmentImage,  // triangles [first, first + count) sampling image `image` of the scene
};

// Raster operations an image segment may ask of the engine beyond blending.
enum ImageLogic : uint32_t { kLogicCopy = 0, kLogicAnd, kLogicOr, kLogicXor, kLogicInvert };

constexpr uint32_t kStencilClip = 0x80;
constexpr uint32_t kStencilCount = 0x7F;

struct Segment {
    uint32_t kind;
    uint32_t begin[kBatchCount];
    uint32_t end[kBatchCount];
    uint32_t first, count;  // in the triangle batch
    uint32_t quad;          // six indices in the triangle batch covering the viewport
    uint32_t fillRule;      // VEC_FILL_...
    uint32_t operation;     // VEC_CLIP_... (reset, intersect, union, xor, exclude, set)
    uint32_t hatched;       // the cover discards some pixels: counts are cleared afterwards
    uint32_t image;         // object index of the image
    uint32_t logic;         // ImageLogic
};

struct Scene {
    KernelArray<SceneVertex> vertices;
    KernelArray<uint32_t> indices[kBatchCount];
    KernelArray<Segment> segments;
    void clear();
    void release();
    bool empty() const;
};

// Which parts of the drawing to build: the geometry in drawing units, what depends on the view
// (texts and arcs), and the corner points that only polygon mode 0 shows.
enum ScenePart : unsigned { kGeometry = 1, kOverlay = 2, kPoints = 4 };

// Appends the drawing's parts to `scene` (which the caller clears). The view constants give
// the curves' fineness and the overlay's depths; the atlas receives the texts' glyphs. False
// when memory or GDI failed, with the scene partly filled.
bool buildScene(const VecHandle& h, unsigned parts, const ShaderConstants& view, GlyphAtlas& atlas,
                Scene& scene);

// A rectangle of the underlay texture covering device pixels [left, right) x [top, bottom).
bool addUnderlay(Scene& scene, const RECT& area);

// Whether the drawing holds any of the further kinds (paths, images, clips, placed texts,
// gradients), which are made for each view.
bool holdsFurtherKinds(const VecHandle& h);

// Whether the polygon mode shows each batch.
bool batchShown(int batch, int32_t polygonMode);

// Where each batch's indices lie once all are joined in one list.
struct BatchRange {
    uint32_t first;
    uint32_t count;
};
bool joinIndices(const Scene& scene, KernelArray<uint32_t>& joined,
                 BatchRange (&ranges)[kBatchCount]);

}  // namespace eng

#endif
