// windows_metafile_kinds.cpp: the further kinds in a Windows metafile's own records (see
// windows_metafile_kinds.h). Every point goes through the same view pass as the renderer's, so
// each figure lands where the renderer draws it. What the format cannot say is approximated:
// curves become lines about four device units long; a geometric pen becomes a pen of its width
// in device units, with its dashes cut into solid pieces where it is wider than one unit (the
// players draw wide styled pens solid); an image that is turned or sheared, or that has
// transparent pixels, is resampled at the recording's resolution and drawn as a mask and an
// image (per-pixel and constant alpha are kept only as drawn or not, at half); raster
// operations other than the copy are kept only on upright images; a clip is kept exactly, in
// clip rectangles of the picture's own units (one where the outline is one upright rectangle;
// otherwise the box of the clip less each rectangle of the box outside it), since a region the
// format selects stays in the units of the device that plays it; a gradient is drawn in bands
// and small triangles of solid colour.
#include "metafile/platform/windows_metafile_kinds.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "geometry/bezier.h"
#include "geometry/device_units.h"
#include "kernel/kernel.h"
#include "metafile/block_array.h"
#include "model/drawing.h"
#include "render/render_pass.h"

namespace vec {
namespace {

using playback::BlockArray;

constexpr double kPieceLength = 4.0;
constexpr int32_t kMostPieces = 64;
// Resampled images and their masks are made no larger than this many device pixels.
constexpr double kMostResampledPixels = 4096.0 * 4096.0;

LONG nearest(double v) {
    return static_cast<LONG>(std::floor(v + 0.5));
}

bool devicePoint(const ViewPass& view, int32_t vertex, POINT* out) {
    const VecPoint* p = vecVertexAt(view.handle, vertex);
    if (p == nullptr) return false;
    vecLogicalToPhysical(view, out, p);
    return true;
}

// An outline's figures as device points, curves cut into lines.
struct Figures {
    BlockArray<POINT> points;
    BlockArray<INT> counts;
    BlockArray<uint8_t> closed;
};

bool startFigure(Figures& f) {
    return f.counts.push(0) && f.closed.push(0);
}

bool addPoint(Figures& f, POINT p) {
    if (f.counts.empty() && !startFigure(f)) return false;
    if (!f.points.push(p)) return false;
    ++f.counts.back();
    return true;
}

bool addBezier(Figures& f, const POINT* p) {
    auto length = [](POINT a, POINT b) {
        return std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
    };
    double pieces =
        std::ceil((length(p[0], p[1]) + length(p[1], p[2]) + length(p[2], p[3])) / kPieceLength);
    int32_t n =
        pieces >= 1.0 ? (pieces > kMostPieces ? kMostPieces : static_cast<int32_t>(pieces)) : 1;
    BezierSegment s{{{static_cast<double>(p[0].x), static_cast<double>(p[0].y)},
                     {static_cast<double>(p[1].x), static_cast<double>(p[1].y)},
                     {static_cast<double>(p[2].x), static_cast<double>(p[2].y)},
                     {static_cast<double>(p[3].x), static_cast<double>(p[3].y)}}};
    for (int32_t i = 1; i < n; ++i) {
        PlanePoint q = vecBezierPoint(s, static_cast<double>(i) / n);
        if (!addPoint(f, POINT{nearest(q.x), nearest(q.y)})) return false;
    }
    return addPoint(f, p[3]);
}

// The figures of a path's or clip's vertex block; false when a vertex is missing or memory
// runs out.
bool outlineFigures(const ViewPass& view, const int32_t* indices, int32_t count, Figures& f) {
    if (indices == nullptr || count <= 0) return false;
    const uint8_t* types = VEC_PATH_TYPES(indices, count);
    POINT last{0, 0};
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t kind = types[i] & static_cast<uint8_t>(~VEC_PT_CLOSEFIGURE);
        uint8_t flags = types[i];
        if (kind == VEC_PT_BEZIERTO && i + 2 < count) {
            POINT p[4] = {last};
            for (int k = 1; k <= 3; ++k) {
                if (!devicePoint(view, indices[i + k - 1], &p[k])) return false;
            }
            if (!addBezier(f, p)) return false;
            last = p[3];
            i += 2;
            flags = types[i];
        } else {
            POINT p;
            if (!devicePoint(view, indices[i], &p)) return false;
            if ((kind == VEC_PT_MOVETO || f.counts.empty()) && !startFigure(f)) return false;
            if (!addPoint(f, p)) return false;
            last = p;
        }
        if (flags & VEC_PT_CLOSEFIGURE) f.closed.back() = 1;
    }
    return true;
}

VecPen penRecord(UINT style, int32_t width, COLORREF color) {
    VecPen pen;
    std::memset(&pen, 0, sizeof pen);
    pen.logPen.lopnStyle = style;
    pen.logPen.lopnWidth.x = width;
    pen.logPen.lopnColor = color;
    return pen;
}

VecBrush solidBrush(COLORREF color) {
    VecBrush brush;
    std::memset(&brush, 0, sizeof brush);
    brush.logBrush.lbStyle = BS_SOLID;
    brush.logBrush.lbColor = color;
    return brush;
}

void useNullPen(RenderPass& pass) {
    VecPen none = penRecord(PS_NULL, 0, 0);
    vecUsePen(pass, &none, false);
}

double scaleX(const ViewPass& view) {
    return std::fabs(static_cast<double>(view.handle->scale.x) * view.projection.scaleX);
}
double scaleY(const ViewPass& view) {
    return std::fabs(static_cast<double>(view.handle->scale.y) * view.projection.scaleY);
}

// The pieces of dash pattern `dashes` (device units, dash first) along a polyline, each drawn
// as a polyline of its own.
bool drawDashed(HDC dc, const POINT* points, int32_t count, const double* dashes,
                int32_t dashCount) {
    double period = 0;
    for (int32_t i = 0; i < dashCount; ++i) period += dashes[i];
    if (!(period > 0)) return Polyline(dc, points, count) != 0;
    BlockArray<POINT> piece;
    int32_t dash = 0;
    double left = dashes[0];  // of the current dash or gap
    bool on = true;
    if (!piece.push(points[0])) return false;
    for (int32_t i = 1; i < count; ++i) {
        double x0 = points[i - 1].x, y0 = points[i - 1].y;
        double dx = points[i].x - x0, dy = points[i].y - y0;
        double length = std::hypot(dx, dy), done = 0;
        while (length - done > left) {
            done += left;
            POINT at{nearest(x0 + dx * done / length), nearest(y0 + dy * done / length)};
            if (on) {
                if (!piece.push(at)) return false;
                if (piece.size() >= 2) Polyline(dc, piece.data(), static_cast<int>(piece.size()));
            }
            piece.clear();
            if (!on && !piece.push(at)) return false;
            on = !on;
            dash = (dash + 1) % dashCount;
            left = dashes[dash];
        }
        left -= length - done;
        if (on && !piece.push(points[i])) return false;
    }
    if (on && piece.size() >= 2) Polyline(dc, piece.data(), static_cast<int>(piece.size()));
    return true;
}

void drawPath(RenderPass& pass, const VecPathObject& path) {
    Figures f;
    if (!outlineFigures(pass.view, path.vertexIndices, path.pointCount, f)) return;
    HDC dc = pass.dc;
    const VecHandle* h = pass.view.handle;
    const bool selected = path.selected != 0;
    const VecPen* pen = vecPenAt(h, path.pen);
    const VecBrush* brush = vecBrushAt(h, path.brush);
    const COLORREF outlineColor = path.stroke != nullptr ? path.stroke->color
                                  : pen != nullptr       ? pen->logPen.lopnColor
                                                         : 0;
    if (brush != nullptr || selected) {
        // Every figure of two points or more is filled, closed or not.
        BlockArray<INT> counts;
        BlockArray<POINT> points;
        uint32_t at = 0;
        for (uint32_t k = 0; k < f.counts.size(); ++k) {
            const INT n = f.counts[k];
            if (n >= 2) {
                if (!counts.push(n)) return;
                for (INT i = 0; i < n; ++i) {
                    if (!points.push(f.points[at + static_cast<uint32_t>(i)])) return;
                }
            }
            at += static_cast<uint32_t>(n);
        }
        if (!counts.empty()) {
            VecBrush solid = solidBrush(0);
            vecUseBrush(pass, brush != nullptr ? brush : &solid, selected, outlineColor);
            useNullPen(pass);
            SetPolyFillMode(dc, path.fillRule == VEC_FILL_WINDING ? WINDING : ALTERNATE);
            PolyPolygon(dc, points.data(), counts.data(), static_cast<int>(counts.size()));
            SetPolyFillMode(dc, ALTERNATE);
        }
    }
    // The outline, figure by figure, closed ones back to their start.
    BlockArray<double> dashes;
    if (selected) {
        VecPen dotted = penRecord(PS_DOT, 1, outlineColor);
        vecUsePen(pass, pen != nullptr ? pen : &dotted, true);
    } else if (path.stroke != nullptr) {
        const VecStroke& s = *path.stroke;
        UINT line = s.style & PS_STYLE_MASK;
        if (line == PS_NULL) return;
        double width =
            s.width > 0 ? s.width * std::sqrt(scaleX(pass.view) * scaleY(pass.view)) : 1.0;
        int32_t device = nearest(width);
        if (device < 1) device = 1;
        static const double styles[4][6] = {{3, 1}, {1, 1}, {3, 1, 1, 1}, {3, 1, 1, 1, 1, 1}};
        static const int32_t lengths[4] = {2, 2, 4, 6};
        if (line >= PS_DASH && line <= PS_DASHDOTDOT) {
            for (int32_t i = 0; i < lengths[line - 1]; ++i) {
                if (!dashes.push(styles[line - 1][i] * device)) return;
            }
        } else if (line == PS_USERSTYLE) {
            const double s2 = std::sqrt(scaleX(pass.view) * scaleY(pass.view));
            for (int32_t i = 0; i < s.dashCount; ++i) {
                if (!dashes.push(VEC_STROKE_DASHES(&s)[i] * s2)) return;
            }
        }
        VecPen wide = penRecord(PS_SOLID, device, s.color);
        vecUsePen(pass, &wide, false);
    } else if (pen != nullptr) {
        vecUsePen(pass, pen, false);
    } else {
        return;
    }
    uint32_t at = 0;
    for (uint32_t k = 0; k < f.counts.size(); ++k) {
        const INT n = f.counts[k];
        const POINT* figure = f.points.data() + at;
        at += static_cast<uint32_t>(n);
        if (n < 2) continue;
        BlockArray<POINT> ring;
        const POINT* line = figure;
        int32_t count = n;
        if (f.closed[k]) {
            for (INT i = 0; i < n; ++i) {
                if (!ring.push(figure[i])) return;
            }
            if (!ring.push(figure[0])) return;
            line = ring.data();
            count = n + 1;
        }
        if (!dashes.empty()) {
            if (!drawDashed(dc, line, count, dashes.data(), static_cast<int32_t>(dashes.size())))
                return;
        } else {
            Polyline(dc, line, count);
        }
    }
    if (selected) {
        for (const POINT& p : f.points) vecDrawMarker(dc, p.x, p.y);
    }
}

// A bottom-up 24-bit DIB header for StretchDIBits: the form every player reads.
BITMAPINFOHEADER dibHeader(int32_t width, int32_t height) {
    BITMAPINFOHEADER info;
    std::memset(&info, 0, sizeof info);
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    // Some recorders copy only as many bytes of pixels as the header says it has.
    info.biSizeImage =
        static_cast<DWORD>(((static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3)) *
                           static_cast<size_t>(height));
    return info;
}

// Rows of 32-bit pixels (0x00RRGGBB, bottom-up) as the rows of a 24-bit DIB, each padded to
// four bytes; a block of the kernel, or null.
uint8_t* packedRows(const uint32_t* pixels, int32_t width, int32_t height) {
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
    auto* rows = static_cast<uint8_t*>(vecAllocateBytes(stride * static_cast<size_t>(height)));
    if (rows == nullptr) return nullptr;
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* out = rows + stride * static_cast<size_t>(y);
        const uint32_t* in = pixels + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int32_t x = 0; x < width; ++x) {
            out[3 * x] = static_cast<uint8_t>(in[x]);
            out[3 * x + 1] = static_cast<uint8_t>(in[x] >> 8);
            out[3 * x + 2] = static_cast<uint8_t>(in[x] >> 16);
        }
        for (size_t pad = static_cast<size_t>(width) * 3; pad < stride; ++pad) out[pad] = 0;
    }
    return rows;
}

