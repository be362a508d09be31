// png_file.cpp: PNG files of the renderer's pixels (see png_file.h).
#include "png_file.h"

#include <cairo.h>

#include <cmath>
#include <cstring>

namespace pykovec {

namespace {

cairo_status_t appendPng(void* user, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<unsigned char>*>(user);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

uint32_t crc32(const unsigned char* bytes, size_t count) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putBigEndian(unsigned char* at, uint32_t value) {
    at[0] = static_cast<unsigned char>(value >> 24);
    at[1] = static_cast<unsigned char>(value >> 16);
    at[2] = static_cast<unsigned char>(value >> 8);
    at[3] = static_cast<unsigned char>(value);
}

// The pHYs chunk (pixels per metre on both axes) right after the header chunk, which Cairo's
// encoder writes first and which ends 33 bytes into the file.
void recordResolution(std::vector<unsigned char>* png, int32_t dpi) {
    constexpr size_t kAfterHeader = 8 + 25;
    if (png->size() < kAfterHeader || dpi < 1) return;
    const auto perMetre = static_cast<uint32_t>(std::lround(dpi / 0.0254));
    unsigned char chunk[21];
    putBigEndian(chunk, 9);
    std::memcpy(chunk + 4, "pHYs", 4);
    putBigEndian(chunk + 8, perMetre);
    putBigEndian(chunk + 12, perMetre);
    chunk[16] = 1;  // the unit is the metre
    putBigEndian(chunk + 17, crc32(chunk + 4, 13));
    png->insert(png->begin() + kAfterHeader, chunk, chunk + sizeof chunk);
}

}  // namespace

std::vector<unsigned char> pngFile(const unsigned char* pixels, int32_t width, int32_t height,
                                   int32_t bytesPerLine, int32_t dpi) {
    bool opaque = true;
    for (int32_t y = 0; y < height && opaque; ++y) {
        const unsigned char* row = pixels + static_cast<size_t>(y) * bytesPerLine;
        for (int32_t x = 0; x < width && opaque; ++x) opaque = row[4 * x + 3] == 255;
    }
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        const_cast<unsigned char*>(pixels), opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32,
        width, height, bytesPerLine);
    std::vector<unsigned char> png;
    if (cairo_surface_write_to_png_stream(surface, appendPng, &png) != CAIRO_STATUS_SUCCESS)
        png.clear();
    cairo_surface_destroy(surface);
    if (!png.empty()) recordResolution(&png, dpi);
    return png;
}

}  // namespace pykovec
