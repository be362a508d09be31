// object_blocks.h: the blocks a stored object owns beside its slot: a text's string, a spline's
// index block, a path's or clip's outline block and a path's stroke, an image's pixels, a placed
// text's run and a gradient's block of vertices, colours and meshes.
#ifndef KOVEC_MODEL_OBJECT_BLOCKS_H
#define KOVEC_MODEL_OBJECT_BLOCKS_H

#include "kovec.h"

namespace vec {

// Releases the object's own blocks and clears their addresses.
void vecReleaseObjectBlocks(VecObject* object);

// Clears the block addresses of a byte copy of another drawing's object without releasing
// them, so that the copy never frees the other drawing's blocks.
void vecForgetObjectBlocks(VecObject* copy);

// Gives `copy` (forgotten as above) blocks of its own with the contents of `original`'s.
// False when a block cannot be allocated; `copy` then owns nothing.
bool vecDuplicateObjectBlocks(VecObject* copy, const VecObject* original);

}  // namespace vec

#endif