// One STRETCHDIB of 32-bit pixels (bottom-up rows) onto the device box.
void stretchPixels(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height,
                   const uint32_t* pixels, int32_t pixelsWide, int32_t pixelsHigh, DWORD rop) {
    uint8_t* rows = packedRows(pixels, pixelsWide, pixelsHigh);
    if (rows == nullptr) return;
    BITMAPINFOHEADER info = dibHeader(pixelsWide, pixelsHigh);
    StretchDIBits(dc, x, y, width, height, 0, 0, pixelsWide, pixelsHigh, rows,
                  reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, rop);
    vecReleaseBlock(rows);
}

// A source pixel as the colour drawn, and whether it is drawn at all.
bool sourcePixel(const VecImageObject& image, int32_t x, int32_t y, uint32_t* bgr) {
    const VecImagePixels& px = *image.pixels;
    uint32_t p = VEC_IMAGE_BITS(
        &px)[static_cast<size_t>(y) * static_cast<size_t>(px.width) + static_cast<size_t>(x)];
    uint32_t a = 255;
    if (image.alpha >= 0) {
        uint32_t constant = static_cast<uint32_t>(image.alpha) & 0xFFu;
        a = constant;
        if ((image.alpha & VEC_IMAGE_PIXEL_ALPHA) && (px.flags & VEC_IMAGE_ALPHA)) {
            uint32_t own = p >> 24;
            if (own != 0 && own != 255) {
                // Premultiplied: the colour at full strength.
                uint32_t b = (p & 0xFF) * 255 / own, g = ((p >> 8) & 0xFF) * 255 / own,
                         r = ((p >> 16) & 0xFF) * 255 / own;
                p = (b > 255 ? 255 : b) | (g > 255 ? 255 : g) << 8 | (r > 255 ? 255 : r) << 16;
            }
            a = a * own / 255;
        }
    }
    *bgr = p & 0xFFFFFFu;
    if (image.transparentColor >= 0) {
        COLORREF c = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
        if (c == static_cast<COLORREF>(image.transparentColor)) return false;
    }
    return a >= 128;
}

