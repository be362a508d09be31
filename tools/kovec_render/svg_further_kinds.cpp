// svg_further_kinds.cpp: paths, images, clips, placed texts and gradients as SVG. Their points
// come through Ko_VecProjectionPoints, so they land where the renderer draws them. Lengths in
// drawing units (stroke widths, dashes, text sizes and advances) are scaled by the drawing's
// own scale and the view's, as the renderer scales them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/png_writer.h"
#include "kovec_render/svg_markup.h"
#include "kovec_render/svg_pass.h"
#include "kovec_render/svg_text.h"
#include "kovec_render/svg_writer.h"

namespace svg {
namespace {

// The object's points in device coordinates, or none when they cannot be projected.
std::vector<VecPoint> projectedPoints(const SvgPass& pass, const void* record) {
    const auto& object = *static_cast<const VecObject*>(record);
    int32_t count =
        Ko_VecProjectionPoints(pass.handle, &pass.projection, &pass.transform, &object, nullptr, 0);
    if (count <= 0) return {};
    std::vector<VecPoint> points(static_cast<size_t>(count));
    if (Ko_VecProjectionPoints(pass.handle, &pass.projection, &pass.transform, &object,
                               points.data(), count) != count) {
        return {};
    }
    return points;
}

// The device point nearest an object's first point, as the platform rounds a text's reference
// point (the projection truncates toward the view's centre); false when it has none.
bool roundedFirstPoint(const SvgPass& pass, const void* record, double* x, double* y) {
    const auto& object = *static_cast<const VecObject*>(record);
    VecPoint drawn{0, 0, 0, 0};
    if (Ko_VecGetObjectPoints(pass.handle, &object, &drawn, 1) < 1) return false;
    VecPoint p{0, 0, 0, 0};
    Ko_VecTransform(&pass.transform, &p, &drawn);
    const VecProjectionInfo& v = pass.projection;
    const double dx = static_cast<double>(p.x) - v.center.x;
    const double dy = static_cast<double>(p.y) - v.center.y;
    const double dz = static_cast<double>(p.z) - v.center.z;
    const auto up =
        static_cast<float>(dz * v.negSinTilt + dy * v.cosTurnCosTilt + dx * v.sinTurnCosTilt);
    *x =
        std::floor(v.scaleX * (dx * v.cosTurn - dy * v.sinTurn) + v.halfWidth + 0.5) - v.panOffsetX;
    *y = std::floor(v.halfHeight - static_cast<double>(v.scaleY) * up + 0.5) - v.panOffsetY;
    return std::isfinite(*x) && std::isfinite(*y);
}

// Device units per drawing unit along x and y, and a mean of the two for lengths that have no
// direction (stroke widths and dashes).
double scaleX(const SvgPass& pass) {
    return std::fabs(static_cast<double>(pass.scale.x) * pass.projection.scaleX);
}
double scaleY(const SvgPass& pass) {
    return std::fabs(static_cast<double>(pass.scale.y) * pass.projection.scaleY);
}
double scaleMean(const SvgPass& pass) {
    return std::sqrt(scaleX(pass) * scaleY(pass));
}

// Path data for an outline of points with their VEC_PT_ types. Strokes and fills go through
// pixel centres, as the specified kinds do; clip outlines lie on pixel edges, since a clip
// region holds the pixels whose centres it covers.
PathData outlineData(const std::vector<VecPoint>& points, const uint8_t* types, bool pixelCentres) {
    PathData d;
    auto x = [&](const VecPoint& p) {
        return pixelCentres ? at(p.x) : std::trunc(static_cast<double>(p.x));
    };
    auto y = [&](const VecPoint& p) {
        return pixelCentres ? at(p.y) : std::trunc(static_cast<double>(p.y));
    };
    size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        uint8_t type = types != nullptr ? types[i] : (i == 0 ? VEC_PT_MOVETO : VEC_PT_LINETO);
        uint8_t kind = type & static_cast<uint8_t>(~VEC_PT_CLOSEFIGURE);
        if (i == 0) kind = VEC_PT_MOVETO;  // path data starts with a move
        if (kind == VEC_PT_BEZIERTO && i + 2 < n) {
            d.curveTo(x(points[i]), y(points[i]), x(points[i + 1]), y(points[i + 1]),
                      x(points[i + 2]), y(points[i + 2]));
            i += 2;
            type = types[i];
        } else if (kind == VEC_PT_MOVETO) {
            d.moveTo(x(points[i]), y(points[i]));
        } else {
            d.lineTo(x(points[i]), y(points[i]));
        }
        if (type & VEC_PT_CLOSEFIGURE) d.close();
    }
    return d;
}

const char* fillRule(int32_t rule) {
    return rule == VEC_FILL_WINDING ? "nonzero" : "evenodd";
}

// A geometric pen's attributes. The platform's own dash styles are in multiples of the width,
// as its geometric pens draw them; a width of 0 is one device unit at any scale.
std::string geometricStroke(const SvgPass& pass, const VecStroke& stroke) {
    uint32_t line = stroke.style & PS_STYLE_MASK;
    if (line == PS_NULL) return attribute("stroke", "none");
    double s = scaleMean(pass);
    // Whole device pixels at the SVG's own size, as the renderer makes the pen: a reader
    // would draw a fraction of a pixel more as a line a pixel wider. The platform draws a
    // geometric pen at least a pixel wide.
    double width = std::max(1.0, std::round(stroke.width > 0 ? stroke.width * s : 1.0));
    std::string a = attribute("stroke", color(stroke.color));
    a += attribute("stroke-width", fine(width));
    uint32_t cap = stroke.style & PS_ENDCAP_MASK;
    a += attribute("stroke-linecap", cap == PS_ENDCAP_FLAT     ? "butt"
                                     : cap == PS_ENDCAP_SQUARE ? "square"
                                                               : "round");
    uint32_t join = stroke.style & PS_JOIN_MASK;
    a += attribute("stroke-linejoin", join == PS_JOIN_MITER   ? "miter"
                                      : join == PS_JOIN_BEVEL ? "bevel"
                                                              : "round");
    if (join == PS_JOIN_MITER)
        a += attribute("stroke-miterlimit", fine(std::max(1.0f, stroke.miterLimit)));
    std::vector<double> dashes;
    static const double styles[4][6] = {{3, 1}, {1, 1}, {3, 1, 1, 1}, {3, 1, 1, 1, 1, 1}};
    static const int lengths[4] = {2, 2, 4, 6};
    if (line >= PS_DASH && line <= PS_DASHDOTDOT) {
        for (int i = 0; i < lengths[line - 1]; ++i) dashes.push_back(styles[line - 1][i] * width);
    } else if (line == PS_USERSTYLE) {
        const float* user = VEC_STROKE_DASHES(&stroke);
        bool drawn = false;
        for (int32_t i = 0; i < stroke.dashCount; ++i) {
            dashes.push_back(std::round(user[i] * s));
            drawn = drawn || dashes.back() > 0;
        }
        if (!drawn) dashes.clear();  // dashes that all round to nothing draw solid
    }
    if (!dashes.empty()) {
        std::string list;
        for (double d : dashes) {
            if (!list.empty()) list += ' ';
            list += fine(d);
        }
        a += attribute("stroke-dasharray", list);
    }
    return a;
}

void markPoints(SvgPass& pass, const std::vector<VecPoint>& points) {
    for (const VecPoint& p : points) marker(pass, at(p.x), at(p.y));
}

// "matrix(...)" taking the unit square's corners (0, 0), (1, 0) and (0, 1), scaled by `width`
// and `height`, to the three points.
std::string parallelogram(const VecPoint& topLeft, const VecPoint& topRight,
                          const VecPoint& bottomLeft, double width, double height) {
    double x0 = std::trunc(static_cast<double>(topLeft.x)),
           y0 = std::trunc(static_cast<double>(topLeft.y));
    double x1 = std::trunc(static_cast<double>(topRight.x)),
           y1 = std::trunc(static_cast<double>(topRight.y));
    double x2 = std::trunc(static_cast<double>(bottomLeft.x)),
           y2 = std::trunc(static_cast<double>(bottomLeft.y));
    std::string m = "matrix(";
    m += fine((x1 - x0) / width) + ' ' + fine((y1 - y0) / width) + ' ';
    m += fine((x2 - x0) / height) + ' ' + fine((y2 - y0) / height) + ' ';
    m += number(x0) + ' ' + number(y0) + ')';
    return m;
}

// The group elements of a clip path or mask, with its definition written into the pass.
std::string clipGroup(SvgPass& pass, const std::string& definition, const std::string& id,
                      bool mask) {
    pass.out += definition;
    return std::string(mask ? "<g mask=\"url(#" : "<g clip-path=\"url(#") + id + ")\">\n";
}

std::string viewportRect(const SvgPass& pass, const char* fill) {
    const RECT& v = pass.viewport;
    return Tag("rect")
        .attr("x", std::to_string(v.left))
        .attr("y", std::to_string(v.top))
        .attr("width", std::to_string(v.right - v.left))
        .attr("height", std::to_string(v.bottom - v.top))
        .attr("fill", fill)
        .close();
}

// A mask covering the viewport with the given content.
std::string maskDefinition(const SvgPass& pass, const std::string& id, const std::string& content) {
    const RECT& v = pass.viewport;
    return Tag("mask")
        .attr("id", id)
        .attr("maskUnits", "userSpaceOnUse")
        .attr("x", std::to_string(v.left))
        .attr("y", std::to_string(v.top))
        .attr("width", std::to_string(v.right - v.left))
        .attr("height", std::to_string(v.bottom - v.top))
        .wrap(content);
}

// The current clip as white on black: the viewport's rectangle inside the clip's groups.
std::string clipInWhite(const SvgPass& pass) {
    std::string s;
    for (const std::string& group : pass.clip) s += group;
    s += viewportRect(pass, "#ffffff");
    for (size_t i = 0; i < pass.clip.size(); ++i) s += "</g>\n";
    return s;
}

}  // namespace

