// gradient_drawing.cpp: gradients at their projected vertices, as the platform's GradientFill
// fills them. While the view keeps the drawing's axes upright a rectangle is the upright box of
// its two corners with the colour changing along x or y; turned or tilted it is the two
// triangles of its four projected corners, each corner with the colour of the edge it lies on,
// as the GDI renderer draws it. Triangles are Cairo mesh patches with a colour at each corner.
// The colours' high bytes are what the platform draws.
#include "cairo/cairo_pass.h"
#include "cairo/paint_styles.h"
#include "kernel/kernel.h"
#include "model/drawing.h"

namespace vec::native {
namespace {

// Projects the object's vertices into a temporary block of device points, checks the mesh indices
// against the vertex count, and then paints in one of two ways. Rectangles under upright axes each
// get a linear pattern and a filled box; everything else is collected as triangles in one mesh
// pattern that is painted once. A vertex that is not found or an index out of range leaves the
// whole object undrawn, markers included. The block is released on both outcomes.
constexpr double kFar = 1 << 20;

void addCorner(cairo_pattern_t* mesh, int corner, const VecGradientColor& c) {
    // Only the high byte counts: 0x80FF gives 128 / 255, the same as 0x8000.
    cairo_mesh_pattern_set_corner_color_rgb(mesh, corner, (c.red >> 8) / 255.0,
                                            (c.green >> 8) / 255.0, (c.blue >> 8) / 255.0);
}

POINT devicePoint(const ViewPass& view, float x, float y, float z) {
    VecPoint p{x, y, z, 0};
    POINT d;
    vecLogicalToPhysical(view, &d, &p);
    return d;
}

// Both coordinates must lie strictly between -1048576 and 1048576. Callers drop the whole triangle
// or rectangle otherwise; clamping a corner would change the shape and the run of its colours.
bool near(const POINT& p) {
    return p.x > -kFar && p.x < kFar && p.y > -kFar && p.y < kFar;
}

void triangle(cairo_pattern_t* mesh, double o, const POINT* at, const VecGradientColor* colors) {
    // The test comes before begin_patch, so a skipped triangle leaves no open patch in the mesh
    // that the others share.
    if (!near(at[0]) || !near(at[1]) || !near(at[2])) return;
    cairo_mesh_pattern_begin_patch(mesh);
    cairo_mesh_pattern_move_to(mesh, at[0].x + o, at[0].y + o);
    cairo_mesh_pattern_line_to(mesh, at[1].x + o, at[1].y + o);
    cairo_mesh_pattern_line_to(mesh, at[2].x + o, at[2].y + o);
    for (int i = 0; i < 3; ++i) addCorner(mesh, i, colors[i]);
    // Only two sides are drawn explicitly; ending the patch closes it with a straight line back to
    // the first corner.
    cairo_mesh_pattern_end_patch(mesh);
}

}  // namespace

void drawGradient(CairoPass& pass, const VecGradientObject& gradient) {
    const int32_t count = gradient.vertexCount;
    const int32_t meshCount = gradient.meshCount;
    const bool triangles = gradient.mode == VEC_GRADIENT_TRIANGLE;
    if (!triangles && gradient.mode != VEC_GRADIENT_RECT_H &&
        gradient.mode != VEC_GRADIENT_RECT_V) {
        return;
    }
    if (meshCount < 1 || count < 1 || gradient.vertexIndices == nullptr) return;
    POINT* points = vecAllocateArray<POINT>(count);
    if (points == nullptr) {
        pass.outOfMemory = true;
        return;
    }
    bool ok = true;
    // The loop stops at the first vertex that is not found, so points is filled completely only
    // while ok holds.
    for (int32_t i = 0; ok && i < count; ++i) {
        const VecPoint* vertex = vecVertexAt(pass.view.handle, gradient.vertexIndices[i]);
        ok = vertex != nullptr;
        if (ok) vecLogicalToPhysical(pass.view, &points[i], vertex);
    }
    const VecGradientColor* colors = VEC_GRADIENT_COLORS(&gradient);
    const uint32_t* meshes = VEC_GRADIENT_MESHES(&gradient);
    const int64_t positions = static_cast<int64_t>(meshCount) * (triangles ? 3 : 2);
    // All positions are checked before any is used, since the drawing below indexes points, colors
    // and vertexIndices with them directly. With 4 vertices, an index of 4 rejects the object.
    for (int64_t i = 0; ok && i < positions; ++i) ok = meshes[i] < static_cast<uint32_t>(count);
    cairo_t* cr = pass.cr;
    const bool horizontal = gradient.mode == VEC_GRADIENT_RECT_H;
    if (ok && !triangles && vecAxesUpright(pass.axes)) {
        for (int32_t m = 0; m < meshCount; ++m) {
            const POINT& a = points[meshes[2 * m]];
            const POINT& b = points[meshes[2 * m + 1]];
            const VecGradientColor& ca = colors[meshes[2 * m]];
            const VecGradientColor& cb = colors[meshes[2 * m + 1]];
            if (!near(a) || !near(b)) continue;
            // The box is sorted but the pattern below keeps the order of a and b, so each colour
            // stays at its own corner: with a.x = 90 and b.x = 10 the box runs from 10 to 90 and
            // a's colour lies at 90.
            const double l = a.x < b.x ? a.x : b.x, r = a.x < b.x ? b.x : a.x;
            const double t = a.y < b.y ? a.y : b.y, bt = a.y < b.y ? b.y : a.y;
            if (r <= l || bt <= t) continue;
            cairo_pattern_t* linear = horizontal ? cairo_pattern_create_linear(a.x, 0, b.x, 0)
                                                 : cairo_pattern_create_linear(0, a.y, 0, b.y);
            cairo_pattern_add_color_stop_rgb(linear, 0, (ca.red >> 8) / 255.0,
                                             (ca.green >> 8) / 255.0, (ca.blue >> 8) / 255.0);
            cairo_pattern_add_color_stop_rgb(linear, 1, (cb.red >> 8) / 255.0,
                                             (cb.green >> 8) / 255.0, (cb.blue >> 8) / 255.0);
            cairo_pattern_set_extend(linear, CAIRO_EXTEND_PAD);
            cairo_set_source(cr, linear);
            cairo_pattern_destroy(linear);
            cairo_new_path(cr);
            // No pass.offset is added, so the box lies on pixel edges: l = 10 and r = 14 cover
            // pixels 10 to 13 and leave out the right edge.
            cairo_rectangle(cr, l, t, r - l, bt - t);
            cairo_fill(cr);
        }
    } else if (ok) {
        cairo_pattern_t* mesh = cairo_pattern_create_mesh();
        for (int32_t m = 0; m < meshCount; ++m) {
            if (triangles) {
                const POINT at[3] = {points[meshes[3 * m]], points[meshes[3 * m + 1]],
                                     points[meshes[3 * m + 2]]};
                const VecGradientColor c[3] = {colors[meshes[3 * m]], colors[meshes[3 * m + 1]],
                                               colors[meshes[3 * m + 2]]};
                triangle(mesh, pass.offset, at, c);
                continue;
            }
            const uint32_t ia = meshes[2 * m], ib = meshes[2 * m + 1];
            // Both lookups already succeeded in the projection loop, so neither result is tested
            // again.
            const VecPoint* pa = vecVertexAt(pass.view.handle, gradient.vertexIndices[ia]);
            const VecPoint* pb = vecVertexAt(pass.view.handle, gradient.vertexIndices[ib]);
            // The other two corners of the upright rectangle in drawing space.
            const POINT across = devicePoint(pass.view, pb->x, pa->y, pa->z);
            const POINT down = devicePoint(pass.view, pa->x, pb->y, pa->z);
            // With a at (0, 0) and b at (10, 5), across is (10, 0) and down is (0, 5). A
            // horizontal gradient changes along x, so across takes b's colour and down takes a's;
            // a vertical one swaps them.
            const VecGradientColor cAcross = horizontal ? colors[ib] : colors[ia];
            const VecGradientColor cDown = horizontal ? colors[ia] : colors[ib];
            // The two triangles share the diagonal from a to b, with the same colours at its ends,
            // so together they cover the projected rectangle.
            const POINT first[3] = {points[ia], across, points[ib]};
            const VecGradientColor firstColors[3] = {colors[ia], cAcross, colors[ib]};
            const POINT second[3] = {points[ia], points[ib], down};
            const VecGradientColor secondColors[3] = {colors[ia], colors[ib], cDown};
            triangle(mesh, pass.offset, first, firstColors);
            triangle(mesh, pass.offset, second, secondColors);
        }
        cairo_set_source(cr, mesh);
        // The context holds its own reference to the source pattern, so this drops only the local
        // one and the paint still has its mesh.
        cairo_pattern_destroy(mesh);
        cairo_paint(cr);
    }
    // Requiring ok matters here too: after a failed lookup the remaining points were never
    // written.
    if (gradient.selected && ok) {
        for (int32_t i = 0; i < count; ++i) drawMarker(pass, points[i].x, points[i].y);
    }
    vecReleaseBlock(points);
}

}  // namespace vec::native
