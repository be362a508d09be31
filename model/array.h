// array.h: the library's one container, a block of fixed-size slots that grows and shrinks by
// whole steps of growBy slots. Every failure leaves the array as it was, except a failed shrink,
// after which the element is gone but the larger block is kept.
#ifndef KOVEC_MODEL_ARRAY_H
#define KOVEC_MODEL_ARRAY_H

#include <cstddef>
#include <cstdint>

#include "kovec.h"

namespace vec {

// Forgets the block without releasing it and empties the array; a nonzero elementSize or
// growBy replaces the array's own.
void vecArrayReset(VecArray* array, int32_t elementSize, int32_t growBy);

// Releases the block and empties the array, keeping elementSize and growBy.
void vecArrayFree(VecArray* array);

// Makes `destination` a copy of `source` with a block of its own (whatever it held is
// forgotten). False when the block cannot be had; destination then holds none.
bool vecArrayCopy(VecArray* destination, const VecArray* source);

// Appends `length` bytes (at most elementSize; the rest of the slot is left as it was) from
// `element`, which may lie in the array's own block. False leaves the array unchanged.
bool vecArrayAdd(VecArray* array, const void* element, uint32_t length);

// The slot at `index`, or null when no element has that index.
inline void* vecArrayGet(const VecArray* array, int32_t index) {
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(array->count)) return nullptr;
    return static_cast<char*>(array->data) +
           static_cast<size_t>(index) * static_cast<size_t>(array->elementSize);
}

// Removes the element, moving the later ones down; an index naming none changes nothing. False
// when the smaller block could not be had (the element is gone all the same).
bool vecArrayRemove(VecArray* array, int32_t index);

}  // namespace vec

#endif
