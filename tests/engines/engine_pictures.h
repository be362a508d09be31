// engine_pictures.h: a drawing rendered by one engine into a bitmap, and the measure by which two
// renderings count as the same picture.
#ifndef KOVEC_TESTS_ENGINE_PICTURES_H
#define KOVEC_TESTS_ENGINE_PICTURES_H

#include <windows.h>

#include <cstdint>
#include <vector>

#include "kovec.h"

struct Picture {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    COLORREF at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Switches to `engine`, attaches the drawing to a window of its viewport's size, realizes it into
// a bitmap and detaches it; the process is left on `engine`. Empty on failure.
Picture renderWith(int32_t engine, VecHandle& drawing);

// The largest channel difference of two colours.
int colorDistance(COLORREF a, COLORREF b);

// Ink is every pixel that differs from the background. A pixel of ink is matched when the other
// picture has a pixel within one pixel of it (in x and y) whose colour lies within
// `colorTolerance`. The result is the larger of the two pictures' shares of unmatched ink.
double unmatchedInk(const Picture& a, const Picture& b, COLORREF background, int colorTolerance);

#endif
