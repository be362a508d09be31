// scene.cpp: the objects of a drawing in drawing order, with the pen, brush and font that the
// built-in engine would have selected for each (a missing resource keeps the previous one, a
// selected object takes a dotted pen and a hatch in its pen's colour), as vertices.
#include "scene.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "outlines.h"
#include "tessellation.h"
#include "view/clip_walk.h"

namespace eng {
namespace {

// Turns a drawing into vertices, index lists and segments for the engines. buildScene runs a
// Builder over the objects in their order; its handlers settle the pen, brush or font in effect
// and add what the requested parts ask for. Lines, polygons, whole ellipses and most splines go
// out in drawing coordinates, while arcs, texts, paths, images and gradients are worked out in
// device units for one view. Path fills, images and clips cut the batches into segments so that
// the drawing order holds. A failed append clears ok_, which ends the run and makes the build
// answer false.
constexpr uint32_t kMarkerColor = 0x00FF0000;  // COLORREF of the selection markers: blue
constexpr int kMarkerHalf = 4;
constexpr float kNone[4] = {0, 0, 0, 0};

// A COLORREF keeps red in its lowest byte, so the three colour bytes pass unchanged and the top
// byte becomes full alpha: RGB(255, 128, 0), which is 0x000080FF, gives 0xFF0080FF. The result
// cannot be 0, which leaves 0 free to mean no outline, no fill or no key in a vertex.
uint32_t rgba(COLORREF c) {
    return (c & 0x00FFFFFFu) | 0xFF000000u;
}

// Bits 0 to 3 hold the kind, 4 to 7 the hatch, 8 to 11 the dash, 12 to 15 the layer, and the top
// two bytes a and b. The first four are not masked, so they must stay below 16. a and b are cut to
// signed bytes, -128 to 127: an offset of -4 is stored as 0xFC.
uint32_t packStyle(uint32_t kind, uint32_t hatch, uint32_t dash, uint32_t layer, int a = 0,
                   int b = 0) {
    return kind | hatch << 4 | dash << 8 | layer << 12 | (static_cast<uint32_t>(a) & 0xFFu) << 16 |
           (static_cast<uint32_t>(b) & 0xFFu) << 24;
}

// Scales the normal to length 127 and stores x, y and z as signed bytes from the lowest up: (0, 0,
// -5) gives z = -127, so 0x00810000. A zero or non-finite normal gives 0, which no real direction
// does, because its largest component rounds to at least 73.
uint32_t packNormal(double x, double y, double z) {
    double length = std::sqrt(x * x + y * y + z * z);
    if (!(length > 0.0) || !std::isfinite(length)) return 0;
    auto byte = [length](double v) {
        return static_cast<uint32_t>(static_cast<int32_t>(std::lround(v / length * 127.0)) & 0xFF);
    };
    return byte(x) | byte(y) << 8 | byte(z) << 16;
}

// How an outline is drawn: nothing, one pixel wide (with a dash pattern or none), or wide.
struct Stroke {
    bool visible;
    uint32_t color;
    int halfWidth;  // in half pixels; 0 for one pixel
    uint32_t dash;  // 0 solid, 1 to 4 for PS_DASH .. PS_DASHDOTDOT
};

struct Fill {
    bool visible;
    uint32_t color;
    uint32_t hatch;  // 0 solid, 1 to 6 for HS_HORIZONTAL .. HS_DIAGCROSS
};

// Follows the platform's rule for a LOGPEN: a width above 1 makes a dashed pen solid, so the dash
// is kept for one-pixel pens alone. Widths of 1 and less come out as one pixel.
Stroke strokeOf(const LOGPEN& pen) {
    UINT style = pen.lopnStyle & PS_STYLE_MASK;
    if (style == PS_NULL) return Stroke{false, 0, 0, 0};
    LONG width = pen.lopnWidth.x;
    if (width > 1) {
        // A width in pixels is also half that width counted in half pixels, so 3 means 1.5 pixels
        // on each side. The limit of 127 keeps both the value and its negative within packStyle's
        // signed bytes.
        int half = width > 127 ? 127 : static_cast<int>(width);
        return Stroke{true, rgba(pen.lopnColor), half, 0};
    }
    uint32_t dash = style >= PS_DASH && style <= PS_DASHDOTDOT ? style : 0;
    return Stroke{true, rgba(pen.lopnColor), 0, dash};
}

Fill fillOf(const LOGBRUSH& brush) {
    if (brush.lbStyle == BS_NULL) return Fill{false, 0, 0};
    uint32_t hatch = 0;
    if (brush.lbStyle == BS_HATCHED && brush.lbHatch <= HS_DIAGCROSS) {
        // Shifted by one because HS_HORIZONTAL is 0 and 0 here means solid: HS_BDIAGONAL, 3,
        // becomes 4. A brush that is neither null nor a known hatch is filled solid in lbColor.
        hatch = static_cast<uint32_t>(brush.lbHatch) + 1;
    }
    return Fill{true, rgba(brush.lbColor), hatch};
}

template <class Record>
const Record* resource(const VecArray& array, int32_t index) {
    return static_cast<const Record*>(Ko_VecArrayGet(&array, index));
}

// One pass over a drawing. pen_, brush_ and font_ carry over from object to object, as the
// selections of a device context do, so the objects must be taken in order and by one Builder. The
// handle, view, atlas and scene are held by reference and must outlive it.
class Builder {
  public:
    Builder(const VecHandle& h, unsigned parts, const ShaderConstants& view, GlyphAtlas& atlas,
            Scene& scene)
        : h_(h), parts_(parts), view_(view), atlas_(atlas), s_(scene) {
        // The renderer starts with the stock white pen, the null brush and the fixed font.
        std::memset(&pen_, 0, sizeof pen_);
        pen_.lopnStyle = PS_SOLID;
        pen_.lopnColor = RGB(255, 255, 255);
        std::memset(&brush_, 0, sizeof brush_);
        brush_.lbStyle = BS_NULL;
        std::memset(&font_, 0, sizeof font_);
        GetObjectA(GetStockObject(ANSI_FIXED_FONT), sizeof font_, &font_);
        Ko_VecTransformInit(&transform_, &h);
        Ko_VecProjectionInit(&projection_, &h);
        frontal_ = frontalView(h);
        // The larger of the two axis scales decides how finely curves are cut, so a drawing
        // stretched along one axis gets enough pieces for that axis. A zero or non-finite scale
        // falls back to 1 and still gives usable piece counts.
        deviceScale_ = std::fmax(std::fabs(view.scales[0] * view.scales[2]),
                                 std::fabs(view.scales[1] * view.scales[3]));
        if (!(deviceScale_ > 0.0) || !std::isfinite(deviceScale_)) deviceScale_ = 1.0;
        // The scene may already hold indices, such as an underlay's. Starting at the present ends
        // keeps them out of the segments made by this build.
        for (int b = 0; b < kBatchCount; ++b) open_[b] = s_.indices[b].size();
        segmentsAtStart_ = s_.segments.size();
    }

    bool run() {
        for (int32_t i = 0; i < h_.objects.count && ok_; ++i) {
            const auto* object = static_cast<const VecObject*>(Ko_VecArrayGet(&h_.objects, i));
            if (object == nullptr) continue;
            // The object's place in the list goes into its vertices, gives the depth where order
            // decides it, and names the object in clips and image segments. Null entries are
            // passed over but still take a number.
            order_ = static_cast<uint32_t>(i);
            switch (object->type) {
                case VEC_LINE:
                    line(*reinterpret_cast<const VecLineObject*>(object));
                    break;
                case VEC_TEXT:
                    text(*reinterpret_cast<const VecTextObject*>(object));
                    break;
                case VEC_POLYGON:
                    polygon(*reinterpret_cast<const VecPolygonObject*>(object));
                    break;
                case VEC_ELLIPTICAL:
                    elliptical(*reinterpret_cast<const VecEllipticalObject*>(object));
                    break;
                case VEC_SPLINE:
                    spline(*reinterpret_cast<const VecSplineObject*>(object));
                    break;
                case VEC_PATH:
                    path(*reinterpret_cast<const VecPathObject*>(object));
                    break;
                case VEC_IMAGE:
                    image(*reinterpret_cast<const VecImageObject*>(object));
                    break;
                case VEC_CLIP:
                    clip(*reinterpret_cast<const VecClipObject*>(object));
                    break;
                case VEC_PLACED_TEXT:
                    placedText(*reinterpret_cast<const VecPlacedTextObject*>(object));
                    break;
                case VEC_GRADIENT:
                    gradient(*reinterpret_cast<const VecGradientObject*>(object));
                    break;
                default:
                    break;
            }
        }
        // Indices added after the last segment need one of their own. When this build made no
        // segment, none is added here, and the batches alone describe what it added.
        if (s_.segments.size() > segmentsAtStart_) closeBatches();
        return ok_;
    }

  private:
    bool geometry() const { return (parts_ & kGeometry) != 0; }
    bool overlay() const { return (parts_ & kOverlay) != 0; }
    bool points() const { return (parts_ & kPoints) != 0; }

    const VecPoint* vertex(int32_t index) const {
        return static_cast<const VecPoint*>(Ko_VecArrayGet(&h_.vertices, index));
    }