void drawImage(RenderPass& pass, const VecImageObject& image) {
    const VecImagePixels* px = image.pixels;
    if (px == nullptr || px->sourceWidth <= 0 || px->sourceHeight <= 0) return;
    POINT c[3];
    for (int k = 0; k < 3; ++k) {
        if (!devicePoint(pass.view, image.corners[k], &c[k])) return;
    }
    HDC dc = pass.dc;
    const int32_t sw = px->sourceWidth, sh = px->sourceHeight;
    const bool upright = c[1].y == c[0].y && c[2].x == c[0].x;
    const bool masked = image.alpha >= 0 || image.transparentColor >= 0;
    if (upright && !masked) {
        // The source rectangle alone, bottom-up, at the size it has.
        auto* bits = static_cast<uint32_t*>(
            vecAllocateBytes(static_cast<uint64_t>(sw) * static_cast<uint64_t>(sh) * 4));
        if (bits == nullptr) return;
        const uint32_t* from = VEC_IMAGE_BITS(px);
        for (int32_t y = 0; y < sh; ++y) {
            std::memcpy(bits + static_cast<size_t>(sh - 1 - y) * sw,
                        from + static_cast<size_t>(px->sourceY + y) * px->width + px->sourceX,
                        static_cast<size_t>(sw) * 4);
        }
        SetStretchBltMode(dc, COLORONCOLOR);
        stretchPixels(dc, c[0].x, c[0].y, c[1].x - c[0].x, c[2].y - c[0].y, bits, sw, sh,
                      image.rop);
        vecReleaseBlock(bits);
        return;
    }
    // Resampled over the parallelogram's box: each device pixel takes the source pixel under
    // its centre.
    LONG left = c[0].x, right = c[0].x, top = c[0].y, bottom = c[0].y;
    const POINT fourth{c[1].x + c[2].x - c[0].x, c[1].y + c[2].y - c[0].y};
    for (const POINT& p : {c[1], c[2], fourth}) {
        if (p.x < left) left = p.x;
        if (p.x > right) right = p.x;
        if (p.y < top) top = p.y;
        if (p.y > bottom) bottom = p.y;
    }
    const double w = static_cast<double>(right) - left, hgt = static_cast<double>(bottom) - top;
    if (w <= 0 || hgt <= 0 || w * hgt > kMostResampledPixels) return;
    const double ux = c[1].x - c[0].x, uy = c[1].y - c[0].y;  // along the source's rows
    const double vx = c[2].x - c[0].x, vy = c[2].y - c[0].y;  // down its columns
    const double det = ux * vy - uy * vx;
    if (det == 0) return;
    const int32_t iw = static_cast<int32_t>(w), ih = static_cast<int32_t>(hgt);
    const uint64_t count = static_cast<uint64_t>(iw) * static_cast<uint64_t>(ih);
    auto* colour = static_cast<uint32_t*>(vecAllocateBytes(count * 4));
    auto* mask = static_cast<uint32_t*>(vecAllocateBytes(count * 4));
    if (colour == nullptr || mask == nullptr) {
        if (colour != nullptr) vecReleaseBlock(colour);
        if (mask != nullptr) vecReleaseBlock(mask);
        return;
    }
    for (int32_t y = 0; y < ih; ++y) {
        for (int32_t x = 0; x < iw; ++x) {
            const double dx = left + x + 0.5 - c[0].x, dy = top + y + 0.5 - c[0].y;
            const double u = (dx * vy - dy * vx) / det, v = (ux * dy - uy * dx) / det;
            const size_t at = static_cast<size_t>(ih - 1 - y) * iw + x;  // bottom-up
            uint32_t bgr = 0;
            bool drawn = u >= 0 && u < 1 && v >= 0 && v < 1 &&
                         sourcePixel(image, px->sourceX + static_cast<int32_t>(u * sw),
                                     px->sourceY + static_cast<int32_t>(v * sh), &bgr);
            colour[at] = drawn ? bgr : 0;
            mask[at] = drawn ? 0 : 0xFFFFFFu;
        }
    }
    SetStretchBltMode(dc, COLORONCOLOR);
    const bool copy = image.alpha >= 0 || image.rop == SRCCOPY;
    if (copy) {
        // The mask clears what is drawn, the image, black elsewhere, is added to it.
        stretchPixels(dc, left, top, iw, ih, mask, iw, ih, SRCAND);
        stretchPixels(dc, left, top, iw, ih, colour, iw, ih, SRCPAINT);
    } else {
        stretchPixels(dc, left, top, iw, ih, colour, iw, ih, image.rop);
    }
    vecReleaseBlock(colour);
    vecReleaseBlock(mask);
}

