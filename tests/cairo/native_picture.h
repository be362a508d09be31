// native_picture.h: pictures drawn by the native renderer for the tests to probe: the pixels of
// Ko_VecRenderPixels as colours, and, with KOVEC_CAIRO_IMAGES=DIR in the environment, the
// picture written there as a PNG to look at.
#ifndef KOVEC_TESTS_CAIRO_NATIVE_PICTURE_H
#define KOVEC_TESTS_CAIRO_NATIVE_PICTURE_H

#include <cstdint>
#include <string>
#include <vector>

#include "kovec.h"

namespace vectest {

// The pixel value Cairo's ARGB32 holds for an opaque COLORREF, alpha left out.
constexpr uint32_t pixelOf(COLORREF c) {
    return (c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu);
}

struct Picture {
    int32_t width = 0, height = 0;
    int32_t stride = 0;  // in pixels
    std::vector<uint32_t> pixels;
    int32_t result = 0;  // what Ko_VecRenderPixels answered

    // The colour at (x, y), alpha left out.
    uint32_t at(int32_t x, int32_t y) const { return pixels[y * stride + x] & 0xFFFFFFu; }
    uint32_t raw(int32_t x, int32_t y) const { return pixels[y * stride + x]; }
    // How many pixels of the picture hold the colour.
    int32_t count(uint32_t colour) const;
    // The columns (or rows) of one row (or column) that hold the colour, as a string of '#'
    // and '.', for readable failures.
    std::string row(int32_t y, uint32_t colour, int32_t from, int32_t to) const;
    std::string column(int32_t x, uint32_t colour, int32_t from, int32_t to) const;
    // Writes the picture as DIR/name.png when KOVEC_CAIRO_IMAGES names a folder.
    void save(const char* name) const;
};

// The drawing into width x height pixels that start as `start`, rows `stride` pixels apart (0:
// the width).
Picture render(VecHandle& handle, int32_t width, int32_t height,
               int32_t flags = VEC_NATIVE_FILL_BACKGROUND, uint32_t start = 0xFF123456u,
               int32_t stride = 0);

}  // namespace vectest

#endif
