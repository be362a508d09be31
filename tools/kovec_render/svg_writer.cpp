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
#include <vector>

#include "ImagingKernel.h"
#include "common/user_value.h"
#include "kovec_render/svg_markup.h"
#include "kovec_render/svg_pass.h"
#include "kovec_render/svg_text.h"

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

void flushRun(SvgPass& pass) {
    if (pass.textOpen) {
        pass.textOpen = false;
        pass.out += "<text x=\"";
        pass.out += number(pass.textX);
        pass.out += '"';
        pass.out += pass.textStyle;
        pass.out += '>';
        pass.out += pass.textContent;
        if (pass.textSpanOpen) pass.out += "</tspan>";
        pass.out += "</text>\n";
    }
    if (!pass.runOpen) return;
    pass.runOpen = false;
    // Pieces of one fill are written as the figure they make: its outline. A dashed outline
    // of the brush's colour would be dashed along the figure's edges rather than each
    // piece's, so such pieces stay as they are.
    if (pass.runOfPieces && pass.runPieces.size() > 1 &&
        pass.runStyle.find("dasharray") == std::string::npos) {
        PathData outline;
        if (piecesOutline(pass.runPieces, &outline)) pass.runData = outline;
    }
    pass.runOfPieces = false;
    pass.runPieces.clear();
    pass.out += "<path d=\"";
    pass.out += pass.runData.text();
    pass.out += '"';
    pass.out += pass.runStyle;
    pass.out += "/>\n";
    pass.runData = PathData();
}

void emit(SvgPass& pass, const std::string& element) {
    flushRun(pass);
    pass.out += element;
}

namespace {

// A path, and the piece it is the outline of where it is one.
void pathOrPiece(SvgPass& pass, const std::string& style, const PathData& data, bool mergeable,
                 const Piece* piece) {
    // What neither fills nor outlines paints nothing.
    if (data.empty() || (style.find(" fill=\"none\"") != std::string::npos &&
                         style.find(" stroke=\"none\"") != std::string::npos)) {
        return;
    }
    if (pass.runOpen && mergeable && style == pass.runStyle) {
        // A line that goes on from where the one before ends continues its sub-path: joined
        // as the pen's ends would meet. A dash pattern would go on too, where the platform
        // starts it anew.
        pass.runData.append(data, style.find("dasharray") == std::string::npos);
        if (piece != nullptr && pass.runOfPieces) {
            pass.runPieces.push_back(*piece);
        } else {
            pass.runOfPieces = false;
            pass.runPieces.clear();
        }
        return;
    }
    flushRun(pass);
    pass.runOpen = true;
    pass.runStyle = style;
    pass.runData = data;
    pass.runOfPieces = piece != nullptr;
    if (piece != nullptr) pass.runPieces.push_back(*piece);
    if (!mergeable) flushRun(pass);
}

}  // namespace

void emitPath(SvgPass& pass, const std::string& style, const PathData& data, bool mergeable) {
    pathOrPiece(pass, style, data, mergeable, nullptr);
}

void emitPiece(SvgPass& pass, const std::string& style, const PathData& data, const Piece& piece,
               bool mergeable) {
    pathOrPiece(pass, style, data, mergeable, &piece);
}

void emitText(SvgPass& pass, const std::string& style, const std::vector<TextGlyph>& glyphs,
              bool mergeable) {
    if (glyphs.empty()) return;
    if (!(pass.textOpen && mergeable && style == pass.textStyle)) {
        flushRun(pass);
        pass.textOpen = true;
        pass.textStyle = style;
        pass.textX = glyphs[0].x;
        pass.textFlow = glyphs[0].x;
        pass.textContent.clear();
        pass.textSpanOpen = false;
    }
    for (const TextGlyph& g : glyphs) {
        if (std::fabs(g.x - pass.textFlow) > 1.0) {
            if (pass.textSpanOpen) pass.textContent += "</tspan>";
            pass.textContent += "<tspan x=\"" + number(g.x) + "\">";
            pass.textSpanOpen = true;
            pass.textFlow = g.x;
        }
        pass.textContent += g.markup;
        pass.textFlow += g.advance;
    }
    if (!mergeable) flushRun(pass);
}