void drawPlacedText(RenderPass& pass, const VecPlacedTextObject& text) {
    if (!pass.frontal || text.run == nullptr) return;
    const ViewPass& view = pass.view;
    const VecHandle& h = *view.handle;
    POINT at;
    if (!devicePoint(view, text.positionVertex, &at)) return;
    const VecFont* font = vecFontAt(&h, text.font);
    LOGFONTA wanted;
    if (font != nullptr) {
        wanted = font->logFont;
    } else {
        std::memset(&wanted, 0, sizeof wanted);
    }
    const double sy = scaleY(view), sx = scaleX(view);
    wanted.lfHeight = nearest(text.height * sy);
    if (wanted.lfHeight == 0) return;  // under half a device unit high
    wanted.lfWidth = nearest(text.width * sx);
    const LONG turn = static_cast<LONG>(vecToDevice(h.rotation.z)) * 10;
    wanted.lfEscapement = text.escapement + turn;
    wanted.lfOrientation = text.orientation + turn;
    vecUseFont(pass, wanted);
    const VecTextRun& run = *text.run;
    BlockArray<INT> dx;
    if (run.advanceCount == run.length) {
        // Whole device units whose sums follow the advances' sums.
        const float* advances = VEC_TEXT_RUN_ADVANCES(&run);
        double sum = 0;
        LONG placed = 0;
        for (int32_t i = 0; i < run.length; ++i) {
            sum += advances[i] * sx;
            const LONG next = nearest(sum);
            if (!dx.push(next - placed)) return;
            placed = next;
        }
    }
    SetTextColor(pass.dc, text.color);
    SetTextAlign(pass.dc, static_cast<UINT>(text.align));
    ExtTextOutW(pass.dc, at.x, at.y, 0, nullptr, reinterpret_cast<LPCWSTR>(VEC_TEXT_RUN_TEXT(&run)),
                static_cast<UINT>(run.length), dx.empty() ? nullptr : dx.data());
    SetTextAlign(pass.dc, TA_LEFT | TA_TOP);  // as the specified texts are drawn
    if (text.selected) vecDrawMarker(pass.dc, at.x, at.y);
}

