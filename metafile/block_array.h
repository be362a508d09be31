// block_array.h: a growable array of plain values on one imaging-kernel block, for the
// reader's own working lists (saved states, path points, the pieces of a fill). Growth that
// cannot be had is reported, never thrown, and leaves the array as it was.
#ifndef KOVEC_METAFILE_BLOCK_ARRAY_H
#define KOVEC_METAFILE_BLOCK_ARRAY_H

#include <cstdint>

#include "kernel/growable_array.h"
#include "kernel/kernel.h"

namespace vec::playback {

// The library's blocks, through its seam to the imaging kernel.
struct LibraryBlocks {
    static void* reallocate(void* block, uint64_t bytes) {
        return vecReallocateBytes(block, bytes);
    }
    static void release(void* block) { vecReleaseBlock(block); }
};

// Lists start at 8 values and double.
template <class T>
using BlockArray = GrowableArray<T, LibraryBlocks, 8, 100>;

}  // namespace vec::playback

#endif