std::string cosmeticStroke(const VecPen* pen, bool selected) {
    // The stock white pen.
    if (pen == nullptr) return " stroke=\"#ffffff\" vector-effect=\"non-scaling-stroke\"";
    UINT style = selected ? PS_DOT : pen->logPen.lopnStyle & PS_STYLE_MASK;
    if (style == PS_NULL) return " stroke=\"none\"";
    int width = pen->logPen.lopnWidth.x > 1 ? pen->logPen.lopnWidth.x : 1;
    if (selected) width = 1;
    std::string s = attribute("stroke", color(pen->logPen.lopnColor));
    if (width != 1) s += attribute("stroke-width", std::to_string(width));
    if (width == 1) {
        if (style == PS_DASH) s += attribute("stroke-dasharray", "18 6");
        if (style == PS_DOT) s += attribute("stroke-dasharray", "3 3");
        if (style == PS_DASHDOT) s += attribute("stroke-dasharray", "9 6 3 6");
        if (style == PS_DASHDOTDOT) s += attribute("stroke-dasharray", "9 3 3 3 3 3");
    } else {
        // The platform's wide pens end and join round.
        s += " stroke-linecap=\"round\" stroke-linejoin=\"round\"";
    }
    // A pen's width is in device pixels whatever the view's scale, so the SVG shown larger
    // keeps it (where the reader honours vector-effect).
    s += " vector-effect=\"non-scaling-stroke\"";
    return s;
}

// A fill attribute; hatched brushes become a pattern of thin lines in the hatch colour, one
// pattern for each hatch and colour.
std::string brushFill(SvgPass& pass, const VecBrush* brush, const VecPen* pen, bool selected) {
    if (brush == nullptr && !selected) return " fill=\"none\"";
    UINT style = selected ? BS_HATCHED : brush->logBrush.lbStyle;
    if (style == BS_NULL) return " fill=\"none\"";
    COLORREF c = selected ? (pen != nullptr ? pen->logPen.lopnColor : 0) : brush->logBrush.lbColor;
    if (style != BS_HATCHED) return attribute("fill", color(c));
    ULONG_PTR hatch = selected ? HS_BDIAGONAL : brush->logBrush.lbHatch;
    if (hatch > HS_DIAGCROSS) hatch = HS_HORIZONTAL;
    std::string key = color(c);
    key += static_cast<char>('0' + hatch);
    auto known = pass.patterns.find(key);
    if (known != pass.patterns.end()) return attribute("fill", "url(#" + known->second + ")");
    std::string id = newId(pass, "hatch");
    pass.patterns[key] = id;
    static const char* const paths[] = {"M0 4H8",   "M4 0V8",       "M0 0L8 8",
                                        "M0 8L8 0", "M0 4H8M4 0V8", "M0 0L8 8M0 8L8 0"};
    std::string path = Tag("path").attr("d", paths[hatch]).attr("stroke", color(c)).close();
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
    emit(pass, Tag("rect")
                   .attr("x", x - 4)
                   .attr("y", y - 4)
                   .attr("width", "7")
                   .attr("height", "7")
                   .attr("fill", "none")
                   .attr("stroke", "#0000ff")
                   .close());
}

}  // namespace svg

