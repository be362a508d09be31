// Images and placed texts as the renderer draws them into bitmaps, against the same figure drawn
// directly with GDI, each at two view sizes and two turns of the drawing.
//
// Where the placement lies along the device axes the reference is the platform's own call
// (StretchDIBits, AlphaBlend, TransparentBlt, ExtTextOutW with the expected font and steps) and
// the pictures must be identical. Turned and sheared images are measured against GDI's
// polygons: each source pixel's parallelogram filled in a colour naming it gives the source
// pixel under every device pixel, and the raster operation or the blend is applied to it. There
// the tolerance is the platform's polygon edges: a device pixel may show what one of its eight
// neighbours shows in the reference (the renderer and the polygons round the cells' edges
// differently), and at least 90 % of the pixels must match exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "render/render_helpers.h"

namespace {

constexpr int kBase = 100;  // the drawing's box is (0, 0)-(100, 100)

struct View {
    int size;    // viewport size x size
    float turn;  // the drawing's rotation about z, degrees
    int tilt;    // camera tilt (3-D) or 0
    int cameraTurn;
};

std::string viewName(const View& v) {
    return std::to_string(v.size) + "px turned " + std::to_string(static_cast<int>(v.turn)) +
           (v.tilt != 0 ? " tilted " + std::to_string(v.tilt) : std::string());
}

const View kViews[] = {{100, 0, 0, 0}, {230, 0, 0, 0}, {100, 30, 0, 0}, {230, 30, 0, 0}};

// A finished drawing fitted at the view's size: drawing x is size/100 device x.
void show(VecHandle& h, const View& v) {
    Ko_VecCreateObjects(&h);
    h.minPoint = VecPoint{0, 0, 0, h.minPoint.useCount};
    h.maxPoint = VecPoint{kBase, kBase, 0, h.maxPoint.useCount};
    h.center = VecPoint{kBase / 2, kBase / 2, 0, h.center.useCount};
    h.viewport = RECT{0, 0, v.size, v.size};
    if (v.turn != 0) {
        VecPoint angles = {0, 0, v.turn, 0};
        ASSERT_EQ(Ko_VecSetRotation(&h, &angles, nullptr, nullptr, 0), VEC_OK);
    }
    if (v.tilt != 0 || v.cameraTurn != 0) {
        VecCamera camera = {static_cast<int32_t>(sizeof(VecCamera)), v.cameraTurn, v.tilt, 100};
        ASSERT_EQ(Ko_VecSetCamera(&h, &camera), VEC_OK);
    }
}

POINT device(const VecHandle& h, VecPoint p) {
    POINT d;
    Ko_VecLogicalToPhysical(&h, &d, &p);
    return d;
}

// The device pixel nearest the point's exact place in the view, where the platform sets a
// text's reference point (the other kinds' points are truncated toward the view's centre).
POINT nearestDevice(const VecHandle& h, VecPoint p) {
    VecTransformInfo transform;
    VecProjectionInfo v;
    Ko_VecTransformInit(&transform, &h);
    Ko_VecProjectionInit(&v, &h);
    VecPoint moved{0, 0, 0, 0};
    Ko_VecTransform(&transform, &moved, &p);
    const double dx = static_cast<double>(moved.x) - v.center.x;
    const double dy = static_cast<double>(moved.y) - v.center.y;
    const double dz = static_cast<double>(moved.z) - v.center.z;
    const auto up =
        static_cast<float>(dz * v.negSinTilt + dy * v.cosTurnCosTilt + dx * v.sinTurnCosTilt);
    const double x = v.scaleX * (dx * v.cosTurn - dy * v.sinTurn) + v.halfWidth;
    const double y = v.halfHeight - static_cast<double>(v.scaleY) * up;
    return POINT{static_cast<LONG>(std::floor(x + 0.5)) - v.panOffsetX,
                 static_cast<LONG>(std::floor(y + 0.5)) - v.panOffsetY};
}

// A bitmap whose pixels are a pattern of two colours, so that operations with the destination
// show; the same for the renderer and the reference.
class Canvas {
  public:
    explicit Canvas(int size) : size_(size) {
        IkBitmapCreate(&bitmap_, size, size, 32);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                at(x, y) = ((x / 3 + y / 5) % 2) != 0 ? 0x00F0D020u : 0x00143C8Cu;
            }
        }
    }
    ~Canvas() { IkBitmapFree(&bitmap_); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    uint32_t& at(int x, int y) { return static_cast<uint32_t*>(bitmap_.bits)[y * size_ + x]; }
    uint32_t rgb(int x, int y) { return at(x, y) & 0xFFFFFFu; }
    int size() const { return size_; }
    IkBitmap& bitmap() { return bitmap_; }

    void render(VecHandle& h) {
        HDC dc = IkOpenBitmapDC(&bitmap_);
        EXPECT_EQ(Ko_VecRealizeDC(dc, &h, 0), VEC_OK);
        IkReleaseBitmapDC(dc);
    }

    // Writes the pixels as a BMP file into KOVEC_TEST_IMAGES, when that is set, for a look.
    void save(const std::string& name) {
        const char* dir = std::getenv("KOVEC_TEST_IMAGES");
        if (dir == nullptr) return;
        std::string path = std::string(dir) + "\\" + name + ".bmp";
        for (char& c : path) {
            if (c == ' ') c = '_';
        }
        BITMAPFILEHEADER file = {};
        BITMAPINFOHEADER info = {};
        info.biSize = sizeof info;
        info.biWidth = size_;
        info.biHeight = -size_;
        info.biPlanes = 1;
        info.biBitCount = 32;
        file.bfType = 0x4D42;
        file.bfOffBits = sizeof file + sizeof info;
        file.bfSize = file.bfOffBits + 4 * size_ * size_;
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr) return;
        std::fwrite(&file, sizeof file, 1, f);
        std::fwrite(&info, sizeof info, 1, f);
        std::fwrite(bitmap_.bits, 4, static_cast<size_t>(size_) * size_, f);
        std::fclose(f);
    }

  private:
    int size_;
    IkBitmap bitmap_;
};

