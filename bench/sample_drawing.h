// sample_drawing.h: the drawings and targets the scenarios share: a seeded random source, a
// layered drawing of lines, polygons, ellipses and texts such as a drawing program writes, and
// a 32-bit DIB section with a memory device context to draw into.
#ifndef KOVEC_BENCH_SAMPLE_DRAWING_H
#define KOVEC_BENCH_SAMPLE_DRAWING_H

#include <windows.h>

#include <cstdint>

#include "kovec.h"

namespace bench {

// xorshift32: the same numbers on every machine and every run.
class Random {
  public:
    explicit Random(uint32_t seed) : state_(seed != 0 ? seed : 1) {}
    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Uniform in [low, high).
    float uniform(float low, float high) {
        return low + (high - low) * static_cast<float>(next() >> 8) / 16777216.0f;
    }
    // Uniform in [low, high].
    int32_t range(int32_t low, int32_t high) {
        return low + static_cast<int32_t>(next() % static_cast<uint32_t>(high - low + 1));
    }

  private:
    uint32_t state_;
};

struct DrawingMix {
    int lines;
    int polygons;
    int ellipses;
    int texts;
    int layers;  // each layer has a pen and a brush of its own and its share of every type
};

// The render scenario's mix and its tiny form.
constexpr DrawingMix kRenderMix = {10000, 5000, 1000, 500, 20};
constexpr DrawingMix kTinyRenderMix = {100, 50, 10, 5, 2};

constexpr int kDrawingExtent = 1000;  // drawing units, square
constexpr int kTargetSize = 1024;     // device pixels, square

// Ko_VecInit, then the mix in a 1000-unit square, layer by layer, each layer's objects by type
// (lines, polygons, ellipses, texts), short shapes of a few to some tens of units. Vertices are
// not shared (mode 1): building is not what is measured. The viewport is the whole target.
void buildLayeredDrawing(VecHandle* handle, const DrawingMix& mix, uint32_t seed);
// The same over a square of `extent` drawing units shown in a square viewport of `viewport`
// pixels.
void buildLayeredDrawingOver(VecHandle* handle, const DrawingMix& mix, uint32_t seed, int extent,
                             int32_t viewport);

// A top-down 32-bit DIB section selected into a memory device context.
class DibTarget {
  public:
    DibTarget(int width, int height);
    ~DibTarget();
    DibTarget(const DibTarget&) = delete;
    DibTarget& operator=(const DibTarget&) = delete;

    bool valid() const { return dc_ != nullptr && pixels_ != nullptr; }
    HDC dc() const { return dc_; }
    const uint32_t* pixels() const { return pixels_; }
    int pixelCount() const { return width_ * height_; }
    void clear(uint32_t value);

  private:
    int width_;
    int height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ kept_ = nullptr;
    uint32_t* pixels_ = nullptr;
};

// One timed run of the library's side of the render and replay scenarios: the target cleared,
// then Ko_VecRealizeDC with the background fill, finished with GdiFlush; milliseconds.
double timeRealize(DibTarget& target, VecHandle* handle);

// Pixels in which two targets of the same size differ.
int differingPixels(const DibTarget& a, const DibTarget& b);
// Pixels that are not `value`.
int pixelsOtherThan(const DibTarget& target, uint32_t value);

}  // namespace bench

#endif