namespace {

using namespace svg;

// Builds an SVG document in one string, in the order the elements are painted. drawingToSvg
// prepares an SvgPass with the transform, projection and view state, writes the header, clip path
// and background, then enumerates the drawing; writeObject sends an object to the function for its
// type, which projects it and appends elements to pass.out. Tag assembles an element, while stroke
// and fill supply attribute fragments. Because fill itself appends patterns to pass.out, an
// element must be finished as a separate string before it is added. Selection changes strokes and
// fills and adds square markers.
constexpr double kPi = 3.14159265358979323846;

void line(SvgPass& pass, const VecLineObject& o) {
    VecLineInput p;
    if (!Ko_VecProjectionLine(pass.handle, &pass.projection, &pass.transform, &o, &p)) return;
    const VecPen* pen = penAt(pass.handle, o.pen);
    double x1 = at(p.startPoint.x), y1 = at(p.startPoint.y), x2 = at(p.endPoint.x),
           y2 = at(p.endPoint.y);
    PathData d;
    if (x1 == x2 && y1 == y2) {
        // The one pixel the platform sets, a square of the pen's colour.
        d.moveTo(x1 - 0.5, y1 - 0.5);
        d.lineTo(x1 + 0.5, y1 - 0.5);
        d.lineTo(x1 + 0.5, y1 + 0.5);
        d.lineTo(x1 - 0.5, y1 + 0.5);
        d.close();
        emitPath(pass, attribute("fill", color(pen != nullptr ? pen->logPen.lopnColor : 0)), d,
                 true);
    } else {
        d.moveTo(x1, y1);
        d.lineTo(x2, y2);
        std::string style = " fill=\"none\"" + cosmeticStroke(pen, o.selected != 0);
        // A one-pixel line covers its end pixels; where lines join they meet as their ends do.
        if (style.find("stroke-linecap") == std::string::npos)
            style += " stroke-linecap=\"square\" stroke-linejoin=\"round\"";
        emitPath(pass, style, d, o.selected == 0);
    }
    if (o.selected) {
        marker(pass, x1, y1);
        if (x1 != x2 || y1 != y2) marker(pass, x2, y2);
    }
}

// Whether segments ab and cd cross at a point inside both.
bool segmentsCross(const double* a, const double* b, const double* c, const double* d) {
    auto side = [](const double* p, const double* q, const double* r) {
        double v = (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]);
        return v > 0 ? 1 : v < 0 ? -1 : 0;
    };
    return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

void polygon(SvgPass& pass, const VecPolygonObject& o) {
    VecPolygonInput p;
    if (!Ko_VecProjectionPolygon(pass.handle, &pass.projection, &pass.transform, &o, &p, nullptr))
        return;
    const VecPen* pen = penAt(pass.handle, o.pen);
    const VecBrush* brush = brushAt(pass.handle, o.brush);
    const bool selected = o.selected != 0;
    double c[4][2];
    for (int i = 0; i < 4; ++i) {
        c[i][0] = at(p.cornerPoints[i].x);
        c[i][1] = at(p.cornerPoints[i].y);
    }
    // Four corners fill alike by either rule. The pieces of one fill are written as one path,
    // each turned the same way round, so that where they overlap or meet the winding rule
    // fills them once and no seam shows between them; a quadrilateral that crosses itself
    // winds both ways and stays alone.
    const bool simple =
        !segmentsCross(c[0], c[1], c[2], c[3]) && !segmentsCross(c[1], c[2], c[3], c[0]);
    double area = 0;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        area += c[i][0] * c[j][1] - c[j][0] * c[i][1];
    }
    PathData d;
    const int order[2][4] = {{0, 1, 2, 3}, {0, 3, 2, 1}};
    const int* turn = order[area < 0 ? 1 : 0];
    d.moveTo(c[turn[0]][0], c[turn[0]][1]);
    for (int i = 1; i < 4; ++i) d.lineTo(c[turn[i]][0], c[turn[i]][1]);
    d.close();
    Piece piece;
    for (int i = 0; i < 4; ++i) {
        piece.x[i] = c[turn[i]][0];
        piece.y[i] = c[turn[i]][1];
    }
    const bool filled = selected || (brush != nullptr && brush->logBrush.lbStyle != BS_NULL);
    const bool outlined =
        selected || pen == nullptr || (pen->logPen.lopnStyle & PS_STYLE_MASK) != PS_NULL;
    // An outline of another colour than the fill must be painted over each piece's fill
    // before the next piece is filled.
    const bool sameColour = brush != nullptr && brush->logBrush.lbStyle == BS_SOLID &&
                            pen != nullptr && pen->logPen.lopnColor == brush->logBrush.lbColor;
    const bool mergeable = !selected && simple && (!filled || !outlined || sameColour);
    std::string style = brushFill(pass, brush, pen, selected) + cosmeticStroke(pen, selected);
    if (filled) {
        emitPiece(pass, style, d, piece, mergeable);
    } else {
        emitPath(pass, style, d, mergeable);
    }
    if (selected) {
        for (const VecPoint& q : p.cornerPoints) marker(pass, at(q.x), at(q.y));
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
        emit(pass, Tag("ellipse")
                       .attr("cx", cx)
                       .attr("cy", cy)
                       .attr("rx", rx)
                       .attr("ry", ry)
                       .raw(brushFill(pass, brushAt(pass.handle, o.brush), pen, selected))
                       .raw(cosmeticStroke(pen, selected))
                       .close());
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
    PathData d;
    d.moveTo(x0, y0);
    d.arcTo(rx, ry, sweep > kPi, x1, y1);
    emitPath(pass, " fill=\"none\"" + cosmeticStroke(pen, selected), d, !selected);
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
    // The platform is asked for a cell of that height. The baseline is placed by the ascent
    // of the face that stands for the font, as the platform sets it (on a whole pixel), not
    // by dominant-baseline, which not every reader honours.
    const CellShape cell = cellShape(font);
    const double em = height / (cell.ascent + cell.descent);
    const uint32_t length = static_cast<uint32_t>(std::strlen(o.text));
    const double factor = squeeze(font, height);
    // Each character where the platform's advances put it (the box is the caller's and does
    // not place the characters), so that no reader's own advances spread or overlap them.
    std::vector<double> positions = glyphPositions(font, height, o.text, length, x, 0);
    if (!positions.empty()) positions.pop_back();
    std::string style = attribute("y", number(y + std::round(cell.ascent * em)));
    style += attribute("font-family", fontFamily(font)) + attribute("font-size", fine(em));
    style += fontAttributes(font);
    style += attribute("fill", color(o.color)) + " xml:space=\"preserve\"";
    const std::string transform = textTransform(angle, x, y, factor);
    if (!transform.empty()) style += attribute("transform", transform);
    style += textSmoothing(pass, em, factor);
    // Texts side by side on one baseline (a run the import cut into characters) make one.
    const std::vector<double> advances = naturalAdvances(font, height, o.text, length);
    std::vector<TextGlyph> glyphs;
    for (uint32_t i = 0; i < length && i < positions.size(); ++i) {
        const char one[2] = {o.text[i], 0};
        glyphs.push_back(
            glyphAt(positions[i], squeezeOrigin(angle, x), factor, advances[i], markupText(one)));
    }
    // Texts side by side on one baseline (a run the import cut into characters) make one.
    emitText(pass, style, glyphs, angle == 0 && !o.selected);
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
    PathData d;
    d.moveTo(at(p.points[0].x), at(p.points[0].y));
    for (int32_t i = 1; i + 2 < p.pointCount; i += 3) {
        d.curveTo(at(p.points[i].x), at(p.points[i].y), at(p.points[i + 1].x),
                  at(p.points[i + 1].y), at(p.points[i + 2].x), at(p.points[i + 2].y));
    }
    emitPath(pass, " fill=\"none\"" + cosmeticStroke(penAt(pass.handle, o.pen), o.selected != 0), d,
             o.selected == 0);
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
    flushRun(pass);
    pass.out += "</g>\n</svg>\n";
    return pass.out;
}