// The two pictures pixel for pixel: the number of pixels that differ, and the first of them.
std::string firstDifference(Canvas& a, Canvas& b, int* count) {
    *count = 0;
    std::string first;
    for (int y = 0; y < a.size(); ++y) {
        for (int x = 0; x < a.size(); ++x) {
            if (a.rgb(x, y) != b.rgb(x, y)) {
                if (++*count == 1) {
                    char text[96];
                    std::snprintf(text, sizeof text, "(%d, %d): %06X, reference %06X", x, y,
                                  a.rgb(x, y), b.rgb(x, y));
                    first = text;
                }
            }
        }
    }
    return first;
}

// ---- Images --------------------------------------------------------------------------------

// An 8 x 6 picture of four quadrants and a mark in its top-left pixel, so that a turn, a flip
// or a shift of the source shows. Its fourth byte is an alpha, opaque in the top half and
// falling row by row in the bottom half, with the colours premultiplied by it.
constexpr int kW = 8, kH = 6;

uint32_t sourcePixel(int x, int y) {
    static const uint32_t quadrant[4] = {0xE02010, 0x10C030, 0x2040E0, 0xE0E0E0};
    uint32_t rgb = (x == 0 && y == 0) ? 0xFF00FFu : quadrant[(y >= kH / 2) * 2 + (x >= kW / 2)];
    uint32_t alpha = y < kH / 2 ? 255 : 255 - 60 * static_cast<uint32_t>(y - kH / 2 + 1);
    uint32_t r = ((rgb >> 16) & 0xFF) * alpha / 255, g = ((rgb >> 8) & 0xFF) * alpha / 255,
             b = (rgb & 0xFF) * alpha / 255;
    return (alpha << 24) | (r << 16) | (g << 8) | b;
}

std::vector<uint32_t> sourcePixels() {
    std::vector<uint32_t> p(kW * kH);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) p[y * kW + x] = sourcePixel(x, y);
    }
    return p;
}

// The transparent colour: the pixels of the second quadrant, as COLORREF.
constexpr COLORREF kTransparent = RGB(0x10, 0xC0, 0x30);
constexpr COLORREF kPattern = RGB(0x80, 0x30, 0xC0);

struct ImageCase {
    const char* name;
    uint32_t rop;
    bool brush;  // a solid brush of kPattern
    int32_t alpha;
    bool transparent;
    RECT source;  // left, top, right, bottom inside the 8 x 6 pixels
    // The placed corners: top-left, top-right, bottom-left, drawing units (y up).
    VecPoint corners[3];
};

constexpr RECT kWhole = {0, 0, kW, kH};
constexpr VecPoint kTL = {20, 80, 0, 0}, kTR = {75, 80, 0, 0}, kBL = {20, 35, 0, 0};

const ImageCase kImageCases[] = {
    {"copy", SRCCOPY, false, -1, false, kWhole, {kTL, kTR, kBL}},
    {"and", SRCAND, false, -1, false, kWhole, {kTL, kTR, kBL}},
    {"or", SRCPAINT, false, -1, false, kWhole, {kTL, kTR, kBL}},
    {"xor", SRCINVERT, false, -1, false, kWhole, {kTL, kTR, kBL}},
    {"erase", SRCERASE, false, -1, false, kWhole, {kTL, kTR, kBL}},
    {"invert destination", DSTINVERT, false, -1, false, kWhole, {kTL, kTR, kBL}},
    {"pattern copy", PATCOPY, true, -1, false, kWhole, {kTL, kTR, kBL}},
    {"pattern invert", PATINVERT, true, -1, false, kWhole, {kTL, kTR, kBL}},
    {"merge copy", MERGECOPY, true, -1, false, kWhole, {kTL, kTR, kBL}},
    {"pattern paint", PATPAINT, true, -1, false, kWhole, {kTL, kTR, kBL}},
    {"constant alpha", SRCCOPY, false, 128, false, kWhole, {kTL, kTR, kBL}},
    {"pixel alpha", SRCCOPY, false, 255 | VEC_IMAGE_PIXEL_ALPHA, false, kWhole, {kTL, kTR, kBL}},
    {"pixel and constant alpha",
     SRCCOPY,
     false,
     160 | VEC_IMAGE_PIXEL_ALPHA,
     false,
     kWhole,
     {kTL, kTR, kBL}},
    {"transparent colour", SRCCOPY, false, -1, true, kWhole, {kTL, kTR, kBL}},
    {"source rectangle", SRCCOPY, false, -1, false, {1, 2, 7, 5}, {kTL, kTR, kBL}},
    {"mirrored across", SRCCOPY, false, -1, false, kWhole, {kTR, kTL, {75, 35, 0, 0}}},
    {"mirrored upside down with alpha",
     SRCCOPY,
     false,
     200 | VEC_IMAGE_PIXEL_ALPHA,
     false,
     kWhole,
     {kBL, {75, 35, 0, 0}, kTL}},
    {"mirrored both ways, transparent",
     SRCCOPY,
     false,
     -1,
     true,
     {0, 1, 6, 6},
     {{75, 35, 0, 0}, kBL, kTR}},
    {"sheared", SRCCOPY, false, -1, false, kWhole, {kTL, kTR, {35, 35, 0, 0}}},
    {"sheared xor", SRCINVERT, false, -1, false, kWhole, {kTL, {75, 90, 0, 0}, kBL}},
};

