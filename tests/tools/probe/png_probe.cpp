// png_probe: reads PNG images for the tools' tests. Windows program, run under Wine:
//   png_probe size FILE                      -> "W H"
//   png_probe pixel FILE X Y                 -> "R G B"
//   png_probe count FILE L T R B RRGGBB TOL  -> number of pixels in [L,R) x [T,B) within TOL of the
//   colour png_probe ink FILE.a FILE.b              -> compares where the two images have ink
//   (pixels
//       that differ from their top-left pixel, the background): centroids, bounding boxes and
//       the share of each image's ink within 2 pixels of the other's; exits 1 when outside the
//       tolerances printed with the figures.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace {

// Pixels are stored row by row from the top, three bytes each with no padding. In an image 10
// wide, pixel (2, 1) starts at byte (1 * 10 + 2) * 3 = 36. `at` does not check its coordinates, so
// callers must stay inside the image.
struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* at(int x, int y) const {
        return &rgb[(static_cast<size_t>(y) * width + x) * 3];
    }
};

bool load(const char* path, Image* image) {
    int channels;
    // Asking for 3 channels makes stb_image convert grey, palette and alpha images to RGB; alpha
    // is dropped, not blended. `channels` receives the file's own count, which is not needed.
    unsigned char* data = stbi_load(path, &image->width, &image->height, &channels, 3);
    if (data == nullptr) {
        std::fprintf(stderr, "png_probe: cannot read %s\n", path);
        return false;
    }
    // The pixels are copied so that the decoder's buffer can be freed here and callers have
    // nothing to release.
    image->rgb.assign(data, data + static_cast<size_t>(image->width) * image->height * 3);
    stbi_image_free(data);
    return true;
}

// Each channel is compared on its own and the limit is inclusive: (250, 5, 0) is within 5 of (255,
// 0, 0), though the differences add up to 10.
bool near(const unsigned char* p, int r, int g, int b, int tolerance) {
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
           std::abs(p[2] - b) <= tolerance;
}

// One channel more than 40 away from the background makes a pixel ink. On white, grey 215 still
// counts as background and 214 as ink, which keeps faint antialiasing out.
std::vector<bool> inkOf(const Image& image) {
    const unsigned char* background = image.at(0, 0);
    std::vector<bool> ink(static_cast<size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x)
            ink[static_cast<size_t>(y) * image.width + x] =
                !near(image.at(x, y), background[0], background[1], background[2], 40);
    }
    return ink;
}

struct InkFigures {
    double cx = 0, cy = 0;
    // The edges start beyond any real coordinate, so the first ink pixel sets all four. They are
    // inclusive: a single pixel at x = 5 gives left and right both 5.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    long count = 0;
};

InkFigures figures(const std::vector<bool>& ink, int width, int height) {
    InkFigures f;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!ink[static_cast<size_t>(y) * width + x]) continue;
            f.cx += x;
            f.cy += y;
            ++f.count;
            if (x < f.left) f.left = x;
            if (x > f.right) f.right = x;
            if (y < f.top) f.top = y;
            if (y > f.bottom) f.bottom = y;
        }
    }
    // Until here cx and cy are sums. Without ink they stay 0 and the division is skipped.
    if (f.count > 0) {
        f.cx /= f.count;
        f.cy /= f.count;
    }
    return f;
}

// The share of a's ink pixels with ink of b within `reach` pixels.
double covered(const std::vector<bool>& a, const std::vector<bool>& b, int width, int height,
               int reach) {
    // This `near` is a counter and hides the function of the same name inside this body.
    long inked = 0, near = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!a[static_cast<size_t>(y) * width + x]) continue;
            ++inked;
            bool found = false;
            // The search area is a square, so a reach of 2 looks at 5 x 5 pixels and accepts ink
            // two across and two down. It ends at the first hit.
            for (int dy = -reach; dy <= reach && !found; ++dy) {
                for (int dx = -reach; dx <= reach && !found; ++dx) {
                    int u = x + dx, v = y + dy;
                    // The bounds tests must come before the lookup, as the square runs past the
                    // image at its edges.
                    found = u >= 0 && v >= 0 && u < width && v < height &&
                            b[static_cast<size_t>(v) * width + u];
                }
            }
            near += found;
        }
    }
    // No ink in `a` counts as fully covered; compareInk rejects blank images by their pixel count
    // instead.
    return inked == 0 ? 1.0 : static_cast<double>(near) / inked;
}