    // The pen and brush the built-in engine would have selected for this object.
    COLORREF usePen(int32_t index, bool selected) {
        const VecPen* pen = resource<VecPen>(h_.pens, index);
        if (pen == nullptr) return 0;
        pen_ = pen->logPen;
        if (selected) pen_.lopnStyle = PS_DOT;
        return pen->logPen.lopnColor;
    }
    // The selected look goes into the brush kept for later objects too, as usePen's dotted style
    // does: a following object without a brush inherits the hatch.
    void useBrush(int32_t index, bool selected, COLORREF hatchColor) {
        const VecBrush* brush = resource<VecBrush>(h_.brushes, index);
        if (brush == nullptr) return;
        brush_ = brush->logBrush;
        if (selected) {
            brush_.lbStyle = BS_HATCHED;
            brush_.lbHatch = HS_BDIAGONAL;
            brush_.lbColor = hatchColor;
        }
    }

    // Mind the order of the last arguments: style then normal here and in addAt, but normal then
    // style in add. Both are plain uint32_t, so a swap compiles. The vertex is zeroed first, which
    // leaves fill and more at 0 for the kinds that do not set them.
    void setVertex(SceneVertex& v, const VecPoint& p, const float (&aux)[4], uint32_t color,
                   uint32_t style, uint32_t normal) const {
        std::memset(&v, 0, sizeof v);
        v.pos[0] = p.x;
        v.pos[1] = p.y;
        v.pos[2] = p.z;
        std::memcpy(v.aux, aux, sizeof aux);
        v.color = color;
        v.normal = normal;
        v.order = order_;
        v.style = style;
    }
    // Returns an index, not a pointer, because the next append may move the vertices. When memory
    // runs out it returns 0, which looks like a real index; a caller that writes to the vertex
    // afterwards must test ok_ first.
    uint32_t add(const float (&pos)[3], const float (&aux)[4], uint32_t color, uint32_t normal,
                 uint32_t style) {
        SceneVertex* v = s_.vertices.extend(1);
        if (v == nullptr) {
            ok_ = false;
            return 0;
        }
        setVertex(*v, VecPoint{pos[0], pos[1], pos[2], 0}, aux, color, style, normal);
        return s_.vertices.size() - 1;
    }
    uint32_t addAt(const VecPoint& p, const float (&aux)[4], uint32_t color, uint32_t style,
                   uint32_t normal = 0) {
        const float pos[3] = {p.x, p.y, p.z};
        return add(pos, aux, color, normal, style);
    }
    // aux[0] and aux[1] have two uses: texture coordinates when there is a texture, the start of
    // the dash pattern when there is none. So u and v are ignored without a texture, and dashX and
    // dashY with one. The texture number travels as a float in aux[2], the dash step in aux[3].
    uint32_t addDevice(double x, double y, float depth, uint32_t color, uint32_t style, float u = 0,
                       float v = 0, uint32_t texture = kNoTexture, float dashX = 0, float dashY = 0,
                       float dashStep = 0) {
        const float pos[3] = {static_cast<float>(x), static_cast<float>(y), depth};
        const float aux[4] = {texture == kNoTexture ? dashX : u, texture == kNoTexture ? dashY : v,
                              static_cast<float>(texture), dashStep};
        return add(pos, aux, color, 0, style);
    }
    void index(int batch, uint32_t i) {
        if (!s_.indices[batch].push(i)) ok_ = false;
    }
    void indices(int batch, std::initializer_list<uint32_t> list) {
        for (uint32_t i : list) index(batch, i);
    }

    // A straight piece of outline between two drawing points.
    void segment(int batch, const Stroke& stroke, const VecPoint& a, const VecPoint& b) {
        if (stroke.halfWidth == 0) {
            const float fromA[4] = {a.x, a.y, a.z, 0};
            // Both ends carry a's position, so interpolation along the line leaves it constant and
            // the dash pattern can be counted from a.
            uint32_t style = packStyle(kLine, 0, stroke.dash, kLayerOutline);
            uint32_t i = addAt(a, fromA, stroke.color, style);
            uint32_t j = addAt(b, fromA, stroke.color, style);
            indices(batch, {i, j});
            return;
        }
        // Each vertex carries the other end of the line and a signed half width. Measured against
        // the direction to the other end, +w at a and +w at b lie on opposite sides, so v0, v1,
        // v2, v3 run round the box in order, as the two triangles need.
        const float toB[4] = {b.x, b.y, b.z, 0}, toA[4] = {a.x, a.y, a.z, 0};
        int w = stroke.halfWidth;
        uint32_t v0 = addAt(a, toB, stroke.color, packStyle(kWide, 0, 0, kLayerOutline, w));
        uint32_t v1 = addAt(a, toB, stroke.color, packStyle(kWide, 0, 0, kLayerOutline, -w));
        uint32_t v2 = addAt(b, toA, stroke.color, packStyle(kWide, 0, 0, kLayerOutline, w));
        uint32_t v3 = addAt(b, toA, stroke.color, packStyle(kWide, 0, 0, kLayerOutline, -w));
        indices(batch + 0, {v0, v1, v2, v0, v2, v3});
    }

    // Rectangle(x - 4, y - 4, x + 4, y + 4) with a one-pixel pen: the outline of the 8 x 8
    // pixels from x - 4 to x + 3, as four lines whose last pixels GDI's rule leaves out.
    template <class Corner>
    void marker(Corner corner) {
        const int h = kMarkerHalf;
        // Offsets from the marked point, with h = 4. The first line runs from (-4, -4) to (4, -4)
        // and lights x from -4 to 3; the third runs back from (3, 3) to (-5, 3) and lights 3 down
        // to -4. Each line ends one pixel beyond the box so that the pixel left out is not one of
        // the box's own.
        const int ends[4][4] = {{-h, -h, h, -h},
                                {h - 1, -h, h - 1, h},
                                {h - 1, h - 1, -h - 1, h - 1},
                                {-h, h - 1, -h, -h - 1}};
        for (const auto& e : ends) {
            uint32_t i = corner(e[0], e[1]);
            uint32_t j = corner(e[2], e[3]);
            indices(kMarkerLines, {i, j});
        }
    }
    void markerAt(const VecPoint& p) {
        marker([&](int dx, int dy) {
            return addAt(p, kNone, rgba(kMarkerColor),
                         packStyle(kMark, 0, 0, kLayerMarker, dx, dy));
        });
    }
    // The offset can be added at once, since the point is already in device units. markerAt has a
    // drawing point instead, so there the offset travels in the style's two signed bytes.
    void markerAtDevice(double x, double y, float depth) {
        marker([&](int dx, int dy) {
            return addDevice(x + dx, y + dy, depth, rgba(kMarkerColor),
                             packStyle(kDevice, 0, 0, kLayerMarker), 0, 0, kNoTexture,
                             static_cast<float>(x + dx), static_cast<float>(y + dy));
        });
    }

    void line(const VecLineObject& line) {
        bool selected = line.selected != 0;
        COLORREF color = usePen(line.pen, selected);
        if (!geometry()) return;
        const VecPoint* a = vertex(line.startVertex);
        const VecPoint* b = vertex(line.endVertex);
        if (a == nullptr || b == nullptr) return;
        if (a->x == b->x && a->y == b->y && a->z == b->z) {
            // A line of one point is one pixel in its pen's colour.
            index(kPixels, addAt(*a, kNone, rgba(color), packStyle(kMark, 0, 0, kLayerOutline)));
            if (selected) markerAt(*a);
            return;
        }
        Stroke stroke = strokeOf(pen_);
        if (stroke.visible) segment(stroke.halfWidth ? kTriangles : kLines, stroke, *a, *b);
        if (selected) {
            markerAt(*a);
            markerAt(*b);
        }
    }

