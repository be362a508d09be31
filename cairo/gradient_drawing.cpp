// gradient_drawing.cpp: gradients at their projected vertices, as the platform's GradientFill
// fills them. While the view keeps the drawing's axes upright a rectangle is the upright box of
// its two corners with the colour changing along x or y; turned or tilted it is the two
// triangles of its four projected corners, each corner with the colour of the edge it lies on,
// as the GDI renderer draws it. Into an image with hard edges the colours are worked out pixel
// by pixel as the platform works them out from the 16-bit channels (a rectangle's column or row
// by its whole-pixel distance from the first corner, a triangle's pixel centre by its place
// between the corners, each channel's high byte); otherwise rectangles are Cairo's linear
// gradients and triangles its mesh patches.
#include "cairo/cairo_pass.h"
#include "cairo/paint_styles.h"
#include "kernel/kernel.h"
#include "model/drawing.h"

namespace vec::native {
namespace {

constexpr double kFar = 1 << 20;
constexpr int64_t kMostStrip = 1 << 16;

POINT devicePoint(const ViewPass& view, float x, float y, float z) {
    VecPoint p{x, y, z, 0};
    POINT d;
    vecLogicalToPhysical(view, &d, &p);
    return d;
}

bool near(const POINT& p) {
    return p.x > -kFar && p.x < kFar && p.y > -kFar && p.y < kFar;
}

uint32_t argb(uint32_t red, uint32_t green, uint32_t blue) {
    return 0xFF000000u | (red >> 8) << 16 | (green >> 8) << 8 | (blue >> 8);
}

// An image Cairo made for the pass, or null (the pass then stops, out of memory).
cairo_surface_t* image(CairoPass& pass, int64_t width, int64_t height) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width),
                                                    static_cast<int>(height));
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(s);
        return s;
    }
    cairo_surface_destroy(s);
    pass.outOfMemory = true;
    return nullptr;
}

// One rectangle from the corner a to the corner b, its colour changing along x (horizontal) or
// y, as pixel strips.
void hardRectangle(CairoPass& pass, const POINT& a, const POINT& b, const VecGradientColor& ca,
                   const VecGradientColor& cb, bool horizontal) {
    const POINT& first = (horizontal ? a.x <= b.x : a.y <= b.y) ? a : b;
    const POINT& last = &first == &a ? b : a;
    const VecGradientColor& c0 = &first == &a ? ca : cb;
    const VecGradientColor& c1 = &first == &a ? cb : ca;
    const int64_t left = a.x < b.x ? a.x : b.x, right = a.x < b.x ? b.x : a.x;
    const int64_t top = a.y < b.y ? a.y : b.y, bottom = a.y < b.y ? b.y : a.y;
    if (right <= left || bottom <= top) return;
    const int64_t length = horizontal ? last.x - first.x : last.y - first.y;
    if (length > kMostStrip) return;
    cairo_surface_t* strip = image(pass, horizontal ? length : 1, horizontal ? 1 : length);
    if (strip == nullptr) return;
    auto* pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(strip));
    const int stride = cairo_image_surface_get_stride(strip) / 4;
    for (int64_t pos = 0; pos < length; ++pos) {
        auto mix = [&](uint32_t v0, uint32_t v1) {
            return static_cast<uint32_t>((v0 * (length - pos) + v1 * pos) / length);
        };
        pixels[horizontal ? pos : pos * stride] =
            argb(mix(c0.red, c1.red), mix(c0.green, c1.green), mix(c0.blue, c1.blue));
    }
    cairo_surface_mark_dirty(strip);
    cairo_t* cr = pass.cr;
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(strip);
    cairo_surface_destroy(strip);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, -static_cast<double>(horizontal ? first.x : left),
                                -static_cast<double>(horizontal ? top : first.y));
    cairo_pattern_set_matrix(pattern, &m);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
    cairo_new_path(cr);
    cairo_rectangle(cr, static_cast<double>(left), static_cast<double>(top),
                    static_cast<double>(right - left), static_cast<double>(bottom - top));
    cairo_fill(cr);
}