class ImageDrawing : public vectest::TestDrawing {
  public:
    int32_t add(const ImageCase& c, const std::vector<uint32_t>& pixels) {
        VecImageInput in;
        std::memset(&in, 0, sizeof in);
        in.size = sizeof in;
        in.type = VEC_IMAGE;
        for (int i = 0; i < 3; ++i) in.corners[i] = c.corners[i];
        in.bits = pixels.data();
        in.width = kW;
        in.height = kH;
        in.sourceX = c.source.left;
        in.sourceY = c.source.top;
        in.sourceWidth = c.source.right - c.source.left;
        in.sourceHeight = c.source.bottom - c.source.top;
        in.flags = VEC_IMAGE_ALPHA;
        in.rop = c.rop;
        in.brush = c.brush ? brush(kPattern) : -1;
        in.alpha = c.alpha;
        in.transparentColor = c.transparent ? static_cast<int32_t>(kTransparent) : -1;
        return Ko_VecAddImage(&handle, &in);
    }
};

// The platform's blend of one channel, as AlphaBlend defines it for premultiplied sources.
int blendChannel(int src, int dst, int srcAlpha, int constant) {
    double s = src * constant / 255.0;
    double a = srcAlpha * constant / 255.0;
    return static_cast<int>(std::lround(s + dst * (1 - a / 255.0)));
}

// What the case makes of destination pixel `dst` where source pixel `src` lies over it.
uint32_t combine(const ImageCase& c, uint32_t src, uint32_t dst) {
    if (c.transparent && c.alpha == -1 &&
        RGB((src >> 16) & 0xFF, (src >> 8) & 0xFF, src & 0xFF) == kTransparent) {
        return dst;
    }
    if (c.alpha != -1) {
        bool pixel = (c.alpha & VEC_IMAGE_PIXEL_ALPHA) != 0;
        int srcAlpha = pixel ? static_cast<int>(src >> 24) : 255;
        int constant = c.alpha & 0xFF;
        uint32_t out = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            int v = blendChannel((src >> shift) & 0xFF, (dst >> shift) & 0xFF, srcAlpha, constant);
            out |= static_cast<uint32_t>(v > 255 ? 255 : v) << shift;
        }
        return out;
    }
    // The ternary raster operation bit by bit: its table byte indexed by pattern, source and
    // destination bits.
    uint32_t table = (c.rop >> 16) & 0xFF;
    uint32_t pattern =
        (GetRValue(kPattern) << 16) | (GetGValue(kPattern) << 8) | GetBValue(kPattern);
    uint32_t out = 0;
    for (int bit = 0; bit < 24; ++bit) {
        uint32_t index =
            (((pattern >> bit) & 1) << 2) | (((src >> bit) & 1) << 1) | ((dst >> bit) & 1);
        out |= ((table >> index) & 1) << bit;
    }
    return out;
}

// The reference of an axis-aligned placement: the platform's own blit of the source rectangle,
// flipped by the test where the placement is mirrored, into the box of the corners.
void drawAlignedReference(HDC dc, const ImageCase& c, const POINT (&p)[3]) {
    int sw = c.source.right - c.source.left, sh = c.source.bottom - c.source.top;
    bool flipX = p[1].x < p[0].x, flipY = p[2].y < p[0].y;
    int left = flipX ? p[1].x : p[0].x, top = flipY ? p[2].y : p[0].y;
    int w = std::abs(p[1].x - p[0].x), h = std::abs(p[2].y - p[0].y);
    // A bottom-up DIB of the source rectangle.
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = sw;
    info.bmiHeader.biHeight = sh;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    HDC source = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ kept = SelectObject(source, bitmap);
    auto* out = static_cast<uint32_t*>(bits);
    for (int y = 0; y < sh; ++y) {
        for (int x = 0; x < sw; ++x) {
            int sx = c.source.left + (flipX ? sw - 1 - x : x);
            int sy = c.source.top + (flipY ? sh - 1 - y : y);
            // The fourth byte is read only by the blend; TransparentBlt would match it too.
            out[(sh - 1 - y) * sw + x] = sourcePixel(sx, sy) & (c.alpha != -1 ? ~0u : 0xFFFFFFu);
        }
    }
    SetStretchBltMode(dc, COLORONCOLOR);
    HBRUSH brush = CreateSolidBrush(kPattern);
    HGDIOBJ keptBrush = SelectObject(dc, brush);
    if (c.alpha != -1) {
        BLENDFUNCTION f = {AC_SRC_OVER, 0, static_cast<BYTE>(c.alpha & 0xFF),
                           static_cast<BYTE>((c.alpha & VEC_IMAGE_PIXEL_ALPHA) ? AC_SRC_ALPHA : 0)};
        GdiAlphaBlend(dc, left, top, w, h, source, 0, 0, sw, sh, f);
    } else if (c.transparent) {
        GdiTransparentBlt(dc, left, top, w, h, source, 0, 0, sw, sh, kTransparent);
    } else if (!flipX && !flipY) {
        // Unmirrored, the stored pixels as the DIB itself, its source rectangle from the bottom.
        std::vector<uint32_t> whole(kW * kH);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) whole[(kH - 1 - y) * kW + x] = sourcePixel(x, y);
        }
        BITMAPINFO wholeInfo = info;
        wholeInfo.bmiHeader.biWidth = kW;
        wholeInfo.bmiHeader.biHeight = kH;
        StretchDIBits(dc, left, top, w, h, c.source.left, kH - c.source.bottom, sw, sh,
                      whole.data(), &wholeInfo, DIB_RGB_COLORS, c.rop);
    } else {
        StretchBlt(dc, left, top, w, h, source, 0, 0, sw, sh, c.rop);
    }
    SelectObject(dc, keptBrush);
    DeleteObject(brush);
    SelectObject(source, kept);
    DeleteObject(bitmap);
    DeleteDC(source);
}

