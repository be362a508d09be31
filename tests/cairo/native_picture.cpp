// native_picture.cpp: pictures of the native renderer for the tests (see native_picture.h).
#include "cairo/native_picture.h"

#include <cstdio>
#include <cstdlib>

#include "common/png_writer.h"

namespace vectest {

// Walks width, not stride, so padding past a row's end is left out. The colour must have a zero
// top byte, since at() drops alpha and 0xFF123456 would match nothing.
int32_t Picture::count(uint32_t colour) const {
    int32_t n = 0;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) n += at(x, y) == colour;
    }
    return n;
}

// Both ends are inclusive: from 0 to 29 gives 30 characters. Nothing checks the range, so it must
// stay inside the picture.
std::string Picture::row(int32_t y, uint32_t colour, int32_t from, int32_t to) const {
    std::string s;
    for (int32_t x = from; x <= to; ++x) s += at(x, y) == colour ? '#' : '.';
    return s;
}

std::string Picture::column(int32_t x, uint32_t colour, int32_t from, int32_t to) const {
    std::string s;
    for (int32_t y = from; y <= to; ++y) s += at(x, y) == colour ? '#' : '.';
    return s;
}

void Picture::save(const char* name) const {
    const char* folder = std::getenv("KOVEC_CAIRO_IMAGES");
    if (folder == nullptr || *folder == '\0') return;
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t p = raw(x, y);
            const uint32_t a = p >> 24;
            unsigned char* o = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            for (int i = 0; i < 3; ++i) {
                const uint32_t c = (p >> (16 - 8 * i)) & 0xFF;
                // The pixels are premultiplied while the PNG takes straight alpha, so divide by
                // alpha, rounding to nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128.
                // Clear pixels would divide by zero and become black.
                o[i] = static_cast<unsigned char>(a == 0 ? 0 : (c * 255 + a / 2) / a);
            }
            o[3] = static_cast<unsigned char>(a);
        }
    }
    const std::vector<unsigned char> png = encodePngRgba(rgba.data(), width, height);
    const std::string path = std::string(folder) + "/" + name + ".png";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(png.data(), 1, png.size(), f);
        std::fclose(f);
    }
}

Picture render(VecHandle& handle, int32_t width, int32_t height, int32_t flags, uint32_t start,
               int32_t stride) {
    Picture p;
    p.width = width;
    p.height = height;
    p.stride = stride > 0 ? stride : width;
    // The start value also fills the padding between rows, which lets a test notice writes past
    // the width.
    p.pixels.assign(static_cast<size_t>(p.stride) * height, start);
    // The stride is counted in pixels here, in bytes by the call. The status is kept for the test
    // to judge.
    p.result = Ko_VecRenderPixels(&handle, p.pixels.data(), width, height, 4 * p.stride, flags);
    return p;
}

}  // namespace vectest
