// kernel.h: the library's one seam to the imaging kernel. Every block the library owns is taken
// and released here, so that tests can count blocks and inject failures in one place. The
// services are imported from ImagingKernel.dll by ordinal only (ImagingKernel.imports.def).
#ifndef KOVEC_KERNEL_H
#define KOVEC_KERNEL_H

#include <cstdint>

#include "ImagingKernel.h"

namespace vec {

// A block of `bytes` bytes, or null on failure and for sizes the kernel cannot hand out
// (0, or anything that does not fit in 32 bits).
inline void* vecAllocateBytes(uint64_t bytes) {
    if (bytes == 0 || bytes > 0xFFFFFFFFu) return nullptr;
    return IkAllocate(static_cast<uint32_t>(bytes));
}

// A block for `count` elements of T; null for a count of 0 or less, or one whose bytes do not
// fit in 32 bits (checked before the multiplication, which could wrap in 64 bits).
template <class T>
T* vecAllocateArray(int64_t count) {
    if (count <= 0 || static_cast<uint64_t>(count) > 0xFFFFFFFFu / sizeof(T)) return nullptr;
    return static_cast<T*>(vecAllocateBytes(static_cast<uint64_t>(count) * sizeof(T)));
}

// The block at its new size, or null with the old block untouched.
inline void* vecReallocateBytes(void* block, uint64_t bytes) {
    if (bytes == 0 || bytes > 0xFFFFFFFFu) return nullptr;
    return IkReallocate(block, static_cast<uint32_t>(bytes));
}

inline void vecReleaseBlock(void* block) {
    if (block != nullptr) IkFree(block);
}

}  // namespace vec

#endif
