// engine_record.h: the engines' records (the context and each window's object) live in blocks
// of the imaging kernel and are recognised by their size and their engine's tag.
#ifndef KOVEC_ENGINES_ENGINE_RECORD_H
#define KOVEC_ENGINES_ENGINE_RECORD_H

#include <cstdint>
#include <new>

#include "ImagingKernel.h"

namespace eng {

template <class Record>
Record* ownRecord(void* address, uint32_t tag) {
    auto* r = static_cast<Record*>(address);
    return r != nullptr && r->size == static_cast<int32_t>(sizeof(Record)) && r->tag == tag
               ? r
               : nullptr;
}

// A value-initialised record, or null when the kernel has no memory left.
template <class Record>
Record* allocateRecord() {
    void* block = IkAllocate(sizeof(Record));
    return block != nullptr ? new (block) Record() : nullptr;
}

template <class Record>
void releaseRecord(Record* record) {
    record->~Record();
    IkFree(record);
}

}  // namespace eng

#endif