// Which source pixel lies under each device pixel, by GDI's polygons: 0 for none, else 1 + the
// pixel's index in the source rectangle.
std::vector<uint32_t> sourceMap(int size, const ImageCase& c, const POINT (&p)[3]) {
    int sw = c.source.right - c.source.left, sh = c.source.bottom - c.source.top;
    Canvas map(size);
    std::memset(map.bitmap().bits, 0, static_cast<size_t>(size) * size * 4);
    HDC dc = IkOpenBitmapDC(&map.bitmap());
    SelectObject(dc, GetStockObject(NULL_PEN));
    auto at = [&](double u, double v) {
        double x = p[0].x + u * (p[1].x - p[0].x) / sw + v * (p[2].x - p[0].x) / sh;
        double y = p[0].y + u * (p[1].y - p[0].y) / sw + v * (p[2].y - p[0].y) / sh;
        return POINT{static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))};
    };
    for (int v = 0; v < sh; ++v) {
        for (int u = 0; u < sw; ++u) {
            uint32_t id = 1 + static_cast<uint32_t>(v * sw + u);
            HBRUSH brush = CreateSolidBrush(RGB(id & 0xFF, (id >> 8) & 0xFF, 0));
            HGDIOBJ kept = SelectObject(dc, brush);
            POINT cell[4] = {at(u, v), at(u + 1, v), at(u + 1, v + 1), at(u, v + 1)};
            Polygon(dc, cell, 4);
            SelectObject(dc, kept);
            DeleteObject(brush);
        }
    }
    IkReleaseBitmapDC(dc);
    std::vector<uint32_t> ids(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            uint32_t v = map.rgb(x, y);
            ids[y * size + x] = ((v >> 16) & 0xFF) | (v & 0xFF00);
        }
    }
    return ids;
}

bool channelsNear(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift <= 16; shift += 8) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) -
                     static_cast<int>((b >> shift) & 0xFF)) > tolerance) {
            return false;
        }
    }
    return true;
}

// A turned or sheared placement against GDI's polygons, within the tolerance stated above.
void expectMatchesPolygons(Canvas& drawn, Canvas& before, const ImageCase& c, const POINT (&p)[3],
                           const std::string& what) {
    int size = drawn.size();
    int sw = c.source.right - c.source.left;
    std::vector<uint32_t> ids = sourceMap(size, c, p);
    int tolerance = c.alpha != -1 ? 2 : 0;
    auto expected = [&](uint32_t id, uint32_t dst) {
        if (id == 0) return dst;
        int u = static_cast<int>((id - 1) % sw), v = static_cast<int>((id - 1) / sw);
        return combine(c, sourcePixel(c.source.left + u, c.source.top + v), dst);
    };
    int exact = 0, unexplained = 0;
    std::string firstFar;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            uint32_t dst = before.rgb(x, y), got = drawn.rgb(x, y);
            if (channelsNear(got, expected(ids[y * size + x], dst), tolerance)) {
                ++exact;
                continue;
            }
            bool nearby = false;
            for (int ny = y - 1; ny <= y + 1 && !nearby; ++ny) {
                for (int nx = x - 1; nx <= x + 1 && !nearby; ++nx) {
                    if (nx < 0 || ny < 0 || nx >= size || ny >= size) continue;
                    nearby = channelsNear(got, expected(ids[ny * size + nx], dst), tolerance);
                }
            }
            if (!nearby && ++unexplained == 1) {
                char text[96];
                std::snprintf(text, sizeof text, "(%d, %d): %06X, reference %06X", x, y, got,
                              expected(ids[y * size + x], dst));
                firstFar = text;
            }
        }
    }
    EXPECT_EQ(unexplained, 0) << what << ": pixels unlike any reference pixel next to them, first "
                              << firstFar;
    EXPECT_GE(exact, size * size * 9 / 10) << what;
}