// One triangle: the pixels whose centres lie inside it (a centre on a left or top edge inside,
// on a right or bottom one outside, as fills are), each coloured by its place between the
// corners.
void hardTriangle(CairoPass& pass, const POINT* at, const VecGradientColor* colors) {
    for (int i = 0; i < 3; ++i) {
        if (!near(at[i])) return;
    }
    int64_t x0 = at[0].x, x1 = at[0].x, y0 = at[0].y, y1 = at[0].y;
    for (int i = 1; i < 3; ++i) {
        x0 = at[i].x < x0 ? at[i].x : x0, x1 = at[i].x > x1 ? at[i].x : x1;
        y0 = at[i].y < y0 ? at[i].y : y0, y1 = at[i].y > y1 ? at[i].y : y1;
    }
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x1 > pass.width) x1 = pass.width;
    if (y1 > pass.height) y1 = pass.height;
    if (x1 <= x0 || y1 <= y0) return;
    // Twice the signed area, and the edge functions that make the barycentric weights.
    const double ax = at[0].x, ay = at[0].y, bx = at[1].x, by = at[1].y, cx = at[2].x, cy = at[2].y;
    const double area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    if (area == 0) return;
    cairo_surface_t* box = image(pass, x1 - x0, y1 - y0);
    if (box == nullptr) return;
    auto* pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(box));
    const int stride = cairo_image_surface_get_stride(box) / 4;
    // An edge's pixel centres count for the figure when the edge is a left or top one.
    auto inside = [area](double e, double dx, double dy) {
        if (area < 0) e = -e, dx = -dx, dy = -dy;
        if (e > 0) return true;
        if (e < 0) return false;
        return dy < 0 || (dy == 0 && dx > 0);
    };
    for (int64_t y = y0; y < y1; ++y) {
        uint32_t* row = pixels + (y - y0) * stride;
        for (int64_t x = x0; x < x1; ++x) {
            const double px = static_cast<double>(x), py = static_cast<double>(y);
            const double w0 = (cx - bx) * (py - by) - (cy - by) * (px - bx);
            const double w1 = (ax - cx) * (py - cy) - (ay - cy) * (px - cx);
            const double w2 = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
            if (!inside(w0, cx - bx, cy - by) || !inside(w1, ax - cx, ay - cy) ||
                !inside(w2, bx - ax, by - ay)) {
                row[x - x0] = 0;
                continue;
            }
            auto channel = [&](uint16_t v0, uint16_t v1, uint16_t v2) {
                const double v = (w0 * v0 + w1 * v1 + w2 * v2) / area;
                return static_cast<uint32_t>(v < 0 ? 0 : v > 65535 ? 65535 : v);
            };
            row[x - x0] = argb(channel(colors[0].red, colors[1].red, colors[2].red),
                               channel(colors[0].green, colors[1].green, colors[2].green),
                               channel(colors[0].blue, colors[1].blue, colors[2].blue));
        }
    }
    cairo_surface_mark_dirty(box);
    cairo_set_source_surface(pass.cr, box, static_cast<double>(x0), static_cast<double>(y0));
    cairo_surface_destroy(box);
    cairo_paint(pass.cr);
}

void meshTriangle(cairo_pattern_t* mesh, double o, const POINT* at,
                  const VecGradientColor* colors) {
    if (!near(at[0]) || !near(at[1]) || !near(at[2])) return;
    cairo_mesh_pattern_begin_patch(mesh);
    cairo_mesh_pattern_move_to(mesh, at[0].x + o, at[0].y + o);
    cairo_mesh_pattern_line_to(mesh, at[1].x + o, at[1].y + o);
    cairo_mesh_pattern_line_to(mesh, at[2].x + o, at[2].y + o);
    for (int i = 0; i < 3; ++i) {
        cairo_mesh_pattern_set_corner_color_rgb(mesh, i, (colors[i].red >> 8) / 255.0,
                                                (colors[i].green >> 8) / 255.0,
                                                (colors[i].blue >> 8) / 255.0);
    }
    cairo_mesh_pattern_end_patch(mesh);
}

