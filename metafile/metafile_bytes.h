// metafile_bytes.h: bounded little-endian reading of a metafile's bytes, for the checks, the
// readers and the specified record handler alike. Every read names its offset inside a span
// whose size is known, and a read that would leave the span gives 0 instead of touching memory
// outside it; readers still check their counts and offsets against the span first (holds), so
// that a malformed file is refused rather than read as zeros.
#ifndef KOVEC_METAFILE_METAFILE_BYTES_H
#define KOVEC_METAFILE_METAFILE_BYTES_H

#include <cstdint>
#include <cstring>

namespace vec {

class Bytes {
  public:
    Bytes() = default;
    Bytes(const uint8_t* data, uint32_t size) : data_(data), size_(data != nullptr ? size : 0) {}

    uint32_t size() const { return size_; }
    const uint8_t* data() const { return data_; }

    // Whether `count` bytes from `offset` lie inside the span; 64-bit, so no sum wraps.
    bool holds(uint64_t offset, uint64_t count) const {
        return offset <= size_ && count <= size_ - offset;
    }

    // The `count` bytes from `offset`, or an empty span when they do not lie inside.
    Bytes slice(uint64_t offset, uint64_t count) const {
        if (!holds(offset, count)) return Bytes();
        return Bytes(data_ + offset, static_cast<uint32_t>(count));
    }

    uint8_t u8(uint64_t at) const { return holds(at, 1) ? data_[at] : 0; }
    uint16_t u16(uint64_t at) const { return static_cast<uint16_t>(little(at, 2)); }
    int16_t s16(uint64_t at) const { return static_cast<int16_t>(u16(at)); }
    uint32_t u32(uint64_t at) const { return static_cast<uint32_t>(little(at, 4)); }
    int32_t s32(uint64_t at) const { return static_cast<int32_t>(u32(at)); }
    float f32(uint64_t at) const {
        uint32_t bits = u32(at);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

  private:
    uint64_t little(uint64_t at, uint32_t count) const {
        if (!holds(at, count)) return 0;
        uint64_t value = 0;
        for (uint32_t i = count; i-- > 0;) value = value << 8 | data_[at + i];
        return value;
    }

    const uint8_t* data_ = nullptr;
    uint32_t size_ = 0;
};

}  // namespace vec

#endif