TEST(ImagePixels, EachFormAtTwoSizesAndTwoTurnsAsGdiDrawsIt) {
    std::vector<uint32_t> pixels = sourcePixels();
    for (const ImageCase& c : kImageCases) {
        for (const View& v : kViews) {
            std::string what = std::string(c.name) + ", " + viewName(v);
            SCOPED_TRACE(what);
            ImageDrawing d;
            ASSERT_EQ(d.add(c, pixels), VEC_OK);
            show(d.handle, v);
            POINT p[3];
            for (int i = 0; i < 3; ++i) p[i] = device(d.handle, c.corners[i]);

            Canvas drawn(v.size), reference(v.size);
            drawn.render(d.handle);
            drawn.save("image " + what);
            bool aligned = p[0].y == p[1].y && p[0].x == p[2].x;
            if (aligned) {
                HDC dc = IkOpenBitmapDC(&reference.bitmap());
                drawAlignedReference(dc, c, p);
                IkReleaseBitmapDC(dc);
                reference.save("image " + what + " reference");
                int differing = 0;
                std::string first = firstDifference(drawn, reference, &differing);
                EXPECT_EQ(differing, 0) << "first at " << first;
            } else {
                expectMatchesPolygons(drawn, reference, c, p, what);
            }
        }
    }
}

// The turned cases must really be turned: the reference polygons cover what the drawing's
// parallelogram covers, and the mark of the top-left source pixel lies at the top-left corner.
TEST(ImagePixels, ATurnedImageKeepsItsCornerMark) {
    std::vector<uint32_t> pixels = sourcePixels();
    const ImageCase& c = kImageCases[0];
    ImageDrawing d;
    ASSERT_EQ(d.add(c, pixels), VEC_OK);
    show(d.handle, View{230, 30, 0, 0});
    Canvas drawn(230);
    drawn.render(d.handle);
    // Inside the first cell, a little off the corner along both edges.
    POINT p0 = device(d.handle, c.corners[0]);
    POINT p1 = device(d.handle, c.corners[1]);
    POINT p2 = device(d.handle, c.corners[2]);
    double x = p0.x + 0.5 * (p1.x - p0.x) / kW + 0.5 * (p2.x - p0.x) / kH;
    double y = p0.y + 0.5 * (p1.y - p0.y) / kW + 0.5 * (p2.y - p0.y) / kH;
    EXPECT_EQ(drawn.rgb(static_cast<int>(x), static_cast<int>(y)), 0xFF00FFu);
    // The opposite corner's cell shows the last quadrant.
    double fx = p1.x + p2.x - p0.x - (x - p0.x), fy = p1.y + p2.y - p0.y - (y - p0.y);
    EXPECT_EQ(drawn.rgb(static_cast<int>(fx), static_cast<int>(fy)),
              sourcePixel(kW - 1, kH - 1) & 0xFFFFFF);
}

// In a turned and tilted camera the parallelogram is projected as a whole: the three corners go
// through the view and the image fills what they span.
TEST(ImagePixels, ProjectsAffinelyIn3D) {
    std::vector<uint32_t> pixels = sourcePixels();
    for (const ImageCase& c : {kImageCases[0], kImageCases[3], kImageCases[11]}) {
        View v{230, 0, 40, 25};
        SCOPED_TRACE(std::string(c.name));
        ImageDrawing d;
        ASSERT_EQ(d.add(c, pixels), VEC_OK);
        show(d.handle, v);
        POINT p[3];
        for (int i = 0; i < 3; ++i) p[i] = device(d.handle, c.corners[i]);
        ASSERT_FALSE(p[0].y == p[1].y && p[0].x == p[2].x);
        Canvas drawn(v.size), before(v.size);
        drawn.render(d.handle);
        drawn.save(std::string("image 3-D ") + c.name);
        expectMatchesPolygons(drawn, before, c, p, c.name);
    }
}

TEST(ImagePixels, DegenerateAndOffDevicePlacementsDrawNothing) {
    std::vector<uint32_t> pixels = sourcePixels();
    ImageCase flat = kImageCases[0];
    const ImageCase offDevice = {"off",
                                 SRCCOPY,
                                 false,
                                 -1,
                                 false,
                                 kWhole,
                                 {{-500, 80, 0, 0}, {-300, 120, 0, 0}, {-520, 20, 0, 0}}};
    flat.corners[2] = flat.corners[0];  // no height
    for (const ImageCase& c : {flat, offDevice}) {
        ImageDrawing d;
        ASSERT_EQ(d.add(c, pixels), VEC_OK);
        d.line(0, 0, 100, 100);  // keeps the box
        show(d.handle, kViews[1]);
        Canvas drawn(230), untouched(230);
        // Only the line's pixels may change.
        drawn.render(d.handle);
        int changed = 0;
        firstDifference(drawn, untouched, &changed);
        EXPECT_LE(changed, 240);
    }
}

// Into an enhanced metafile each form is recorded as the call that draws it, and a turned
// image's clip is taken back after it.
TEST(ImagePixels, EachFormIsRecordedIntoAnEnhancedMetafile) {
    struct Expected {
        size_t imageCase;
        float turn;
        DWORD record;
    };
    const Expected table[] = {
        {0, 0, EMR_STRETCHDIBITS},   {6, 0, EMR_STRETCHDIBITS},    {10, 0, EMR_ALPHABLEND},
        {13, 0, EMR_TRANSPARENTBLT}, {15, 0, EMR_STRETCHBLT},      {0, 30, EMR_STRETCHBLT},
        {11, 30, EMR_ALPHABLEND},    {13, 30, EMR_TRANSPARENTBLT},
    };
    std::vector<uint32_t> pixels = sourcePixels();
    for (const Expected& e : table) {
        const ImageCase& c = kImageCases[e.imageCase];
        SCOPED_TRACE(std::string(c.name) + (e.turn != 0 ? ", turned" : ""));
        ImageDrawing d;
        ASSERT_EQ(d.add(c, pixels), VEC_OK);
        show(d.handle, View{230, e.turn, 0, 0});
        auto records = renderToRecords(&d.handle, 0);
        EXPECT_EQ(recordsOfType(records, e.record).size(), 1u);
        size_t saves = recordsOfType(records, EMR_SAVEDC).size();
        EXPECT_EQ(saves, e.turn != 0 ? 1u : 0u);
        EXPECT_EQ(recordsOfType(records, EMR_RESTOREDC).size(), saves);
        // Turned: the clip and the blit between the save and the restore.
        std::vector<DWORD> inside;
        bool saved = false;
        for (const MetafileRecord& r : records) {
            if (r.type == EMR_SAVEDC) saved = true;
            if (r.type == EMR_RESTOREDC) saved = false;
            if (saved && r.type != EMR_SAVEDC) inside.push_back(r.type);
        }
        if (e.turn != 0) {
            EXPECT_EQ(inside, (std::vector<DWORD>{EMR_EXTSELECTCLIPRGN, e.record}));
        }
    }
}