void syncClip(SvgPass& pass) {
    size_t same = 0;
    while (same < pass.opened.size() && same < pass.clip.size() &&
           pass.opened[same] == pass.clip[same]) {
        ++same;
    }
    if (same == pass.opened.size() && same == pass.clip.size()) return;
    flushRun(pass);  // what was drawn in the clip before stays in it
    while (pass.opened.size() > same) {
        pass.out += "</g>\n";
        pass.opened.pop_back();
    }
    for (size_t i = same; i < pass.clip.size(); ++i) {
        pass.out += pass.clip[i];
        pass.opened.push_back(pass.clip[i]);
    }
}

void writePath(SvgPass& pass, const VecPathObject& o) {
    std::vector<VecPoint> points = projectedPoints(pass, &o);
    if (points.empty() || o.vertexIndices == nullptr) return;
    bool selected = o.selected != 0;
    const VecPen* pen = penAt(pass.handle, o.pen);
    std::string style;
    const bool filled = o.brush >= 0 || selected;
    if (filled) {
        style += brushFill(pass, brushAt(pass.handle, o.brush), pen, selected);
        style += attribute("fill-rule", fillRule(o.fillRule));
    } else {
        style += attribute("fill", "none");
    }
    if (selected) {
        style += cosmeticStroke(pen, true);
    } else if (o.stroke != nullptr) {
        style += geometricStroke(pass, *o.stroke);
    } else if (pen != nullptr) {
        style += cosmeticStroke(pen, false);
    } else {
        style += attribute("stroke", "none");
    }
    // Outlines of one style merge; fills do not, since their sub-paths would fill together
    // by the path's rule (one figure's hole filled by another, or the other way round).
    emitPath(pass, style, outlineData(points, VEC_PATH_TYPES(o.vertexIndices, o.pointCount), true),
             !filled);
    if (selected) markPoints(pass, points);
}

