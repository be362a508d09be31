// canvas.h: a white 32-bit bitmap of the imaging kernel that a drawing is rendered into, and
// which of its pixels the rendering set, for the tests that compare what is drawn with what is
// hit or picked.
#ifndef KOVEC_TESTS_CANVAS_H
#define KOVEC_TESTS_CANVAS_H

#ifdef _WIN32
#include <windows.h>

#include <cstdint>

#include "ImagingKernel.h"
#include "kovec.h"

namespace vectest {

class Canvas {
  public:
    explicit Canvas(int32_t size);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Ko_VecRealizeDC on a white background; false when the bitmap or its DC was not had.
    bool render(VecHandle* handle);
    // Whether the rendering set the pixel (any colour but the white background).
    bool drawn(int32_t x, int32_t y) const;
    int32_t size() const { return size_; }

  private:
    IkBitmap bitmap_{};
    int32_t size_;
    bool ok_ = false;
};

}  // namespace vectest

#endif
#endif
