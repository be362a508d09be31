// image_drawing.cpp: images placed on the parallelogram of their three corners.
//
// A placement whose edges lie along the device axes, the same way round as the pixels, goes to
// StretchDIBits straight from the stored pixels with the image's raster operation. Any other
// one takes a copy first:
// - mirrored along an axis (the top-right corner left of the top-left one, or the bottom-left
//   above it): the copy is flipped and drawn the right way round, because the platform's blits
//   place a negative extent one pixel off the box a positive one covers, and AlphaBlend and
//   TransparentBlt refuse negative extents;
// - turned or sheared: the copy is the parallelogram's device box, each pixel taking the source
//   pixel under its centre, drawn one to one under the parallelogram as a clip region. The
//   platform's PlgBlt and its blits under a turning world transform would say the same, but
//   not every GDI implementation honours them (some blit the box of two corners), and neither
//   is recorded into a Windows metafile;
// - alpha or a transparent colour: AlphaBlend and TransparentBlt (gdi32's own entries for
//   them) read a device context.
// Stretching picks pixels (COLORONCOLOR) rather than combining them, in every case.
#include <windows.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "geometry/device_units.h"
#include "model/drawing.h"
#include "render/render_pass.h"

namespace vec {
namespace {

// Whether a ternary raster operation reads the brush: its result changes with the pattern bit.
bool readsPattern(uint32_t rop) {
    uint32_t table = (rop >> 16) & 0xFF;
    return ((table >> 4) & 0x0F) != (table & 0x0F);
}

BITMAPINFO topDownInfo(int32_t width, int32_t height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// A 32-bit top-down DIB section selected in a memory device context, the source of the blits
// that read one. Empty (bits() null) when the platform could not make it.
class SourceBitmap {
  public:
    SourceBitmap(int32_t width, int32_t height) {
        dc_ = CreateCompatibleDC(nullptr);
        if (dc_ == nullptr) return;
        BITMAPINFO info = topDownInfo(width, height);
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (bitmap_ == nullptr) return;
        kept_ = SelectObject(dc_, bitmap_);
        bits_ = static_cast<uint32_t*>(bits);
    }
    ~SourceBitmap() {
        if (bitmap_ != nullptr) {
            SelectObject(dc_, kept_);
            DeleteObject(bitmap_);
        }
        if (dc_ != nullptr) DeleteDC(dc_);
    }
    SourceBitmap(const SourceBitmap&) = delete;
    SourceBitmap& operator=(const SourceBitmap&) = delete;

    HDC dc() const { return dc_; }
    uint32_t* bits() const { return bits_; }

  private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ kept_ = nullptr;
    uint32_t* bits_ = nullptr;
};

enum class Blend { Rop, Alpha, Transparent };

// How an image combines with what lies under it, and what its copied pixels must carry.
struct Combination {
    Blend blend;
    BLENDFUNCTION function;  // Alpha
    bool keepAlpha;          // copy the fourth byte as it is (premultiplied pixels)
    bool clearTransparent;   // pixels of the transparent colour become fully transparent
    COLORREF transparent;

    // A stored pixel as the copy holds it.
    uint32_t pixel(uint32_t stored) const {
        if (clearTransparent &&
            RGB((stored >> 16) & 0xFF, (stored >> 8) & 0xFF, stored & 0xFF) == transparent) {
            return 0;
        }
        if (blend == Blend::Alpha && !keepAlpha) return stored | 0xFF000000u;
        // TransparentBlt matches the colour in all four bytes of a 32-bit pixel.
        if (blend == Blend::Transparent) return stored & 0x00FFFFFFu;
        return stored;
    }
};

Combination combinationOf(const VecImageObject& image, bool metafile) {
    Combination c = {};
    c.blend = Blend::Rop;
    c.transparent = static_cast<COLORREF>(image.transparentColor);
    bool hasTransparent = image.transparentColor != -1;
    // A Windows metafile records neither AlphaBlend nor TransparentBlt: there the pixels are
    // copied as they are.
    if (metafile) return c;
    if (image.alpha != -1) {
        c.blend = Blend::Alpha;
        bool pixelAlpha = (image.alpha & VEC_IMAGE_PIXEL_ALPHA) != 0 &&
                          (image.pixels->flags & VEC_IMAGE_ALPHA) != 0;
        c.keepAlpha = pixelAlpha;
        c.clearTransparent = hasTransparent;
        c.function.BlendOp = AC_SRC_OVER;
        c.function.SourceConstantAlpha = static_cast<BYTE>(image.alpha & 0xFF);
        c.function.AlphaFormat = pixelAlpha || hasTransparent ? AC_SRC_ALPHA : 0;
    } else if (hasTransparent && image.rop == SRCCOPY) {
        // The transparent colour goes with the copy, as TransparentBlt draws it; the other
        // raster operations draw every pixel.
        c.blend = Blend::Transparent;
    }
    return c;
}

// One blit from a prepared source bitmap.
void blitFrom(HDC dc, const RECT& box, const SourceBitmap& source, int32_t width, int32_t height,
              uint32_t rop, const Combination& c) {
    int32_t w = box.right - box.left;
    int32_t h = box.bottom - box.top;
    switch (c.blend) {
        case Blend::Rop:
            StretchBlt(dc, box.left, box.top, w, h, source.dc(), 0, 0, width, height, rop);
            break;
        case Blend::Alpha:
            GdiAlphaBlend(dc, box.left, box.top, w, h, source.dc(), 0, 0, width, height,
                          c.function);
            break;
        case Blend::Transparent:
            GdiTransparentBlt(dc, box.left, box.top, w, h, source.dc(), 0, 0, width, height,
                              c.transparent);
            break;
    }
}

// The source rectangle copied into `source`, flipped as asked.
void copySource(const VecImagePixels& pixels, const Combination& c, bool flipX, bool flipY,
                uint32_t* out) {
    const uint32_t* bits = VEC_IMAGE_BITS(&pixels);
    int32_t w = pixels.sourceWidth;
    int32_t h = pixels.sourceHeight;
    for (int32_t y = 0; y < h; ++y) {
        int32_t row = pixels.sourceY + (flipY ? h - 1 - y : y);
        const uint32_t* from = bits + static_cast<int64_t>(row) * pixels.width + pixels.sourceX;
        uint32_t* to = out + static_cast<int64_t>(y) * w;
        for (int32_t x = 0; x < w; ++x) to[x] = c.pixel(from[flipX ? w - 1 - x : x]);
    }
}

// The corner opposite the first, wrapping as device sums do.
POINT fourthCorner(const POINT (&p)[3]) {
    return POINT{vecDeviceSub(vecDeviceAdd(p[1].x, p[2].x), p[0].x),
                 vecDeviceSub(vecDeviceAdd(p[1].y, p[2].y), p[0].y)};
}

void drawAxisAligned(HDC dc, const VecImageObject& image, const POINT (&p)[3],
                     const Combination& c) {
    const VecImagePixels& pixels = *image.pixels;
    int64_t dx = static_cast<int64_t>(p[1].x) - p[0].x;
    int64_t dy = static_cast<int64_t>(p[2].y) - p[0].y;
    if (dx == 0 || dy == 0 || std::llabs(dx) > INT32_MAX || std::llabs(dy) > INT32_MAX) return;
    RECT box;
    box.left = dx > 0 ? p[0].x : p[1].x;
    box.top = dy > 0 ? p[0].y : p[2].y;
    box.right = static_cast<LONG>(box.left + std::llabs(dx));
    box.bottom = static_cast<LONG>(box.top + std::llabs(dy));
    if (c.blend == Blend::Rop && dx > 0 && dy > 0) {
        // Straight from the stored pixels: the rows of the source rectangle as a DIB of their
        // own, so that the source's y needs no reading from either end.
        const uint32_t* rows =
            VEC_IMAGE_BITS(image.pixels) + static_cast<int64_t>(pixels.sourceY) * pixels.width;
        BITMAPINFO info = topDownInfo(pixels.width, pixels.sourceHeight);
        StretchDIBits(dc, box.left, box.top, box.right - box.left, box.bottom - box.top,
                      pixels.sourceX, 0, pixels.sourceWidth, pixels.sourceHeight, rows, &info,
                      DIB_RGB_COLORS, image.rop);
        return;
    }
    SourceBitmap source(pixels.sourceWidth, pixels.sourceHeight);
    if (source.bits() == nullptr) return;
    GdiFlush();
    copySource(pixels, c, dx < 0, dy < 0, source.bits());
    blitFrom(dc, box, source, pixels.sourceWidth, pixels.sourceHeight, image.rop, c);
}

// The largest device box a turned or sheared image is resampled into.
constexpr int64_t kMostResampledPixels = int64_t{1} << 26;

void drawTurned(HDC dc, const RECT& viewport, const VecImageObject& image, const POINT (&p)[3],
                const Combination& c) {
    const VecImagePixels& pixels = *image.pixels;
    POINT corners[4] = {p[0], p[1], fourthCorner(p), p[2]};
    // The source's unit steps on the device, and the inverse of that map.
    double ax = (static_cast<double>(p[1].x) - p[0].x) / pixels.sourceWidth;
    double ay = (static_cast<double>(p[1].y) - p[0].y) / pixels.sourceWidth;
    double bx = (static_cast<double>(p[2].x) - p[0].x) / pixels.sourceHeight;
    double by = (static_cast<double>(p[2].y) - p[0].y) / pixels.sourceHeight;
    double det = ax * by - bx * ay;
    if (det == 0) return;

    RECT box = {corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const POINT& q : corners) {
        box.left = q.x < box.left ? q.x : box.left;
        box.top = q.y < box.top ? q.y : box.top;
        box.right = q.x > box.right ? q.x : box.right;
        box.bottom = q.y > box.bottom ? q.y : box.bottom;
    }
    // Only what can show is resampled: the viewport, and the clip where the device context
    // knows one (a Windows metafile's does not).
    if (!IntersectRect(&box, &box, &viewport)) return;
    RECT visible;
    if (GetObjectType(dc) != OBJ_METADC && GetClipBox(dc, &visible) != ERROR &&
        !IntersectRect(&box, &box, &visible)) {
        return;
    }
    int64_t width = static_cast<int64_t>(box.right) - box.left;
    int64_t height = static_cast<int64_t>(box.bottom) - box.top;
    if (width <= 0 || height <= 0 || width * height > kMostResampledPixels) return;

    SourceBitmap source(static_cast<int32_t>(width), static_cast<int32_t>(height));
    if (source.bits() == nullptr) return;
    GdiFlush();
    const uint32_t* bits = VEC_IMAGE_BITS(&pixels);
    double uStep = by / det, vStep = -ay / det;
    for (int64_t y = 0; y < height; ++y) {
        double ey = box.top + y + 0.5 - p[0].y;
        double ex = box.left + 0.5 - p[0].x;
        double u = (ex * by - ey * bx) / det;
        double v = (ax * ey - ay * ex) / det;
        uint32_t* to = source.bits() + y * width;
        for (int64_t x = 0; x < width; ++x, u += uStep, v += vStep) {
            // Pixels the clip region keeps but whose centres fall just outside take the edge's.
            double fu = std::floor(u), fv = std::floor(v);
            int32_t su = fu < 0                     ? 0
                         : fu >= pixels.sourceWidth ? pixels.sourceWidth - 1
                                                    : static_cast<int32_t>(fu);
            int32_t sv = fv < 0                      ? 0
                         : fv >= pixels.sourceHeight ? pixels.sourceHeight - 1
                                                     : static_cast<int32_t>(fv);
            to[x] = c.pixel(bits[static_cast<int64_t>(pixels.sourceY + sv) * pixels.width +
                                 pixels.sourceX + su]);
        }
    }
    HRGN region = CreatePolygonRgn(corners, 4, ALTERNATE);
    if (region == nullptr) return;
    int saved = SaveDC(dc);
    int clipped;
    if (GetObjectType(dc) == OBJ_METADC) {
        // A Windows metafile records a clip region only as the whole clip: the parallelogram
        // is cut to the viewport here, and the restore brings the clip before it back.
        HRGN shown = CreateRectRgnIndirect(&viewport);
        if (shown != nullptr) {
            CombineRgn(region, region, shown, RGN_AND);
            DeleteObject(shown);
        }
        clipped = SelectClipRgn(dc, region);
    } else {
        clipped = ExtSelectClipRgn(dc, region, RGN_AND);
    }
    if (clipped != ERROR) {
        blitFrom(dc, box, source, static_cast<int32_t>(width), static_cast<int32_t>(height),
                 image.rop, c);
    }
    if (saved != 0) RestoreDC(dc, saved);
    DeleteObject(region);
}

}  // namespace

void vecDrawImage(RenderPass& pass, const VecImageObject& image) {
    const VecHandle& h = *pass.view.handle;
    if (image.pixels == nullptr) return;
    POINT p[3];
    for (int i = 0; i < 3; ++i) {
        const VecPoint* vertex = vecVertexAt(&h, image.corners[i]);
        if (vertex == nullptr) return;
        vecLogicalToPhysical(pass.view, &p[i], vertex);
    }
    HGDIOBJ keptBrush = nullptr;
    if (readsPattern(image.alpha == -1 ? image.rop : 0)) {
        const VecBrush* brush = vecBrushAt(&h, image.brush);
        if (brush != nullptr) {
            vecUseBrush(pass, brush, false, 0);
        } else {
            // Without a brush of its own the pattern is the platform's default one, white.
            keptBrush = SelectObject(pass.dc, GetStockObject(WHITE_BRUSH));
        }
    }
    Combination c = combinationOf(image, GetObjectType(pass.dc) == OBJ_METADC);
    int keptMode = SetStretchBltMode(pass.dc, COLORONCOLOR);
    if (p[0].y == p[1].y && p[0].x == p[2].x) {
        drawAxisAligned(pass.dc, image, p, c);
    } else {
        drawTurned(pass.dc, h.viewport, image, p, c);
    }
    if (keptMode != 0) SetStretchBltMode(pass.dc, keptMode);
    if (keptBrush != nullptr) SelectObject(pass.dc, keptBrush);
    if (image.selected) {
        vecDrawMarker(pass.dc, p[0].x, p[0].y);
        vecDrawMarker(pass.dc, p[1].x, p[1].y);
        vecDrawMarker(pass.dc, p[2].x, p[2].y);
        POINT fourth = fourthCorner(p);
        vecDrawMarker(pass.dc, fourth.x, fourth.y);
    }
}

}  // namespace vec
