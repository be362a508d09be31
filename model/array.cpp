// array.cpp: the growable array (see array.h). It grows by whole steps of growBy slots, never
// geometrically, so a drawing's memory stays predictable.
#include "model/array.h"

#include <cstring>

#include "kernel/kernel.h"

namespace vec {
namespace {

// Byte size of `slots` slots, or 0 when it is not a size the kernel can hand out.
uint64_t blockBytes(const VecArray* array, int64_t slots) {
    // Both factors are positive and below 2^31, so the 64-bit product cannot wrap before it is
    // compared. 0x10000000 slots of 16 bytes make 2^32, one more than allowed, and give 0.
    if (array->elementSize <= 0 || slots <= 0) return 0;
    uint64_t bytes = static_cast<uint64_t>(slots) * static_cast<uint64_t>(array->elementSize);
    return bytes > 0xFFFFFFFFu ? 0 : bytes;
}

// Forgets the block without releasing it, so a caller that owns one releases it first. The element
// size and growth step stay, which lets the array be filled again.
void clearBlock(VecArray* array) {
    array->size = static_cast<int32_t>(sizeof(VecArray));
    array->count = 0;
    array->capacity = 0;
    array->data = nullptr;
}

// Makes room for one more element; false leaves the array unchanged.
bool reserveSlot(VecArray* array) {
    // Tested first, so an array without a growth step takes no elements, even if it has free
    // slots.
    if (array->growBy <= 0) return false;
    if (array->capacity == 0) {
        void* block = vecAllocateBytes(blockBytes(array, array->growBy));
        if (block == nullptr) return false;
        array->data = block;
        array->capacity = array->growBy;
        return true;
    }
    if (array->count < array->capacity) return true;
    // Added in 64 bits, as the sum may pass the largest 32-bit capacity. With a step of 8 the
    // capacity goes 0, 8, 16, 24.
    int64_t slots = static_cast<int64_t>(array->capacity) + array->growBy;
    if (slots > 0x7FFFFFFF) return false;
    // The result is held apart until it is known to be good, so a failure leaves the old block and
    // capacity in place.
    void* block = vecReallocateBytes(array->data, blockBytes(array, slots));
    if (block == nullptr) return false;
    array->data = block;
    array->capacity = static_cast<int32_t>(slots);
    return true;
}

char* slotAddress(const VecArray* array, int32_t index) {
    return static_cast<char*>(array->data) +
           static_cast<size_t>(index) * static_cast<size_t>(array->elementSize);
}

}  // namespace

// Does not release a block the array may hold, so this is for a new array or one already freed. A
// zero argument keeps the present value; a new array therefore needs both numbers.
void vecArrayReset(VecArray* array, int32_t elementSize, int32_t growBy) {
    clearBlock(array);
    if (elementSize != 0) array->elementSize = elementSize;
    if (growBy != 0) array->growBy = growBy;
}

void vecArrayFree(VecArray* array) {
    vecReleaseBlock(array->data);
    clearBlock(array);
}

// Whatever the destination held is overwritten, not released. An empty source gives a destination
// without a block, even if the source has spare slots.
bool vecArrayCopy(VecArray* destination, const VecArray* source) {
    if (source->count <= 0) {
        destination->data = nullptr;
    } else {
        // Sized by capacity, not count, so the copy has the same spare room: 5 elements in 16
        // slots copy all 16.
        uint64_t bytes = blockBytes(source, source->capacity);
        void* block = vecAllocateBytes(bytes);
        if (block == nullptr) {
            destination->data = nullptr;
            return false;
        }
        std::memcpy(block, source->data, static_cast<size_t>(bytes));
        destination->data = block;
    }
    destination->size = static_cast<int32_t>(sizeof(VecArray));
    destination->capacity = source->count <= 0 ? 0 : source->capacity;
    destination->count = source->count <= 0 ? 0 : source->count;
    destination->elementSize = source->elementSize;
    destination->growBy = source->growBy;
    return true;
}

bool vecArrayAdd(VecArray* array, const void* element, uint32_t length) {
    // A shorter element is accepted, and the rest of its slot is then left unset. A negative
    // element size counts as zero.
    if (length > static_cast<uint32_t>(array->elementSize < 0 ? 0 : array->elementSize)) {
        return false;
    }
    // An element taken from this very array would move with a reallocation.
    const char* source = static_cast<const char*>(element);
    const char* oldBlock = static_cast<const char*>(array->data);
    bool fromOwnBlock = oldBlock != nullptr && source >= oldBlock &&
                        source < oldBlock + blockBytes(array, array->capacity);
    // Kept as an offset, because the address itself may be stale once the block has moved.
    size_t sourceOffset = fromOwnBlock ? static_cast<size_t>(source - oldBlock) : 0;

    if (!reserveSlot(array)) return false;
    if (fromOwnBlock) source = static_cast<const char*>(array->data) + sourceOffset;
    // The source may lie in the same block as the slot, hence memmove.
    if (length > 0) std::memmove(slotAddress(array, array->count), source, length);
    ++array->count;
    return true;
}

bool vecArrayRemove(VecArray* array, int32_t index) {
    // An index that names no element (an empty array included) changes nothing.
    if (index < 0 || index >= array->count) return true;
    int32_t later = array->count - index - 1;
    if (later > 0) {
        std::memmove(slotAddress(array, index), slotAddress(array, index + 1),
                     static_cast<size_t>(later) * static_cast<size_t>(array->elementSize));
    }
    --array->count;
    // Removing the last element gives up the whole block; the next add allocates afresh.
    if (array->count <= 0) {
        vecReleaseBlock(array->data);
        clearBlock(array);
        return true;
    }
    // Shrinks by one step once a full step is free: 16 slots with a step of 8 become 8 when the
    // count falls to 8. Since elements remain, the new size cannot be zero.
    if (array->growBy > 0 && array->capacity - array->count >= array->growBy) {
        int32_t slots = array->capacity - array->growBy;
        void* block = vecReallocateBytes(array->data, blockBytes(array, slots));
        if (block == nullptr) return false;  // the element is gone; the larger block stays
        array->data = block;
        array->capacity = slots;
    }
    return true;
}

}  // namespace vec

extern "C" {

void VEC_STDCALL Ko_VecArrayReset(VecArray* array, int32_t elementSize, int32_t growBy) {
    vec::vecArrayReset(array, elementSize, growBy);
}

void VEC_STDCALL Ko_VecArrayFree(VecArray* array) {
    vec::vecArrayFree(array);
}

// The exported forms report success as 1 and failure as 0, so callers do not depend on the size of
// a C++ bool.
int32_t VEC_STDCALL Ko_VecArrayCopy(VecArray* destination, const VecArray* source) {
    return vec::vecArrayCopy(destination, source) ? 1 : 0;
}

int32_t VEC_STDCALL Ko_VecArrayAdd(VecArray* array, const void* element, uint32_t length) {
    return vec::vecArrayAdd(array, element, length) ? 1 : 0;
}

void* VEC_STDCALL Ko_VecArrayGet(const VecArray* array, int32_t index) {
    return vec::vecArrayGet(array, index);
}

int32_t VEC_STDCALL Ko_VecArrayRemove(VecArray* array, int32_t index) {
    return vec::vecArrayRemove(array, index) ? 1 : 0;
}

}  // extern "C"
