// kinds_drawing.cpp: one small scene for each object kind (see kinds_drawing.h), in drawing
// units with y up, each in a cell of 200 x 120 units with its lower left corner at the cell's
// origin. Each picture shows what its kind holds beyond the others: pen styles, a text, a fill,
// an ellipse beside an arc, a spline; a path with a hole and a dashed geometric stroke, an image
// with transparent pixels on a sheared parallelogram, a clip that cuts a star out of stripes, a
// placed text with its own advances on a turned baseline, and gradients of rectangles and of
// triangles.
#include "common/kinds_drawing.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Draws small scenes into a vector drawing handle, one for each object kind or all of them in a
// grid. A Builder carries the handle, the origin of the current cell and the first failure through
// the scene functions, which add their pens, brushes and fonts first and then pass the returned
// indices to the objects that use them. buildKindsDrawing picks scenes from a table indexed by
// kind, puts an invisible cell line before each, and creates the objects once everything has been
// added. No scene stops at a failure; the result is read at the end.
struct Builder {
    VecHandle* h;
    float ox = 0;
    float oy = 0;
    int32_t result = VEC_OK;

    // Only the first failure is stored: later calls still run, but neither their success nor their
    // errors replace it.
    void keep(int32_t r) {
        if (result == VEC_OK && r != VEC_OK) result = r;
    }
    // The add functions for pens, brushes and fonts return an index, so a negative value is
    // recorded as a general failure. It is still returned unchanged, and the scene carries on with
    // it.
    int32_t index(int32_t i) {
        if (i < 0 && result == VEC_OK) result = VEC_ERR_FAILURE;
        return i;
    }
    // Moves a point from cell coordinates to the drawing: with ox = 210 and oy = 130, at(20, 90)
    // gives (230, 220). Radii and extents are sizes, so the scenes build them as plain VecPoints
    // without this offset.
    VecPoint at(float x, float y) const { return VecPoint{ox + x, oy + y, 0, 0}; }

    int32_t pen(COLORREF color, int width, UINT style = PS_SOLID) {
        VecPen p;
        std::memset(&p, 0, sizeof p);
        p.logPen.lopnStyle = style;
        p.logPen.lopnWidth.x = width;
        p.logPen.lopnColor = color;
        return index(Ko_VecAddPen(h, &p));
    }
    int32_t brush(COLORREF color, UINT style = BS_SOLID, ULONG_PTR hatch = 0) {
        VecBrush b;
        std::memset(&b, 0, sizeof b);
        b.logBrush.lbStyle = style;
        b.logBrush.lbColor = color;
        b.logBrush.lbHatch = hatch;
        return index(Ko_VecAddBrush(h, &b));
    }
    int32_t font(const char* face, LONG weight) {
        VecFont f;
        std::memset(&f, 0, sizeof f);
        f.logFont.lfHeight = 20;
        f.logFont.lfWeight = weight;
        f.logFont.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        // Copying at most LF_FACESIZE - 1 characters leaves the last byte at the zero set by
        // memset, so a long face name is cut but still terminated.
        std::strncpy(f.logFont.lfFaceName, face, LF_FACESIZE - 1);
        return index(Ko_VecAddFont(h, &f));
    }
};

template <class Input>
Input header(int32_t type) {
    // Zeroing the whole input means that a scene has to set only the fields it needs; the rest
    // stay zero or null. Size and type are filled in afterwards, since memset would wipe them.
    Input in;
    std::memset(&in, 0, sizeof in);
    in.size = sizeof in;
    in.type = type;
    return in;
}

void lines(Builder& b) {
    const UINT styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT};
    const COLORREF colors[] = {RGB(200, 30, 30), RGB(30, 60, 200), RGB(20, 140, 40),
                               RGB(120, 40, 160)};
    for (int i = 0; i < 4; ++i) {
        auto in = header<VecLineInput>(VEC_LINE);
        // Each line falls 20 units from left to right and starts 25 below the one before: i = 0
        // runs from y 100 to 80, i = 3 from y 25 to 5.
        in.startPoint = b.at(10, 100 - 25.0f * i);
        in.endPoint = b.at(190, 80 - 25.0f * i);
        // Only the solid line is 3 wide. A GDI logical pen shows its dash or dot pattern only at
        // widths up to 1, so the styled lines stay at 1.
        in.pen = b.pen(colors[i], i == 0 ? 3 : 1, styles[i]);
        b.keep(Ko_VecAddLine(b.h, &in));
    }
}

