// kernel_bitmap.h: a 32-bit bitmap of the imaging kernel, freed with the object, for the tools
// and tests that render into one.
#ifndef KOVEC_TOOLS_KERNEL_BITMAP_H
#define KOVEC_TOOLS_KERNEL_BITMAP_H

#include <cstdint>

#include "ImagingKernel.h"

class KernelBitmap {
  public:
    KernelBitmap(int32_t width, int32_t height) {
        made_ = IkBitmapCreate(&bitmap_, width, height, 32) == 1;
    }
    ~KernelBitmap() {
        if (made_) IkBitmapFree(&bitmap_);
    }
    KernelBitmap(const KernelBitmap&) = delete;
    KernelBitmap& operator=(const KernelBitmap&) = delete;
    bool made() const { return made_; }
    IkBitmap* get() { return &bitmap_; }

  private:
    IkBitmap bitmap_;
    bool made_;
};

#endif