// A selected image shows a marker on each of its four corners, a selected placed text one on
// its reference point, as the other kinds show theirs.
TEST(ImagePixels, SelectedImagesAndTextsShowMarkers) {
    std::vector<uint32_t> pixels = sourcePixels();
    ImageDrawing d;
    ASSERT_EQ(d.add(kImageCases[0], pixels), VEC_OK);
    VecPlacedTextInput text;
    std::memset(&text, 0, sizeof text);
    text.size = sizeof text;
    text.type = VEC_PLACED_TEXT;
    text.position = VecPoint{10, 10, 0, 0};
    text.font = d.font();
    text.height = -8;
    text.length = 2;
    text.text = reinterpret_cast<const uint16_t*>(L"ab");
    ASSERT_EQ(Ko_VecAddPlacedText(&d.handle, &text), VEC_OK);
    show(d.handle, kViews[1]);
    for (int32_t i = 0; i < 2; ++i) Ko_VecSelectObject(&d.handle, d.object(i), 1);
    auto records = renderToRecords(&d.handle, 0);
    std::vector<POINT> centres;
    for (const MetafileRecord* r : recordsOfType(records, EMR_RECTANGLE)) {
        const RECTL& b = r->as<EMRRECTANGLE>().rclBox;
        centres.push_back(POINT{b.left + 4, b.top + 4});
    }
    const ImageCase& c = kImageCases[0];
    POINT p0 = device(d.handle, c.corners[0]), p1 = device(d.handle, c.corners[1]),
          p2 = device(d.handle, c.corners[2]);
    std::vector<POINT> expected = {p0, p1, p2, POINT{p1.x + p2.x - p0.x, p1.y + p2.y - p0.y},
                                   nearestDevice(d.handle, text.position)};
    ASSERT_EQ(centres.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(centres[i].x, expected[i].x) << i;
        EXPECT_EQ(centres[i].y, expected[i].y) << i;
    }
}

// A Windows metafile keeps no blend: the pixels are copied, upright opaque ones in one blit;
// turned ones, and those with alpha (kept as drawn or not), as a mask that clears what they
// cover and the pixels added to it.
TEST(ImagePixels, AWindowsMetafileGetsTheCopiedPixels) {
    std::vector<uint32_t> pixels = sourcePixels();
    for (size_t index : {size_t{0}, size_t{11}}) {
        for (float turn : {0.0f, 30.0f}) {
            ImageDrawing d;
            ASSERT_EQ(d.add(kImageCases[index], pixels), VEC_OK);
            show(d.handle, View{230, turn, 0, 0});
            HMETAFILE metafile = Ko_VecConvertToWMF(nullptr, &d.handle);
            ASSERT_NE(metafile, nullptr);
            UINT bytes = GetMetaFileBitsEx(metafile, 0, nullptr);
            std::vector<BYTE> data(bytes);
            GetMetaFileBitsEx(metafile, bytes, data.data());
            DeleteMetaFile(metafile);
            // The records after the 18-byte header: size in words, then the function.
            std::vector<DWORD> rops;
            for (size_t at = 18; at + 6 <= data.size();) {
                DWORD words;
                WORD function;
                std::memcpy(&words, &data[at], 4);
                std::memcpy(&function, &data[at + 4], 2);
                if ((function == META_STRETCHDIB || function == META_DIBSTRETCHBLT) &&
                    at + 10 <= data.size()) {
                    DWORD rop;
                    std::memcpy(&rop, &data[at + 6], 4);
                    rops.push_back(rop);
                }
                if (words < 3) break;
                at += 2 * static_cast<size_t>(words);
            }
            const bool masked = index != 0 || turn != 0;
            const std::vector<DWORD> expected =
                masked ? std::vector<DWORD>{SRCAND, SRCPAINT} : std::vector<DWORD>{SRCCOPY};
            EXPECT_EQ(rops, expected) << kImageCases[index].name << " turned " << turn;
        }
    }
}

// ---- Placed texts --------------------------------------------------------------------------

struct TextCase {
    const char* name;
    VecPoint at;  // the reference point
    const wchar_t* text;
    float advance;  // every character's advance in drawing units, 0 for the font's own
    float height;   // drawing units, as lfHeight
    float width;
    int32_t align;
    int32_t escapement;
    int32_t orientation;
    LONG weight;
    BYTE italic, underline, strikeOut;
};

