// object_table.cpp: the object table (see object_table.h).
#include "metafile/reader/object_table.h"

#include <new>

#include "kernel/kernel.h"

namespace vec::playback {
namespace {

// The lowest clear bit of a word that has one.
uint32_t lowestClear(uint64_t word) {
    uint32_t bit = 0;
    // Shifts out the run of ones at the bottom: 0b1011 takes two shifts and gives 2. A full word
    // would give 64, a slot of the next chunk, so addLowest skips full chunks first.
    while (word & 1) {
        word >>= 1;
        ++bit;
    }
    return bit;
}

}  // namespace

ObjectTable::ObjectTable(uint32_t slots) : slots_(slots < kMostSlots ? slots : kMostSlots) {}

ObjectTable::~ObjectTable() {
    for (Chunk* chunk : chunks_) {
        if (chunk != nullptr) {
            // The chunk was built by placement new in a block from the kernel, so its destructor
            // is run by hand before the block goes back.
            chunk->~Chunk();
            vecReleaseBlock(chunk);
        }
    }
}

ObjectTable::Chunk* ObjectTable::chunkFor(uint32_t index) {
    Chunk*& chunk = chunks_[index / kChunkSlots];
    if (chunk == nullptr) {
        void* block = vecAllocateBytes(sizeof(Chunk));
        if (block == nullptr) return nullptr;
        chunk = new (block) Chunk();
        chunk->used = 0;
    }
    return chunk;
}

ObjectTable::Stored ObjectTable::addLowest(const GdiObject& object) {
    for (uint32_t c = firstOpenChunk_; c * kChunkSlots < slots_; ++c) {
        const Chunk* chunk = chunks_[c];
        if (chunk != nullptr && chunk->used == ~uint64_t{0}) {
            // The walk gets past full chunks only, so everything below c + 1 is full and later
            // calls can start there.
            firstOpenChunk_ = c + 1;
            continue;
        }
        const uint32_t index = c * kChunkSlots + (chunk != nullptr ? lowestClear(chunk->used) : 0);
        // The last chunk may reach past the table: with 100 slots, chunk 1 with its first 36 taken
        // gives 64 + 36 = 100, so the table is full.
        if (index >= slots_) break;
        return addAt(index, object);
    }
    return Stored::dropped;
}

ObjectTable::Stored ObjectTable::addAt(uint32_t index, const GdiObject& object) {
    if (index >= slots_) return Stored::dropped;
    Chunk* chunk = chunkFor(index);
    if (chunk == nullptr) return Stored::noMemory;
    chunk->objects[index % kChunkSlots] = object;
    chunk->used |= uint64_t{1} << (index % kChunkSlots);
    return Stored::ok;
}

const GdiObject* ObjectTable::at(uint32_t index) const {
    if (index >= slots_) return nullptr;
    const Chunk* chunk = chunks_[index / kChunkSlots];
    if (chunk == nullptr || (chunk->used >> (index % kChunkSlots) & 1) == 0) return nullptr;
    return &chunk->objects[index % kChunkSlots];
}

bool ObjectTable::remove(uint32_t index) {
    if (at(index) == nullptr) return false;
    chunks_[index / kChunkSlots]->used &= ~(uint64_t{1} << (index % kChunkSlots));
    // Without this, addLowest would start above the freed slot and miss it: freeing slot 70 brings
    // a start of 2 back to 1.
    if (index / kChunkSlots < firstOpenChunk_) firstOpenChunk_ = index / kChunkSlots;
    return true;
}

}  // namespace vec::playback