void text(Builder& b) {
    auto in = header<VecTextInput>(VEC_TEXT);
    in.position = b.at(20, 90);
    in.color = RGB(30, 60, 200);
    in.font = b.font("Arial", FW_BOLD);
    in.extent = VecPoint{160, 36, 0, 0};
    in.text = "Text";
    b.keep(Ko_VecAddText(b.h, &in));
}

void polygon(Builder& b) {
    auto in = header<VecPolygonInput>(VEC_POLYGON);
    in.cornerPoints[0] = b.at(20, 15);
    in.cornerPoints[1] = b.at(170, 30);
    in.cornerPoints[2] = b.at(140, 105);
    in.cornerPoints[3] = b.at(45, 95);
    in.pen = b.pen(RGB(30, 30, 30), 2);
    in.brush = b.brush(RGB(240, 200, 80));
    b.keep(Ko_VecAddPolygon(b.h, &in));
}

void elliptical(Builder& b) {
    auto whole = header<VecEllipticalInput>(VEC_ELLIPTICAL);
    whole.centerPoint = b.at(60, 60);
    whole.fullEllipse = 1;
    whole.radii = VecPoint{45, 35, 0, 0};
    whole.pen = b.pen(RGB(200, 30, 30), 2);
    whole.brush = b.brush(RGB(255, 200, 0));
    b.keep(Ko_VecAddElliptical(b.h, &whole));
    auto arc = header<VecEllipticalInput>(VEC_ELLIPTICAL);
    arc.centerPoint = b.at(145, 50);
    // The ends lie one radius to each side of the centre, 145 + 45 = 190 and 145 - 45 = 100, both
    // at y 50, so the arc is half a circle.
    arc.startPoint = b.at(190, 50);
    arc.endPoint = b.at(100, 50);
    arc.radii = VecPoint{45, 45, 0, 0};
    arc.pen = b.pen(RGB(30, 60, 200), 3);
    arc.brush = b.brush(0, BS_NULL);
    b.keep(Ko_VecAddElliptical(b.h, &arc));
}

void spline(Builder& b) {
    // The fourth point is the midpoint of its neighbours: (90 + 130) / 2 = 110 and (-10 + 130) / 2
    // = 60. Read as two cubic pieces, 1 + 2 x 3 points, the curve therefore passes through it
    // without a kink.
    VecPoint points[] = {b.at(10, 20),   b.at(50, 130),  b.at(90, -10), b.at(110, 60),
                         b.at(130, 130), b.at(170, 110), b.at(190, 20)};
    auto in = header<VecSplineInput>(VEC_SPLINE);
    in.points = points;
    in.pointCount = 7;
    in.pen = b.pen(RGB(20, 140, 40), 2);
    b.keep(Ko_VecAddSpline(b.h, &in));
}