COLORREF mix(const VecGradientColor& a, const VecGradientColor& b, double t) {
    auto channel = [t](uint16_t x, uint16_t y) {
        return static_cast<BYTE>((x + (static_cast<double>(y) - x) * t) / 256.0);
    };
    return RGB(channel(a.red, b.red), channel(a.green, b.green), channel(a.blue, b.blue));
}

void fillPolygon(RenderPass& pass, const POINT* points, int count, COLORREF color) {
    VecBrush brush = solidBrush(color);
    vecUseBrush(pass, &brush, false, 0);
    Polygon(pass.dc, points, count);
}

void drawGradient(RenderPass& pass, const VecGradientObject& gradient) {
    if (gradient.vertexIndices == nullptr) return;
    BlockArray<POINT> points;
    for (int32_t i = 0; i < gradient.vertexCount; ++i) {
        POINT p;
        if (!devicePoint(pass.view, gradient.vertexIndices[i], &p) || !points.push(p)) return;
    }
    const VecGradientColor* colors = VEC_GRADIENT_COLORS(&gradient);
    const uint32_t* meshes = VEC_GRADIENT_MESHES(&gradient);
    const uint32_t n = points.size();
    useNullPen(pass);
    if (gradient.mode == VEC_GRADIENT_RECT_H || gradient.mode == VEC_GRADIENT_RECT_V) {
        const bool across = gradient.mode == VEC_GRADIENT_RECT_H;
        for (int32_t m = 0; m < gradient.meshCount; ++m) {
            uint32_t a = meshes[2 * m], b = meshes[2 * m + 1];
            if (a >= n || b >= n) continue;
            if (across ? points[b].x < points[a].x : points[b].y < points[a].y) {
                uint32_t t = a;
                a = b;
                b = t;
            }
            const LONG left = points[a].x < points[b].x ? points[a].x : points[b].x;
            const LONG right = points[a].x < points[b].x ? points[b].x : points[a].x;
            const LONG top = points[a].y < points[b].y ? points[a].y : points[b].y;
            const LONG bottom = points[a].y < points[b].y ? points[b].y : points[a].y;
            const LONG span = across ? right - left : bottom - top;
            if (right <= left || bottom <= top) continue;
            const LONG bands = span < 256 ? span : 256;
            for (LONG i = 0; i < bands; ++i) {
                const LONG from = (across ? left : top) + span * i / bands;
                const LONG to = (across ? left : top) + span * (i + 1) / bands;
                const COLORREF c = mix(colors[a], colors[b], (i + 0.5) / bands);
                // A rectangle without a pen leaves out its right and bottom edges.
                POINT r[4];
                if (across) {
                    r[0] = {from, top}, r[1] = {to, top}, r[2] = {to, bottom},
                    r[3] = {from, bottom};
                } else {
                    r[0] = {left, from}, r[1] = {right, from}, r[2] = {right, to},
                    r[3] = {left, to};
                }
                fillPolygon(pass, r, 4, c);
            }
        }
        return;
    }
    if (gradient.mode != VEC_GRADIENT_TRIANGLE) return;
    for (int32_t m = 0; m < gradient.meshCount; ++m) {
        const uint32_t t[3] = {meshes[3 * m], meshes[3 * m + 1], meshes[3 * m + 2]};
        if (t[0] >= n || t[1] >= n || t[2] >= n) continue;
        const POINT &A = points[t[0]], &B = points[t[1]], &C = points[t[2]];
        auto edge = [](POINT p, POINT q) {
            return std::hypot(static_cast<double>(q.x) - p.x, static_cast<double>(q.y) - p.y);
        };
        double longest = edge(A, B);
        if (edge(B, C) > longest) longest = edge(B, C);
        if (edge(C, A) > longest) longest = edge(C, A);
        int32_t steps = static_cast<int32_t>(std::ceil(longest / 6.0));
        if (steps < 1) steps = 1;
        if (steps > 32) steps = 32;
        auto corner = [&](int32_t i, int32_t j) {
            return POINT{nearest(A.x + (static_cast<double>(B.x) - A.x) * i / steps +
                                 (static_cast<double>(C.x) - A.x) * j / steps),
                         nearest(A.y + (static_cast<double>(B.y) - A.y) * i / steps +
                                 (static_cast<double>(C.y) - A.y) * j / steps)};
        };
        auto shade = [&](double i, double j) {
            const double wb = i / steps, wc = j / steps, wa = 1 - wb - wc;
            auto channel = [&](uint16_t a, uint16_t b, uint16_t c) {
                double v = (wa * a + wb * b + wc * c) / 256.0;
                return static_cast<BYTE>(v < 0 ? 0 : v > 255 ? 255 : v);
            };
            const VecGradientColor &ca = colors[t[0]], &cb = colors[t[1]], &cc = colors[t[2]];
            return RGB(channel(ca.red, cb.red, cc.red), channel(ca.green, cb.green, cc.green),
                       channel(ca.blue, cb.blue, cc.blue));
        };
        for (int32_t i = 0; i < steps; ++i) {
            for (int32_t j = 0; i + j < steps; ++j) {
                POINT up[3] = {corner(i, j), corner(i + 1, j), corner(i, j + 1)};
                fillPolygon(pass, up, 3, shade(i + 1.0 / 3, j + 1.0 / 3));
                if (i + j + 2 <= steps) {
                    POINT down[3] = {corner(i + 1, j), corner(i + 1, j + 1), corner(i, j + 1)};
                    fillPolygon(pass, down, 3, shade(i + 2.0 / 3, j + 2.0 / 3));
                }
            }
        }
    }
}

