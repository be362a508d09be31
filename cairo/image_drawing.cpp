// image_drawing.cpp: images on the parallelogram of their three projected corners. The source
// rectangle is a Cairo image whose pattern maps its pixels onto the parallelogram, each device
// pixel taking the source pixel under its centre (never blending, as the GDI renderer's blits
// pick pixels). A placement along the device axes covers the pixels of its box, as a blit does;
// a turned or sheared one the pixels of its parallelogram as a polygon, with the edge's source
// pixels where a centre falls just outside. Alpha blends over what lies below as the platform's
// AlphaBlend does, a transparent colour is left undrawn with the copy, and of the other raster
// operations those that draw no source fill the parallelogram (black, white, the brush, or its
// inversion), AND, OR and XOR with the source are Cairo's multiply, lighten and difference
// (exact on black-and-white pixels), the inverted copy inverts the source, and the others copy.
#include <cmath>
#include <cstdlib>

#include "cairo/cairo_pass.h"
#include "cairo/paint_styles.h"
#include "model/drawing.h"

namespace vec::native {
namespace {

constexpr uint32_t kSrcCopy = 0x00CC0020, kSrcAnd = 0x008800C6, kSrcPaint = 0x00EE0086;
constexpr uint32_t kSrcInvert = 0x00660046, kNotSrcCopy = 0x00330008, kDstInvert = 0x00550009;
constexpr uint32_t kPatCopy = 0x00F00021, kPatInvert = 0x005A0049, kBlackness = 0x00000042;
constexpr uint32_t kWhiteness = 0x00FF0062;

uint32_t rgbOf(uint32_t pixel) {
    // A stored pixel's colour as a COLORREF.
    return ((pixel >> 16) & 0xFF) | (pixel & 0xFF00) | ((pixel & 0xFF) << 16);
}

// The source rectangle as a Cairo image, each pixel as the combination draws it.
cairo_surface_t* sourceImage(const VecImageObject& image, bool keepAlpha, bool clearTransparent,
                             bool invert) {
    const VecImagePixels& pixels = *image.pixels;
    const int32_t w = pixels.sourceWidth, h = pixels.sourceHeight;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return surface;
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const uint32_t* bits = VEC_IMAGE_BITS(&pixels);
    const auto transparent = static_cast<uint32_t>(image.transparentColor);
    for (int32_t y = 0; y < h; ++y) {
        const uint32_t* from =
            bits + static_cast<int64_t>(pixels.sourceY + y) * pixels.width + pixels.sourceX;
        auto* to = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int32_t x = 0; x < w; ++x) {
            uint32_t p = from[x];
            if (clearTransparent && rgbOf(p) == transparent) {
                to[x] = 0;
                continue;
            }
            if (!keepAlpha) p |= 0xFF000000u;
            if (invert) p ^= 0x00FFFFFFu;
            to[x] = p;
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

}  // namespace

void drawImage(CairoPass& pass, const VecImageObject& image) {
    const VecHandle& h = *pass.view.handle;
    if (image.pixels == nullptr) return;
    POINT p[3];
    for (int i = 0; i < 3; ++i) {
        const VecPoint* vertex = vecVertexAt(&h, image.corners[i]);
        if (vertex == nullptr) return;
        vecLogicalToPhysical(pass.view, &p[i], vertex);
    }
    const POINT fourth = {p[1].x + p[2].x - p[0].x, p[1].y + p[2].y - p[0].y};
    const VecImagePixels& pixels = *image.pixels;
    cairo_t* cr = pass.cr;

    // Where it draws: the box of an upright placement on pixel edges, else the parallelogram.
    const bool upright = p[0].y == p[1].y && p[0].x == p[2].x;
    if (upright) {
        const int64_t dx = static_cast<int64_t>(p[1].x) - p[0].x;
        const int64_t dy = static_cast<int64_t>(p[2].y) - p[0].y;
        if (dx == 0 || dy == 0) return;
        const double left = dx > 0 ? p[0].x : p[1].x, top = dy > 0 ? p[0].y : p[2].y;
        const double right = left + static_cast<double>(std::llabs(dx));
        const double bottom = top + static_cast<double>(std::llabs(dy));
        // Far outside, the box is cut where it cannot show.
        const double l = left < -4 ? -4 : left, t = top < -4 ? -4 : top;
        const double r = right > pass.width + 4.0 ? pass.width + 4.0 : right;
        const double b = bottom > pass.height + 4.0 ? pass.height + 4.0 : bottom;
        if (r <= l || b <= t) return;
        cairo_new_path(cr);
        cairo_rectangle(cr, l, t, r - l, b - t);
    } else {
        const double o = pass.offset;
        cairo_new_path(cr);
        cairo_move_to(cr, p[0].x + o, p[0].y + o);
        cairo_line_to(cr, p[1].x + o, p[1].y + o);
        cairo_line_to(cr, fourth.x + o, fourth.y + o);
        cairo_line_to(cr, p[2].x + o, p[2].y + o);
        cairo_close_path(cr);
        double x1, y1, x2, y2;
        cairo_path_extents(cr, &x1, &y1, &x2, &y2);
        if (!(std::fabs(x1) < 1e6 && std::fabs(x2) < 1e6 && std::fabs(y1) < 1e6 &&
              std::fabs(y2) < 1e6)) {
            cairo_new_path(cr);
            return;  // a placement that reaches that far is not resampled
        }
    }

    const bool hasTransparent = image.transparentColor != -1;
    const bool alpha = image.alpha != -1;
    const uint32_t rop = image.rop & 0x00FFFFFFu;
    cairo_operator_t op = CAIRO_OPERATOR_OVER;
    bool source = true;  // draws the image's pixels (else a fill of the parallelogram)
    bool invert = false;
    if (!alpha) {
        switch (rop) {
            case kSrcAnd:
                op = CAIRO_OPERATOR_MULTIPLY;
                break;
            case kSrcPaint:
                op = CAIRO_OPERATOR_LIGHTEN;
                break;
            case kSrcInvert:
                op = CAIRO_OPERATOR_DIFFERENCE;
                break;
            case kNotSrcCopy:
                invert = true;
                break;
            case kBlackness:
            case kWhiteness:
            case kPatCopy:
            case kDstInvert:
            case kPatInvert:
                source = false;
                break;
            default:
                break;
        }
    }
    if (!source) {
        if (rop == kBlackness) {
            setColor(cr, 0);
        } else if (rop == kWhiteness || rop == kDstInvert) {
            setColor(cr, 0xFFFFFF);
        } else {
            const VecBrush* brush = vecBrushAt(&h, image.brush);
            const LOGBRUSH kept = pass.brush;
            if (brush != nullptr) {
                useBrush(pass, brush, false, 0);
            } else {
                // Without a brush of its own the pattern is the platform's default one, white.
                pass.brush.lbStyle = BS_SOLID;
                pass.brush.lbColor = 0xFFFFFF;
            }
            if (!setBrush(pass)) setColor(cr, 0xFFFFFF);
            if (brush == nullptr) pass.brush = kept;
        }
        if (rop == kDstInvert || rop == kPatInvert) {
            cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
        }
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    } else {
        const bool pixelAlpha = alpha && (image.alpha & VEC_IMAGE_PIXEL_ALPHA) != 0 &&
                                (pixels.flags & VEC_IMAGE_ALPHA) != 0;
        // The transparent colour goes with the copy and with alpha, as the platform's
        // TransparentBlt and the GDI renderer's blend draw it.
        const bool clear = hasTransparent && (alpha || rop == kSrcCopy);
        cairo_surface_t* surface = sourceImage(image, pixelAlpha, clear, invert);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            cairo_new_path(cr);
            pass.outOfMemory = true;
            return;
        }
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
        cairo_surface_destroy(surface);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        // Source pixels to device pixel edges, inverted for the pattern.
        cairo_matrix_t m;
        cairo_matrix_init(&m, (static_cast<double>(p[1].x) - p[0].x) / pixels.sourceWidth,
                          (static_cast<double>(p[1].y) - p[0].y) / pixels.sourceWidth,
                          (static_cast<double>(p[2].x) - p[0].x) / pixels.sourceHeight,
                          (static_cast<double>(p[2].y) - p[0].y) / pixels.sourceHeight, p[0].x,
                          p[0].y);
        if (cairo_matrix_invert(&m) == CAIRO_STATUS_SUCCESS) {
            cairo_pattern_set_matrix(pattern, &m);
            cairo_set_source(cr, pattern);
            cairo_set_operator(cr, op);
            if (alpha && (image.alpha & 0xFF) != 0xFF) {
                cairo_save(cr);
                cairo_clip(cr);
                cairo_paint_with_alpha(cr, (image.alpha & 0xFF) / 255.0);
                cairo_restore(cr);
            } else {
                cairo_fill(cr);
            }
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        }
        cairo_new_path(cr);
        cairo_pattern_destroy(pattern);
    }
    if (image.selected) {
        drawMarker(pass, p[0].x, p[0].y);
        drawMarker(pass, p[1].x, p[1].y);
        drawMarker(pass, p[2].x, p[2].y);
        drawMarker(pass, fourth.x, fourth.y);
    }
}

}  // namespace vec::native