// Returns the exit code of the program: 0 when the ink agrees, 1 when it differs, 2 when an image
// cannot be read.
int compareInk(const char* pathA, const char* pathB) {
    Image a, b;
    if (!load(pathA, &a) || !load(pathB, &b)) return 2;
    // The steps below index both ink maps with the same width and height, so unequal sizes must
    // end here.
    if (a.width != b.width || a.height != b.height) {
        std::printf("sizes differ: %dx%d and %dx%d\n", a.width, a.height, b.width, b.height);
        return 1;
    }
    std::vector<bool> inkA = inkOf(a), inkB = inkOf(b);
    InkFigures fa = figures(inkA, a.width, a.height), fb = figures(inkB, b.width, b.height);
    // Both directions are needed: a stroke found only in b leaves shareA at 1 and lowers shareB.
    double shareA = covered(inkA, inkB, a.width, a.height, 2),
           shareB = covered(inkB, inkA, a.width, a.height, 2);
    double centroid = std::hypot(fa.cx - fb.cx, fa.cy - fb.cy);
    int box = std::max({std::abs(fa.left - fb.left), std::abs(fa.top - fb.top),
                        std::abs(fa.right - fb.right), std::abs(fa.bottom - fb.bottom)});
    std::printf("ink pixels: %ld and %ld\n", fa.count, fb.count);
    std::printf("centroid distance: %.2f px (reported only: it moves with stroke weight)\n",
                centroid);
    std::printf("bounding boxes differ by at most %d px (tolerance 3)\n", box);
    std::printf("ink within 2 px of the other's: %.1f%% and %.1f%% (tolerance 90%%)\n",
                100 * shareA, 100 * shareB);
    // Two blank images would have a box difference of 0 and shares of 1, so the counts have to be
    // tested too. The centroid distance has no part in the result.
    bool ok = fa.count > 0 && fb.count > 0 && box <= 3 && shareA >= 0.9 && shareB >= 0.9;
    return ok ? 0 : 1;
}

}  // namespace

// Each command needs its minimum number of arguments; with fewer, control falls through to the
// usage line and exit code 2. Extra arguments are ignored.
int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "size") == 0) {
        Image image;
        if (!load(argv[2], &image)) return 2;
        std::printf("%d %d\n", image.width, image.height);
        return 0;
    }
    if (argc >= 5 && std::strcmp(argv[1], "pixel") == 0) {
        Image image;
        if (!load(argv[2], &image)) return 2;
        int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
        // A point outside the image prints nothing and exits with 2, which keeps the unchecked
        // `at` within its data.
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) return 2;
        const unsigned char* p = image.at(x, y);
        std::printf("%d %d %d\n", p[0], p[1], p[2]);
        return 0;
    }
    if (argc >= 9 && std::strcmp(argv[1], "count") == 0) {
        Image image;
        if (!load(argv[2], &image)) return 2;
        int l = std::atoi(argv[3]), t = std::atoi(argv[4]), r = std::atoi(argv[5]),
            b = std::atoi(argv[6]);
        // The colour is read as hexadecimal and split by shifts below: FF8000 becomes 255, 128, 0.
        unsigned long c = std::strtoul(argv[7], nullptr, 16);
        int tolerance = std::atoi(argv[8]);
        long n = 0;
        // The rectangle is clipped to the image, so parts outside add nothing, and one with its
        // edges swapped counts 0.
        for (int y = std::max(t, 0); y < std::min(b, image.height); ++y) {
            for (int x = std::max(l, 0); x < std::min(r, image.width); ++x) {
                n += near(image.at(x, y), (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, tolerance);
            }
        }
        std::printf("%ld\n", n);
        return 0;
    }
    if (argc >= 4 && std::strcmp(argv[1], "ink") == 0) return compareInk(argv[2], argv[3]);
    std::fprintf(stderr, "usage: png_probe size|pixel|count|ink ...\n");
    return 2;
}