void writeImage(SvgPass& pass, const VecImageObject& o) {
    std::vector<VecPoint> corners = projectedPoints(pass, &o);
    const VecImagePixels* pixels = o.pixels;
    if (corners.size() != 3 || pixels == nullptr) return;
    const int32_t w = pixels->sourceWidth, h = pixels->sourceHeight;
    if (w <= 0 || h <= 0) return;
    const uint32_t rop = o.rop;
    const bool blended = o.alpha >= 0;
    const bool pixelAlpha =
        blended && (o.alpha & VEC_IMAGE_PIXEL_ALPHA) && (pixels->flags & VEC_IMAGE_ALPHA);
    // The operations that draw no source are a filled parallelogram.
    std::string shape = std::string("M0 0H") + std::to_string(w) + "V" + std::to_string(h) + "H0Z";
    const std::string matrix = parallelogram(corners[0], corners[1], corners[2], w, h);
    if (!blended && (rop == BLACKNESS || rop == WHITENESS || rop == DSTINVERT || rop == PATCOPY ||
                     rop == PATINVERT)) {
        const VecBrush* brush = brushAt(pass.handle, o.brush);
        COLORREF c = rop == BLACKNESS                       ? RGB(0, 0, 0)
                     : rop == WHITENESS || rop == DSTINVERT ? RGB(255, 255, 255)
                     : brush != nullptr                     ? brush->logBrush.lbColor
                                                            : RGB(0, 0, 0);
        Tag tag("path");
        tag.attr("d", shape).attr("transform", matrix).attr("fill", color(c));
        if (rop == DSTINVERT || rop == PATINVERT) tag.attr("style", "mix-blend-mode:difference");
        emit(pass, tag.close());
        return;
    }
    // Renderers smooth a stretched image whatever image-rendering asks, where the platform
    // repeats pixels; each pixel is repeated here up to about the device size, so that
    // smoothing is left only a device pixel wide at the pixels' edges.
    const double across = std::hypot(corners[1].x - corners[0].x, corners[1].y - corners[0].y);
    const double down = std::hypot(corners[2].x - corners[0].x, corners[2].y - corners[0].y);
    int32_t k = static_cast<int32_t>(std::ceil(std::max(across / w, down / h)));
    while (k > 1 && static_cast<double>(w) * h * k * k > 4.0 * 1024 * 1024) --k;
    if (k < 1) k = 1;
    const int32_t kw = w * k, kh = h * k;
    std::vector<unsigned char> rgba(static_cast<size_t>(kw) * kh * 4);
    const uint32_t* bits = VEC_IMAGE_BITS(pixels);
    const bool inverted = !blended && rop == NOTSRCCOPY;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            uint32_t p = bits[static_cast<size_t>(pixels->sourceY + y) * pixels->width +
                              pixels->sourceX + x];
            unsigned b = p & 0xFF, g = (p >> 8) & 0xFF, r = (p >> 16) & 0xFF, a = 255;
            if (pixelAlpha) {
                a = p >> 24;
                if (a != 0) {  // the pixels are premultiplied; PNG's are not
                    r = std::min(255u, (r * 255 + a / 2) / a);
                    g = std::min(255u, (g * 255 + a / 2) / a);
                    b = std::min(255u, (b * 255 + a / 2) / a);
                }
            }
            if (o.transparentColor >= 0 &&
                RGB(r, g, b) == static_cast<COLORREF>(o.transparentColor))
                a = 0;
            if (inverted) r = 255 - r, g = 255 - g, b = 255 - b;
            for (int32_t dy = 0; dy < k; ++dy) {
                unsigned char* out =
                    &rgba[((static_cast<size_t>(y) * k + dy) * kw + static_cast<size_t>(x) * k) *
                          4];
                for (int32_t dx = 0; dx < k; ++dx, out += 4) {
                    out[0] = static_cast<unsigned char>(r);
                    out[1] = static_cast<unsigned char>(g);
                    out[2] = static_cast<unsigned char>(b);
                    out[3] = static_cast<unsigned char>(a);
                }
            }
        }
    }
    const std::string scaled = parallelogram(corners[0], corners[1], corners[2], kw, kh);
    std::vector<unsigned char> png = encodePngRgba(rgba.data(), kw, kh);
    if (png.empty()) return;
    Tag tag("image");
    tag.attr("width", std::to_string(kw)).attr("height", std::to_string(kh));
    tag.attr("preserveAspectRatio", "none").attr("transform", scaled);
    // The platform stretches by repeating and dropping pixels, without smoothing.
    tag.attr("image-rendering", "optimizeSpeed");
    if (blended && (o.alpha & 0xFF) != 255) tag.attr("opacity", fine((o.alpha & 0xFF) / 255.0));
    // Raster operations on black-and-white pixels (masks and their inverses, as files draw
    // them) come out exact as blends; on other colours they are approximations.
    if (!blended && rop == SRCAND) tag.attr("style", "mix-blend-mode:multiply");
    if (!blended && rop == SRCPAINT) tag.attr("style", "mix-blend-mode:lighten");
    if (!blended && rop == SRCINVERT) tag.attr("style", "mix-blend-mode:difference");
    tag.attr("xlink:href", pngDataUri(png));
    emit(pass, tag.close());
    if (o.selected) markPoints(pass, corners);
}

