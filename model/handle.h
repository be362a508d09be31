// handle.h: the drawing handle's life cycle. The handle record is the caller's; everything
// hanging off it (the five arrays' blocks, the objects' own blocks, the palette) is the
// library's and is released here.
#ifndef KOVEC_MODEL_HANDLE_H
#define KOVEC_MODEL_HANDLE_H

#include "kovec.h"

namespace vec {

// The defaults of a new drawing. Whatever the handle held is forgotten, not released; the
// fourth words of its point fields stay as they were.
void vecInit(VecHandle* handle);

// Hands the engine object to the engine, releases everything the drawing owns and leaves the
// handle as vecInit makes it.
void vecFree(VecHandle* handle);

// Makes `destination` (whatever it held forgotten, its engine object kept) a deep copy of
// `source`. False at the first block that cannot be had: destination then owns only what it
// copied, never a block of the source.
bool vecCopy(VecHandle* destination, const VecHandle* source);

}  // namespace vec

#endif