const TextCase kTextCases[] = {
    {"advances, left on the baseline",
     {6, 55, 0, 0},
     L"Placed 0123456789",
     5.3f,
     -9,
     0,
     VEC_ALIGN_LEFT | VEC_ALIGN_BASELINE,
     0,
     0,
     400,
     0,
     0,
     0},
    {"advances, centred on the bottom, at 45 degrees",
     {50, 50, 0, 0},
     L"Centre line",
     6.7f,
     -8,
     0,
     VEC_ALIGN_CENTER | VEC_ALIGN_BOTTOM,
     450,
     450,
     400,
     0,
     0,
     0},
    {"the font's own advances, right at the top",
     {94, 60, 0, 0},
     L"Right aligned",
     0,
     -10,
     0,
     VEC_ALIGN_RIGHT | VEC_ALIGN_TOP,
     0,
     0,
     400,
     0,
     0,
     0},
    {"bold italic underlined struck out, narrow",
     {10, 70, 0, 0},
     L"Styled run",
     4.1f,
     11,
     3,
     VEC_ALIGN_LEFT | VEC_ALIGN_TOP,
     0,
     0,
     700,
     1,
     1,
     1},
    {"characters upright on a rising baseline",
     {45, 15, 0, 0},
     L"Upright",
     7.6f,
     -9,
     0,
     VEC_ALIGN_LEFT | VEC_ALIGN_BASELINE,
     900,
     0,
     400,
     0,
     0,
     0},
};

constexpr COLORREF kTextColor = RGB(180, 20, 40);

LOGFONTA textFont(const TextCase& c) {
    LOGFONTA f = {};
    f.lfWeight = c.weight;
    f.lfItalic = c.italic;
    f.lfUnderline = c.underline;
    f.lfStrikeOut = c.strikeOut;
    f.lfCharSet = ANSI_CHARSET;
    std::strcpy(f.lfFaceName, "Arial");
    return f;
}

int32_t addText(vectest::TestDrawing& d, const TextCase& c, std::vector<float>& advances) {
    VecFont font = {};
    font.size = sizeof font;
    font.logFont = textFont(c);
    font.logFont.lfHeight = 77;  // not read
    VecPlacedTextInput in;
    std::memset(&in, 0, sizeof in);
    in.size = sizeof in;
    in.type = VEC_PLACED_TEXT;
    in.position = c.at;
    in.color = kTextColor;
    in.font = Ko_VecAddFont(&d.handle, &font);
    in.height = c.height;
    in.width = c.width;
    in.align = c.align;
    in.escapement = c.escapement;
    in.orientation = c.orientation;
    in.length = static_cast<int32_t>(std::wcslen(c.text));
    in.text = reinterpret_cast<const uint16_t*>(c.text);
    advances.assign(static_cast<size_t>(in.length), c.advance);
    in.advances = c.advance != 0 ? advances.data() : nullptr;
    return Ko_VecAddPlacedText(&d.handle, &in);
}

// The reference: the font at the view's size, its height cut to whole pixels as the platform
// cuts a height its mapping scales (at 230 the 9-unit text takes the 20-pixel font, not the
// 21-pixel one), the run placed by ExtTextOutW with each step the difference of two rounded
// exact positions.
void drawTextReference(HDC dc, const TextCase& c, const VecHandle& h, const View& v, POINT at,
                       bool roundedSteps = false) {
    // The view's scale as the library keeps it (a float), whose products round as its own.
    VecProjectionInfo projection;
    Ko_VecProjectionInit(&projection, &h);
    double scale = projection.scaleX;
    LOGFONTA f = textFont(c);
    const double height = c.height * scale;  // a thousandth of a pixel is the float's noise
    f.lfHeight = static_cast<LONG>(std::trunc(height + std::copysign(1e-3, height)));
    f.lfWidth = static_cast<LONG>(std::lround(c.width * scale));
    int turn = static_cast<int>(std::lround(v.turn * 10));
    f.lfEscapement = (c.escapement + turn) % 3600;
    f.lfOrientation = (c.orientation + turn) % 3600;
    HFONT font = CreateFontIndirectA(&f);
    HGDIOBJ kept = SelectObject(dc, font);
    int length = static_cast<int>(std::wcslen(c.text));
    std::vector<INT> steps(static_cast<size_t>(length));
    long placed = 0;
    for (int i = 0; i < length; ++i) {
        long next = roundedSteps ? placed + std::lround(c.advance * scale)
                                 : std::lround((i + 1) * static_cast<double>(c.advance) * scale);
        steps[i] = static_cast<INT>(next - placed);
        placed = next;
    }
    if (f.lfEscapement != f.lfOrientation) SetGraphicsMode(dc, GM_ADVANCED);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kTextColor);
    SetTextAlign(dc, static_cast<UINT>(c.align));
    ExtTextOutW(dc, at.x, at.y, 0, nullptr, c.text, static_cast<UINT>(length),
                c.advance != 0 ? steps.data() : nullptr);
    SelectObject(dc, kept);
    DeleteObject(font);
}