void writeClip(SvgPass& pass, const VecClipObject& o) {
    switch (o.operation) {
        case VEC_CLIP_RESET:
            pass.clip.clear();
            return;
        case VEC_CLIP_SAVE:
            pass.saved.push_back(pass.clip);
            return;
        case VEC_CLIP_RESTORE:
            if (!pass.saved.empty()) {
                pass.clip = pass.saved.back();
                pass.saved.pop_back();
            }
            return;
        default:
            break;
    }
    std::vector<VecPoint> points = projectedPoints(pass, &o);
    if (points.empty() || o.vertexIndices == nullptr) return;
    const std::string d =
        outlineData(points, VEC_PATH_TYPES(o.vertexIndices, o.pointCount), false).text();
    const char* rule = fillRule(o.fillRule);
    auto outline = [&](const char* fill) {
        return Tag("path").attr("d", d).attr("fill-rule", rule).attr("fill", fill).close();
    };
    switch (o.operation) {
        case VEC_CLIP_SET:
        case VEC_CLIP_INTERSECT: {
            // Intersection nests a group in the clip so far; setting starts from no clip.
            if (o.operation == VEC_CLIP_SET) pass.clip.clear();
            std::string id = newId(pass, "clip");
            std::string path = Tag("path").attr("d", d).attr("clip-rule", rule).close();
            pass.clip.push_back(
                clipGroup(pass, Tag("clipPath").attr("id", id).wrap(path), id, false));
            return;
        }
        case VEC_CLIP_EXCLUDE: {
            std::string id = newId(pass, "mask");
            std::string content = viewportRect(pass, "#ffffff") + outline("#000000");
            pass.clip.push_back(clipGroup(pass, maskDefinition(pass, id, content), id, true));
            return;
        }
        case VEC_CLIP_UNION:
        case VEC_CLIP_XOR: {
            // Unclipped, the union is everything still, and the difference everything but
            // the outline.
            if (pass.clip.empty() && o.operation == VEC_CLIP_UNION) return;
            std::string id = newId(pass, "mask");
            std::string content = clipInWhite(pass);
            if (o.operation == VEC_CLIP_UNION) {
                content += outline("#ffffff");
            } else {
                // White over white blends to black by difference: one of the two only.
                content += Tag("path")
                               .attr("d", d)
                               .attr("fill-rule", rule)
                               .attr("fill", "#ffffff")
                               .attr("style", "mix-blend-mode:difference")
                               .close();
            }
            std::string group = clipGroup(pass, maskDefinition(pass, id, content), id, true);
            pass.clip.assign(1, group);
            return;
        }
        default:
            return;
    }
}