void linearRectangle(CairoPass& pass, const POINT& a, const POINT& b, const VecGradientColor& ca,
                     const VecGradientColor& cb, bool horizontal) {
    if (!near(a) || !near(b)) return;
    const double l = a.x < b.x ? a.x : b.x, r = a.x < b.x ? b.x : a.x;
    const double t = a.y < b.y ? a.y : b.y, bt = a.y < b.y ? b.y : a.y;
    if (r <= l || bt <= t) return;
    cairo_pattern_t* linear = horizontal ? cairo_pattern_create_linear(a.x, 0, b.x, 0)
                                         : cairo_pattern_create_linear(0, a.y, 0, b.y);
    cairo_pattern_add_color_stop_rgb(linear, 0, (ca.red >> 8) / 255.0, (ca.green >> 8) / 255.0,
                                     (ca.blue >> 8) / 255.0);
    cairo_pattern_add_color_stop_rgb(linear, 1, (cb.red >> 8) / 255.0, (cb.green >> 8) / 255.0,
                                     (cb.blue >> 8) / 255.0);
    cairo_pattern_set_extend(linear, CAIRO_EXTEND_PAD);
    cairo_set_source(pass.cr, linear);
    cairo_pattern_destroy(linear);
    cairo_new_path(pass.cr);
    cairo_rectangle(pass.cr, l, t, r - l, bt - t);
    cairo_fill(pass.cr);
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
    for (int32_t i = 0; ok && i < count; ++i) {
        const VecPoint* vertex = vecVertexAt(pass.view.handle, gradient.vertexIndices[i]);
        ok = vertex != nullptr;
        if (ok) vecLogicalToPhysical(pass.view, &points[i], vertex);
    }
    const VecGradientColor* colors = VEC_GRADIENT_COLORS(&gradient);
    const uint32_t* meshes = VEC_GRADIENT_MESHES(&gradient);
    // Positions are checked here too: the platform reads whatever vertex a mesh names.
    const int64_t positions = static_cast<int64_t>(meshCount) * (triangles ? 3 : 2);
    for (int64_t i = 0; ok && i < positions; ++i) ok = meshes[i] < static_cast<uint32_t>(count);
    const bool hard = pass.raster && !pass.antialias;
    const bool horizontal = gradient.mode == VEC_GRADIENT_RECT_H;
    if (ok && !triangles && vecAxesUpright(pass.axes)) {
        for (int32_t m = 0; m < meshCount && !pass.outOfMemory; ++m) {
            const uint32_t ia = meshes[2 * m], ib = meshes[2 * m + 1];
            if (hard && near(points[ia]) && near(points[ib])) {
                hardRectangle(pass, points[ia], points[ib], colors[ia], colors[ib], horizontal);
            } else {
                linearRectangle(pass, points[ia], points[ib], colors[ia], colors[ib], horizontal);
            }
        }
    } else if (ok) {
        cairo_pattern_t* mesh = hard ? nullptr : cairo_pattern_create_mesh();
        auto triangle = [&](const POINT* at, const VecGradientColor* c) {
            if (hard) {
                hardTriangle(pass, at, c);
            } else {
                meshTriangle(mesh, pass.offset, at, c);
            }
        };
        for (int32_t m = 0; m < meshCount && !pass.outOfMemory; ++m) {
            if (triangles) {
                const uint32_t* t = meshes + 3 * m;
                const POINT at[3] = {points[t[0]], points[t[1]], points[t[2]]};
                const VecGradientColor c[3] = {colors[t[0]], colors[t[1]], colors[t[2]]};
                triangle(at, c);
                continue;
            }
            const uint32_t ia = meshes[2 * m], ib = meshes[2 * m + 1];
            const VecPoint* pa = vecVertexAt(pass.view.handle, gradient.vertexIndices[ia]);
            const VecPoint* pb = vecVertexAt(pass.view.handle, gradient.vertexIndices[ib]);
            // The other two corners of the upright rectangle in drawing space, at the first
            // corner's depth as the rectangle has one.
            const POINT across = devicePoint(pass.view, pb->x, pa->y, pa->z);
            const POINT down = devicePoint(pass.view, pa->x, pb->y, pa->z);
            const VecGradientColor cAcross = horizontal ? colors[ib] : colors[ia];
            const VecGradientColor cDown = horizontal ? colors[ia] : colors[ib];
            const POINT first[3] = {points[ia], across, points[ib]};
            const VecGradientColor firstColors[3] = {colors[ia], cAcross, colors[ib]};
            const POINT second[3] = {points[ia], points[ib], down};
            const VecGradientColor secondColors[3] = {colors[ia], colors[ib], cDown};
            triangle(first, firstColors);
            triangle(second, secondColors);
        }
        if (mesh != nullptr) {
            cairo_set_source(pass.cr, mesh);
            cairo_pattern_destroy(mesh);
            cairo_paint(pass.cr);
        }
    }
    if (gradient.selected && ok) {
        for (int32_t i = 0; i < count; ++i) drawMarker(pass, points[i].x, points[i].y);
    }
    vecReleaseBlock(points);
}

}  // namespace vec::native
