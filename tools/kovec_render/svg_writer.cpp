// svg_writer.cpp: the drawing as SVG, from the public interface alone. Objects are enumerated
// in drawing order and put through the same projection functions the renderer uses, so every
// device coordinate matches the GDI rendering; pens, brushes and fonts become stroke, fill and
// font attributes. GDI draws a one-unit line on the pixel whose top-left corner is its
// coordinate, so coordinates are shifted by half a unit to put SVG strokes on the same pixels.
#include "kovec_render/svg_writer.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "ImagingKernel.h"
#include "common/user_value.h"
#include "kovec_render/svg_markup.h"
#include "kovec_render/svg_pass.h"

namespace svg {

std::string newId(SvgPass& pass, const char* prefix) {
    return std::string(prefix) + std::to_string(pass.ids++);
}

const VecPen* penAt(const VecHandle* h, int32_t i) {
    return static_cast<const VecPen*>(Ko_VecArrayGet(&h->pens, i));
}
const VecBrush* brushAt(const VecHandle* h, int32_t i) {
    return static_cast<const VecBrush*>(Ko_VecArrayGet(&h->brushes, i));
}
const VecFont* fontAt(const VecHandle* h, int32_t i) {
    return static_cast<const VecFont*>(Ko_VecArrayGet(&h->fonts, i));
}

std::string cosmeticStroke(const VecPen* pen, bool selected) {
    if (pen == nullptr) return " stroke=\"#ffffff\" stroke-width=\"1\"";  // the stock white pen
    UINT style = selected ? PS_DOT : pen->logPen.lopnStyle & PS_STYLE_MASK;
    if (style == PS_NULL) return " stroke=\"none\"";
    int width = pen->logPen.lopnWidth.x > 1 ? pen->logPen.lopnWidth.x : 1;
    std::string s = attribute("stroke", color(pen->logPen.lopnColor));
    s += attribute("stroke-width", std::to_string(width));
    if (width == 1) {
        if (style == PS_DASH) s += attribute("stroke-dasharray", "18 6");
        if (style == PS_DOT) s += attribute("stroke-dasharray", "3 3");
        if (style == PS_DASHDOT) s += attribute("stroke-dasharray", "9 6 3 6");
        if (style == PS_DASHDOTDOT) s += attribute("stroke-dasharray", "9 3 3 3 3 3");
    }
    return s;
}

// A fill attribute; hatched brushes become a pattern of thin lines in the hatch colour.
std::string brushFill(SvgPass& pass, const VecBrush* brush, const VecPen* pen, bool selected) {
    if (brush == nullptr && !selected) return " fill=\"none\"";
    UINT style = selected ? BS_HATCHED : brush->logBrush.lbStyle;
    if (style == BS_NULL) return " fill=\"none\"";
    COLORREF c = selected ? (pen != nullptr ? pen->logPen.lopnColor : 0) : brush->logBrush.lbColor;
    if (style != BS_HATCHED) return attribute("fill", color(c));
    ULONG_PTR hatch = selected ? HS_BDIAGONAL : brush->logBrush.lbHatch;
    std::string id = newId(pass, "hatch");
    static const char* const paths[] = {"M0 4H8",   "M4 0V8",       "M0 0L8 8",
                                        "M0 8L8 0", "M0 4H8M4 0V8", "M0 0L8 8M0 8L8 0"};
    const char* d = hatch <= HS_DIAGCROSS ? paths[hatch] : paths[0];
    std::string path =
        Tag("path").attr("d", d).attr("stroke", color(c)).attr("stroke-width", "1").close();
    pass.out += Tag("pattern")
                    .attr("id", id)
                    .attr("width", "8")
                    .attr("height", "8")
                    .attr("patternUnits", "userSpaceOnUse")
                    .wrap(path);
    return attribute("fill", std::string("url(#") + id + ")");
}

void marker(SvgPass& pass, double x, double y) {
    // Rectangle(x - 4, y - 4, x + 4, y + 4) outlines the pixels x - 4 to x + 3.
    pass.out += Tag("rect")
                    .attr("x", x - 4)
                    .attr("y", y - 4)
                    .attr("width", "7")
                    .attr("height", "7")
                    .attr("fill", "none")
                    .attr("stroke", "#0000ff")
                    .attr("stroke-width", "1")
                    .close();
}

}  // namespace svg