void writePlacedText(SvgPass& pass, const VecPlacedTextObject& o) {
    if (!pass.frontal || o.run == nullptr) return;  // as texts: drawn in the frontal view only
    std::vector<VecPoint> points = projectedPoints(pass, &o);
    if (points.size() != 1) return;
    const VecTextRun& run = *o.run;
    const VecFont* font = fontAt(pass.handle, o.font);
    const double sy = scaleY(pass), sx = scaleX(pass);
    // A negative height is the em; a positive one the cell, the ascent and descent of the face
    // that stands for the font.
    const CellShape cell = cellShape(font);
    const double em = o.height < 0 ? -o.height * sy : o.height * sy / (cell.ascent + cell.descent);
    if (!(em > 0)) return;
    double x = std::trunc(static_cast<double>(points[0].x));
    double y = std::trunc(static_cast<double>(points[0].y));
    roundedFirstPoint(pass, &o, &x, &y);
    const double angle = std::trunc(static_cast<double>(pass.rotation.z)) + o.escapement / 10.0;
    const double cellHeight = em * (cell.ascent + cell.descent);
    double baseline = y;
    const int32_t vertical = o.align & VEC_ALIGN_BASELINE;
    if (vertical == VEC_ALIGN_TOP) baseline = y + std::round(cell.ascent * em);
    if (vertical == VEC_ALIGN_BOTTOM) baseline = y - std::round(cell.descent * em);
    const int32_t horizontal = o.align & VEC_ALIGN_CENTER;
    // A symbol face's characters U+F020 to U+F0FF are written as the byte values they stand
    // for: a reader maps those to a symbol face's own (as the platform maps a byte), and where
    // it has none draws the characters a stand-in has for them, not its sign for a character
    // no face has.
    std::vector<uint16_t> written(VEC_TEXT_RUN_TEXT(&run), VEC_TEXT_RUN_TEXT(&run) + run.length);
    for (uint16_t& unit : written) {
        if (unit >= 0xF020 && unit <= 0xF0FF) unit = static_cast<uint16_t>(unit - 0xF000);
    }
    const uint16_t* units = written.data();
    // The estimate of the face's advances reads the characters past ASCII as wide letters.
    std::string narrow;
    for (int32_t i = 0; i < run.length; ++i)
        narrow += units[i] >= 32 && units[i] < 127 ? static_cast<char>(units[i]) : 'n';
    // A font width of its own narrows or widens the characters by its ratio to the face's.
    double factor = 1.0;
    if (o.width > 0) {
        VecFont wide;
        std::memset(&wide, 0, sizeof wide);
        if (font != nullptr) wide = *font;
        wide.logFont.lfWidth = static_cast<LONG>(std::lround(o.width * sx));
        if (wide.logFont.lfWidth > 0) factor = squeeze(&wide, cellHeight);
    }
    // Each character at its own place, as the platform sets it: on the whole pixel nearest its
    // exact position; the run aligned by where its advances end.
    std::vector<double> exact;
    double total = 0;
    if (run.advanceCount == run.length) {
        const float* advances = VEC_TEXT_RUN_ADVANCES(&run);
        for (int32_t i = 0; i < run.length; ++i) {
            exact.push_back(total);
            total += advances[i] * sx;
        }
    } else {
        // The face's own advances, as estimated for it.
        std::vector<double> own = glyphPositions(font, cellHeight, narrow.c_str(),
                                                 static_cast<uint32_t>(run.length), 0, 0);
        for (double p : own) exact.push_back(p * factor);
        total = exact.back();
        exact.pop_back();
    }
    const double start = horizontal == VEC_ALIGN_RIGHT    ? x - total
                         : horizontal == VEC_ALIGN_CENTER ? x - total / 2
                                                          : x;
    std::vector<double> positions;
    for (double e : exact) positions.push_back(std::round(start + e));
    std::string style = attribute("y", number(baseline));
    style += attribute("font-family", fontFamily(font)) + attribute("font-size", fine(em));
    style += fontAttributes(font);
    style += attribute("fill", color(o.color)) + " xml:space=\"preserve\"";
    if (o.orientation != o.escapement) {
        // Each character turned against the baseline; SVG turns them clockwise.
        style += attribute("rotate", fine(-(o.orientation - o.escapement) / 10.0));
    }
    const std::string transform = textTransform(angle, x, y, factor);
    if (!transform.empty()) style += attribute("transform", transform);
    style += textSmoothing(pass, em, factor);
    // Each character with its place; a pair of surrogates is one, at the first one's place.
    const std::vector<double> natural =
        naturalAdvances(font, cellHeight, narrow.c_str(), static_cast<uint32_t>(run.length));
    std::vector<TextGlyph> glyphs;
    for (int32_t i = 0; i < run.length; ++i) {
        const bool pair = (units[i] & 0xFC00) == 0xD800 && i + 1 < run.length &&
                          (units[i + 1] & 0xFC00) == 0xDC00;
        glyphs.push_back(glyphAt(positions[static_cast<size_t>(i)], squeezeOrigin(angle, x), factor,
                                 natural[static_cast<size_t>(i)],
                                 utf16Text(units + i, pair ? 2 : 1)));
        if (pair) ++i;
    }
    emitText(pass, style, glyphs, angle == 0 && o.orientation == o.escapement && !o.selected);
    if (o.selected) markPoints(pass, points);
}