// The clip of the objects drawn so far, as a region in device units inside the viewport, and
// the regions kept by saves still open.
struct ClipState {
    HRGN viewport = nullptr;
    HRGN current = nullptr;
    BlockArray<HRGN> saved;
    ~ClipState() {
        if (viewport != nullptr) DeleteObject(viewport);
        if (current != nullptr) DeleteObject(current);
        for (HRGN r : saved) DeleteObject(r);
    }
};

HRGN copyRegion(HRGN from) {
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    if (r != nullptr && CombineRgn(r, from, nullptr, RGN_COPY) == ERROR) {
        DeleteObject(r);
        return nullptr;
    }
    return r;
}

// The one upright rectangle an outline is, if it is one.
bool uprightRectangle(const Figures& f, RECT* r) {
    if (f.counts.size() != 1) return false;
    INT n = f.counts[0];
    const POINT* p = f.points.data();
    if (n == 5 && p[4].x == p[0].x && p[4].y == p[0].y) n = 4;
    if (n != 4) return false;
    const bool across =
        p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
    const bool down = p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y;
    if (!across && !down) return false;
    r->left = p[0].x < p[2].x ? p[0].x : p[2].x;
    r->right = p[0].x < p[2].x ? p[2].x : p[0].x;
    r->top = p[0].y < p[2].y ? p[0].y : p[2].y;
    r->bottom = p[0].y < p[2].y ? p[2].y : p[0].y;
    return true;
}

// Lets go of the clip before: the format has no record that selects none, so a region larger
// than any device is selected.
void clipToEverything(HDC dc) {
    HRGN everything = CreateRectRgn(-32767, -32767, 32767, 32767);
    if (everything != nullptr) {
        SelectClipRgn(dc, everything);
        DeleteObject(everything);
    }
}

// A clip region as clip rectangles, which follow the picture's mapping wherever it is played: the
// region's box, less each rectangle of what the box holds outside the region. A region in the
// format itself would stay in the units of the device that plays it. Past kMostExcluded
// rectangles (an outline of very many bands) the region is selected as it is; so it is when
// memory runs out.
constexpr DWORD kMostExcluded = 8192;

void selectAsClipRectangles(HDC dc, HRGN region) {
    RECT box;
    const int kind = GetRgnBox(region, &box);
    if (kind == ERROR) return;
    HRGN holes = CreateRectRgnIndirect(&box);
    RGNDATA* data = nullptr;
    DWORD count = 0;
    if (holes != nullptr && CombineRgn(holes, holes, region, RGN_DIFF) != ERROR) {
        const DWORD size = GetRegionData(holes, 0, nullptr);
        data = size != 0 ? static_cast<RGNDATA*>(vecAllocateBytes(size)) : nullptr;
        if (data != nullptr && GetRegionData(holes, size, data) == size) {
            count = data->rdh.nCount;
        } else {
            vecReleaseBlock(data);
            data = nullptr;
        }
    }
    if (holes != nullptr) DeleteObject(holes);
    if (data == nullptr || count > kMostExcluded) {
        vecReleaseBlock(data);
        SelectClipRgn(dc, region);
        return;
    }
    clipToEverything(dc);
    if (kind == NULLREGION) box = RECT{0, 0, 0, 0};
    IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
    const RECT* r = reinterpret_cast<const RECT*>(data->Buffer);
    for (DWORD i = 0; i < count; ++i)
        ExcludeClipRect(dc, r[i].left, r[i].top, r[i].right, r[i].bottom);
    vecReleaseBlock(data);
}

// The viewport alone as the clip. A region a Windows metafile selects is kept in the units of
// the device that plays it, wherever that puts the picture, so the viewport is a clip
// rectangle, which follows the picture's mapping; the clip before it is let go by a region
// larger than any device (the format has no record that selects none).
void clipToViewport(HDC dc, ClipState& clip, const RECT& viewport, bool clipped) {
    CombineRgn(clip.current, clip.viewport, nullptr, RGN_COPY);
    if (clipped) clipToEverything(dc);
    IntersectClipRect(dc, viewport.left, viewport.top, viewport.right, viewport.bottom);
}

