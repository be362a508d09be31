// kernel_array.h: a growable array of plain records in blocks of the imaging kernel, so that the
// engines' memory is counted and can be made to fail like the library's own. Appends report a
// failure instead of throwing; a failed append leaves the array as it was.
#ifndef KOVEC_ENGINES_KERNEL_ARRAY_H
#define KOVEC_ENGINES_KERNEL_ARRAY_H

#include <cstdint>

#include "ImagingKernel.h"
#include "kernel/growable_array.h"

namespace eng {

// The engines' blocks, from the imaging kernel by name.
struct EngineBlocks {
    static void* reallocate(void* block, uint64_t bytes) {
        return IkReallocate(block, static_cast<uint32_t>(bytes));  // at most 2 GB
    }
    static void release(void* block) { IkFree(block); }
};

// Lists start at 64 records and grow by half.
template <class T>
using KernelArray = vec::GrowableArray<T, EngineBlocks, 64, 50>;

}  // namespace eng

#endif