void writeGradient(SvgPass& pass, const VecGradientObject& o) {
    std::vector<VecPoint> points = projectedPoints(pass, &o);
    if (points.size() != static_cast<size_t>(o.vertexCount) || o.vertexIndices == nullptr) return;
    const VecGradientColor* colors = VEC_GRADIENT_COLORS(&o);
    const uint32_t* meshes = VEC_GRADIENT_MESHES(&o);
    auto rgb = [](const VecGradientColor& c) { return RGB(c.red >> 8, c.green >> 8, c.blue >> 8); };
    auto device = [&](uint32_t i, int axis) {
        return std::trunc(static_cast<double>(axis == 0 ? points[i].x : points[i].y));
    };
    if (o.mode == VEC_GRADIENT_RECT_H || o.mode == VEC_GRADIENT_RECT_V) {
        const int axis = o.mode == VEC_GRADIENT_RECT_H ? 0 : 1;
        for (int32_t m = 0; m < o.meshCount; ++m) {
            uint32_t a = meshes[2 * m], b = meshes[2 * m + 1];
            if (a >= points.size() || b >= points.size()) continue;
            // The colour runs from the corner nearer the left (or top) to the other.
            if (device(b, axis) < device(a, axis)) std::swap(a, b);
            double left = std::min(device(a, 0), device(b, 0)),
                   right = std::max(device(a, 0), device(b, 0));
            double top = std::min(device(a, 1), device(b, 1)),
                   bottom = std::max(device(a, 1), device(b, 1));
            if (right <= left || bottom <= top) continue;
            std::string id = newId(pass, "gradient");
            Tag gradient("linearGradient");
            gradient.attr("id", id).attr("gradientUnits", "userSpaceOnUse");
            gradient.attr("x1", left).attr("y1", top);
            gradient.attr("x2", axis == 0 ? right : left).attr("y2", axis == 0 ? top : bottom);
            std::string stops =
                Tag("stop").attr("offset", "0").attr("stop-color", color(rgb(colors[a]))).close() +
                Tag("stop").attr("offset", "1").attr("stop-color", color(rgb(colors[b]))).close();
            pass.out += gradient.wrap(stops);
            emit(pass, Tag("rect")
                           .attr("x", left)
                           .attr("y", top)
                           .attr("width", right - left)
                           .attr("height", bottom - top)
                           .attr("fill", "url(#" + id + ")")
                           .close());
        }
    } else if (o.mode == VEC_GRADIENT_TRIANGLE) {
        // SVG has no gradient of three colours (its mesh gradients are not in the browsers), so
        // the triangles are shaded here, pixel by pixel at the device resolution, into an image
        // that is transparent outside them.
        double left = 1e30, top = 1e30, right = -1e30, bottom = -1e30;
        for (int32_t m = 0; m < o.meshCount; ++m) {
            for (int k = 0; k < 3; ++k) {
                uint32_t i = meshes[3 * m + k];
                if (i >= points.size()) continue;
                left = std::min(left, device(i, 0));
                right = std::max(right, device(i, 0));
                top = std::min(top, device(i, 1));
                bottom = std::max(bottom, device(i, 1));
            }
        }
        const RECT& v = pass.viewport;
        left = std::max(left, static_cast<double>(v.left));
        top = std::max(top, static_cast<double>(v.top));
        right = std::min(right, static_cast<double>(v.right));
        bottom = std::min(bottom, static_cast<double>(v.bottom));
        if (right <= left || bottom <= top) return;
        const int w = static_cast<int>(right - left), h = static_cast<int>(bottom - top);
        if (static_cast<double>(w) * h > 16.0 * 1024 * 1024) return;
        std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4, 0);
        for (int32_t m = 0; m < o.meshCount; ++m) {
            uint32_t t[3] = {meshes[3 * m], meshes[3 * m + 1], meshes[3 * m + 2]};
            if (t[0] >= points.size() || t[1] >= points.size() || t[2] >= points.size()) continue;
            double x0 = device(t[0], 0), y0 = device(t[0], 1);
            double x1 = device(t[1], 0), y1 = device(t[1], 1);
            double x2 = device(t[2], 0), y2 = device(t[2], 1);
            double area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
            if (area == 0) continue;
            int from = static_cast<int>(std::max(top, std::min({y0, y1, y2})));
            int to = static_cast<int>(std::min(bottom, std::max({y0, y1, y2})));
            for (int py = from; py < to; ++py) {
                for (int px = static_cast<int>(left); px < static_cast<int>(right); ++px) {
                    double cx = px + 0.5, cy = py + 0.5;
                    double b1 = ((cx - x0) * (y2 - y0) - (x2 - x0) * (cy - y0)) / area;
                    double b2 = ((x1 - x0) * (cy - y0) - (cx - x0) * (y1 - y0)) / area;
                    double b0 = 1 - b1 - b2;
                    if (b0 < 0 || b1 < 0 || b2 < 0) continue;
                    unsigned char* out =
                        &rgba[(static_cast<size_t>(py - static_cast<int>(top)) * w +
                               (px - static_cast<int>(left))) *
                              4];
                    const VecGradientColor &c0 = colors[t[0]], &c1 = colors[t[1]],
                                           &c2 = colors[t[2]];
                    out[0] =
                        static_cast<unsigned char>((b0 * c0.red + b1 * c1.red + b2 * c2.red) / 256);
                    out[1] = static_cast<unsigned char>(
                        (b0 * c0.green + b1 * c1.green + b2 * c2.green) / 256);
                    out[2] = static_cast<unsigned char>(
                        (b0 * c0.blue + b1 * c1.blue + b2 * c2.blue) / 256);
                    out[3] = 255;
                }
            }
        }
        std::vector<unsigned char> png = encodePngRgba(rgba.data(), w, h);
        if (png.empty()) return;
        emit(pass, Tag("image")
                       .attr("x", left)
                       .attr("y", top)
                       .attr("width", std::to_string(w))
                       .attr("height", std::to_string(h))
                       .attr("image-rendering", "optimizeSpeed")
                       .attr("xlink:href", pngDataUri(png))
                       .close());
    }
    if (o.selected) markPoints(pass, points);
}

}  // namespace svg
