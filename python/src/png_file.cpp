// png_file.cpp: PNG files of the renderer's pixels (see png_file.h), through libpng at its
// fastest compression with rows filtered from the pixel before or the row above: the encoding
// is most of what a PNG conversion costs, and the files come out only slightly larger.
#include "png_file.h"

#include <png.h>

#include <cmath>
#include <csetjmp>

namespace pykovec {

namespace {

void appendPng(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) {}

// One row of premultiplied B, G, R, A as straight R, G, B (opaque) or R, G, B, A.
void straightRow(const unsigned char* from, int32_t width, bool opaque, unsigned char* to) {
    for (int32_t x = 0; x < width; ++x, from += 4) {
        const unsigned b = from[0], g = from[1], r = from[2], a = from[3];
        if (opaque) {
            *to++ = static_cast<unsigned char>(r);
            *to++ = static_cast<unsigned char>(g);
            *to++ = static_cast<unsigned char>(b);
            continue;
        }
        auto straight = [a](unsigned c) {
            if (a == 0) return static_cast<unsigned char>(0);
            const unsigned v = (c * 255 + a / 2) / a;
            return static_cast<unsigned char>(v > 255 ? 255 : v);
        };
        *to++ = a == 255 ? static_cast<unsigned char>(r) : straight(r);
        *to++ = a == 255 ? static_cast<unsigned char>(g) : straight(g);
        *to++ = a == 255 ? static_cast<unsigned char>(b) : straight(b);
        *to++ = static_cast<unsigned char>(a);
    }
}

}  // namespace

std::vector<unsigned char> pngFile(const unsigned char* pixels, int32_t width, int32_t height,
                                   int32_t bytesPerLine, int32_t dpi) {
    bool opaque = true;
    for (int32_t y = 0; y < height && opaque; ++y) {
        const unsigned char* row = pixels + static_cast<size_t>(y) * bytesPerLine;
        for (int32_t x = 0; x < width && opaque; ++x) opaque = row[4 * x + 3] == 255;
    }
    // Made before the jump point, so that a failure's long jump leaves nothing to destroy.
    std::vector<unsigned char> out;
    std::vector<unsigned char> row(static_cast<size_t>(width) * (opaque ? 3 : 4));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return out;
    }
    png_set_write_fn(png, &out, appendPng, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (dpi > 0) {
        const auto perMetre = static_cast<png_uint_32>(std::lround(dpi / 0.0254));
        png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
    }
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB | PNG_FILTER_UP);
    png_write_info(png, info);
    for (int32_t y = 0; y < height; ++y) {
        straightRow(pixels + static_cast<size_t>(y) * bytesPerLine, width, opaque, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace pykovec
