// object_table.h: a metafile's table of objects. A Windows metafile puts each new object into
// the lowest free slot, an enhanced metafile at the index its record names; both tables have
// the size their header gives, and an object that finds no slot is dropped, as the platform
// drops it. Slots are kept in blocks of 64 made when first used, so that memory follows the
// objects the file creates, not the size its header claims.
#ifndef KOVEC_METAFILE_READER_OBJECT_TABLE_H
#define KOVEC_METAFILE_READER_OBJECT_TABLE_H

#include <cstdint>

#include "metafile/gdi_objects.h"

namespace vec::playback {

class ObjectTable {
  public:
    enum class Stored { ok, dropped, noMemory };

    // Slots 0 to slots - 1; at most 65536, the widest index either format has.
    explicit ObjectTable(uint32_t slots);
    ~ObjectTable();
    ObjectTable(const ObjectTable&) = delete;
    ObjectTable& operator=(const ObjectTable&) = delete;

    // Into the lowest free slot; dropped when every slot is taken.
    Stored addLowest(const GdiObject& object);
    // Into slot `index`, replacing what it held; dropped for an index outside the table.
    Stored addAt(uint32_t index, const GdiObject& object);
    // The object in the slot, or null for a free slot or an index outside the table.
    const GdiObject* at(uint32_t index) const;
    // Frees the slot; false when it held nothing.
    bool remove(uint32_t index);

  private:
    static constexpr uint32_t kChunkSlots = 64;
    static constexpr uint32_t kMostSlots = 65536;
    static constexpr uint32_t kChunks = kMostSlots / kChunkSlots;

    struct Chunk {
        uint64_t used;  // bit i set: slot i of the chunk holds an object
        GdiObject objects[kChunkSlots];
    };

    Chunk* chunkFor(uint32_t index);

    uint32_t slots_;
    uint32_t firstOpenChunk_ = 0;  // no chunk below this one has a free slot
    Chunk* chunks_[kChunks] = {};  // owned, or null while no slot of theirs was used
};

}  // namespace vec::playback

#endif
