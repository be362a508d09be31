// scene.h: a drawing as the vertex and index lists both engines draw from. Most vertices keep
// the drawing's own coordinates, so the lists stay true while only the view changes and the
// shaders place them; texts and arcs, whose look depends on the view, are made in device units
// for each paint (the overlay).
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
    kFill = 0,  // a corner of a filled face, in drawing units
    kLine = 1,  // a thin line's end; aux.xyz is the segment's start, where its dash pattern starts
    kWide = 2,  // a wide line's quad corner; aux.xyz is the segment's other end
    kRim = 3,   // a point of an ellipse: centre in drawing units, aux = cos, sin, radii
    kRimMark = 4,  // a marker corner at an ellipse's extreme point (aux as kRim)
    kMark = 5,     // a marker corner or a single pixel at a drawing point
    kDevice = 6,   // a point in device units; pos.z is its depth, aux.xy its texture place
};

// Within one object, outlines lie over fills and markers over both.
enum Layer : uint32_t { kLayerFill = 0, kLayerOutline = 1, kLayerMarker = 2 };

// Texture that a device vertex samples (aux.z).
enum Texture : uint32_t { kNoTexture = 0, kGlyphTexture = 1, kUnderlayTexture = 2 };

struct SceneVertex {
    float pos[3];
    float aux[4];
    uint32_t color;   // R, G, B, A bytes in memory order
    uint32_t normal;  // the face normal as four signed bytes, for lights
    uint32_t order;   // the object's index: later objects lie over earlier ones in 2-D drawings
    uint32_t style;   // kind 0-3, hatch 4-6, dash 8-10, layer 12-13, two signed bytes at 16 and 24
};
static_assert(sizeof(SceneVertex) == 44, "the vertex layout both engines declare");

// Index lists by what is drawn with them. The polygon mode picks among the shape batches.
enum Batch {
    kFills,           // triangles of filled polygons and ellipses
    kShapeTriangles,  // triangles of wide outlines of polygons and ellipses
    kOpenTriangles,   // triangles of wide lines, splines and arcs, and of glyphs
    kShapeLines,      // thin outlines of polygons and ellipses
    kOpenLines,       // thin lines, splines and arcs
    kMarkerLines,     // selection markers
    kPixels,          // points: lines of a single point
    kShapePoints,     // points: the corners of polygons and ellipses, for polygon mode 0
    kBatchCount
};
constexpr bool batchIsTriangles(int b) {
    return b <= kOpenTriangles;
}
constexpr bool batchIsPoints(int b) {
    return b >= kPixels;
}

struct Scene {
    KernelArray<SceneVertex> vertices;
    KernelArray<uint32_t> indices[kBatchCount];
    void clear();
    void release();
    bool empty() const;
};

// Which parts of the drawing to build.
enum ScenePart : unsigned { kGeometry = 1, kOverlay = 2 };

// Appends the drawing's parts to `scene` (which the caller clears). The view constants give
// the curves' fineness and the overlay's depths; the atlas receives the texts' glyphs. False
// when memory or GDI failed, with the scene partly filled.
bool buildScene(const VecHandle& h, unsigned parts, const ShaderConstants& view, GlyphAtlas& atlas,
                Scene& scene);

// A rectangle of the underlay texture covering device pixels [left, right) x [top, bottom).
bool addUnderlay(Scene& scene, const RECT& area);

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