// The corners have a radius of 20 and their curve handles are 11 long, for example from (170, 10)
// to (181, 10). That is 0.55 of the radius, close to the 0.5523 with which a cubic curve
// approximates a quarter circle.
void path(Builder& b) {
    // A rounded frame with a square hole, filled even-odd, outlined by a dashed geometric pen.
    // The corners: line to the start of each rounding, then a curve through its corner.
    std::vector<VecPoint> points = {
        b.at(30, 10),   b.at(170, 10),  b.at(181, 10),  b.at(190, 19), b.at(190, 30), b.at(190, 90),
        b.at(190, 101), b.at(181, 110), b.at(170, 110), b.at(30, 110), b.at(19, 110), b.at(10, 101),
        b.at(10, 90),   b.at(10, 30),   b.at(10, 19),   b.at(19, 10),  b.at(30, 10),  b.at(70, 35),
        b.at(130, 35),  b.at(130, 85),  b.at(70, 85)};
    // There must be one type for each point, in the same order. The frame takes 1 + 4 x (1 line +
    // 3 curve points) = 17 and the hole 4, 21 in all. Curve points come in threes, and the close
    // flag is combined with the type of the last point of each figure.
    std::vector<uint8_t> types = {VEC_PT_MOVETO,
                                  VEC_PT_LINETO,
                                  VEC_PT_BEZIERTO,
                                  VEC_PT_BEZIERTO,
                                  VEC_PT_BEZIERTO,
                                  VEC_PT_LINETO,
                                  VEC_PT_BEZIERTO,
                                  VEC_PT_BEZIERTO,
                                  VEC_PT_BEZIERTO,
                                  VEC_PT_LINETO,
                                  VEC_PT_BEZIERTO,
                                  VEC_PT_BEZIERTO,
                                  VEC_PT_BEZIERTO,
                                  VEC_PT_LINETO,
                                  VEC_PT_BEZIERTO,
                                  VEC_PT_BEZIERTO,
                                  VEC_PT_BEZIERTO | VEC_PT_CLOSEFIGURE,
                                  VEC_PT_MOVETO,
                                  VEC_PT_LINETO,
                                  VEC_PT_LINETO,
                                  VEC_PT_LINETO | VEC_PT_CLOSEFIGURE};
    // The dash lengths sit directly behind the stroke, and the size set below spans both, so the
    // two must stay adjacent and in this order.
    struct {
        VecStroke stroke;
        float dashes[2];
    } pen;
    std::memset(&pen, 0, sizeof pen);
    pen.stroke.size = sizeof(VecStroke) + sizeof pen.dashes;
    pen.stroke.color = RGB(30, 60, 200);
    pen.stroke.width = 6;
    pen.stroke.style = PS_USERSTYLE | PS_ENDCAP_FLAT | PS_JOIN_MITER;
    pen.stroke.miterLimit = 10;
    pen.stroke.dashCount = 2;
    pen.dashes[0] = 24;
    pen.dashes[1] = 10;
    auto in = header<VecPathInput>(VEC_PATH);
    in.pointCount = static_cast<int32_t>(points.size());
    in.points = points.data();
    in.pointTypes = types.data();
    // No pen index is given, because the outline is described by the stroke instead.
    in.pen = -1;
    in.brush = b.brush(RGB(120, 200, 240));
    // Frame and hole both run counterclockwise, so a winding fill would count 2 inside the hole
    // and paint it. The alternate rule counts two crossings there and leaves it open.
    in.fillRule = VEC_FILL_ALTERNATE;
    in.stroke = &pen.stroke;
    b.keep(Ko_VecAddPath(b.h, &in));
}

void image(Builder& b) {
    // 16 x 16 pixels: a ramp of colours, its lower right triangle transparent.
    const int32_t n = 16;
    std::vector<uint32_t> bits(static_cast<size_t>(n) * n);
    for (int32_t y = 0; y < n; ++y) {
        for (int32_t x = 0; x < n; ++x) {
            // With n = 16 the ramp is 255 * x / 15, or 17 for each pixel, and reaches exactly 255
            // at x = 15. Green does the same down the rows, while blue switches between 0 and 200
            // in squares of 4 pixels.
            uint32_t r = static_cast<uint32_t>(255 * x / (n - 1));
            uint32_t g = static_cast<uint32_t>(255 * y / (n - 1));
            uint32_t blue = static_cast<uint32_t>(((x / 4 + y / 4) % 2) * 200);
            // The limit is x + y < 20: rows 0 to 4 are shown in full, row 5 loses its last pixel,
            // and row 15 keeps x = 0 to 4.
            bool shown = x + y < n + 4;
            // Shown pixels have alpha 255, so their colours need no scaling to be premultiplied.
            // Hidden ones are zero in all channels, because premultiplied colour may not exceed
            // its alpha.
            bits[static_cast<size_t>(y) * n + x] =
                shown ? (0xFFu << 24) | (r << 16) | (g << 8) | blue : 0;  // premultiplied
        }
    }
    auto in = header<VecImageInput>(VEC_IMAGE);
    in.corners[0] = b.at(40, 110);   // top left
    in.corners[1] = b.at(180, 110);  // top right
    // Three corners fix the parallelogram. The fourth follows as top right + bottom left - top
    // left: (180 + 20 - 40, 110 + 10 - 110) = (160, 10).
    in.corners[2] = b.at(20, 10);    // bottom left: sheared
    in.bits = bits.data();
    in.width = n;
    in.height = n;
    in.sourceWidth = n;
    in.sourceHeight = n;
    in.flags = VEC_IMAGE_ALPHA;
    in.rop = SRCCOPY;
    in.brush = -1;
    in.alpha = 255 | VEC_IMAGE_PIXEL_ALPHA;
    in.transparentColor = -1;
    b.keep(Ko_VecAddImage(b.h, &in));
}