void applyClip(RenderPass& pass, ClipState& clip, const VecClipObject& object,
               const RECT& viewport) {
    HDC dc = pass.dc;
    switch (object.operation) {
        case VEC_CLIP_RESET:
            clipToViewport(dc, clip, viewport, true);
            return;
        case VEC_CLIP_SAVE: {
            HRGN kept = copyRegion(clip.current);
            if (kept != nullptr && !clip.saved.push(kept)) DeleteObject(kept);
            return;
        }
        case VEC_CLIP_RESTORE:
            if (clip.saved.empty()) return;
            DeleteObject(clip.current);
            clip.current = clip.saved.back();
            clip.saved.pop();
            if (EqualRgn(clip.current, clip.viewport)) {
                clipToViewport(dc, clip, viewport, true);
            } else {
                selectAsClipRectangles(dc, clip.current);
            }
            return;
        default:
            break;
    }
    Figures f;
    if (!outlineFigures(pass.view, object.vertexIndices, object.pointCount, f)) return;
    HRGN outline =
        CreatePolyPolygonRgn(f.points.data(), f.counts.data(), static_cast<int>(f.counts.size()),
                             object.fillRule == VEC_FILL_WINDING ? WINDING : ALTERNATE);
    if (outline == nullptr) return;
    const int mode = object.operation == VEC_CLIP_INTERSECT ? RGN_AND
                     : object.operation == VEC_CLIP_UNION   ? RGN_OR
                     : object.operation == VEC_CLIP_XOR     ? RGN_XOR
                     : object.operation == VEC_CLIP_EXCLUDE ? RGN_DIFF
                                                            : RGN_COPY;
    // A copy takes its first source: the set takes the outline alone.
    if (mode == RGN_COPY) {
        CombineRgn(clip.current, outline, nullptr, RGN_COPY);
    } else {
        CombineRgn(clip.current, clip.current, outline, mode);
    }
    CombineRgn(clip.current, clip.current, clip.viewport, RGN_AND);
    DeleteObject(outline);
    RECT r;
    if (object.operation == VEC_CLIP_SET && uprightRectangle(f, &r)) {
        // The viewport and the rectangle: clip rectangles, which follow the picture's mapping.
        clipToEverything(dc);
        IntersectClipRect(dc, viewport.left, viewport.top, viewport.right, viewport.bottom);
        IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    } else if (object.operation == VEC_CLIP_INTERSECT && uprightRectangle(f, &r)) {
        IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    } else if (object.operation == VEC_CLIP_EXCLUDE && uprightRectangle(f, &r)) {
        ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
    } else {
        selectAsClipRectangles(dc, clip.current);
    }
}

void restore(HDC dc, HGDIOBJ callers, HGDIOBJ made) {
    if (made == nullptr) return;
    SelectObject(dc, callers);
    DeleteObject(made);
}

}  // namespace

bool vecHasFurtherKinds(const VecHandle* handle) {
    for (int32_t i = 0; i < handle->objects.count; ++i) {
        const VecObject* object = vecObjectAt(handle, i);
        if (object != nullptr && object->type >= VEC_PATH && object->type <= VEC_GRADIENT)
            return true;
    }
    return false;
}