TEST(PlacedTextPixels, EachFormAtTwoSizesAndTwoTurnsAsGdiDrawsIt) {
    for (const TextCase& c : kTextCases) {
        for (const View& v : kViews) {
            std::string what = std::string(c.name) + ", " + viewName(v);
            SCOPED_TRACE(what);
            vectest::TestDrawing d;
            std::vector<float> advances;
            ASSERT_EQ(addText(d, c, advances), VEC_OK);
            show(d.handle, v);
            Canvas drawn(v.size), reference(v.size);
            drawn.render(d.handle);
            drawn.save("text " + what);
            HDC dc = IkOpenBitmapDC(&reference.bitmap());
            drawTextReference(dc, c, d.handle, v, nearestDevice(d.handle, c.at));
            IkReleaseBitmapDC(dc);
            reference.save("text " + what + " reference");
            int differing = 0, inked = 0;
            std::string first = firstDifference(drawn, reference, &differing);
            EXPECT_EQ(differing, 0) << "first at " << first;
            Canvas untouched(v.size);
            firstDifference(drawn, untouched, &inked);
            EXPECT_GT(inked, 20) << "nothing drawn";
        }
    }
}

// The rightmost column that differs from the untouched canvas, or -1.
int inkRight(Canvas& drawn) {
    Canvas untouched(drawn.size());
    int right = -1;
    for (int y = 0; y < drawn.size(); ++y) {
        for (int x = right + 1; x < drawn.size(); ++x) {
            if (drawn.rgb(x, y) != untouched.rgb(x, y)) right = x;
        }
    }
    return right;
}

// Steps taken as rounded advances would drift: 17 advances of 5.3 units at one to one put the
// last character at 80 pixels rather than 85 (84.8 rounded).
TEST(PlacedTextPixels, StepsFollowTheExactPositionsNotTheRoundedAdvances) {
    const TextCase& c = kTextCases[0];
    vectest::TestDrawing d;
    std::vector<float> advances;
    ASSERT_EQ(addText(d, c, advances), VEC_OK);
    show(d.handle, kViews[0]);
    Canvas drawn(100), drifting(100);
    drawn.render(d.handle);
    HDC dc = IkOpenBitmapDC(&drifting.bitmap());
    drawTextReference(dc, c, d.handle, kViews[0], nearestDevice(d.handle, c.at), true);
    IkReleaseBitmapDC(dc);
    EXPECT_EQ(inkRight(drawn), inkRight(drifting) + 5);
}

// The steps' block is the one the renderer takes: without it the text is left out and nothing
// is kept.
TEST(PlacedTextPixels, WithoutMemoryForTheStepsTheTextIsLeftOut) {
    const TextCase& c = kTextCases[0];
    vectest::TestDrawing d;
    std::vector<float> advances;
    ASSERT_EQ(addText(d, c, advances), VEC_OK);
    show(d.handle, kViews[0]);
    Canvas drawn(100), untouched(100);
    HDC dc = IkOpenBitmapDC(&drawn.bitmap());
    IkFailAfter(1, 1);
    EXPECT_EQ(Ko_VecRealizeDC(dc, &d.handle, 0), VEC_OK);
    IkFailAfter(0, 0);
    IkReleaseBitmapDC(dc);
    int changed = 0;
    firstDifference(drawn, untouched, &changed);
    EXPECT_EQ(changed, 0);
}

// Right of and above the centre the projection's truncation would put the text a pixel left
// of and below where the platform sets it.
TEST(PlacedTextPixels, TheReferencePointIsTheNearestPixel) {
    TextCase c = kTextCases[0];
    c.at = VecPoint{60.6f, 70.7f, 0, 0};
    vectest::TestDrawing d;
    std::vector<float> advances;
    ASSERT_EQ(addText(d, c, advances), VEC_OK);
    show(d.handle, kViews[0]);
    const POINT nearest = nearestDevice(d.handle, c.at), truncated = device(d.handle, c.at);
    ASSERT_EQ(nearest.x, truncated.x + 1);
    ASSERT_EQ(nearest.y, truncated.y - 1);
    Canvas drawn(100), atNearest(100), atTruncated(100);
    drawn.render(d.handle);
    HDC dc = IkOpenBitmapDC(&atNearest.bitmap());
    drawTextReference(dc, c, d.handle, kViews[0], nearest);
    IkReleaseBitmapDC(dc);
    dc = IkOpenBitmapDC(&atTruncated.bitmap());
    drawTextReference(dc, c, d.handle, kViews[0], truncated);
    IkReleaseBitmapDC(dc);
    int differing = 0;
    firstDifference(drawn, atNearest, &differing);
    EXPECT_EQ(differing, 0);
    firstDifference(drawn, atTruncated, &differing);
    EXPECT_GT(differing, 0);
}

TEST(PlacedTextPixels, OnlyTheFaceOnViewDrawsThem) {
    const TextCase& c = kTextCases[0];
    vectest::TestDrawing d;
    std::vector<float> advances;
    ASSERT_EQ(addText(d, c, advances), VEC_OK);
    show(d.handle, View{230, 0, 30, 0});
    Canvas drawn(230), untouched(230);
    drawn.render(d.handle);
    int changed = 0;
    firstDifference(drawn, untouched, &changed);
    EXPECT_EQ(changed, 0);
}

// A text under half a device unit high is not drawn (GDI would take a height of 0 as the
// font's default size).
TEST(PlacedTextPixels, ATextTooSmallForTheViewIsNotDrawn) {
    TextCase c = kTextCases[0];
    c.height = -0.4f;
    vectest::TestDrawing d;
    std::vector<float> advances;
    ASSERT_EQ(addText(d, c, advances), VEC_OK);
    show(d.handle, kViews[0]);
    Canvas drawn(100), untouched(100);
    drawn.render(d.handle);
    int changed = 0;
    firstDifference(drawn, untouched, &changed);
    EXPECT_EQ(changed, 0);
}

}  // namespace