void clip(Builder& b) {
    // The clip is saved before it is narrowed, so that the restore below can bring it back.
    // Without the pair, the frame here and the scenes that follow in the grid would be cut to the
    // star as well.
    auto save = header<VecClipInput>(VEC_CLIP);
    save.operation = VEC_CLIP_SAVE;
    b.keep(Ko_VecAddClip(b.h, &save));
    // A five-pointed star drawn in one stroke: winding keeps its middle, even-odd would not.
    std::vector<VecPoint> star;
    for (int i = 0; i < 5; ++i) {
        // Starts at the top and turns 4/5 of pi, or 144 degrees, each time, which skips a tip: 90,
        // 234, 18, 162, 306 degrees. With radius 58 around (100, 58) the first tip is at (100,
        // 116).
        double a = 3.14159265358979 / 2 + i * 4 * 3.14159265358979 / 5;
        star.push_back(b.at(static_cast<float>(100 + 58 * std::cos(a)),
                            static_cast<float>(58 + 58 * std::sin(a))));
    }
    auto set = header<VecClipInput>(VEC_CLIP);
    set.operation = VEC_CLIP_INTERSECT;
    set.pointCount = 5;
    set.points = star.data();
    set.fillRule = VEC_FILL_WINDING;
    b.keep(Ko_VecAddClip(b.h, &set));
    // Stripes under the star.
    int32_t red = b.brush(RGB(220, 40, 40)), white = b.brush(RGB(250, 230, 200));
    int32_t none = b.pen(0, 1, PS_NULL);
    // Six stripes of 20 units fill the cell's height of 120, red for even i. They share one null
    // pen, so no outlines show between them.
    for (int i = 0; i < 6; ++i) {
        auto stripe = header<VecPolygonInput>(VEC_POLYGON);
        float y = 20.0f * i;
        stripe.cornerPoints[0] = b.at(0, y);
        stripe.cornerPoints[1] = b.at(200, y);
        stripe.cornerPoints[2] = b.at(200, y + 20);
        stripe.cornerPoints[3] = b.at(0, y + 20);
        stripe.pen = none;
        stripe.brush = i % 2 == 0 ? red : white;
        b.keep(Ko_VecAddPolygon(b.h, &stripe));
    }
    auto restore = header<VecClipInput>(VEC_CLIP);
    restore.operation = VEC_CLIP_RESTORE;
    b.keep(Ko_VecAddClip(b.h, &restore));
    // Unclipped again: a frame around the cell.
    auto frame = header<VecPolygonInput>(VEC_POLYGON);
    frame.cornerPoints[0] = b.at(2, 2);
    frame.cornerPoints[1] = b.at(198, 2);
    frame.cornerPoints[2] = b.at(198, 118);
    frame.cornerPoints[3] = b.at(2, 118);
    frame.pen = b.pen(RGB(30, 30, 30), 1);
    frame.brush = b.brush(0, BS_NULL);
    b.keep(Ko_VecAddPolygon(b.h, &frame));
}

void placedText(Builder& b) {
    static const uint16_t word[] = {'P', 'l', 'a', 'c', 'e', 'd'};
    // One advance for each character. They add up to 22 + 10 + 20 + 20 + 20 + 22 = 114, so
    // centring puts about 57 units on each side of the reference point.
    const float advances[] = {22, 10, 20, 20, 20, 22};
    auto in = header<VecPlacedTextInput>(VEC_PLACED_TEXT);
    in.position = b.at(100, 45);
    in.color = RGB(160, 30, 120);
    in.font = b.font("Arial", FW_BOLD);
    in.height = -36;
    in.align = VEC_ALIGN_CENTER | VEC_ALIGN_BASELINE;
    in.escapement = 150;
    in.orientation = 150;
    // The word has no terminating zero, so its length has to be passed, and it must match both the
    // characters and the advances.
    in.length = 6;
    in.text = word;
    in.advances = advances;
    b.keep(Ko_VecAddPlacedText(b.h, &in));
    // Its reference point, for the eye.
    auto mark = header<VecEllipticalInput>(VEC_ELLIPTICAL);
    mark.centerPoint = b.at(100, 45);
    mark.fullEllipse = 1;
    mark.radii = VecPoint{3, 3, 0, 0};
    mark.pen = b.pen(RGB(30, 30, 30), 1);
    mark.brush = b.brush(RGB(30, 30, 30));
    b.keep(Ko_VecAddElliptical(b.h, &mark));
}