    void polygon(const VecPolygonObject& polygon) {
        bool selected = polygon.selected != 0;
        COLORREF penColor = usePen(polygon.pen, selected);
        useBrush(polygon.brush, selected, penColor);
        if (!geometry() && !points()) return;
        const VecPoint* c[4];
        for (int i = 0; i < 4; ++i) {
            c[i] = vertex(polygon.corners[i]);
            if (c[i] == nullptr) return;
        }
        Fill fill = fillOf(brush_);
        Stroke stroke = strokeOf(pen_);
        if (points()) {
            uint32_t pointColor = stroke.visible ? stroke.color : fill.color;
            for (const VecPoint* p : c) {
                index(kShapePoints,
                      addAt(*p, kNone, pointColor, packStyle(kMark, 0, 0, kLayerOutline)));
            }
        }
        if (!geometry()) return;
        // Newell's normal holds for triangles that repeat a corner, too.
        double nx = 0, ny = 0, nz = 0;
        for (int i = 0; i < 4; ++i) {
            const VecPoint& p = *c[i];
            const VecPoint& q = *c[(i + 1) % 4];
            // Each edge adds its share, and for a flat quad the sum's length is twice the area.
            // Its direction follows the order of the corners, which the turn test below relies on.
            nx += (static_cast<double>(p.y) - q.y) * (static_cast<double>(p.z) + q.z);
            ny += (static_cast<double>(p.z) - q.z) * (static_cast<double>(p.x) + q.x);
            nz += (static_cast<double>(p.x) - q.x) * (static_cast<double>(p.y) + q.y);
        }
        // A concave quad is fanned from its inner corner, which goes first.
        int pivot = 0;
        for (int i = 0; i < 4; ++i) {
            const VecPoint& p = *c[(i + 3) % 4];
            const VecPoint& q = *c[i];
            const VecPoint& r = *c[(i + 1) % 4];
            double ux = static_cast<double>(q.x) - p.x, uy = static_cast<double>(q.y) - p.y,
                   uz = static_cast<double>(q.z) - p.z;
            double wx = static_cast<double>(r.x) - q.x, wy = static_cast<double>(r.y) - q.y,
                   wz = static_cast<double>(r.z) - q.z;
            // The turn at corner i measured along the normal, negative where the outline bends
            // inwards. For (0, 0), (4, 0), (1, 1), (0, 4) the normal's z is 8. At (4, 0) the edges
            // (4, 0) and (-3, 1) give 4 x 8 = 32; at (1, 1) the edges (-3, 1) and (-1, 3) give -8
            // x 8 = -64. So the pivot is corner 2, and a fan from there stays inside the quad.
            double turn =
                (uy * wz - uz * wy) * nx + (uz * wx - ux * wz) * ny + (ux * wy - uy * wx) * nz;
            if (turn < 0) pivot = i;
        }
        if (!fill.visible && !stroke.visible) return;
        const VecPoint& a = *c[pivot];
        const VecPoint& b = *c[(pivot + 1) % 4];
        const VecPoint& d = *c[(pivot + 2) % 4];
        const VecPoint& e = *c[(pivot + 3) % 4];
        // The four vertices each hold the whole quad: the pivot in pos, the next corner in aux and
        // the remaining two in more. They differ in nothing but the corner number packed into the
        // style.
        const float second[4] = {b.x, b.y, b.z, 0};
        const float rest[6] = {d.x, d.y, d.z, e.x, e.y, e.z};
        uint32_t normal = packNormal(nx, ny, nz);
        uint32_t base = s_.vertices.size();
        SceneVertex* v = s_.vertices.extend(4);
        if (v == nullptr) {
            ok_ = false;
            return;
        }
        for (int corner = 0; corner < 4; ++corner) {
            setVertex(
                v[corner], a, second, stroke.visible ? stroke.color : 0,
                packStyle(kPolygon, fill.hatch, stroke.dash, kLayerFill, stroke.halfWidth, corner),
                normal);
            std::memcpy(v[corner].more, rest, sizeof rest);
            v[corner].fill = fill.visible ? fill.color : 0;
        }
        shapeIndices(kPolygons, base);
        if (selected) {
            for (const VecPoint* p : c) markerAt(*p);
        }
    }

    // The two triangles of a shape's box, from its four corners in order around the box.
    void shapeIndices(int batch, uint32_t base) {
        indices(batch, {base, base + 1, base + 2, base, base + 2, base + 3});
    }

    // The pen and brush are taken before the choice, so an arc that this view or build leaves out
    // still hands them on to later objects.
    void elliptical(const VecEllipticalObject& e) {
        bool selected = e.selected != 0;
        COLORREF penColor = usePen(e.pen, selected);
        useBrush(e.brush, selected, penColor);
        // Whole ellipses stay in the geometry whatever the view: the shaders hide them outside
        // the frontal view. Arcs depend on the view and are made for each paint.
        if (e.fullEllipse) {
            if (geometry() || points()) fullEllipse(e, selected);
        } else if (overlay() && frontal_) {
            arc(e, selected);
        }
    }