namespace {

using namespace svg;

constexpr double kPi = 3.14159265358979323846;

void line(SvgPass& pass, const VecLineObject& o) {
    VecLineInput p;
    if (!Ko_VecProjectionLine(pass.handle, &pass.projection, &pass.transform, &o, &p)) return;
    const VecPen* pen = penAt(pass.handle, o.pen);
    double x1 = at(p.startPoint.x), y1 = at(p.startPoint.y), x2 = at(p.endPoint.x),
           y2 = at(p.endPoint.y);
    if (x1 == x2 && y1 == y2) {
        pass.out += Tag("rect")
                        .attr("x", x1 - 0.5)
                        .attr("y", y1 - 0.5)
                        .attr("width", "1")
                        .attr("height", "1")
                        .attr("fill", color(pen != nullptr ? pen->logPen.lopnColor : 0))
                        .close();
    } else {
        pass.out += Tag("line")
                        .attr("x1", x1)
                        .attr("y1", y1)
                        .attr("x2", x2)
                        .attr("y2", y2)
                        .raw(cosmeticStroke(pen, o.selected != 0))
                        .attr("stroke-linecap", "square")
                        .close();
    }
    if (o.selected) {
        marker(pass, x1, y1);
        if (x1 != x2 || y1 != y2) marker(pass, x2, y2);
    }
}

void polygon(SvgPass& pass, const VecPolygonObject& o) {
    VecPolygonInput p;
    if (!Ko_VecProjectionPolygon(pass.handle, &pass.projection, &pass.transform, &o, &p, nullptr))
        return;
    const VecPen* pen = penAt(pass.handle, o.pen);
    std::string points;
    for (const VecPoint& c : p.cornerPoints) {
        points += number(at(c.x));
        points += ',';
        points += number(at(c.y));
        points += ' ';
    }
    pass.out += Tag("polygon")
                    .attr("points", points)
                    .raw(brushFill(pass, brushAt(pass.handle, o.brush), pen, o.selected != 0))
                    .raw(cosmeticStroke(pen, o.selected != 0))
                    .attr("fill-rule", "evenodd")
                    .close();
    if (o.selected) {
        for (const VecPoint& c : p.cornerPoints) marker(pass, at(c.x), at(c.y));
    }
}

void elliptical(SvgPass& pass, const VecEllipticalObject& o) {
    if (!pass.frontal) return;  // as the renderer: ellipses only in the frontal view
    VecEllipticalInput p;
    if (!Ko_VecProjectionElliptical(pass.handle, &pass.projection, &pass.transform, &o, &p)) return;
    const VecPen* pen = penAt(pass.handle, o.pen);
    double cx = at(p.centerPoint.x), cy = at(p.centerPoint.y);
    double rx = std::trunc(p.radii.x), ry = std::trunc(p.radii.y);
    bool selected = o.selected != 0;
    if (o.fullEllipse) {
        pass.out += Tag("ellipse")
                        .attr("cx", cx)
                        .attr("cy", cy)
                        .attr("rx", rx)
                        .attr("ry", ry)
                        .raw(brushFill(pass, brushAt(pass.handle, o.brush), pen, selected))
                        .raw(cosmeticStroke(pen, selected))
                        .close();
        if (selected) {
            marker(pass, cx, cy - ry);
            marker(pass, cx, cy + ry);
            marker(pass, cx - rx, cy);
            marker(pass, cx + rx, cy);
        }
        return;
    }
    double sx = at(p.startPoint.x), sy = at(p.startPoint.y), ex = at(p.endPoint.x),
           ey = at(p.endPoint.y);
    if (sx == ex && sy == ey) return;
    if (rx <= 0 || ry <= 0) return;
    // GDI's arc runs counterclockwise on the screen from the start point's direction to the end
    // point's; the points only give directions.
    double a0 = std::atan2(-(sy - cy) / ry, (sx - cx) / rx);
    double a1 = std::atan2(-(ey - cy) / ry, (ex - cx) / rx);
    double sweep = a1 - a0;
    if (sweep <= 0) sweep += 2 * kPi;
    double x0 = cx + rx * std::cos(a0), y0 = cy - ry * std::sin(a0);
    double x1 = cx + rx * std::cos(a1), y1 = cy - ry * std::sin(a1);
    std::string d = "M";
    d += number(x0);
    d += ' ';
    d += number(y0);
    d += " A";
    d += number(rx);
    d += ' ';
    d += number(ry);
    d += sweep > kPi ? " 0 1 0 " : " 0 0 0 ";
    d += number(x1);
    d += ' ';
    d += number(y1);
    pass.out +=
        Tag("path").attr("d", d).attr("fill", "none").raw(cosmeticStroke(pen, selected)).close();
    if (selected) {
        marker(pass, sx, sy);
        marker(pass, ex, ey);
    }
}

void text(SvgPass& pass, const VecTextObject& o) {
    if (!pass.frontal) return;
    VecTextInput p;
    if (!Ko_VecProjectionText(pass.handle, &pass.projection, &pass.transform, &o, &p)) return;
    int height = static_cast<int>(std::trunc(p.extent.y));
    if (height < 1) return;
    const VecFont* font = fontAt(pass.handle, o.font);
    double x = std::trunc(p.position.x), y = std::trunc(p.position.y);
    VecPoint rotation;
    Ko_VecGetRotation(pass.handle, &rotation);
    double angle = std::trunc(rotation.z) + o.angle;
    std::string face = font != nullptr && font->logFont.lfFaceName[0]
                           ? markupText(font->logFont.lfFaceName)
                           : "monospace";
    // A GDI cell height holds the ascent and the descent; an em is about 0.87 of it for the
    // usual faces, and their ascent about 0.9 em. The baseline is placed by that measure rather
    // than by dominant-baseline, which not every renderer honours.
    Tag tag("text");
    tag.attr("x", x).attr("y", y + height * 0.87 * 0.905).attr("font-family", face);
    tag.attr("font-size", height * 0.87).attr("xml:space", "preserve");
    if (font != nullptr && font->logFont.lfWeight >= FW_BOLD) tag.attr("font-weight", "bold");
    if (font != nullptr && font->logFont.lfItalic) tag.attr("font-style", "italic");
    tag.attr("fill", color(o.color));
    if (angle != 0) {
        std::string rotate = "rotate(";
        rotate += number(-angle);
        rotate += ' ';
        rotate += number(x);
        rotate += ' ';
        rotate += number(y);
        rotate += ')';
        tag.attr("transform", rotate);
    }
    pass.out += tag.wrap(markupText(o.text));
    if (o.selected) {
        double x2 = std::trunc(static_cast<double>(p.position.x) + p.extent.x);
        double y2 = std::trunc(static_cast<double>(p.position.y) + p.extent.y);
        marker(pass, x + 0.5, y + 0.5);
        marker(pass, x2 + 0.5, y2 + 0.5);
        marker(pass, x + 0.5, y2 + 0.5);
        marker(pass, x2 + 0.5, y + 0.5);
    }
}

void spline(SvgPass& pass, const VecSplineObject& o) {
    VecSplineInput p;
    std::memset(&p, 0, sizeof p);
    if (!Ko_VecProjectionSpline(pass.handle, &pass.projection, &pass.transform, &o, &p)) return;
    std::string d = "M";
    auto point = [&d](const VecPoint& q) {
        d += number(at(q.x));
        d += ' ';
        d += number(at(q.y));
        d += ' ';
    };
    point(p.points[0]);
    for (int32_t i = 1; i + 2 < p.pointCount; i += 3) {
        d += 'C';
        for (int k = 0; k < 3; ++k) point(p.points[i + k]);
    }
    pass.out += Tag("path")
                    .attr("d", d)
                    .attr("fill", "none")
                    .raw(cosmeticStroke(penAt(pass.handle, o.pen), o.selected != 0))
                    .close();
    if (o.selected) {
        for (int32_t i = 0; i < p.pointCount; ++i)
            marker(pass, at(p.points[i].x), at(p.points[i].y));
    }
    IkFree(p.points);
}

int32_t VEC_CDECL writeObject(VecHandle*, VecObject* object, int32_t user) {
    auto& pass = *UserValue::state<SvgPass>(user);
    if (object->type == VEC_CLIP) {
        writeClip(pass, *reinterpret_cast<VecClipObject*>(object));
        return VEC_OK;
    }
    syncClip(pass);
    switch (object->type) {
        case VEC_LINE:
            line(pass, *reinterpret_cast<VecLineObject*>(object));
            break;
        case VEC_TEXT:
            text(pass, *reinterpret_cast<VecTextObject*>(object));
            break;
        case VEC_POLYGON:
            polygon(pass, *reinterpret_cast<VecPolygonObject*>(object));
            break;
        case VEC_ELLIPTICAL:
            elliptical(pass, *reinterpret_cast<VecEllipticalObject*>(object));
            break;
        case VEC_SPLINE:
            spline(pass, *reinterpret_cast<VecSplineObject*>(object));
            break;
        case VEC_PATH:
            writePath(pass, *reinterpret_cast<VecPathObject*>(object));
            break;
        case VEC_IMAGE:
            writeImage(pass, *reinterpret_cast<VecImageObject*>(object));
            break;
        case VEC_PLACED_TEXT:
            writePlacedText(pass, *reinterpret_cast<VecPlacedTextObject*>(object));
            break;
        case VEC_GRADIENT:
            writeGradient(pass, *reinterpret_cast<VecGradientObject*>(object));
            break;
        default:
            break;
    }
    return VEC_OK;
}

}  // namespace