RECT vecInkArea(const VecHandle* handle, const RECT& limit) {
    RECT ink = handle->viewport;
    if (!vecIsFrontalView(handle)) return ink;
    const ViewPass view = vecBeginViewPass(handle);
    HDC measure = CreateCompatibleDC(nullptr);
    if (measure == nullptr) return ink;
    HGDIOBJ kept = nullptr;
    HFONT font = nullptr;
    LOGFONTA made;
    std::memset(&made, 0, sizeof made);
    const double sx = scaleX(view), sy = scaleY(view);
    for (int32_t i = 0; i < handle->objects.count; ++i) {
        const VecObject* object = vecObjectAt(handle, i);
        if (object == nullptr || object->type != VEC_PLACED_TEXT) continue;
        const auto& text = *reinterpret_cast<const VecPlacedTextObject*>(object);
        const VecTextRun* run = text.run;
        POINT at;
        if (run == nullptr || run->length < 1 || !devicePoint(view, text.positionVertex, &at))
            continue;
        // The font as the renderer makes it, upright: the box is turned below.
        LOGFONTA wanted;
        const VecFont* f = vecFontAt(handle, text.font);
        if (f != nullptr) {
            wanted = f->logFont;
        } else {
            std::memset(&wanted, 0, sizeof wanted);
        }
        const double height = text.height * sy;
        if (!(std::fabs(height) >= 0.5 && std::fabs(height) < 32767)) continue;
        wanted.lfHeight = nearest(height);
        const double width = std::fabs(text.width) * sx;
        wanted.lfWidth = text.width != 0 && width < 32767 ? (width >= 0.5 ? nearest(width) : 1) : 0;
        wanted.lfEscapement = wanted.lfOrientation = 0;
        if (font == nullptr || std::memcmp(&made, &wanted, sizeof wanted) != 0) {
            HFONT next = CreateFontIndirectA(&wanted);
            if (next == nullptr) continue;
            HGDIOBJ was = SelectObject(measure, next);
            if (kept == nullptr) kept = was;
            if (font != nullptr) DeleteObject(font);
            font = next;
            made = wanted;
        }
        TEXTMETRICW metrics;
        if (!GetTextMetricsW(measure, &metrics)) continue;
        const auto* chars = reinterpret_cast<LPCWSTR>(VEC_TEXT_RUN_TEXT(run));
        // Along the baseline: the advances up to the last character, then that character's
        // own width (the last advance may reach well past its glyph).
        double along = 0;
        SIZE size;
        if (run->advanceCount == run->length) {
            const float* advances = VEC_TEXT_RUN_ADVANCES(run);
            for (int32_t k = 0; k + 1 < run->length; ++k) along += advances[k] * sx;
            if (GetTextExtentPoint32W(measure, chars + run->length - 1, 1, &size)) along += size.cx;
        } else if (GetTextExtentPoint32W(measure, chars, run->length, &size)) {
            along = size.cx;
        }
        const UINT align = static_cast<UINT>(text.align);
        const double left = (align & TA_CENTER) == TA_CENTER ? -along / 2
                            : (align & TA_RIGHT) != 0        ? -along
                                                             : 0;
        const double cell = metrics.tmAscent + metrics.tmDescent;
        const double top = (align & TA_BASELINE) == TA_BASELINE ? -metrics.tmAscent
                           : (align & TA_BOTTOM) != 0           ? -cell
                                                                : 0;
        // Turned counterclockwise on the device, whose y runs down.
        const double turn = (text.escapement + static_cast<double>(handle->rotation.z) * 10.0) *
                            3.14159265358979323846 / 1800.0;
        const double c = std::cos(turn), s = std::sin(turn);
        for (const double u : {left, left + along}) {
            for (const double v : {top, top + cell}) {
                const double x = at.x + u * c + v * s, y = at.y - u * s + v * c;
                if (!(x > limit.left))
                    ink.left = limit.left;
                else if (x < ink.left)
                    ink.left = static_cast<LONG>(std::floor(x));
                if (!(x < limit.right))
                    ink.right = limit.right;
                else if (x > ink.right)
                    ink.right = static_cast<LONG>(std::ceil(x));
                if (!(y > limit.top))
                    ink.top = limit.top;
                else if (y < ink.top)
                    ink.top = static_cast<LONG>(std::floor(y));
                if (!(y < limit.bottom))
                    ink.bottom = limit.bottom;
                else if (y > ink.bottom)
                    ink.bottom = static_cast<LONG>(std::ceil(y));
            }
        }
    }
    if (kept != nullptr) SelectObject(measure, kept);
    if (font != nullptr) DeleteObject(font);
    DeleteDC(measure);
    return ink;
}

int32_t vecRealizeWindowsMetafile(HDC dc, const VecHandle* handle, int32_t fillBackground,
                                  const RECT& area) {
    RenderPass pass = {};
    pass.dc = dc;
    pass.view = vecBeginViewPass(handle);
    SetBkMode(dc, TRANSPARENT);
    ClipState clip;
    clip.viewport = CreateRectRgnIndirect(&area);
    clip.current = CreateRectRgnIndirect(&area);
    if (clip.viewport == nullptr || clip.current == nullptr) return VEC_ERR_FAILURE;
    clipToViewport(dc, clip, area, false);
    HGDIOBJ callersPen = SelectObject(dc, GetStockObject(WHITE_PEN));
    HGDIOBJ callersFont = SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
    HGDIOBJ callersBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    if (fillBackground) {
        HBRUSH background = CreateSolidBrush(handle->backgroundColor);
        if (background != nullptr) {
            FillRect(dc, &handle->viewport, background);
            DeleteObject(background);
        }
    }
    pass.frontal = vecIsFrontalView(handle);
    for (int32_t i = 0; i < handle->objects.count; ++i) {
        const VecObject* object = vecObjectAt(handle, i);
        if (object == nullptr || vecDrawSpecifiedKind(pass, object)) continue;
        switch (object->type) {
            case VEC_PATH:
                drawPath(pass, *reinterpret_cast<const VecPathObject*>(object));
                break;
            case VEC_IMAGE:
                drawImage(pass, *reinterpret_cast<const VecImageObject*>(object));
                break;
            case VEC_CLIP:
                applyClip(pass, clip, *reinterpret_cast<const VecClipObject*>(object), area);
                break;
            case VEC_PLACED_TEXT:
                drawPlacedText(pass, *reinterpret_cast<const VecPlacedTextObject*>(object));
                break;
            case VEC_GRADIENT:
                drawGradient(pass, *reinterpret_cast<const VecGradientObject*>(object));
                break;
            default:
                break;
        }
    }
    restore(dc, callersPen, pass.pen);
    restore(dc, callersFont, pass.font);
    restore(dc, callersBrush, pass.brush);
    SelectClipRgn(dc, nullptr);
    return VEC_OK;
}

}  // namespace vec
