// kinds_probe: the drawing of every object kind for the tools' tests and the README's pictures.
// Windows program, run under Wine:
//   kinds_probe write DIR W H            -> DIR/gdi.png (the built-in renderer) and DIR/kinds.svg
//                                           of the drawing of all kinds fitted into W x H
//   kinds_probe pictures DIR W H         -> DIR/kind-NAME.png, each kind alone in W x H
//   kinds_probe score A.png B.png MIN    -> the tolerant score of B against A; exits 1 below MIN
// The first two exit 1 when the library keeps a block of the imaging kernel after the drawing
// is freed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include "ImagingKernel.h"
#include "common/fidelity_score.h"
#include "common/kinds_drawing.h"
#include "common/png_writer.h"
#include "kovec_render/svg_writer.h"

namespace {

bool writeFile(const std::string& path, const void* bytes, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = std::fwrite(bytes, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

// The drawing of `kind` fitted into width x height on white: its PNG and, with `svg`, its SVG.
bool render(int32_t kind, int32_t width, int32_t height, const std::string& png,
            const std::string* svg) {
    VecHandle h;
    Ko_VecInit(&h);
    bool ok = buildKindsDrawing(&h, kind) == VEC_OK;
    h.viewport = RECT{0, 0, width, height};  // a drawing attached to no window
    Ko_VecSetBackgroundColor(&h, RGB(255, 255, 255));
    IkBitmap bitmap;
    if (ok && IkBitmapCreate(&bitmap, width, height, 32)) {
        HDC dc = IkOpenBitmapDC(&bitmap);
        ok = dc != nullptr && Ko_VecRealizeDC(dc, &h, 1) == VEC_OK;
        if (dc != nullptr) IkReleaseBitmapDC(dc);
        std::vector<unsigned char> bytes = encodePng(bitmap);
        ok = ok && !bytes.empty() && writeFile(png, bytes.data(), bytes.size());
        IkBitmapFree(&bitmap);
    } else {
        ok = false;
    }
    if (ok && svg != nullptr) {
        std::string text = drawingToSvg(&h, width, height);
        ok = writeFile(*svg, text.data(), text.size());
    }
    Ko_VecFree(&h);
    if (!ok) std::fprintf(stderr, "cannot render %s\n", kindName(kind));
    return ok;
}

struct Pixels {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
};

bool load(const char* path, Pixels* out) {
    int channels = 0;
    unsigned char* data = stbi_load(path, &out->width, &out->height, &channels, 4);
    if (data == nullptr) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return false;
    }
    out->pixels.resize(static_cast<size_t>(out->width) * out->height);
    for (size_t i = 0; i < out->pixels.size(); ++i) {
        const unsigned char* p = data + 4 * i;
        // What is transparent shows the white page.
        unsigned a = p[3];
        auto over = [a](unsigned c) { return (c * a + 255 * (255 - a) + 127) / 255; };
        out->pixels[i] = over(p[0]) << 16 | over(p[1]) << 8 | over(p[2]);
    }
    stbi_image_free(data);
    return true;
}

fidelity::PixelView view(const Pixels& p) {
    fidelity::PixelView v;
    v.pixels = p.pixels.data();
    v.width = p.width;
    v.height = p.height;
    v.stride = p.width;
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 5 &&
        (std::strcmp(argv[1], "write") == 0 || std::strcmp(argv[1], "pictures") == 0)) {
        const std::string dir = argv[2];
        const int32_t width = std::atoi(argv[3]), height = std::atoi(argv[4]);
        const int32_t blocks = IkLiveBlocks();
        bool ok = true;
        if (argv[1][0] == 'w') {
            std::string svg = dir + "/kinds.svg";
            ok = render(kAllKinds, width, height, dir + "/gdi.png", &svg);
        } else {
            for (int32_t k = 0; k < kKindCount; ++k) {
                ok = render(k, width, height, dir + "/kind-" + kindName(k) + ".png", nullptr) && ok;
            }
        }
        if (IkLiveBlocks() != blocks) {
            std::fprintf(stderr, "the library kept %d blocks\n", IkLiveBlocks() - blocks);
            return 1;
        }
        return ok ? 0 : 1;
    }
    if (argc >= 5 && std::strcmp(argv[1], "score") == 0) {
        Pixels a, b;
        if (!load(argv[2], &a) || !load(argv[3], &b)) return 2;
        fidelity::Score s = fidelity::score(view(a), view(b));
        const double least = std::atof(argv[4]);
        std::printf("score %.3f (ink cells %d and %d), least %.2f\n", s.value, s.referenceInk,
                    s.candidateInk, least);
        return s.value >= least ? 0 : 1;
    }
    std::fprintf(stderr,
                 "usage: kinds_probe write DIR W H | pictures DIR W H | score A.png B.png MIN\n");
    return 2;
}