std::string markupText(const char* s) {
    std::string out;
    for (; *s != 0; ++s) {
        switch (*s) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                // Bytes outside printable ASCII are written as the Latin-1 characters they are.
                if (static_cast<unsigned char>(*s) < 32) {
                    out += ' ';
                } else if (static_cast<unsigned char>(*s) >= 128) {
                    out += "&#";
                    out += std::to_string(static_cast<unsigned char>(*s));
                    out += ';';
                } else {
                    out += *s;
                }
        }
    }
    return out;
}

std::string drawingToSvg(VecHandle* handle, int32_t width, int32_t height) {
    using namespace svg;
    SvgPass pass;
    pass.handle = handle;
    Ko_VecTransformInit(&pass.transform, handle);
    Ko_VecProjectionInit(&pass.projection, handle);
    Ko_VecGetRotation(handle, &pass.rotation);
    Ko_VecGetScale(handle, &pass.scale);
    VecCamera camera = {16, 0, 0, 100};
    Ko_VecGetCamera(handle, &camera);
    pass.frontal =
        pass.rotation.x == 0 && pass.rotation.y == 0 && camera.turn == 0 && camera.tilt == 0;
    RECT v;
    Ko_VecGetViewport(handle, &v);
    pass.viewport = v;
    auto viewportRect = [&v]() {
        Tag rect("rect");
        rect.attr("x", std::to_string(v.left)).attr("y", std::to_string(v.top));
        rect.attr("width", std::to_string(v.right - v.left))
            .attr("height", std::to_string(v.bottom - v.top));
        return rect;
    };
    std::string box = "0 0 ";
    box += std::to_string(width);
    box += ' ';
    box += std::to_string(height);
    pass.out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    Tag root("svg");
    root.attr("xmlns", "http://www.w3.org/2000/svg")
        .attr("xmlns:xlink", "http://www.w3.org/1999/xlink")
        .attr("width", std::to_string(width));
    root.attr("height", std::to_string(height))
        .attr("viewBox", box)
        .attr("shape-rendering", "crispEdges");
    std::string opening = root.wrap("");
    opening.erase(opening.rfind("</svg>"));  // the content follows; the end tag comes last
    pass.out += opening;
    pass.out += '\n';
    pass.out +=
        Tag("defs").wrap(Tag("clipPath").attr("id", "viewport").wrap(viewportRect().close()));
    pass.out += viewportRect().attr("fill", color(Ko_VecGetBackgroundColor(handle))).close();
    pass.out += "<g clip-path=\"url(#viewport)\">\n";
    UserValue user(&pass);
    Ko_VecEnumObjects(handle, writeObject, user.value());
    pass.clip.clear();  // what a save leaves open ends with the drawing
    syncClip(pass);
    pass.out += "</g>\n</svg>\n";
    return pass.out;
}