void gradient(Builder& b) {
    VecPoint rect[] = {b.at(10, 110), b.at(95, 10)};
    VecGradientColor rectColors[] = {{0xFF00, 0x2000, 0x2000, 0}, {0x2000, 0x4000, 0xFF00, 0}};
    // A rectangle mesh is two indices into the points, naming opposite corners, here top left and
    // bottom right. A triangle mesh below takes three. meshCount counts shapes, not indices, so it
    // is 1 in both cases.
    const uint32_t rectMesh[] = {0, 1};
    auto across = header<VecGradientInput>(VEC_GRADIENT);
    across.mode = VEC_GRADIENT_RECT_H;
    across.vertexCount = 2;
    across.points = rect;
    across.colors = rectColors;
    across.meshCount = 1;
    across.meshes = rectMesh;
    b.keep(Ko_VecAddGradient(b.h, &across));
    VecPoint triangle[] = {b.at(105, 10), b.at(190, 10), b.at(148, 110)};
    VecGradientColor triangleColors[] = {{0xFF00, 0, 0, 0}, {0, 0xFF00, 0, 0}, {0, 0, 0xFF00, 0}};
    const uint32_t triangleMesh[] = {0, 1, 2};
    auto shaded = header<VecGradientInput>(VEC_GRADIENT);
    shaded.mode = VEC_GRADIENT_TRIANGLE;
    shaded.vertexCount = 3;
    shaded.points = triangle;
    shaded.colors = triangleColors;
    shaded.meshCount = 1;
    shaded.meshes = triangleMesh;
    b.keep(Ko_VecAddGradient(b.h, &shaded));
}

// The cell's corners as a line that draws nothing, so that every picture is fitted by its cell.
void cell(Builder& b) {
    auto in = header<VecLineInput>(VEC_LINE);
    in.startPoint = b.at(0, 0);
    in.endPoint = b.at(200, 120);
    in.pen = b.pen(0, 1, PS_NULL);
    b.keep(Ko_VecAddLine(b.h, &in));
}

// Indexed by kind, so the order has to match that of the kind constants and of the names in
// kindName. If kKindCount grew without a new entry here, the last slot would be a null pointer.
void (*const pictures[kKindCount])(Builder&) = {lines, text,  polygon, elliptical, spline,
                                                path,  image, clip,    placedText, gradient};

}  // namespace

const char* kindName(int32_t kind) {
    static const char* const names[kKindCount] = {"line",        "text",    "polygon", "elliptical",
                                                  "spline",      "path",    "image",   "clip",
                                                  "placed-text", "gradient"};
    // Any value outside the range gives "kinds", not just kAllKinds, in line with
    // buildKindsDrawing, which draws the whole grid for such values.
    return kind >= 0 && kind < kKindCount ? names[kind] : "kinds";
}

int32_t buildKindsDrawing(VecHandle* handle, int32_t kind) {
    Builder b{handle};
    if (kind >= 0 && kind < kKindCount) {
        cell(b);
        pictures[kind](b);
    } else {
        for (int32_t k = 0; k < kKindCount; ++k) {
            // Cells of 200 x 120 are placed 210 and 130 apart, which leaves gaps of 10. As y
            // points up, k = 0 to 4 form the upper row at oy = 130; k = 7 lands at (420, 0).
            b.ox = 210.0f * static_cast<float>(k % 5);
            b.oy = 130.0f * static_cast<float>(1 - k / 5);
            cell(b);
            pictures[k](b);
        }
    }
    // Runs once, after all the adds, and even when one of them failed; keep then holds on to the
    // earlier error.
    b.keep(Ko_VecCreateObjects(handle));
    return b.result;
}
