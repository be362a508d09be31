// writer.cpp: the buffered writer for file-format filters. Bytes collect in one block; when a
// piece does not fit, and once more at close, the block is handed to the filter's callback,
// which either takes the bytes (the block starts over empty) or has the block grow around them.
#include <cstdint>
#include <cstring>

#include "kernel/kernel.h"
#include "kovec.h"

namespace vec {
namespace {

void clearWriter(VecWriter* writer) {
    writer->callback = nullptr;
    writer->userData = 0;
    writer->bufferSize = 0;
    writer->available = 0;
    writer->buffer = nullptr;
    writer->cursor = nullptr;
}

uint32_t bufferedBytes(const VecWriter* writer) {
    return static_cast<uint32_t>(writer->bufferSize) - static_cast<uint32_t>(writer->available);
}

int32_t writerOpen(VecWriter* writer, int32_t size, VecWriterCallback callback, int32_t userData) {
    clearWriter(writer);
    writer->userData = userData;
    writer->bufferSize = size;
    // A size of 0 or less is no block the kernel hands out, so such an open fails.
    void* buffer = vecAllocateBytes(size > 0 ? static_cast<uint64_t>(size) : 0);
    if (buffer == nullptr) return VEC_ERR_FAILURE;
    writer->buffer = buffer;
    writer->cursor = static_cast<char*>(buffer);
    writer->callback = callback;
    writer->available = size;
    return VEC_OK;
}

// Hands the buffered bytes to the callback. An answer of 0 or less empties the buffer; a
// positive one grows it by that many bytes with the buffered bytes kept at its start. A failed
// growth leaves the writer as it was.
int32_t vecWriterFlush(VecWriter* writer) {
    if (writer->buffer == nullptr) return VEC_ERR_PARAM;
    uint32_t used = bufferedBytes(writer);
    int32_t growth = 0;
    if (writer->callback != nullptr) {
        growth = writer->callback(writer->buffer, static_cast<int32_t>(used), writer->userData);
    }
    if (growth <= 0) {
        writer->cursor = static_cast<char*>(writer->buffer);
        writer->available = writer->bufferSize;
        return VEC_OK;
    }
    int64_t grownSize = static_cast<int64_t>(writer->bufferSize) + growth;
    if (grownSize > INT32_MAX) return VEC_ERR_FAILURE;  // the size field could not hold it
    void* grown = vecReallocateBytes(writer->buffer, static_cast<uint64_t>(grownSize));
    if (grown == nullptr) return VEC_ERR_FAILURE;
    writer->buffer = grown;
    writer->cursor = static_cast<char*>(grown) + used;
    writer->available = static_cast<int32_t>(static_cast<uint32_t>(writer->available) +
                                             static_cast<uint32_t>(growth));
    writer->bufferSize = static_cast<int32_t>(grownSize);
    return VEC_OK;
}

// A piece is never split. One that still does not fit after the flush (the callback emptied a
// buffer smaller than the piece, or asked for too little growth) is refused whole rather than
// written past the end of the block.
int32_t writerAdd(VecWriter* writer, const void* data, uint32_t length) {
    if (length == 0) return VEC_OK;
    if (static_cast<uint32_t>(writer->available) < length) {
        int32_t status = vecWriterFlush(writer);
        if (status != VEC_OK) return status;
        if (static_cast<uint32_t>(writer->available) < length) return VEC_ERR_FAILURE;
    }
    std::memcpy(writer->cursor, data, length);
    writer->cursor += length;
    writer->available = static_cast<int32_t>(static_cast<uint32_t>(writer->available) - length);
    return VEC_OK;
}

int32_t writerClose(VecWriter* writer) {
    if (writer->buffer != nullptr) {
        // The callback sees the last bytes; should it ask for growth now, the grown block is
        // released all the same.
        vecWriterFlush(writer);
        vecReleaseBlock(writer->buffer);
    }
    clearWriter(writer);
    return 0;
}

}  // namespace
}  // namespace vec

extern "C" {

void VEC_STDCALL Ko_VecWriterReset(VecWriter* writer) {
    vec::clearWriter(writer);
}

int32_t VEC_STDCALL Ko_VecWriterOpen(VecWriter* writer, int32_t size, VecWriterCallback callback,
                                     int32_t userData) {
    return vec::writerOpen(writer, size, callback, userData);
}

int32_t VEC_STDCALL Ko_VecWriterAdd(VecWriter* writer, const void* data, uint32_t length) {
    return vec::writerAdd(writer, data, length);
}

int32_t VEC_STDCALL Ko_VecWriterClose(VecWriter* writer) {
    return vec::writerClose(writer);
}

}  // extern "C"