    // The centre goes out in pos and the radii in aux[2] and aux[3]. aux[0] and aux[1] place the
    // vertex around the centre, as the signs of a box corner or as the cosine and sine of a rim
    // point, so nothing here needs projecting.
    void fullEllipse(const VecEllipticalObject& e, bool selected) {
        const VecPoint* c = vertex(e.centerVertex);
        if (c == nullptr) return;
        Fill fill = fillOf(brush_);
        Stroke stroke = strokeOf(pen_);
        if (points()) {
            // Polygon mode 0 shows the points an outline of this fineness would join.
            double radius = std::fmax(std::fabs(e.radii.x), std::fabs(e.radii.y)) * deviceScale_;
            int32_t n = ellipseSegments(radius);
            uint32_t pointColor = stroke.visible ? stroke.color : fill.color;
            for (int32_t k = 0; k < n; ++k) {
                double angle = 2.0 * 3.14159265358979323846 * k / n;
                const float aux[4] = {static_cast<float>(std::cos(angle)),
                                      static_cast<float>(std::sin(angle)), e.radii.x, e.radii.y};
                index(kShapePoints,
                      addAt(*c, aux, pointColor, packStyle(kRim, 0, 0, kLayerOutline)));
            }
        }
        if (!geometry()) return;
        if (fill.visible || stroke.visible) {
            // Corners of the box in order around it, as x and y signs.
            const float signs[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
            uint32_t base = s_.vertices.size();
            SceneVertex* v = s_.vertices.extend(4);
            if (v == nullptr) {
                ok_ = false;
                return;
            }
            for (int corner = 0; corner < 4; ++corner) {
                const float aux[4] = {signs[corner][0], signs[corner][1], e.radii.x, e.radii.y};
                setVertex(v[corner], *c, aux, stroke.visible ? stroke.color : 0,
                          packStyle(kOval, fill.hatch, stroke.dash, kLayerFill, stroke.halfWidth),
                          0);
                v[corner].fill = fill.visible ? fill.color : 0;
            }
            shapeIndices(kOvals, base);
        }
        if (selected) {
            // Top, bottom, left and right, as the built-in engine marks them.
            const float ends[4][2] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
            for (const auto& end : ends) {
                const float aux[4] = {end[0], end[1], e.radii.x, e.radii.y};
                marker([&](int dx, int dy) {
                    return addAt(*c, aux, rgba(kMarkerColor),
                                 packStyle(kRimMark, 0, 0, kLayerMarker, dx, dy));
                });
            }
        }
    }

    // Shapes made in device units take their depth from one drawing point. When origin[3] is set,
    // the depth comes from that point's place in the view; otherwise from the object's order and
    // the layer, and the point does not matter.
    float depthOf(const VecPoint& p, uint32_t layer) const {
        if (view_.origin[3] != 0.0f) return viewDepth(view_, p);
        return orderDepth(view_, order_, layer);
    }

    // A device polyline in device units, thin or wide.
    void devicePolyline(const double* xy, int32_t count, const Stroke& stroke, float depth) {
        for (int32_t k = 0; k + 1 < count; ++k) {
            double ax = xy[2 * k], ay = xy[2 * k + 1], bx = xy[2 * k + 2], by = xy[2 * k + 3];
            if (stroke.halfWidth == 0) {
                uint32_t style = packStyle(kDevice, 0, stroke.dash, kLayerOutline);
                // Both ends carry the piece's first pixel as the pattern's start and no step is
                // passed, so the dashes begin afresh at each piece. dashedSpline passes a step for
                // the opposite effect.
                auto dx = static_cast<float>(std::floor(ax)),
                     dy = static_cast<float>(std::floor(ay));
                uint32_t i =
                    addDevice(ax, ay, depth, stroke.color, style, 0, 0, kNoTexture, dx, dy);
                uint32_t j =
                    addDevice(bx, by, depth, stroke.color, style, 0, 0, kNoTexture, dx, dy);
                indices(kLines, {i, j});
                continue;
            }
            double length = std::hypot(bx - ax, by - ay);
            double ux = length > 0 ? (bx - ax) / length : 1.0,
                   uy = length > 0 ? (by - ay) / length : 0.0;
            double w = stroke.halfWidth * 0.5;
            double px = -uy * w, py = ux * w;
            uint32_t style = packStyle(kDevice, 0, 0, kLayerOutline);
            // Pieces are lengthened by half the width at both ends, so neighbours overlap at a
            // bend instead of leaving a wedge open. With halfWidth 3, w is 1.5: a piece from (0,
            // 0) to (10, 0) covers x from -1.5 to 11.5 and y from -1.5 to 1.5. A piece of length 0
            // takes the direction (1, 0) and becomes a square.
            uint32_t v0 = addDevice(ax + px - ux * w, ay + py - uy * w, depth, stroke.color, style);
            uint32_t v1 = addDevice(ax - px - ux * w, ay - py - uy * w, depth, stroke.color, style);
            uint32_t v2 = addDevice(bx - px + ux * w, by - py + uy * w, depth, stroke.color, style);
            uint32_t v3 = addDevice(bx + px + ux * w, by + py + uy * w, depth, stroke.color, style);
            indices(kTriangles, {v0, v1, v2, v0, v2, v3});
        }
    }

    void arc(const VecEllipticalObject& e, bool selected) {
        VecEllipticalInput projected;
        if (!Ko_VecProjectionElliptical(&h_, &projection_, &transform_, &e, &projected)) return;
        const VecPoint* centre = vertex(e.centerVertex);
        if (centre == nullptr) return;
        // Cuts to whole units towards 0, so 12.9 gives 12 and -3.7 gives -3; a value that is not
        // finite becomes 0.
        auto device = [](float v) {
            return std::isfinite(v) ? std::trunc(static_cast<double>(v)) : 0.0;
        };
        double cx = device(projected.centerPoint.x), cy = device(projected.centerPoint.y);
        double rx = device(projected.radii.x), ry = device(projected.radii.y);
        double sx = device(projected.startPoint.x), sy = device(projected.startPoint.y);
        double ex = device(projected.endPoint.x), ey = device(projected.endPoint.y);
        // An arc from a point to itself would be drawn as the whole ellipse.
        if (sx == ex && sy == ey) return;
        float depth = depthOf(*centre, kLayerOutline);
        Stroke stroke = strokeOf(pen_);
        if (stroke.visible && rx > 0 && ry > 0) {
            double start, end;
            arcAngles(cx, cy, rx, ry, sx, sy, ex, ey, start, end);
            int32_t n = ellipseSegments(std::fmax(rx, ry));
            // The arc gets its share of the whole ellipse's segments, rounded up and at least 1.
            // If the ellipse takes 32, a quarter takes 8 pieces and so 9 points.
            int32_t pieces =
                static_cast<int32_t>(std::ceil(n * (end - start) / (2 * 3.14159265358979323846)));
            if (pieces < 1) pieces = 1;
            KernelArray<double> xy;
            double* p = xy.extend(static_cast<uint32_t>(2 * (pieces + 1)));
            if (p == nullptr) {
                ok_ = false;
                return;
            }
            // GDI's ellipse spans the pixels from left to right - 1: its middle lies half a
            // pixel up and left of the centre, and its radii are half a pixel short.
            for (int32_t k = 0; k <= pieces; ++k) {
                double phi = start + (end - start) * k / pieces;
                p[2 * k] = cx - 0.5 + (rx - 0.5) * std::cos(phi);
                p[2 * k + 1] = cy - 0.5 - (ry - 0.5) * std::sin(phi);
            }
            devicePolyline(p, pieces + 1, stroke, depth);
        }
        if (selected) {
            float top = depthOf(*centre, kLayerMarker);
            markerAtDevice(sx, sy, top);
            markerAtDevice(ex, ey, top);
        }
    }

    void spline(const VecSplineObject& spline) {
        bool selected = spline.selected != 0;
        usePen(spline.pen, selected);
        Stroke stroke = strokeOf(pen_);
        // A thin dashed pen's pattern runs on along the whole curve, as PolyBezier draws it, so
        // such a curve is made in device units for the view, with the pattern's step at each
        // piece (the overlay).
        if (stroke.visible && stroke.halfWidth == 0 && stroke.dash != 0) {
            if (overlay()) dashedSpline(spline, stroke);
            // Hiding the stroke, not returning, lets the selection markers below still be made
            // when this build includes the geometry.
            stroke.visible = false;
        }
        if (!geometry()) return;
        int32_t n = spline.pointCount;
        if (n <= 0 || spline.vertexIndices == nullptr) return;
        // The vertices are checked before anything is added, so the loops below use them without a
        // test and a curve with a missing one is left out whole.
        for (int32_t i = 0; i < n; ++i) {
            if (vertex(spline.vertexIndices[i]) == nullptr) return;
        }
        // PolyBezier draws nothing unless the count is one more than a multiple of three.
        if (stroke.visible && n >= 4 && n % 3 == 1) {
            int batch = stroke.halfWidth ? kTriangles : kLines;
            // Neighbouring curves share a point: with 7 points the curves start at 0 and at 3, and
            // point 3 ends one and begins the other.
            for (int32_t k = 0; k + 3 < n; k += 3) {
                const VecPoint* q[4];
                for (int i = 0; i < 4; ++i) q[i] = vertex(spline.vertexIndices[k + i]);
                double length = 0;
                for (int i = 0; i < 3; ++i) {
                    length += std::sqrt(std::pow(static_cast<double>(q[i + 1]->x) - q[i]->x, 2) +
                                        std::pow(static_cast<double>(q[i + 1]->y) - q[i]->y, 2) +
                                        std::pow(static_cast<double>(q[i + 1]->z) - q[i]->z, 2));
                }
                // The control polygon is at least as long as the curve, so its length does not ask
                // for too few pieces. It is measured in drawing units, hence the scale to the
                // device first.
                int32_t pieces = bezierSegments(length * deviceScale_);
                VecPoint previous = *q[0];
                for (int32_t j = 1; j <= pieces; ++j) {
                    double t = static_cast<double>(j) / pieces;
                    VecPoint next;
                    next.x = static_cast<float>(bezier(q[0]->x, q[1]->x, q[2]->x, q[3]->x, t));
                    next.y = static_cast<float>(bezier(q[0]->y, q[1]->y, q[2]->y, q[3]->y, t));
                    next.z = static_cast<float>(bezier(q[0]->z, q[1]->z, q[2]->z, q[3]->z, t));
                    if (j == pieces) next = *q[3];
                    segment(batch, stroke, previous, next);
                    previous = next;
                }
            }
        }
        if (selected) {
            for (int32_t i = 0; i < n; ++i) markerAt(*vertex(spline.vertexIndices[i]));
        }
    }

    // The curve PolyBezier draws through the projected points, in one-pixel pieces of device
    // line; each piece's pattern starts at the step the pieces before it reached, counted as
    // the platform counts a line's pixels (the longer of its two runs).
    void dashedSpline(const VecSplineObject& spline, const Stroke& stroke) {
        int32_t n = spline.pointCount;
        if (n < 4 || n % 3 != 1 || spline.vertexIndices == nullptr) return;
        VecSplineInput projected;
        std::memset(&projected, 0, sizeof projected);
        // Once this call has succeeded, projected.points has to be freed here, on the early return
        // in the loop as well as at the end.
        if (!Ko_VecProjectionSpline(&h_, &projection_, &transform_, &spline, &projected)) return;
        auto device = [](float v) {
            return std::isfinite(v) ? std::trunc(static_cast<double>(v)) : 0.0;
        };
        // The dash position in pixels since the start. It is not reset between the joined curves,
        // so the pattern runs on through them.
        double walk = 0;
        for (int32_t k = 0; k + 3 < n && ok_; k += 3) {
            double x[4], y[4];
            const VecPoint* q[4];
            for (int i = 0; i < 4; ++i) {
                x[i] = device(projected.points[k + i].x);
                y[i] = device(projected.points[k + i].y);
                q[i] = vertex(spline.vertexIndices[k + i]);
                if (q[i] == nullptr) {
                    IkFree(projected.points);
                    return;
                }
            }
            double length = 0;
            for (int i = 0; i < 3; ++i) length += std::hypot(x[i + 1] - x[i], y[i + 1] - y[i]);
            int32_t pieces = bezierSegments(length);
            double ax = x[0], ay = y[0];
            for (int32_t j = 1; j <= pieces; ++j) {
                double t = static_cast<double>(j) / pieces;
                double bx = j == pieces ? x[3] : bezier(x[0], x[1], x[2], x[3], t);
                double by = j == pieces ? y[3] : bezier(y[0], y[1], y[2], y[3], t);
                VecPoint on;
                // The piece is placed from the projected points, but its depth comes from the
                // curve through the drawing's own points at the same t. Both ends of the piece
                // share the depth of its far end.
                on.x = static_cast<float>(bezier(q[0]->x, q[1]->x, q[2]->x, q[3]->x, t));
                on.y = static_cast<float>(bezier(q[0]->y, q[1]->y, q[2]->y, q[3]->y, t));
                on.z = static_cast<float>(bezier(q[0]->z, q[1]->z, q[2]->z, q[3]->z, t));
                on.useCount = 0;
                float depth = depthOf(on, kLayerOutline);
                uint32_t style = packStyle(kDevice, 0, stroke.dash, kLayerOutline);
                auto sx = static_cast<float>(std::floor(ax)),
                     sy = static_cast<float>(std::floor(ay));
                uint32_t i = addDevice(ax, ay, depth, stroke.color, style, 0, 0, kNoTexture, sx, sy,
                                       static_cast<float>(walk));
                uint32_t e = addDevice(bx, by, depth, stroke.color, style, 0, 0, kNoTexture, sx, sy,
                                       static_cast<float>(walk));
                indices(kLines, {i, e});
                // A piece from (2.3, 5.1) to (7.8, 6.9) goes from pixel (2, 5) to (7, 6): runs of
                // 5 and 1, so the next piece starts its pattern 5 steps further on.
                walk += std::fmax(std::fabs(std::floor(bx) - sx), std::fabs(std::floor(by) - sy));
                ax = bx;
                ay = by;
            }
        }
        IkFree(projected.points);
    }

    void text(const VecTextObject& text) {
        if (!overlay() || !frontal_) return;
        const VecFont* font = resource<VecFont>(h_.fonts, text.font);
        // Without a font of its own a text keeps the font, height and angle of the last text that
        // set them.
        if (font != nullptr) {
            // The height the text projection reports, in device units, as the renderer takes it.
            float height = static_cast<float>(static_cast<double>(h_.scale.y) * text.extent.y *
                                              projection_.scaleY);
            // The height must come to between 1 and 32767 whole units. 18.7 becomes -18 and then
            // lfHeight 18, which GDI takes as a cell height since it is positive. 0.5, a negative
            // height or one that is not finite leaves the text out before font_ is touched, so the
            // earlier font stays for later texts.
            double negated = std::isfinite(height) ? std::trunc(-static_cast<double>(height)) : 0.0;
            if (negated >= 0 || negated < -32767) return;
            font_ = font->logFont;
            font_.lfHeight = static_cast<LONG>(-negated);
            double whole =
                std::isfinite(h_.rotation.z) ? std::trunc(static_cast<double>(h_.rotation.z)) : 0.0;
            uint32_t angle = static_cast<uint32_t>(static_cast<int64_t>(whole)) +
                             static_cast<uint32_t>(text.angle);
            escapement_ = static_cast<LONG>(angle * 10u);
        }
        VecTextInput projected;
        if (!Ko_VecProjectionText(&h_, &projection_, &transform_, &text, &projected)) return;
        const VecPoint* position = vertex(text.positionVertex);
        if (position == nullptr) return;
        auto device = [](double v) { return std::isfinite(v) ? std::trunc(v) : 0.0; };
        double x = device(projected.position.x), y = device(projected.position.y);
        double x2 = device(static_cast<double>(projected.position.x) + projected.extent.x);
        double y2 = device(static_cast<double>(projected.position.y) + projected.extent.y);

        int32_t length = lstrlenA(text.text);
        KernelArray<Glyph> glyphs;
        if (length > 0) {
            LOGFONTA upright = font_;
            upright.lfEscapement = upright.lfOrientation = 0;
            if (glyphs.extend(static_cast<uint32_t>(length)) == nullptr ||
                !atlas_.lookUp(upright, text.text, length, glyphs.data())) {
                ok_ = false;
                return;
            }
        }
        // GDI turns the whole line about its reference point, counterclockwise on the device.
        int32_t degrees = static_cast<int32_t>(static_cast<uint32_t>(escapement_) / 10u % 360u);
        double c = Ko_VecCos(degrees), s = Ko_VecSin(degrees);
        float depth = depthOf(*position, kLayerOutline);
        uint32_t color = rgba(text.color);
        uint32_t style = packStyle(kDevice, 0, 0, kLayerOutline);
        // Texture coordinates are fractions of the atlas's greatest size, not of the rows in use,
        // so they do not change as it fills.
        const double tw = 1.0 / GlyphAtlas::kWidth, th = 1.0 / GlyphAtlas::kMaxHeight;
        double pen = 0;
        for (int32_t i = 0; i < length; ++i) {
            const Glyph& g = glyphs[static_cast<uint32_t>(i)];
            // A quad reaches past the pen by the padding, while the pen moves on by the advance
            // alone. With advance 8, padding 2 and width 12, the first glyph spans -2 to 10 and
            // the next 6 to 18, so neighbours overlap by their paddings.
            double left = pen - g.padding, right = left + g.width, bottom = g.height;
            // Turns (lx, ly) about the reference point with y growing downwards: for c = 0 and s =
            // 1, a quarter turn, (10, 0) lands 10 pixels above the point and the text runs
            // upwards.
            auto corner = [&](double lx, double ly, double u, double v) {
                // Cell edges lie on pixel edges, half a unit before the pixel centres.
                return addDevice(x - 0.5 + lx * c + ly * s, y - 0.5 - lx * s + ly * c, depth, color,
                                 style, static_cast<float>(u * tw), static_cast<float>(v * th),
                                 kGlyphTexture);
            };
            uint32_t v0 = corner(left, 0, g.x, g.y);
            uint32_t v1 = corner(right, 0, g.x + g.width, g.y);
            uint32_t v2 = corner(right, bottom, g.x + g.width, g.y + g.height);
            uint32_t v3 = corner(left, bottom, g.x, g.y + g.height);
            indices(kTriangles, {v0, v1, v2, v0, v2, v3});
            pen += g.advance;
        }
        if (text.selected) {
            float top = depthOf(*position, kLayerMarker);
            markerAtDevice(x, y, top);
            markerAtDevice(x2, y2, top);
            markerAtDevice(x, y2, top);
            markerAtDevice(x2, y, top);
        }
    }

    // ---- The further kinds: made in device units for each view (the overlay) ----

    DevicePoint deviceOf(const VecPoint& p) const {
        // The transform has to come before the projection, which takes the moved point. The result
        // is a POINT, so positions are whole device units before curves are flattened or strokes
        // widened.
        VecPoint moved;
        Ko_VecTransform(&transform_, &moved, &p);
        POINT d = {0, 0};
        Ko_VecProjection(&projection_, &d, &moved);
        return DevicePoint{static_cast<double>(d.x), static_cast<double>(d.y)};
    }

    // The object's points on the device; false when one is missing.
    bool devicePoints(const int32_t* indices, int32_t count, KernelArray<DevicePoint>& out,
                      const VecPoint** first = nullptr) {
        // False has two meanings: a missing point or an empty list just drops the object, while a
        // failed allocation also clears ok_ and ends the build. After a missing point, out holds
        // entries that were not filled in, so callers must not read it then.
        if (count <= 0 || indices == nullptr) return false;
        DevicePoint* p = out.extend(static_cast<uint32_t>(count));
        if (p == nullptr) {
            ok_ = false;
            return false;
        }
        for (int32_t i = 0; i < count; ++i) {
            const VecPoint* v = vertex(indices[i]);
            if (v == nullptr) return false;
            if (i == 0 && first != nullptr) *first = v;
            p[i] = deviceOf(*v);
        }
        return true;
    }

    // Ends the batches' current segment, when it holds anything.
    void closeBatches() {
        // Call this before adding triangles for a segment of their own. It records what each batch
        // gained since the last segment and moves the marks up. With the triangles open from 12
        // and 30 indices long, it notes 12 to 30. If a clip then adds its quad at 30 and 9 indices
        // of fans from 36, pushSegment moves the mark to 45, so the next batches segment does not
        // take them in again.
        Segment seg;
        std::memset(&seg, 0, sizeof seg);
        seg.kind = kSegmentBatches;
        bool any = false;
        for (int b = 0; b < kBatchCount; ++b) {
            seg.begin[b] = open_[b];
            seg.end[b] = s_.indices[b].size();
            any |= seg.end[b] != seg.begin[b];
            open_[b] = seg.end[b];
        }
        if (any && !s_.segments.push(seg)) ok_ = false;
    }
    // A segment of its own over the triangles added since `first`.
    void pushSegment(Segment seg, uint32_t first) {
        seg.first = first;
        seg.count = s_.indices[kTriangles].size() - first;
        if (!s_.segments.push(seg)) ok_ = false;
        for (int b = 0; b < kBatchCount; ++b) open_[b] = s_.indices[b].size();
    }
    static Segment segmentOf(uint32_t kind) {
        Segment seg;
        std::memset(&seg, 0, sizeof seg);
        seg.kind = kind;
        return seg;
    }

    void deviceTriangle(const DevicePoint& a, const DevicePoint& b, const DevicePoint& c,
                        float depth, uint32_t color, uint32_t style) {
        uint32_t i = addDevice(a.x, a.y, depth, color, style);
        uint32_t j = addDevice(b.x, b.y, depth, color, style);
        uint32_t k = addDevice(c.x, c.y, depth, color, style);
        indices(kTriangles, {i, j, k});
    }

    // Triangles fanned from each figure's first point: counted in the stencil, they cover the
    // inside by either fill rule.
    void fans(const KernelArray<DevicePoint>& p, const KernelArray<Figure>& figures, float depth,
              uint32_t color, uint32_t style) {
        for (uint32_t f = 0; f < figures.size() && ok_; ++f) {
            const Figure& figure = figures[f];
            for (uint32_t k = 1; k + 1 < figure.count; ++k) {
                deviceTriangle(p[figure.first], p[figure.first + k], p[figure.first + k + 1], depth,
                               color, style);
            }
        }
    }

    // Six indices of a quad over the viewport's pixels.
    void viewportQuad() {
        // The edges lie half a unit before the pixel centres: for a viewport from 0 to 100 the
        // quad runs from -0.5 to 99.5 and covers pixels 0 to 99. Clip segments rely on it being
        // six indices long, as their fans start at the quad's start plus 6.
        const RECT& v = h_.viewport;
        uint32_t style = packStyle(kDevice, 0, 0, kLayerFill);
        uint32_t a = addDevice(v.left - 0.5, v.top - 0.5, 0, 0, style);
        uint32_t b = addDevice(v.right - 0.5, v.top - 0.5, 0, 0, style);
        uint32_t c = addDevice(v.right - 0.5, v.bottom - 0.5, 0, 0, style);
        uint32_t d = addDevice(v.left - 0.5, v.bottom - 0.5, 0, 0, style);
        indices(kTriangles, {a, b, c, a, c, d});
    }

    // Device polylines of each figure in a cosmetic pen, closed ones back to their start.
    void cosmeticOutline(const KernelArray<DevicePoint>& p, const KernelArray<Figure>& figures,
                         const Stroke& stroke, float depth) {
        for (uint32_t f = 0; f < figures.size() && ok_; ++f) {
            const Figure& figure = figures[f];
            KernelArray<double> xy;
            // A closed figure gets its first point again at the end through the remainder below.
            // That needs a count above 0, which holds because flattenFigures keeps no empty
            // figure.
            uint32_t n = figure.count + (figure.closed ? 1 : 0);
            double* q = xy.extend(2 * n);
            if (q == nullptr) {
                ok_ = false;
                return;
            }
            for (uint32_t k = 0; k < n; ++k) {
                const DevicePoint& d = p[figure.first + k % figure.count];
                q[2 * k] = d.x;
                q[2 * k + 1] = d.y;
            }
            if (n == 1) {
                index(kPixels, addDevice(q[0], q[1], depth, stroke.color,
                                         packStyle(kDevice, 0, 0, kLayerOutline)));
                continue;
            }
            devicePolyline(q, static_cast<int32_t>(n), stroke, depth);
        }
    }

    // A geometric pen's stroke: its width and dashes scale with the view.
    void geometricOutline(const KernelArray<DevicePoint>& p, const KernelArray<Figure>& figures,
                          const VecStroke& pen, float depth) {
        uint32_t line = pen.style & 0xF;
        if (line == PS_NULL) return;
        uint32_t color = rgba(pen.color);
        double width = static_cast<double>(pen.width) * deviceScale_;
        // The stroke passed on here is solid, so a dash pattern is dropped along with the width. A
        // width that is not finite takes this way as well.
        if (!(width > 1.0) || !std::isfinite(width)) {
            // Thinner than a pixel: the one-pixel pen the platform draws then.
            cosmeticOutline(p, figures, Stroke{true, color, 0, 0}, depth);
            return;
        }
        StrokeShape shape;
        shape.width = width;
        uint32_t cap = pen.style & 0xF00, join = pen.style & 0xF000;
        shape.cap = cap == PS_ENDCAP_SQUARE ? kCapSquare
                    : cap == PS_ENDCAP_FLAT ? kCapFlat
                                            : kCapRound;
        shape.join = join == PS_JOIN_BEVEL   ? kJoinBevel
                     : join == PS_JOIN_MITER ? kJoinMiter
                                             : kJoinRound;
        // A miter is at least as long as half the width, so a limit below 1 would rule out every
        // tip. Such a limit, or one that is not a number, becomes 1.
        shape.miterLimit = pen.miterLimit >= 1.0f ? pen.miterLimit : 1.0;
        double lengths[16];
        shape.dashes = nullptr;
        shape.dashCount = 0;
        // lengths has room for 16. A user pattern with more entries, or with none, goes to
        // styleDashes, which answers 0 for that style, so the stroke is solid. User lengths are in
        // drawing units and take the view's scale; the platform's own patterns are multiples of
        // the width and take the width, which is already scaled.
        if (line == PS_USERSTYLE && pen.dashCount > 0 && pen.dashCount <= 16) {
            const float* dashes = VEC_STROKE_DASHES(&pen);
            for (int32_t i = 0; i < pen.dashCount; ++i)
                lengths[i] = static_cast<double>(dashes[i]) * deviceScale_;
            shape.dashes = lengths;
            shape.dashCount = pen.dashCount;
        } else {
            double styled[6];
            int32_t count = styleDashes(line, styled);
            for (int32_t i = 0; i < count; ++i) lengths[i] = styled[i] * width;
            if (count > 0) {
                shape.dashes = lengths;
                shape.dashCount = count;
            }
        }
        KernelArray<DevicePoint> triangles;
        if (!strokeFigures(p, figures, shape, triangles)) {
            ok_ = false;
            return;
        }
        uint32_t style = packStyle(kDevice, 0, 0, kLayerOutline);
        for (uint32_t t = 0; t + 2 < triangles.size() && ok_; t += 3)
            deviceTriangle(triangles[t], triangles[t + 1], triangles[t + 2], depth, color, style);
    }

    void path(const VecPathObject& path) {
        bool selected = path.selected != 0;
        COLORREF penColor = 0;
        bool pen = false;
        // A stroke of the path's own takes the place of the pen. The pen is then not made current
        // either, so later objects without a pen do not inherit it.
        if (path.stroke == nullptr && resource<VecPen>(h_.pens, path.pen) != nullptr) {
            penColor = usePen(path.pen, selected);
            pen = true;
        }
        // The brush serves this path alone and brush_ is not changed: a path without a brush is
        // not filled, where a polygon would keep the earlier brush.
        const VecBrush* brush = resource<VecBrush>(h_.brushes, path.brush);
        if (!overlay()) return;
        KernelArray<DevicePoint> given, p;
        KernelArray<Figure> figures;
        const VecPoint* first = nullptr;
        if (!devicePoints(path.vertexIndices, path.pointCount, given, &first)) return;
        if (!flattenFigures(given.data(), VEC_PATH_TYPES(path.vertexIndices, path.pointCount),
                            path.pointCount, p, figures)) {
            ok_ = false;
            return;
        }
        if (brush != nullptr) {
            LOGBRUSH chosen = brush->logBrush;
            if (selected) {
                chosen.lbStyle = BS_HATCHED;
                chosen.lbHatch = HS_BDIAGONAL;
                chosen.lbColor = path.stroke != nullptr ? path.stroke->color : penColor;
            }
            Fill fill = fillOf(chosen);
            if (fill.visible) {
                closeBatches();
                Segment seg = segmentOf(kSegmentFill);
                // For a solid fill, quad and first end up as the same place, the start of the
                // fans. For a hatch, quad is the start of the viewport's six indices and the fans
                // follow them.
                seg.quad = s_.indices[kTriangles].size();
                // A hatch leaves pixels out whose counts must still be cleared: over the view.
                if (fill.hatch != 0) viewportQuad();
                seg.hatched = fill.hatch != 0;
                uint32_t start = s_.indices[kTriangles].size();
                fans(p, figures, depthOf(*first, kLayerFill), fill.color,
                     packStyle(kDevice, fill.hatch, 0, kLayerFill));
                seg.fillRule =
                    path.fillRule == VEC_FILL_WINDING ? VEC_FILL_WINDING : VEC_FILL_ALTERNATE;
                pushSegment(seg, start);
            }
        }
        float depth = depthOf(*first, kLayerOutline);
        if (path.stroke != nullptr) {
            // Selection drops the stroke's width and pattern for a dotted one-pixel line in the
            // same colour.
            if (selected) {
                cosmeticOutline(p, figures, Stroke{true, rgba(path.stroke->color), 0, PS_DOT},
                                depth);
            } else {
                geometricOutline(p, figures, *path.stroke, depth);
            }
        } else if (pen) {
            Stroke stroke = strokeOf(pen_);
            if (stroke.visible) cosmeticOutline(p, figures, stroke, depth);
        }
        if (selected) {
            float top = depthOf(*first, kLayerMarker);
            // given holds the points before flattening, so the control points of curves are marked
            // as well as those on the outline.
            for (uint32_t i = 0; i < given.size(); ++i) markerAtDevice(given[i].x, given[i].y, top);
        }
    }

    // ---- Clips: the library's clip walk says which clip each object is drawn under ----

    void clip(const VecClipObject& c) {
        if (!overlay()) return;
        // The walk decides what a clip object does to the clip in force, and this method turns
        // that into segments. It must see the clip objects in drawing order, since its answers
        // rest on the steps it has kept.
        switch (clips_.visit(static_cast<int32_t>(order_), reinterpret_cast<const VecObject&>(c))) {
            case vec::ClipChange::combined:
                // The clip so far, with one step folded in at its end (or started anew by it).
                if (clips_.unclipped()) {
                    clipReset();
                } else if (clips_.end()[-1].operation == VEC_CLIP_RESET) {
                    clipReset();
                } else {
                    // The clip made by the segments before this one is still in force, so one more
                    // segment for c is enough.
                    clipOutline(c);
                }
                break;
            case vec::ClipChange::restored:
                // The clip the save kept, folded again from the unclipped drawing.
                clipReset();
                // Each segment folds one step into the clip in force, so going back means starting
                // from the whole viewport and replaying the kept steps in order. For kept steps A
                // and B the segments are a reset, A and B. Saves add nothing and are passed over.
                // A step names its object by its place in the drawing's list.
                for (const vec::ClipStep& step : clips_) {
                    if (step.operation == VEC_CLIP_SAVE) continue;
                    if (step.operation == VEC_CLIP_RESET) {
                        clipReset();
                        continue;
                    }
                    const auto* kept =
                        static_cast<const VecClipObject*>(Ko_VecArrayGet(&h_.objects, step.object));
                    if (kept != nullptr) clipOutline(*kept);
                }
                break;
            case vec::ClipChange::failed:
                ok_ = false;  // a clip lost on the way could show what the drawing hides
                break;
            default:
                break;
        }
    }

    void clipReset() {
        // What was added before this clip has to be in a segment ahead of it, or it would be drawn
        // under the new clip.
        closeBatches();
        uint32_t start = s_.indices[kTriangles].size();
        viewportQuad();
        Segment seg = segmentOf(kSegmentClip);
        seg.operation = VEC_CLIP_RESET;
        seg.quad = start;
        // A reset has a quad and no fans: first lies behind the quad's six indices, so the count
        // is 0.
        pushSegment(seg, start + 6);
    }

    void clipOutline(const VecClipObject& c) {
        closeBatches();
        uint32_t start = s_.indices[kTriangles].size();
        viewportQuad();
        KernelArray<DevicePoint> given, p;
        KernelArray<Figure> figures;
        // An outline that cannot be read clips as an empty one.
        if (devicePoints(c.vertexIndices, c.pointCount, given) &&
            !flattenFigures(given.data(), VEC_PATH_TYPES(c.vertexIndices, c.pointCount),
                            c.pointCount, p, figures)) {
            ok_ = false;
        }
        fans(p, figures, 0, 0, packStyle(kDevice, 0, 0, kLayerFill));
        Segment seg = segmentOf(kSegmentClip);
        seg.operation = static_cast<uint32_t>(c.operation);
        seg.fillRule = c.fillRule == VEC_FILL_WINDING ? VEC_FILL_WINDING : VEC_FILL_ALTERNATE;
        seg.quad = start;
        pushSegment(seg, start + 6);
    }

    // ---- Images: a textured parallelogram ----

    void image(const VecImageObject& image) {
        const VecBrush* brush = resource<VecBrush>(h_.brushes, image.brush);
        if (!overlay()) return;
        KernelArray<DevicePoint> c;
        const VecPoint* first = nullptr;
        if (!devicePoints(image.corners, 3, c, &first) || image.pixels == nullptr) return;
        const VecImagePixels& px = *image.pixels;
        if (px.width <= 0 || px.height <= 0) return;
        float depth = depthOf(*first, kLayerFill);
        // The destination's pixel edges lie half a unit before the pixel centres.
        DevicePoint tl{c[0].x - 0.5, c[0].y - 0.5}, tr{c[1].x - 0.5, c[1].y - 0.5},
            bl{c[2].x - 0.5, c[2].y - 0.5};
        // Three corners fix the parallelogram: with tl (9.5, 19.5), tr (29.5, 19.5) and bl (9.5,
        // 34.5) the fourth is (29.5, 34.5).
        DevicePoint br{tr.x + bl.x - tl.x, tr.y + bl.y - tl.y};
        // The part of the source that is shown, as fractions of the bitmap: 32 columns from column
        // 16 of a bitmap 64 wide give u from 0.25 to 0.75.
        double u0 = static_cast<double>(px.sourceX) / px.width;
        double v0 = static_cast<double>(px.sourceY) / px.height;
        double u1 = static_cast<double>(px.sourceX + px.sourceWidth) / px.width;
        double v1 = static_cast<double>(px.sourceY + px.sourceHeight) / px.height;

        uint32_t texture = kImageTexture, logic = kLogicCopy, alphaFlags = 0;
        uint32_t color = 0xFFFFFFFFu;
        if (image.alpha >= 0) {
            // A value of 0 or more asks for blending, and the raster operation is then not looked
            // at. The low byte is the alpha for the whole image; the pixels' own alpha is used
            // when the image asks for it and the bitmap is flagged as having one.
            color = (static_cast<uint32_t>(image.alpha & 0xFF) << 24) | 0x00FFFFFFu;
            if ((image.alpha & VEC_IMAGE_PIXEL_ALPHA) && (px.flags & VEC_IMAGE_ALPHA))
                alphaFlags = kImagePixelAlpha;
        } else {
            // Here the raster operation decides. Three of them combine the source with the target;
            // the other named ones do without the source, so they drop the texture and draw a
            // plain colour. A pattern operation without a brush uses black.
            uint32_t patternColor = brush != nullptr ? rgba(brush->logBrush.lbColor) : 0xFF000000u;
            switch (image.rop) {
                case SRCAND:
                    logic = kLogicAnd;
                    break;
                case SRCPAINT:
                    logic = kLogicOr;
                    break;
                case SRCINVERT:
                    logic = kLogicXor;
                    break;
                case DSTINVERT:
                    logic = kLogicInvert;
                    texture = kNoTexture;
                    break;
                case PATCOPY:
                    texture = kNoTexture;
                    color = patternColor;
                    break;
                case PATINVERT:
                    texture = kNoTexture;
                    color = patternColor;
                    logic = kLogicXor;
                    break;
                case BLACKNESS:
                    texture = kNoTexture;
                    color = 0xFF000000u;
                    break;
                case WHITENESS:
                    texture = kNoTexture;
                    color = 0xFFFFFFFFu;
                    break;
                default:
                    break;  // the copy, and what no engine combines: drawn as the copy
            }
        }
        uint32_t style = packStyle(kDevice, 0, 0, kLayerFill, static_cast<int>(alphaFlags));
        // The key is given full alpha, so a transparent black is 0xFF000000 and differs from 0,
        // which means no key. Operations that drop the texture have no key.
        uint32_t key = image.transparentColor >= 0 && texture == kImageTexture
                           ? rgba(static_cast<COLORREF>(image.transparentColor))
                           : 0u;
        closeBatches();
        uint32_t start = s_.indices[kTriangles].size();
        auto corner = [&](const DevicePoint& d, double u, double v) {
            uint32_t i = addDevice(d.x, d.y, depth, color, style, static_cast<float>(u),
                                   static_cast<float>(v), texture);
            // After a failed append i is 0, which would name some other vertex or none.
            if (ok_) s_.vertices[i].fill = key;
            return i;
        };
        uint32_t a = corner(tl, u0, v0), b = corner(tr, u1, v0), d = corner(br, u1, v1),
                 e = corner(bl, u0, v1);
        indices(kTriangles, {a, b, d, a, d, e});
        Segment seg = segmentOf(kSegmentImage);
        seg.image = order_;
        seg.logic = logic;
        pushSegment(seg, start);
        if (image.selected) {
            float top = depthOf(*first, kLayerMarker);
            for (uint32_t i = 0; i < 3; ++i) markerAtDevice(c[i].x, c[i].y, top);
        }
    }

    // ---- Placed texts: the run's glyphs at its own advances ----

    void placedText(const VecPlacedTextObject& text) {
        if (!overlay() || !frontal_ || text.run == nullptr) return;
        const VecFont* font = resource<VecFont>(h_.fonts, text.font);
        const VecPoint* position = vertex(text.positionVertex);
        if (font == nullptr || position == nullptr) return;
        const VecTextRun& run = *text.run;
        if (run.length <= 0) return;
        double scaleY = std::fabs(static_cast<double>(h_.scale.y) * projection_.scaleY);
        double scaleX = std::fabs(static_cast<double>(h_.scale.x) * projection_.scaleX);
        double height = static_cast<double>(text.height) * scaleY;
        if (!std::isfinite(height) || std::fabs(height) < 1 || std::fabs(height) > 32767) return;
        LOGFONTA upright = font->logFont;
        // The sign is kept, as a LOGFONT uses it to tell a cell height from a character height. A
        // width of 0 leaves GDI to choose one that suits the height.
        upright.lfHeight = static_cast<LONG>(std::lround(height));
        upright.lfWidth = text.width > 0 ? static_cast<LONG>(std::lround(text.width * scaleX)) : 0;
        upright.lfEscapement = upright.lfOrientation = 0;

        // The atlas holds glyphs by byte: the run in the font's code page, a unit a byte.
        KernelArray<char> bytes;
        KernelArray<Glyph> glyphs;
        uint32_t n = static_cast<uint32_t>(run.length);
        // Two bytes for each unit cover the double-byte code pages. If the buffer is still too
        // short, the conversion answers 0 and the text is left out.
        if (bytes.extend(2 * n + 2) == nullptr || glyphs.extend(2 * n + 2) == nullptr) {
            ok_ = false;
            return;
        }
        int converted = WideCharToMultiByte(
            CP_ACP, 0, reinterpret_cast<const wchar_t*>(VEC_TEXT_RUN_TEXT(&run)), run.length,
            bytes.data(), static_cast<int>(2 * n + 2), "?", nullptr);
        if (converted <= 0) return;
        if (!atlas_.lookUp(upright, bytes.data(), converted, glyphs.data())) {
            ok_ = false;
            return;
        }
        // The run's own advances count UTF-16 units, while the glyphs count bytes. They are
        // matched up when the conversion gave as many bytes as there were units; otherwise the
        // atlas's advances are used.
        bool advances = run.advanceCount == run.length && static_cast<uint32_t>(converted) == n;
        const float* given = VEC_TEXT_RUN_ADVANCES(&run);
        // The whole width must be known before the first quad, because right-aligned and centred
        // texts start at an offset taken from it: a total of 50 starts at -50 or -25.
        double total = 0;
        for (int i = 0; i < converted; ++i)
            total += advances ? given[i] * scaleX : glyphs[static_cast<uint32_t>(i)].advance;

        TEXTMETRICA metrics;
        // Zeroed so that the vertical offsets below come out as 0 when GDI cannot make the device
        // context or the font.
        std::memset(&metrics, 0, sizeof metrics);
        if (HDC dc = CreateCompatibleDC(nullptr)) {
            if (HFONT made = CreateFontIndirectA(&upright)) {
                HGDIOBJ old = SelectObject(dc, made);
                GetTextMetricsA(dc, &metrics);
                // The font has to be out of the device context before it is deleted.
                SelectObject(dc, old);
                DeleteObject(made);
            }
            DeleteDC(dc);
        }
        int32_t horizontal = text.align & 6, vertical = text.align & 24;
        double startX = horizontal == VEC_ALIGN_RIGHT    ? -total
                        : horizontal == VEC_ALIGN_CENTER ? -total / 2
                                                         : 0;
        double startY = vertical == VEC_ALIGN_BASELINE ? -metrics.tmAscent
                        : vertical == VEC_ALIGN_BOTTOM ? -metrics.tmHeight
                                                       : 0;

        DevicePoint at = deviceOf(*position);
        // Brings the angle into 0 to 359: -450 tenths is -45 degrees, which becomes 315.
        int32_t degrees = static_cast<int32_t>(((text.escapement / 10) % 360 + 360) % 360);
        double c = Ko_VecCos(degrees), s = Ko_VecSin(degrees);
        float depth = depthOf(*position, kLayerOutline);
        uint32_t color = rgba(text.color);
        uint32_t style = packStyle(kDevice, 0, 0, kLayerOutline);
        const double tw = 1.0 / GlyphAtlas::kWidth, th = 1.0 / GlyphAtlas::kMaxHeight;
        double pen = startX;
        for (int i = 0; i < converted && ok_; ++i) {
            const Glyph& g = glyphs[static_cast<uint32_t>(i)];
            // Glyphs start on whole pixels before the padding is taken off, but pen keeps its
            // fraction so that the rounding does not add up: advances of 7.4 from 0 put the glyphs
            // at 0, 7, 15 and 22.
            double left = std::floor(pen + 0.5) - g.padding, right = left + g.width;
            double top = startY, bottom = startY + g.height;
            auto corner = [&](double lx, double ly, double u, double v) {
                return addDevice(at.x - 0.5 + lx * c + ly * s, at.y - 0.5 - lx * s + ly * c, depth,
                                 color, style, static_cast<float>(u * tw),
                                 static_cast<float>(v * th), kGlyphTexture);
            };
            uint32_t v0 = corner(left, top, g.x, g.y);
            uint32_t v1 = corner(right, top, g.x + g.width, g.y);
            uint32_t v2 = corner(right, bottom, g.x + g.width, g.y + g.height);
            uint32_t v3 = corner(left, bottom, g.x, g.y + g.height);
            indices(kTriangles, {v0, v1, v2, v0, v2, v3});
            pen += advances ? given[i] * scaleX : g.advance;
        }
        if (text.selected) markerAtDevice(at.x, at.y, depthOf(*position, kLayerMarker));
    }

    // ---- Gradients: colours given at the vertices, interpolated between them ----

    void gradient(const VecGradientObject& g) {
        if (!overlay()) return;
        KernelArray<DevicePoint> p;
        const VecPoint* first = nullptr;
        if (!devicePoints(g.vertexIndices, g.vertexCount, p, &first) || g.meshCount <= 0) return;
        const VecGradientColor* colors = VEC_GRADIENT_COLORS(&g);
        const uint32_t* meshes = VEC_GRADIENT_MESHES(&g);
        auto colorAt = [&](uint32_t i) {
            // Channels are wider than a byte and lose their low 8 bits: 0x8000 gives 0x80. Alpha
            // is set to full.
            const VecGradientColor& k = colors[i];
            return static_cast<uint32_t>(k.red >> 8) | static_cast<uint32_t>(k.green >> 8) << 8 |
                   static_cast<uint32_t>(k.blue >> 8) << 16 | 0xFF000000u;
        };
        float depth = depthOf(*first, kLayerFill);
        uint32_t style = packStyle(kDevice, 0, 0, kLayerFill);
        uint32_t count = static_cast<uint32_t>(g.vertexCount);
        if (g.mode == VEC_GRADIENT_TRIANGLE) {
            for (int32_t m = 0; m < g.meshCount && ok_; ++m) {
                const uint32_t* t = meshes + 3 * m;
                // A mesh that names a vertex past the end is passed over; the others are still
                // drawn.
                if (t[0] >= count || t[1] >= count || t[2] >= count) continue;
                uint32_t i = addDevice(p[t[0]].x, p[t[0]].y, depth, colorAt(t[0]), style);
                uint32_t j = addDevice(p[t[1]].x, p[t[1]].y, depth, colorAt(t[1]), style);
                uint32_t k = addDevice(p[t[2]].x, p[t[2]].y, depth, colorAt(t[2]), style);
                indices(kTriangles, {i, j, k});
            }
        } else {
            bool horizontal = g.mode == VEC_GRADIENT_RECT_H;
            for (int32_t m = 0; m < g.meshCount && ok_; ++m) {
                const uint32_t* r = meshes + 2 * m;
                if (r[0] >= count || r[1] >= count) continue;
                const DevicePoint &a = p[r[0]], &b = p[r[1]];
                uint32_t ca = colorAt(r[0]), cb = colorAt(r[1]);
                // The rectangle's pixels run from the smaller corner to before the larger one.
                double x0 = a.x - 0.5, x1 = b.x - 0.5, y0 = a.y - 0.5, y1 = b.y - 0.5;
                // The colours go with the corners: when horizontal, both vertices at x0 take a's
                // colour and both at x1 take b's; when not, the same holds for y0 and y1.
                uint32_t v00 = addDevice(x0, y0, depth, ca, style);
                uint32_t v10 = addDevice(x1, y0, depth, horizontal ? cb : ca, style);
                uint32_t v11 = addDevice(x1, y1, depth, cb, style);
                uint32_t v01 = addDevice(x0, y1, depth, horizontal ? ca : cb, style);
                indices(kTriangles, {v00, v10, v11, v00, v11, v01});
            }
        }
        if (g.selected) {
            float top = depthOf(*first, kLayerMarker);
            for (uint32_t i = 0; i < p.size(); ++i) markerAtDevice(p[i].x, p[i].y, top);
        }
    }

    const VecHandle& h_;
    unsigned parts_;
    const ShaderConstants& view_;
    GlyphAtlas& atlas_;
    Scene& s_;
    VecTransformInfo transform_;
    VecProjectionInfo projection_;
    bool frontal_;
    double deviceScale_;
    LOGPEN pen_;
    LOGBRUSH brush_;
    LOGFONTA font_;
    LONG escapement_ = 0;
    uint32_t order_ = 0;
    // Cleared by a failure and not set again, so a handler may carry on for a few steps and run()
    // still reports it.
    bool ok_ = true;
    // Where the batches' current segment began, and the segments before this build.
    uint32_t open_[kBatchCount];
    uint32_t segmentsAtStart_ = 0;
    vec::ClipWalk clips_;
};

}  // namespace

void Scene::clear() {
    vertices.clear();
    segments.clear();
    for (auto& list : indices) list.clear();
}

void Scene::release() {
    vertices.release();
    segments.release();
    for (auto& list : indices) list.release();
}

bool Scene::empty() const {
    for (const auto& list : indices) {
        if (!list.empty()) return false;
    }
    return true;
}

bool buildScene(const VecHandle& h, unsigned parts, const ShaderConstants& view, GlyphAtlas& atlas,
                Scene& scene) {
    // The build adds to what the scene holds. The sizes noted here let a second try drop the first
    // one's output without touching what came earlier.
    uint32_t restarts = atlas.restartCount();
    uint32_t vertices = scene.vertices.size();
    uint32_t segments = scene.segments.size();
    uint32_t counts[kBatchCount];
    for (int b = 0; b < kBatchCount; ++b) counts[b] = scene.indices[b].size();
    bool built = Builder(h, parts, view, atlas, scene).run();
    if (built && atlas.restartCount() != restarts) {
        // The atlas filled up and started afresh, so earlier glyphs moved: build once more.
        scene.vertices.resize(vertices);
        scene.segments.resize(segments);
        for (int b = 0; b < kBatchCount; ++b) scene.indices[b].resize(counts[b]);
        restarts = atlas.restartCount();
        // The second try starts in an atlas that holds this drawing's own glyphs at most, so
        // another restart means that they do not fit together, and the build counts as failed.
        // After a failure the scene keeps whatever was added and is not cut back.
        built = Builder(h, parts, view, atlas, scene).run() && atlas.restartCount() == restarts;
    }
    return built;
}

bool addUnderlay(Scene& scene, const RECT& area) {
    // The quad goes into the triangle batch. A Builder opens its segments at the present ends of
    // the lists, so an underlay added before buildScene lies ahead of that build's segments and in
    // none of them.
    uint32_t base = scene.vertices.size();
    SceneVertex* v = scene.vertices.extend(4);
    if (v == nullptr) return false;
    const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    double width = area.right - area.left, height = area.bottom - area.top;
    for (int i = 0; i < 4; ++i) {
        // Pixel centres sit half a unit in; the quad's edges lie on the pixels' edges.
        std::memset(&v[i], 0, sizeof v[i]);
        v[i].pos[0] = static_cast<float>(area.left + corners[i][0] * width - 0.5);
        v[i].pos[1] = static_cast<float>(area.top + corners[i][1] * height - 0.5);
        v[i].pos[2] = 1.0f;
        v[i].aux[0] = static_cast<float>(corners[i][0]);
        v[i].aux[1] = static_cast<float>(corners[i][1]);
        v[i].aux[2] = static_cast<float>(kUnderlayTexture);
        v[i].color = 0xFFFFFFFFu;
        v[i].style = packStyle(kDevice, 0, 0, kLayerFill);
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
        if (!scene.indices[kTriangles].push(base + i)) return false;
    }
    return true;
}

bool joinIndices(const Scene& scene, KernelArray<uint32_t>& joined,
                 BatchRange (&ranges)[kBatchCount]) {
    uint32_t total = 0;
    // The lists are laid end to end: sizes 6, 0 and 12 would give the ranges {0, 6}, {6, 0} and
    // {6, 12}. The values need no change because the batches share one vertex array. Positions in
    // a segment count within a batch's own list, so with the joined array they need that batch's
    // start added.
    for (const auto& list : scene.indices) total += list.size();
    if (!joined.resize(total)) return false;
    uint32_t at = 0;
    for (int b = 0; b < kBatchCount; ++b) {
        uint32_t n = scene.indices[b].size();
        ranges[b] = BatchRange{at, n};
        // An empty list may have no block, and memcpy must not be given a null pointer even for 0
        // bytes.
        if (n != 0) std::memcpy(joined.data() + at, scene.indices[b].data(), n * sizeof(uint32_t));
        at += n;
    }
    return true;
}

bool holdsFurtherKinds(const VecHandle& h) {
    for (int32_t i = 0; i < h.objects.count; ++i) {
        const auto* object = static_cast<const VecObject*>(Ko_VecArrayGet(&h.objects, i));
        // Relies on the values from VEC_PATH to VEC_GRADIENT lying together with none of the
        // simple kinds between them; a new kind has to fall in that range to be found.
        if (object != nullptr && object->type >= VEC_PATH && object->type <= VEC_GRADIENT)
            return true;
    }
    return false;
}

bool batchShown(int batch, int32_t polygonMode) {
    // Mode 0 shows shapes as points, so the filled shapes and their points take turns. The
    // remaining batches do not depend on the mode.
    if (batch == kPolygons || batch == kOvals) return polygonMode != 0;
    if (batch == kShapePoints) return polygonMode == 0;
    return true;
}

}  // namespace eng
