// engine_pictures.cpp: realizing goes through the engine's own Realize entry, as a program's
// Ko_VecRealize does, with the drawing attached to a window as every engine requires.
#include "engines/engine_pictures.h"

#include <cstdlib>

#include "ImagingKernel.h"
#include "support/test_window.h"

// Failures before the attach return at once; after it, every path reaches the detach, and the
// picture stays empty unless Realize succeeded.
Picture renderWith(int32_t engine, VecHandle& drawing) {
    // Static because the engine stays active after the return and may still hold this address.
    static int engineData = 0;
    Picture picture;
    int32_t flags = engine == VEC_ENGINE_BUILTIN ? VEC_ENGINE_BACKBUFFER : 0;
    if (Ko_VecSetEngine(engine == VEC_ENGINE_BUILTIN ? nullptr : &engineData, engine, flags) !=
        VEC_OK)
        return picture;
    // The right and bottom edges serve as width and height, so the viewport should start at 0,0.
    RECT viewport = drawing.viewport;
    TestWindow window(viewport.right, viewport.bottom);
    if (Ko_VecAttachToWindow(window.handle(), &drawing) != VEC_OK) return picture;
    IkBitmap bitmap;
    // The bitmap is created only once the viewport is set, and freed only inside this branch, so
    // an uncreated one is not freed.
    if (Ko_VecSetViewport(&drawing, &viewport) == VEC_OK &&
        IkBitmapCreate(&bitmap, viewport.right, viewport.bottom, 32) == 1) {
        if (Ko_VecRealize(&bitmap, &drawing, 1) == VEC_OK) {
            picture.width = bitmap.width;
            picture.height = bitmap.height;
            for (int y = 0; y < bitmap.height; ++y) {
                // Rows are stepped in bytes by bytesPerLine before the cast, since a row may be
                // longer than its pixels.
                const auto* row = reinterpret_cast<const uint32_t*>(
                    static_cast<const uint8_t*>(bitmap.bits) + y * bitmap.bytesPerLine);
                for (int x = 0; x < bitmap.width; ++x) {
                    uint32_t p = row[x];
                    // Red sits in bits 16 to 23 here but in the low byte of a COLORREF: 0x00FF8000
                    // becomes RGB(255, 128, 0), stored as 0x000080FF.
                    picture.pixels.push_back(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
                }
            }
        }
        IkBitmapFree(&bitmap);
    }
    // Detaches while the window still exists; its destructor runs on return.
    Ko_VecAttachToWindow(nullptr, &drawing);
    return picture;
}

// For RGB(10, 20, 30) and RGB(12, 50, 25) the differences are 2, 30 and 5, giving 30.
int colorDistance(COLORREF a, COLORREF b) {
    int r = std::abs(GetRValue(a) - GetRValue(b));
    int g = std::abs(GetGValue(a) - GetGValue(b));
    int bl = std::abs(GetBValue(a) - GetBValue(b));
    return r > g ? (r > bl ? r : bl) : (g > bl ? g : bl);
}

namespace {

// Measures one direction only, the ink of a looked up in b: 10 misses among 200 ink pixels give
// 0.05.
double unmatchedShare(const Picture& a, const Picture& b, COLORREF background, int tolerance) {
    int ink = 0, unmatched = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            COLORREF c = a.at(x, y);
            if (colorDistance(c, background) == 0) continue;
            ++ink;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy) {
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    int u = x + dx, v = y + dy;
                    // At a corner only four of the nine neighbours exist.
                    if (u < 0 || v < 0 || u >= b.width || v >= b.height) continue;
                    found = colorDistance(b.at(u, v), c) <= tolerance;
                }
            }
            if (!found) ++unmatched;
        }
    }
    // A picture without ink gives 0 instead of dividing by zero.
    return ink == 0 ? 0.0 : static_cast<double>(unmatched) / ink;
}

}  // namespace

// Both directions are needed: a blank picture against one with a distinct line scores 0 one way
// and 1 the other. Unequal sizes or a failed rendering count as wholly unmatched.
double unmatchedInk(const Picture& a, const Picture& b, COLORREF background, int colorTolerance) {
    if (a.width != b.width || a.height != b.height || a.pixels.empty()) return 1.0;
    double ab = unmatchedShare(a, b, background, colorTolerance);
    double ba = unmatchedShare(b, a, background, colorTolerance);
    return ab > ba ? ab : ba;
}
