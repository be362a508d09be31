// windows_metafile_check.cpp: the walk over a Windows metafile's bytes. It follows the record
// chain as the enumeration does (each record starts where the last one's size in words ends)
// and stops where the enumeration stops, at the end record.
#include "metafile/metafile_checks.h"

namespace vec {
namespace {

constexpr size_t kHeaderBytes = 18;
constexpr uint16_t kHeaderWords = 9;
constexpr uint16_t kMemoryMetafile = 1;
constexpr uint16_t kDiskMetafile = 2;
constexpr uint16_t kVersion1 = 0x0100;
constexpr uint16_t kVersion3 = 0x0300;
constexpr uint32_t kSmallestRecordWords = 3;  // the size and the function
constexpr uint16_t kEndFunction = 0x0000;

uint16_t word(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t doubleWord(const uint8_t* p) {
    return static_cast<uint32_t>(word(p)) | static_cast<uint32_t>(word(p + 2)) << 16;
}

}  // namespace

bool vecWindowsMetafileIsSound(const uint8_t* bytes, size_t count) {
    if (bytes == nullptr || count < kHeaderBytes) return false;
    const uint16_t type = word(bytes);
    if (type != kMemoryMetafile && type != kDiskMetafile) return false;
    if (word(bytes + 2) != kHeaderWords) return false;
    const uint16_t version = word(bytes + 4);
    if (version != kVersion1 && version != kVersion3) return false;

    size_t offset = kHeaderBytes;
    for (;;) {
        const size_t left = count - offset;
        // Not even a record's size and function left: the end record is missing.
        if (left < 6) return false;
        const uint32_t words = doubleWord(bytes + offset);
        // Compared in words, so that a size whose byte count wraps in 32 bits is caught too.
        if (words < kSmallestRecordWords || words > left / 2) return false;
        if (word(bytes + offset + 4) == kEndFunction) return true;
        offset += static_cast<size_t>(words) * 2;
    }
}

}  // namespace vec
